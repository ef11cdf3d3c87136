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

#include "core/Qml.h"
#include "home/HomeWidget.h"
#include "media/MediaStyle.h"
#include "media/WaveformStyle.h"
#include "monitor/Reading.h"
#include "notch/NotchButton.h"
#include "notch/SideItem.h"
#include "productivity/TodoFilter.h"
#include "snapping/Shortcut.h"
#include "snapping/SnapLayout.h"

namespace pebra {

class UserDefaults;

// The program's settings, read and cleaned from the user defaults once, when
// the object is made, and written back to their keys on every assignment
// (also when the value does not change).
//
// Every setting is a property with a change signal. Settings of an
// enumeration, list-of-enumeration, dictionary, strip or optional type have a
// typed C++ getter and setter and a property in a plain form for QML (raw
// value texts, maps, lists of button objects); a QML write in that form runs
// the same setter, and a form that does not convert is refused.
class AppSettings : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  // 1-12
  Q_PROPERTY(QString waveformStyleRaw READ waveformStyleRaw WRITE setWaveformStyleRaw NOTIFY waveformStyleRawChanged)
  Q_PROPERTY(QString waveformColorModeRaw READ waveformColorModeRaw WRITE setWaveformColorModeRaw NOTIFY
                 waveformColorModeRawChanged)
  Q_PROPERTY(QString waveformColorHex READ waveformColorHex WRITE setWaveformColorHex NOTIFY waveformColorHexChanged)
  Q_PROPERTY(int barCount READ barCount WRITE setBarCount NOTIFY barCountChanged)
  Q_PROPERTY(bool showWaveform READ showWaveform WRITE setShowWaveform NOTIFY showWaveformChanged)
  Q_PROPERTY(double openHoverDelay READ openHoverDelay WRITE setOpenHoverDelay NOTIFY openHoverDelayChanged)
  Q_PROPERTY(QString languageOverride READ languageOverride WRITE setLanguageOverride NOTIFY languageOverrideChanged)
  Q_PROPERTY(bool pomodoroSound READ pomodoroSound WRITE setPomodoroSound NOTIFY pomodoroSoundChanged)
  Q_PROPERTY(bool showPomodoroControls READ showPomodoroControls WRITE setShowPomodoroControls NOTIFY
                 showPomodoroControlsChanged)
  Q_PROPERTY(bool alertPower READ alertPower WRITE setAlertPower NOTIFY alertPowerChanged)
  Q_PROPERTY(bool alertBluetooth READ alertBluetooth WRITE setAlertBluetooth NOTIFY alertBluetoothChanged)
  Q_PROPERTY(bool alertMeeting READ alertMeeting WRITE setAlertMeeting NOTIFY alertMeetingChanged)
  // 13-24
  Q_PROPERTY(int remindStand READ remindStand WRITE setRemindStand NOTIFY remindStandChanged)
  Q_PROPERTY(int remindWater READ remindWater WRITE setRemindWater NOTIFY remindWaterChanged)
  Q_PROPERTY(int remindSleep READ remindSleep WRITE setRemindSleep NOTIFY remindSleepChanged)
  Q_PROPERTY(QString sideLeft READ sideLeftRaw WRITE setSideLeftRaw NOTIFY sideLeftChanged)
  Q_PROPERTY(QString sideRight READ sideRightRaw WRITE setSideRightRaw NOTIFY sideRightChanged)
  Q_PROPERTY(QStringList menuBarReadings READ menuBarReadingsRaw WRITE setMenuBarReadingsRaw NOTIFY
                 menuBarReadingsChanged)
  Q_PROPERTY(bool notchFollows READ notchFollows WRITE setNotchFollows NOTIFY notchFollowsChanged)
  Q_PROPERTY(bool snapEdges READ snapEdges WRITE setSnapEdges NOTIFY snapEdgesChanged)
  Q_PROPERTY(bool snapPanel READ snapPanel WRITE setSnapPanel NOTIFY snapPanelChanged)
  Q_PROPERTY(bool snapRestore READ snapRestore WRITE setSnapRestore NOTIFY snapRestoreChanged)
  Q_PROPERTY(bool snapKeys READ snapKeys WRITE setSnapKeys NOTIFY snapKeysChanged)
  Q_PROPERTY(QVariantMap snapShortcuts READ snapShortcutsMap WRITE setSnapShortcutsMap NOTIFY snapShortcutsChanged)
  // 25-36
  Q_PROPERTY(bool menuBarGraph READ menuBarGraph WRITE setMenuBarGraph NOTIFY menuBarGraphChanged)
  Q_PROPERTY(bool menuBarNumber READ menuBarNumber WRITE setMenuBarNumber NOTIFY menuBarNumberChanged)
  Q_PROPERTY(bool menuBarCores READ menuBarCores WRITE setMenuBarCores NOTIFY menuBarCoresChanged)
  Q_PROPERTY(double menuBarInterval READ menuBarInterval WRITE setMenuBarInterval NOTIFY menuBarIntervalChanged)
  Q_PROPERTY(bool alertSystem READ alertSystem WRITE setAlertSystem NOTIFY alertSystemChanged)
  Q_PROPERTY(QVariantMap panelParts READ panelPartsMap WRITE setPanelPartsMap NOTIFY panelPartsChanged)
  Q_PROPERTY(QVariantMap pomodoroMinutes READ pomodoroMinutesMap WRITE setPomodoroMinutesMap NOTIFY
                 pomodoroMinutesChanged)
  Q_PROPERTY(QString mediaStyle READ mediaStyleRaw WRITE setMediaStyleRaw NOTIFY mediaStyleChanged)
  Q_PROPERTY(QString mediaWidgetStyle READ mediaWidgetStyleRaw WRITE setMediaWidgetStyleRaw NOTIFY
                 mediaWidgetStyleChanged)
  Q_PROPERTY(bool translateAuto READ translateAuto WRITE setTranslateAuto NOTIFY translateAutoChanged)
  Q_PROPERTY(QString tasksStart READ tasksStartRaw WRITE setTasksStartRaw NOTIFY tasksStartChanged)
  Q_PROPERTY(bool tasksByDue READ tasksByDue WRITE setTasksByDue NOTIFY tasksByDueChanged)
  // 37-48
  Q_PROPERTY(double notesTextSize READ notesTextSize WRITE setNotesTextSize NOTIFY notesTextSizeChanged)
  Q_PROPERTY(int clipboardColumns READ clipboardColumns WRITE setClipboardColumns NOTIFY clipboardColumnsChanged)
  Q_PROPERTY(QString startPanel READ startPanel WRITE setStartPanel NOTIFY startPanelChanged)
  Q_PROPERTY(QStringList homeWidgets READ homeWidgetsRaw WRITE setHomeWidgetsRaw NOTIFY homeWidgetsChanged)
  Q_PROPERTY(int homeRows READ homeRows WRITE setHomeRows NOTIFY homeRowsChanged)
  Q_PROPERTY(QStringList launcherApps READ launcherApps WRITE setLauncherApps NOTIFY launcherAppsChanged)
  Q_PROPERTY(QVariant shortcutIDs READ shortcutIDsVariant WRITE setShortcutIDsVariant NOTIFY shortcutIDsChanged)
  Q_PROPERTY(int dayStart READ dayStart WRITE setDayStart NOTIFY dayStartChanged)
  Q_PROPERTY(int dayEnd READ dayEnd WRITE setDayEnd NOTIFY dayEndChanged)
  Q_PROPERTY(QStringList clocks READ clocks WRITE setClocks NOTIFY clocksChanged)
  Q_PROPERTY(int waterGoal READ waterGoal WRITE setWaterGoal NOTIFY waterGoalChanged)
  Q_PROPERTY(bool hideFromCapture READ hideFromCapture WRITE setHideFromCapture NOTIFY hideFromCaptureChanged)
  // 49-51: each button as {"id", "symbol", "action"} in its JSON form.
  Q_PROPERTY(QVariantList rightButtons READ rightButtonsList WRITE setRightButtonsList NOTIFY rightButtonsChanged)
  Q_PROPERTY(QVariantList bottomButtons READ bottomButtonsList WRITE setBottomButtonsList NOTIFY bottomButtonsChanged)
  Q_PROPERTY(QVariantList headerButtons READ headerButtonsList WRITE setHeaderButtonsList NOTIFY headerButtonsChanged)

