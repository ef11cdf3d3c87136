#include "monitor/Reading.h"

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
static_assert(enumName::covers(kNames, Reading::battery));
constexpr auto kRaw = enumName::raws(kNames);

}  // namespace

}  // namespace pebra::reading

namespace pebra {

EnumNameList enumNames(Reading) { return reading::kRaw; }

}  // namespace pebra
