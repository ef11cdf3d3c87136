#include "monitor/Reading.h"

#include "app/EnumNames.h"

namespace pebra::reading {

namespace {

constexpr auto kNames = std::to_array<EnumName<Reading>>({
    {Reading::cpu, "cpu"},
    {Reading::gpu, "gpu"},
    {Reading::memory, "memory"},
    {Reading::temp, "temp"},
    {Reading::fans, "fans"},
    {Reading::network, "network"},
    {Reading::storage, "storage"},
    {Reading::battery, "battery"},
});
static_assert(enumNames::covers(kNames, Reading::battery));

}  // namespace

const QList<Reading>& allCases() {
  static const QList<Reading> all = enumNames::allCases<Reading>(kNames);
  return all;
}

QString rawValue(Reading r) { return enumNames::rawValue(kNames, r); }

std::optional<Reading> fromRawValue(const QString& text) { return enumNames::fromRaw<Reading>(kNames, text); }

}  // namespace pebra::reading