  // Derived.
  Q_PROPERTY(bool hasSides READ hasSides NOTIFY hasSidesChanged)

 public:
  using PanelParts = QMap<QString, QStringList>;   // page id -> part ids
  using PhaseMinutes = QMap<QString, int>;         // phase key -> minutes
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

  // --- 1-12
  QString waveformStyleRaw() const { return m_waveformStyleRaw; }
  void setWaveformStyleRaw(const QString& v);
  QString waveformColorModeRaw() const { return m_waveformColorModeRaw; }
  void setWaveformColorModeRaw(const QString& v);
  QString waveformColorHex() const { return m_waveformColorHex; }
  void setWaveformColorHex(const QString& v);
  int barCount() const { return m_barCount; }
  void setBarCount(int v);
  bool showWaveform() const { return m_showWaveform; }
  void setShowWaveform(bool v);
  double openHoverDelay() const { return m_openHoverDelay; }
  void setOpenHoverDelay(double v);
  QString languageOverride() const { return m_languageOverride; }
  void setLanguageOverride(const QString& v);
  bool pomodoroSound() const { return m_pomodoroSound; }
  void setPomodoroSound(bool v);
  bool showPomodoroControls() const { return m_showPomodoroControls; }
  void setShowPomodoroControls(bool v);
  bool alertPower() const { return m_alertPower; }
  void setAlertPower(bool v);
  bool alertBluetooth() const { return m_alertBluetooth; }
  void setAlertBluetooth(bool v);
  bool alertMeeting() const { return m_alertMeeting; }
  void setAlertMeeting(bool v);

