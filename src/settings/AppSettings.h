#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <type_traits>

#include "core/Qml.h"
#include "home/HomeWidget.h"
#include "media/MediaStyle.h"
#include "media/WaveformStyle.h"
#include "monitor/Reading.h"
#include "notch/sides/SideItem.h"
#include "notch/strips/NotchButton.h"
#include "productivity/TodoFilter.h"
#include "snapping/Shortcut.h"
#include "snapping/SnapLayout.h"

namespace pebra {

class UserDefaults;

namespace settings {
using PanelParts = QMap<QString, QStringList>;  // page id -> part ids
using PhaseMinutes = QMap<QString, int>;        // phase key -> minutes
}  // namespace settings

// Every setting, once, in the order they are read at start:
//   X(form, type, name, Name, key, default, read)
// - form: how QML sees it. PLAIN: as its C++ type, as the property `name`.
//   The others are the property `name` in a plain form, through a getter and
//   setter with a suffix: RAW (an enum as its raw value: nameRaw), RAWS (a
//   list of enums as raw values: nameRaw), MAP (a map: nameMap), VARIANT (an
//   optional: nameVariant, null for none), LIST (a strip, each button as
//   {"id", "symbol", "action"} in its JSON form: nameList).
// - key: the user-defaults key it is written to, on every assignment.
// - read: how the stored value is read and cleaned at start, an expression
//   over a SettingReader `r` (AppSettings.cpp); no value keeps the default
//   and writes nothing.
#define PEBRA_SETTINGS(X)                                                                                          \
  X(PLAIN, QString, waveformStyleRaw, WaveformStyleRaw, "waveformStyle", QStringLiteral("bars"), r.text())        \
  X(PLAIN, QString, waveformColorModeRaw, WaveformColorModeRaw, "waveformColorMode", QStringLiteral("custom"),    \
    r.text())                                                                                                      \
  X(PLAIN, QString, waveformColorHex, WaveformColorHex, "waveformColorHex", QStringLiteral("#34C759"), r.text())  \
  /* The settings window offers 8...60 bars; anything else would break the waveform. */                          \
  X(PLAIN, int, barCount, BarCount, "waveformBarCount", 28, r.clamped(8, 60))                                    \
  X(PLAIN, bool, showWaveform, ShowWaveform, "showWaveform", true, r.flag())                                     \
  /* A delay that is not finite or negative would open the panel at once or never: absent. */                     \
  X(PLAIN, double, openHoverDelay, OpenHoverDelay, "openHoverDelay", 0.18, r.nonNegative())                      \
  X(PLAIN, QString, languageOverride, LanguageOverride, "pebra.lang", QStringLiteral("system"), r.text())         \
  X(PLAIN, bool, pomodoroSound, PomodoroSound, "pomodoroSound", true, r.flag())                                  \
  X(PLAIN, bool, showPomodoroControls, ShowPomodoroControls, "showPomodoroControls", true, r.flag())             \
  X(PLAIN, bool, alertPower, AlertPower, "alertPower", true, r.flag())                                           \
  X(PLAIN, bool, alertBluetooth, AlertBluetooth, "alertBluetooth", true, r.flag())                               \
  X(PLAIN, bool, alertMeeting, AlertMeeting, "alertMeeting", true, r.flag())                                     \
  X(PLAIN, int, remindStand, RemindStand, "remindStand", 60, r.clamped(0, 240))                                  \
  X(PLAIN, int, remindWater, RemindWater, "remindWater", 90, r.clamped(0, 240))                                  \
  X(PLAIN, int, remindSleep, RemindSleep, "remindSleep", -1, r.clamped(-1, 1560))                                \
  X(RAW, SideItem, sideLeft, SideLeft, "sideLeft", SideItem::date, r.raw<SideItem>())                            \
  X(RAW, SideItem, sideRight, SideRight, "sideRight", SideItem::battery, r.raw<SideItem>())                      \
  /* Unknown readings are dropped. */                                                                              \
  X(RAWS, QList<Reading>, menuBarReadings, MenuBarReadings, "menuBarReadings", {}, r.knownRaws<Reading>())       \
  X(PLAIN, bool, notchFollows, NotchFollows, "notchFollows", true, r.flag())                                     \
  X(PLAIN, bool, snapEdges, SnapEdges, "snapEdges", true, r.flag())                                              \
  X(PLAIN, bool, snapPanel, SnapPanel, "snapPanel", true, r.flag())                                              \
  X(PLAIN, bool, snapRestore, SnapRestore, "snapRestore", true, r.flag())                                        \
  X(PLAIN, bool, snapKeys, SnapKeys, "snapKeys", true, r.flag())                                                 \
  /* Stored as JSON data; QML: {"leftHalf": {"key": 124, "modifiers": 6144}}. */                                   \
  X(MAP, ShortcutMap, snapShortcuts, SnapShortcuts, "snapShortcuts", {}, r.shortcuts())                          \
  X(PLAIN, bool, menuBarGraph, MenuBarGraph, "menuBarGraph", true, r.flag())                                     \
  X(PLAIN, bool, menuBarNumber, MenuBarNumber, "menuBarNumber", false, r.flagOrFalse())                          \
  X(PLAIN, bool, menuBarCores, MenuBarCores, "menuBarCores", true, r.flag())                                     \
  X(PLAIN, double, menuBarInterval, MenuBarInterval, "menuBarInterval", 2, r.oneOf({1, 2, 5}))                   \
  X(PLAIN, bool, alertSystem, AlertSystem, "alertSystem", true, r.flag())                                        \
  /* Any page whose ids are not all texts empties the whole map. */                                               \
  X(MAP, settings::PanelParts, panelParts, PanelParts, "panelParts", {}, r.panelParts())                         \
  /* Whole minutes, 1...120; any other value empties the whole map. */                                           \
  X(MAP, settings::PhaseMinutes, pomodoroMinutes, PomodoroMinutes, "pomodoroMinutes", {}, r.phaseMinutes())      \
  X(RAW, MediaStyle, mediaStyle, MediaStyle, "mediaStyle", MediaStyle::classic, r.raw<MediaStyle>())             \
  X(RAW, MediaStyle, mediaWidgetStyle, MediaWidgetStyle, "mediaWidgetStyle", MediaStyle::classic,                \
    r.raw<MediaStyle>())                                                                                           \
  X(PLAIN, bool, translateAuto, TranslateAuto, "translateAuto", true, r.flag())                                  \
  X(RAW, TodoFilter, tasksStart, TasksStart, "tasksStart", TodoFilter::active, r.raw<TodoFilter>())              \
  X(PLAIN, bool, tasksByDue, TasksByDue, "tasksByDue", false, r.flagOrFalse())                                   \
  /* NaN has no place in the range; infinities clamp to its ends. */                                               \
  X(PLAIN, double, notesTextSize, NotesTextSize, "notesTextSize", 13, r.clampedNumber(12, 20))                   \
  X(PLAIN, int, clipboardColumns, ClipboardColumns, "clipboardColumns", 2, r.clamped(1, 2))                      \
  /* A page id, or empty for none. */                                                                              \
  X(PLAIN, QString, startPanel, StartPanel, "startPanel", QStringLiteral("home"), r.pageID())                    \
  X(RAWS, QList<HomeWidget>, homeWidgets, HomeWidgets, "homeWidgets", homeWidget::defaults(), r.board())         \
  X(PLAIN, int, homeRows, HomeRows, "homeRows", 2, r.clamped(1, 3))                                              \
  /* Absent: the desktop's docked applications, when given. */                                                    \
  X(PLAIN, QStringList, launcherApps, LauncherApps, "launcherApps", {}, r.stringsOr(dockApps))                   \
  /* Absent when none: writing none removes the key. */                                                           \
  X(VARIANT, std::optional<QStringList>, shortcutIDs, ShortcutIDs, "shortcutIDs", std::nullopt, r.maybeStrings()) \
  X(PLAIN, int, dayStart, DayStart, "dayStart", 9, r.clamped(0, 22))                                             \
  X(PLAIN, int, dayEnd, DayEnd, "dayEnd", 18, r.clamped(m_dayStart + 1, 24))                                     \
  /* At most three zones the system knows. */                                                                      \
  X(PLAIN, QStringList, clocks, Clocks, "clocks",                                                                  \
    (QStringList{QStringLiteral("America/New_York"), QStringLiteral("Europe/London"), QStringLiteral("Asia/Tokyo")}), \
    r.zones(3))                                                                                                    \
  X(PLAIN, int, waterGoal, WaterGoal, "waterGoal", 8, r.clamped(4, 12))                                          \
  X(PLAIN, bool, hideFromCapture, HideFromCapture, "hideFromCapture", false, r.flagOrFalse())                    \
  /* The strips, stored as JSON data, are read and repaired by readStrips(). */                                    \
  X(LIST, NotchStrip, rightButtons, RightButtons, "rightButtonsJSON", {}, r.none<NotchStrip>())                  \
  X(LIST, NotchStrip, bottomButtons, BottomButtons, "bottomButtonsJSON", {}, r.none<NotchStrip>())               \
  X(LIST, NotchStrip, headerButtons, HeaderButtons, "headerButtonsJSON", {}, r.none<NotchStrip>())

// The plain form of each form: its type and the suffix of its getter and setter.
#define PEBRA_SETTING_FORM_TYPE_RAW QString
#define PEBRA_SETTING_FORM_TYPE_RAWS QStringList
#define PEBRA_SETTING_FORM_TYPE_MAP QVariantMap
#define PEBRA_SETTING_FORM_TYPE_VARIANT QVariant
#define PEBRA_SETTING_FORM_TYPE_LIST QVariantList
#define PEBRA_SETTING_FORM_NAME_RAW(name) name##Raw
#define PEBRA_SETTING_FORM_NAME_RAWS(name) name##Raw
#define PEBRA_SETTING_FORM_NAME_MAP(name) name##Map
#define PEBRA_SETTING_FORM_NAME_VARIANT(name) name##Variant
#define PEBRA_SETTING_FORM_NAME_LIST(name) name##List

#define PEBRA_SETTING_PROPERTY_PLAIN(type, name, Name) \
  Q_PROPERTY(type name READ name WRITE set##Name NOTIFY name##Changed)
#define PEBRA_SETTING_PROPERTY_FORM(form, name, Name)                                                          \
  Q_PROPERTY(PEBRA_SETTING_FORM_TYPE_##form name READ PEBRA_SETTING_FORM_NAME_##form(name)                    \
                 WRITE PEBRA_SETTING_FORM_NAME_##form(set##Name) NOTIFY name##Changed)
#define PEBRA_SETTING_PROPERTY_RAW(type, name, Name) PEBRA_SETTING_PROPERTY_FORM(RAW, name, Name)
#define PEBRA_SETTING_PROPERTY_RAWS(type, name, Name) PEBRA_SETTING_PROPERTY_FORM(RAWS, name, Name)
#define PEBRA_SETTING_PROPERTY_MAP(type, name, Name) PEBRA_SETTING_PROPERTY_FORM(MAP, name, Name)
#define PEBRA_SETTING_PROPERTY_VARIANT(type, name, Name) PEBRA_SETTING_PROPERTY_FORM(VARIANT, name, Name)
#define PEBRA_SETTING_PROPERTY_LIST(type, name, Name) PEBRA_SETTING_PROPERTY_FORM(LIST, name, Name)
#define PEBRA_SETTING_PROPERTY(form, type, name, Name, key, def, read) PEBRA_SETTING_PROPERTY_##form(type, name, Name)

#define PEBRA_SETTING_ACCESS_PLAIN(type, name, Name)
#define PEBRA_SETTING_ACCESS_FORM(form, name, Name)                              \
  PEBRA_SETTING_FORM_TYPE_##form PEBRA_SETTING_FORM_NAME_##form(name)() const; \
  void PEBRA_SETTING_FORM_NAME_##form(set##Name)(const PEBRA_SETTING_FORM_TYPE_##form& value);
#define PEBRA_SETTING_ACCESS_RAW(type, name, Name) PEBRA_SETTING_ACCESS_FORM(RAW, name, Name)
#define PEBRA_SETTING_ACCESS_RAWS(type, name, Name) PEBRA_SETTING_ACCESS_FORM(RAWS, name, Name)
#define PEBRA_SETTING_ACCESS_MAP(type, name, Name) PEBRA_SETTING_ACCESS_FORM(MAP, name, Name)
#define PEBRA_SETTING_ACCESS_VARIANT(type, name, Name) PEBRA_SETTING_ACCESS_FORM(VARIANT, name, Name)
#define PEBRA_SETTING_ACCESS_LIST(type, name, Name) PEBRA_SETTING_ACCESS_FORM(LIST, name, Name)
#define PEBRA_SETTING_ACCESS(form, type, name, Name, key, def, read) \
  type name() const { return m_##name; }                             \
  void set##Name(settings::Param<type> v);                           \
  PEBRA_SETTING_ACCESS_##form(type, name, Name)

#define PEBRA_SETTING_SIGNAL(form, type, name, Name, key, def, read) void name##Changed();
#define PEBRA_SETTING_MEMBER(form, type, name, Name, key, def, read) type m_##name = def;

namespace settings {
// How a setter takes its value.
template <class T>
using Param = std::conditional_t<std::is_scalar_v<T>, T, const T&>;
}  // namespace settings

// The program's settings, read and cleaned from the user defaults once, when
// the object is made, and written back to their keys on every assignment
// (also when the value does not change). Each is a property with a change
// signal, made from its row of PEBRA_SETTINGS: a typed getter `name()` and
// setter `setName()`, and for settings QML sees in a plain form, the getter
// and setter of that form; a QML write in that form runs the same setter, and
// a form that does not convert is refused.
class AppSettings : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  PEBRA_SETTINGS(PEBRA_SETTING_PROPERTY)

  // Derived.
  Q_PROPERTY(bool hasSides READ hasSides NOTIFY hasSidesChanged)

 public:
  using PanelParts = settings::PanelParts;
  using PhaseMinutes = settings::PhaseMinutes;
  using ActiveShortcuts = QMap<SnapLayout, Shortcut>;

  // Reads and cleans every setting from `defaults`. `dockApps` gives the
  // launcher's first applications when "launcherApps" is absent (none when
  // empty).
  explicit AppSettings(UserDefaults& defaults, std::function<QStringList()> dockApps = {}, QObject* parent = nullptr);

  // The process-wide instance over UserDefaults::standard(), made on first use.
  static AppSettings& shared();
  // QML's singleton "AppSettings": the shared instance; QML writes run its
  // setters.
  static AppSettings* create(QQmlEngine*, QJSEngine*) { return qmlShared(shared()); }

  UserDefaults& defaults() const { return m_defaults; }

  PEBRA_SETTINGS(PEBRA_SETTING_ACCESS)

  // --- Derived values and operations.
  // A side item other than none is chosen on either side.
  bool hasSides() const;
  // The hot keys to register: empty while snapKeys is off, else every layout
  // with its stored shortcut or its default.
  ActiveShortcuts activeShortcuts() const;
  // Gives layout the shortcut; a shortcut with modifiers is taken away from
  // every other layout that has it; the layout's default removes its entry.
  void setShortcut(SnapLayout layout, const Shortcut& shortcut);
  // For QML: an unknown layout name does nothing.
  Q_INVOKABLE void setShortcut(const QString& layout, quint32 key, quint32 modifiers);
  // The artwork colour in "artwork" mode, else the custom colour, else the
  // standard green. Views follow it through WaveformTint.
  QColor waveformColor(const QColor& artwork) const;

  // Keys of the settings whose key is not their name.
  static constexpr const char* rightButtonsKey = "rightButtonsJSON";
  static constexpr const char* bottomButtonsKey = "bottomButtonsJSON";
  static constexpr const char* headerButtonsKey = "headerButtonsJSON";

 signals:
  PEBRA_SETTINGS(PEBRA_SETTING_SIGNAL)
  void hasSidesChanged();

 private:
  void readSettings(const std::function<QStringList()>& dockApps);
  void readStrips();
  std::optional<NotchStrip> load(const QString& key) const;
  static NotchStrip replacingPet(const NotchStrip& buttons);
  // After a setting's own change signal: the derived ones it moves.
  void changed(void (AppSettings::*signal)());

  UserDefaults& m_defaults;

  PEBRA_SETTINGS(PEBRA_SETTING_MEMBER)
};

}  // namespace pebra
