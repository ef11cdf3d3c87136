#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace pebra {

// The text forms ("raw values") of an enum's cases, in declaration order, for
// enums whose cases are 0, 1, ..., N-1. Each such enum declares its list once,
// beside the enum, and defines it from its table:
//
//   enum class MediaStyle { classic, vinyl, backdrop, wave };
//   EnumNameList enumNames(MediaStyle);                      // the header
//
//   constexpr auto kNames = std::to_array<EnumName<MediaStyle>>({
//       {MediaStyle::classic, "classic"}, ...});               // the source
//   static_assert(enumName::covers(kNames, MediaStyle::wave));
//   constexpr auto kRaw = enumName::raws(kNames);
//   EnumNameList enumNames(MediaStyle) { return kRaw; }
//
// and everyone reads them through enumName::rawValue(style),
// enumName::fromRaw<MediaStyle>(text) and enumName::allCases<MediaStyle>().
using EnumNameList = std::span<const char* const>;

// One row of a table of names; tables may use rows of their own with more
// columns, as long as they have `raw`.
template <typename E>
struct EnumName {
  E value;
  const char* raw;
};

namespace enumName {

// One row per case up to `last`, and, for rows with a `value` column, row i
// naming case i.
template <typename E, typename Row, std::size_t N>
constexpr bool covers(const std::array<Row, N>& rows, E last) {
  if (N != std::size_t(last) + 1) return false;
  if constexpr (requires { rows[0].value; }) {
    for (std::size_t i = 0; i < N; ++i)
      if (rows[i].value != E(i)) return false;
  }
  return true;
}

// The `raw` column of a table.
template <typename Row, std::size_t N>
constexpr std::array<const char*, N> raws(const std::array<Row, N>& rows) {
  std::array<const char*, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = rows[i].raw;
  return out;
}

// The raw value of a case; empty for a value outside the enum.
template <typename E>
QString rawValue(E value) {
  const EnumNameList names = enumNames(E{});
  const auto i = std::size_t(value);
  return i < names.size() ? QString::fromLatin1(names[i]) : QString();
}

// The case whose raw value equals `raw` exactly (case-sensitive).
template <typename E>
std::optional<E> fromRaw(const QString& raw) {
  const EnumNameList names = enumNames(E{});
  for (std::size_t i = 0; i < names.size(); ++i)
    if (raw == QLatin1String(names[i])) return E(i);
  return std::nullopt;
}

// Every case, in declaration order.
template <typename E>
const QList<E>& allCases() {
  static const QList<E> all = [] {
    QList<E> out;
    const std::size_t n = enumNames(E{}).size();
    for (std::size_t i = 0; i < n; ++i) out.append(E(i));
    return out;
  }();
  return all;
}

}  // namespace enumName

}  // namespace pebra