  // --- 13-24
  int remindStand() const { return m_remindStand; }
  void setRemindStand(int v);
  int remindWater() const { return m_remindWater; }
  void setRemindWater(int v);
  int remindSleep() const { return m_remindSleep; }
  void setRemindSleep(int v);
  SideItem sideLeft() const { return m_sideLeft; }
  void setSideLeft(SideItem v);
  QString sideLeftRaw() const;
  void setSideLeftRaw(const QString& raw);
  SideItem sideRight() const { return m_sideRight; }
  void setSideRight(SideItem v);
  QString sideRightRaw() const;
  void setSideRightRaw(const QString& raw);
  QList<Reading> menuBarReadings() const { return m_menuBarReadings; }
  void setMenuBarReadings(const QList<Reading>& v);
  QStringList menuBarReadingsRaw() const;
  void setMenuBarReadingsRaw(const QStringList& raw);
  bool notchFollows() const { return m_notchFollows; }
  void setNotchFollows(bool v);
  bool snapEdges() const { return m_snapEdges; }
  void setSnapEdges(bool v);
  bool snapPanel() const { return m_snapPanel; }
  void setSnapPanel(bool v);
  bool snapRestore() const { return m_snapRestore; }
  void setSnapRestore(bool v);
  bool snapKeys() const { return m_snapKeys; }
  void setSnapKeys(bool v);
  ShortcutMap snapShortcuts() const { return m_snapShortcuts; }
  void setSnapShortcuts(const ShortcutMap& v);
  QVariantMap snapShortcutsMap() const;  // {"leftHalf": {"key": 124, "modifiers": 6144}}
  void setSnapShortcutsMap(const QVariantMap& map);

