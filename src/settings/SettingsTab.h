#pragma once

#include <QList>
#include <QString>

#include "core/EnumNames.h"

namespace pebra {

// The tabs of the settings window, in sidebar order.
enum class SettingsTab { home, general, buttons, menuBar, windows, alerts, about };
EnumNameList enumNames(SettingsTab);  // the case names

namespace settingsTab {
QList<SettingsTab> all();
// L("settings.tab." + raw value), looked up at each call.
QString title(SettingsTab tab);
// The sidebar's symbol name.
QString icon(SettingsTab tab);
}  // namespace settingsTab

}  // namespace pebra
