#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

namespace pebra {

// The text form ("raw value") of one case of an enum.
template <typename E>
struct EnumName {
  E value;
  const char* raw;
};

// Raw values of enums whose cases are 0, 1, ..., N-1: a table of rows in
// declaration order, row i holding the `raw` text of case i. Rows may carry
// more columns (an icon, a key). Check a table at compile time with
//   static_assert(enumNames::covers(kRows, E::lastCase));
namespace enumNames {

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

// Every case, in declaration order.
template <typename E, typename Row, std::size_t N>
QList<E> allCases(const std::array<Row, N>&) {
  QList<E> out;
  out.reserve(qsizetype(N));
  for (std::size_t i = 0; i < N; ++i) out.append(E(i));
  return out;
}

// The raw value of a case; empty for a value outside the enum.
template <typename E, typename Row, std::size_t N>
QString rawValue(const std::array<Row, N>& rows, E value) {
  const auto i = std::size_t(value);
  return i < N ? QString::fromLatin1(rows[i].raw) : QString();
}

// The case whose raw value equals `raw` exactly (case-sensitive).
template <typename E, typename Row, std::size_t N>
std::optional<E> fromRaw(const std::array<Row, N>& rows, const QString& raw) {
  for (std::size_t i = 0; i < N; ++i)
    if (raw == QLatin1String(rows[i].raw)) return E(i);
  return std::nullopt;
}

}  // namespace enumNames

}  // namespace pebra