  // --- 25-36
  bool menuBarGraph() const { return m_menuBarGraph; }
  void setMenuBarGraph(bool v);
  bool menuBarNumber() const { return m_menuBarNumber; }
  void setMenuBarNumber(bool v);
  bool menuBarCores() const { return m_menuBarCores; }
  void setMenuBarCores(bool v);
  double menuBarInterval() const { return m_menuBarInterval; }
  void setMenuBarInterval(double v);
  bool alertSystem() const { return m_alertSystem; }
  void setAlertSystem(bool v);
  PanelParts panelParts() const { return m_panelParts; }
  void setPanelParts(const PanelParts& v);
  QVariantMap panelPartsMap() const;
  void setPanelPartsMap(const QVariantMap& map);
  PhaseMinutes pomodoroMinutes() const { return m_pomodoroMinutes; }
  void setPomodoroMinutes(const PhaseMinutes& v);
  QVariantMap pomodoroMinutesMap() const;
  void setPomodoroMinutesMap(const QVariantMap& map);
  MediaStyle mediaStyle() const { return m_mediaStyle; }
  void setMediaStyle(MediaStyle v);
  QString mediaStyleRaw() const;
  void setMediaStyleRaw(const QString& raw);
  MediaStyle mediaWidgetStyle() const { return m_mediaWidgetStyle; }
  void setMediaWidgetStyle(MediaStyle v);
  QString mediaWidgetStyleRaw() const;
  void setMediaWidgetStyleRaw(const QString& raw);
  bool translateAuto() const { return m_translateAuto; }
  void setTranslateAuto(bool v);
  TodoFilter tasksStart() const { return m_tasksStart; }
  void setTasksStart(TodoFilter v);
  QString tasksStartRaw() const;
  void setTasksStartRaw(const QString& raw);
  bool tasksByDue() const { return m_tasksByDue; }
  void setTasksByDue(bool v);

  // --- 37-48
  double notesTextSize() const { return m_notesTextSize; }
  void setNotesTextSize(double v);
  int clipboardColumns() const { return m_clipboardColumns; }
  void setClipboardColumns(int v);
  QString startPanel() const { return m_startPanel; }
  void setStartPanel(const QString& v);
  QList<HomeWidget> homeWidgets() const { return m_homeWidgets; }
  void setHomeWidgets(const QList<HomeWidget>& v);
  QStringList homeWidgetsRaw() const;
  void setHomeWidgetsRaw(const QStringList& raw);
  int homeRows() const { return m_homeRows; }
  void setHomeRows(int v);
  QStringList launcherApps() const { return m_launcherApps; }
  void setLauncherApps(const QStringList& v);
  std::optional<QStringList> shortcutIDs() const { return m_shortcutIDs; }
  void setShortcutIDs(const std::optional<QStringList>& v);  // std::nullopt removes the key
  QVariant shortcutIDsVariant() const;                         // null when absent
  void setShortcutIDsVariant(const QVariant& v);
  int dayStart() const { return m_dayStart; }
  void setDayStart(int v);
  int dayEnd() const { return m_dayEnd; }
  void setDayEnd(int v);
  QStringList clocks() const { return m_clocks; }
  void setClocks(const QStringList& v);
  int waterGoal() const { return m_waterGoal; }
  void setWaterGoal(int v);
  bool hideFromCapture() const { return m_hideFromCapture; }
  void setHideFromCapture(bool v);

