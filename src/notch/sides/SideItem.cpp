/*
 * Maps the items that can stand beside the notch to their raw names, title keys and system
 * readings. The raw-name table feeds the shared enumName helpers through enumNames(), and
 * SideItems uses these to offer names and titles by string. Items and readings are separate enums,
 * joined only by reading().
 */
#include "notch/sides/SideItem.h"

#include "core/Localization.h"

namespace pebra {

namespace sideItem {

namespace {

constexpr auto kNames = std::to_array<EnumName<SideItem>>({
    {SideItem::date, "date"},
    {SideItem::clock, "clock"},
    {SideItem::lunar, "lunar"},
    {SideItem::event, "event"},
    {SideItem::weather, "weather"},
    {SideItem::battery, "battery"},
    {SideItem::cpu, "cpu"},
    {SideItem::gpu, "gpu"},
    {SideItem::memory, "memory"},
    {SideItem::temp, "temp"},
    {SideItem::network, "network"},
    {SideItem::water, "water"},
    {SideItem::none, "none"},
});
// Checked while compiling, so a table that fails it stops the build.
static_assert(enumName::covers(kNames, SideItem::none));
constexpr auto kRaw = enumName::raws(kNames);

}  // namespace

QString titleKey(SideItem item) {
  switch (item) {
    case SideItem::date: return QStringLiteral("side.date");
    case SideItem::clock: return QStringLiteral("side.clock");
    case SideItem::lunar: return QStringLiteral("widget.lunar");
    case SideItem::event: return QStringLiteral("side.event");
    case SideItem::weather: return QStringLiteral("widget.weather");
    case SideItem::battery: return QStringLiteral("widget.system.battery");
    case SideItem::cpu: return QStringLiteral("part.cpu");
    case SideItem::gpu: return QStringLiteral("sys.gpu");
    case SideItem::memory: return QStringLiteral("widget.system.memory");
    case SideItem::temp: return QStringLiteral("sys.heat");
    case SideItem::network: return QStringLiteral("sys.network");
    case SideItem::water: return QStringLiteral("widget.water");
    case SideItem::none: return QStringLiteral("action.none");
  }
  // Reached only for a value outside the enumerators; without a default case, compilers can warn
  // about an unhandled item.
  return QString();
}

QString title(SideItem item) { return L(titleKey(item)); }

// Items that show no system reading, such as clock or water, give nullopt.
std::optional<Reading> reading(SideItem item) {
  switch (item) {
    case SideItem::battery: return Reading::battery;
    case SideItem::cpu: return Reading::cpu;
    case SideItem::gpu: return Reading::gpu;
    case SideItem::memory: return Reading::memory;
    case SideItem::temp: return Reading::temp;
    case SideItem::network: return Reading::network;
    default: break;
  }
  return std::nullopt;
}

// Keeps order and repeats: cpu, battery, clock, cpu gives cpu, cpu.
QList<Reading> sampled(const QList<SideItem>& items) {
  QList<Reading> out;
  for (SideItem item : items) {
    // The battery item reads the power state, not the monitor.
    if (item == SideItem::battery) continue;
    if (const auto r = reading(item)) out.append(*r);
  }
  return out;
}

}  // namespace sideItem

// The argument's value is ignored; its type selects this overload.
EnumNameList enumNames(SideItem) { return sideItem::kRaw; }

QStringList SideItems::rawValues() const {
  QStringList out;
  for (SideItem item : enumName::allCases<SideItem>()) out.append(enumName::rawValue(item));
  return out;
}

// An unknown raw name gives an empty string and no text lookup.
QString SideItems::title(const QString& rawValue) const {
  const auto item = enumName::fromRaw<SideItem>(rawValue);
  return item ? sideItem::title(*item) : QString();
}

}  // namespace pebra
