/*
 * Pins the text names, title keys, English titles and monitor readings that belong to the SideItem
 * and Reading enums. Both enums are walked through enumName: allCases gives the order, and
 * rawValue and fromRaw must undo each other. The sideItem functions then map one item to its title
 * or optional reading, and sampled maps a whole list. The tests share no state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "core/Localization.h"
#include "monitor/Reading.h"
#include "notch/sides/SideItem.h"

using namespace pebra;

namespace {

TEST(SideItem, RawValuesInPickerOrderAndExactLookup) {
  QStringList raws;
  for (SideItem item : enumName::allCases<SideItem>()) {
    raws.append(enumName::rawValue(item));
    EXPECT_EQ(enumName::fromRaw<SideItem>(enumName::rawValue(item)), item);
  }
  // Comparing whole lists checks order as well as spelling, so a case that is added, moved or
  // renamed fails until this list changes too.
  EXPECT_EQ(raws, (QStringList{"date", "clock", "lunar", "event", "weather", "battery", "cpu", "gpu", "memory",
                               "temp", "network", "water", "none"}));
  // Lookup takes no near misses: other capitals, a leading space and empty text all fail. The
  // names fans and storage belong to Reading, not to SideItem.
  for (const char* bad : {"CPU", "Date", "", " cpu", "fans", "storage"}) {
    EXPECT_FALSE(enumName::fromRaw<SideItem>(bad).has_value()) << bad;
  }
}

TEST(SideItem, TitlesAndReadings) {
  struct Case {
    SideItem item;
    const char* key;
    const char* english;
    std::optional<Reading> reading;
  };
  const Case cases[] = {
      {SideItem::date, "side.date", "Date", std::nullopt},
      {SideItem::clock, "side.clock", "Time", std::nullopt},
      {SideItem::lunar, "widget.lunar", "Lunar calendar", std::nullopt},
      {SideItem::event, "side.event", "Next event today", std::nullopt},
      {SideItem::weather, "widget.weather", "Weather", std::nullopt},
      {SideItem::battery, "widget.system.battery", "Battery", Reading::battery},
      {SideItem::cpu, "part.cpu", "CPU", Reading::cpu},
      {SideItem::gpu, "sys.gpu", "GPU", Reading::gpu},
      {SideItem::memory, "widget.system.memory", "Memory", Reading::memory},
      {SideItem::temp, "sys.heat", "Temperature", Reading::temp},
      {SideItem::network, "sys.network", "Network", Reading::network},
      {SideItem::water, "widget.water", "Water", std::nullopt},
      {SideItem::none, "action.none", "None", std::nullopt},
  };
  // A new enum case without a row stops the test here, before the loop could pass without having
  // checked it.
  ASSERT_EQ(std::size(cases), size_t(enumName::allCases<SideItem>().size()));
  for (const Case& c : cases) {
    EXPECT_EQ(sideItem::titleKey(c.item), c.key);
    EXPECT_EQ(sideItem::title(c.item), L(c.key));
    EXPECT_EQ(sideItem::reading(c.item), c.reading) << c.key;
    // Once the text table holds the key, its English text is the title's.
    if (!l10n::row(c.key).isEmpty()) {
      EXPECT_EQ(L(c.key, AppLang::English), c.english) << c.key;
    }
  }
}

TEST(SideItem, SampledListsMonitorReadingsInOrderWithDuplicates) {
  using S = SideItem;
  using R = Reading;
  struct Case {
    QList<S> items;
    QList<R> readings;
  };
  // Network before temp is the reverse of the enum order, which shows that the result follows the
  // input.
  const Case cases[] = {
      {{S::battery, S::date}, {}},
      {{S::cpu, S::cpu}, {R::cpu, R::cpu}},
      {{S::network, S::temp}, {R::network, R::temp}},
      {{S::gpu, S::memory}, {R::gpu, R::memory}},
      {{S::clock, S::lunar, S::event, S::weather, S::water, S::none}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(sideItem::sampled(c.items), c.readings);
  const QList<R> twice = sideItem::sampled({S::cpu, S::cpu});
  // The list keeps both cpu entries; in a set they become one.
  EXPECT_EQ(QSet<R>(twice.begin(), twice.end()).size(), 1);
}

TEST(Reading, RawValuesAndLookup) {
  QStringList raws;
  for (Reading r : enumName::allCases<Reading>()) {
    raws.append(enumName::rawValue(r));
    EXPECT_EQ(enumName::fromRaw<Reading>(enumName::rawValue(r)), r);
  }
  EXPECT_EQ(raws, (QStringList{"cpu", "gpu", "memory", "temp", "fans", "network", "storage", "battery"}));
  for (const char* bad : {"disk", "", "Cpu", "none"}) EXPECT_FALSE(enumName::fromRaw<Reading>(bad).has_value()) << bad;
}

}  // namespace
