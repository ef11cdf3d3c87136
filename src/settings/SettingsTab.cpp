/*
 * Keeps each settings tab's raw name and symbol in one table, and builds a tab's title by
 * localizing a key made from its raw name.
 */
#include "settings/SettingsTab.h"

#include "core/Localization.h"

namespace pebra {

namespace {
struct TabRow {
  SettingsTab value;
  const char* raw;
  const char* icon;
};
// Rows stay in enum order because icon() uses the tab's number as the index: buttons is 2, so it
// reads the third row, dock.rectangle.
constexpr auto kTabs = std::to_array<TabRow>({
    {SettingsTab::home, "home", "square.grid.2x2"},
    {SettingsTab::general, "general", "gearshape"},
    {SettingsTab::buttons, "buttons", "dock.rectangle"},
    {SettingsTab::menuBar, "menuBar", "menubar.rectangle"},
    {SettingsTab::windows, "windows", "macwindow"},
    {SettingsTab::alerts, "alerts", "bell"},
    {SettingsTab::about, "about", "heart"},
});
static_assert(enumName::covers(kTabs, SettingsTab::about));
constexpr auto kTabRaw = enumName::raws(kTabs);
}  // namespace

EnumNameList enumNames(SettingsTab) { return kTabRaw; }

namespace settingsTab {

QList<SettingsTab> all() { return enumName::allCases<SettingsTab>(); }

QString title(SettingsTab tab) { return L(QStringLiteral("settings.tab.") + enumName::rawValue(tab)); }

QString icon(SettingsTab tab) {
  const auto i = std::size_t(tab);
  // A number past the last row gives an empty string.
  return i < kTabs.size() ? QString::fromLatin1(kTabs[i].icon) : QString();
}

}  // namespace settingsTab

}  // namespace pebra