  // --- 49-51
  NotchStrip rightButtons() const { return m_rightButtons; }
  void setRightButtons(const NotchStrip& v);
  QVariantList rightButtonsList() const;
  void setRightButtonsList(const QVariantList& list);
  NotchStrip bottomButtons() const { return m_bottomButtons; }
  void setBottomButtons(const NotchStrip& v);
  QVariantList bottomButtonsList() const;
  void setBottomButtonsList(const QVariantList& list);
  NotchStrip headerButtons() const { return m_headerButtons; }
  void setHeaderButtons(const NotchStrip& v);
  QVariantList headerButtonsList() const;
  void setHeaderButtonsList(const QVariantList& list);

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
  void waveformStyleRawChanged();
  void waveformColorModeRawChanged();
  void waveformColorHexChanged();
  void barCountChanged();
  void showWaveformChanged();
  void openHoverDelayChanged();
  void languageOverrideChanged();
  void pomodoroSoundChanged();
  void showPomodoroControlsChanged();
  void alertPowerChanged();
  void alertBluetoothChanged();
  void alertMeetingChanged();
  void remindStandChanged();
  void remindWaterChanged();
  void remindSleepChanged();
  void sideLeftChanged();
  void sideRightChanged();
  void menuBarReadingsChanged();
  void notchFollowsChanged();
  void snapEdgesChanged();
  void snapPanelChanged();
  void snapRestoreChanged();
  void snapKeysChanged();
  void snapShortcutsChanged();
  void menuBarGraphChanged();
  void menuBarNumberChanged();
  void menuBarCoresChanged();
  void menuBarIntervalChanged();
  void alertSystemChanged();
  void panelPartsChanged();
  void pomodoroMinutesChanged();
  void mediaStyleChanged();
  void mediaWidgetStyleChanged();
  void translateAutoChanged();
  void tasksStartChanged();
  void tasksByDueChanged();
  void notesTextSizeChanged();
  void clipboardColumnsChanged();
  void startPanelChanged();
  void homeWidgetsChanged();
  void homeRowsChanged();
  void launcherAppsChanged();
  void shortcutIDsChanged();
  void dayStartChanged();
  void dayEndChanged();
  void clocksChanged();
  void waterGoalChanged();
  void hideFromCaptureChanged();
  void rightButtonsChanged();
  void bottomButtonsChanged();
  void headerButtonsChanged();
  void hasSidesChanged();

 private:
  void readSettings(const std::function<QStringList()>& dockApps);
  void readStrips();
  std::optional<NotchStrip> load(const QString& key) const;
  void save(const NotchStrip& buttons, const QString& key);
  static NotchStrip replacingPet(const NotchStrip& buttons);
  std::optional<QStringList> stringArray(const QString& key) const;
  std::optional<double> number(const QString& key) const;

  UserDefaults& m_defaults;

  QString m_waveformStyleRaw = QStringLiteral("bars");
  QString m_waveformColorModeRaw = QStringLiteral("custom");
  QString m_waveformColorHex = QStringLiteral("#34C759");
  int m_barCount = 28;
  bool m_showWaveform = true;
  double m_openHoverDelay = 0.18;
  QString m_languageOverride = QStringLiteral("system");
  bool m_pomodoroSound = true;
  bool m_showPomodoroControls = true;
  bool m_alertPower = true;
  bool m_alertBluetooth = true;
  bool m_alertMeeting = true;
  int m_remindStand = 60;
  int m_remindWater = 90;
  int m_remindSleep = -1;
  SideItem m_sideLeft = SideItem::date;
  SideItem m_sideRight = SideItem::battery;
  QList<Reading> m_menuBarReadings;
  bool m_notchFollows = true;
  bool m_snapEdges = true;
  bool m_snapPanel = true;
  bool m_snapRestore = true;
  bool m_snapKeys = true;
  ShortcutMap m_snapShortcuts;
  bool m_menuBarGraph = true;
  bool m_menuBarNumber = false;
  bool m_menuBarCores = true;
  double m_menuBarInterval = 2;
  bool m_alertSystem = true;
  PanelParts m_panelParts;
  PhaseMinutes m_pomodoroMinutes;
  MediaStyle m_mediaStyle = MediaStyle::classic;
  MediaStyle m_mediaWidgetStyle = MediaStyle::classic;
  bool m_translateAuto = true;
  TodoFilter m_tasksStart = TodoFilter::active;
  bool m_tasksByDue = false;
  double m_notesTextSize = 13;
  int m_clipboardColumns = 2;
  QString m_startPanel = QStringLiteral("home");
  QList<HomeWidget> m_homeWidgets = homeWidget::defaults();
  int m_homeRows = 2;
  QStringList m_launcherApps;
  std::optional<QStringList> m_shortcutIDs;
  int m_dayStart = 9;
  int m_dayEnd = 18;
  QStringList m_clocks{QStringLiteral("America/New_York"), QStringLiteral("Europe/London"),
                       QStringLiteral("Asia/Tokyo")};
  int m_waterGoal = 8;
  bool m_hideFromCapture = false;
  NotchStrip m_rightButtons;
  NotchStrip m_bottomButtons;
  NotchStrip m_headerButtons;
};

}  // namespace pebra
