#include "settings/AppSettings.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Colors.h"
#include "core/UserDefaults.h"
#include "services/AppLauncher.h"

namespace pebra {

namespace {

int clampInt(qint64 v, qint64 lo, qint64 hi) { return int(std::clamp(v, lo, hi)); }

// A whole number that fits an int, from a stored integer or a double with no
// fraction.
std::optional<int> wholeNumber(const QVariant& v) {
  switch (UserDefaults::typeOf(v)) {
    case UserDefaults::Type::Int: {
      const qint64 n = v.toLongLong();
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
      return int(n);
    }
    case UserDefaults::Type::Double: {
      const double d = v.toDouble();
      if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
          d > std::numeric_limits<int>::max())
        return std::nullopt;
      return int(d);
    }
    default: return std::nullopt;
  }
}

QVariantList stringsVariant(const QStringList& l) {
  QVariantList out;
  for (const QString& s : l) out.append(s);
  return out;
}

// A list whose every element is a text; std::nullopt otherwise.
std::optional<QStringList> textList(const QVariant& v) {
  if (v.typeId() == QMetaType::QStringList) return v.toStringList();
  if (v.typeId() != QMetaType::QVariantList) return std::nullopt;
  QStringList out;
  for (const QVariant& e : v.toList()) {
    if (e.typeId() != QMetaType::QString) return std::nullopt;
    out.append(e.toString());
  }
  return out;
}

QVariantList stripList(const NotchStrip& strip) {
  QVariantList out;
  for (const NotchButton& b : strip) out.append(b.toJson().toVariantMap());
  return out;
}

std::optional<NotchStrip> stripFromList(const QVariantList& list) {
  NotchStrip out;
  for (const QVariant& v : list) {
    const auto b = NotchButton::fromJson(QJsonValue::fromVariant(v));
    if (!b) return std::nullopt;
    out.append(*b);
  }
  return out;
}

}  // namespace

AppSettings::AppSettings(UserDefaults& defaults, std::function<QStringList()> dockApps, QObject* parent)
    : QObject(parent), m_defaults(defaults) {
  readSettings(dockApps);
  readStrips();
}

AppSettings& AppSettings::shared() {
  // Without a stored list the launcher starts with the desktop's favourites.
  static AppSettings* instance = new AppSettings(UserDefaults::standard(), &AppLauncher::dockApps);
  return *instance;
}

// ---------------------------------------------------------------------------
// Start-up reads

std::optional<QStringList> AppSettings::stringArray(const QString& key) const {
  return textList(m_defaults.value(key));
}

std::optional<double> AppSettings::number(const QString& key) const {
  const QVariant v = m_defaults.value(key);
  const auto t = UserDefaults::typeOf(v);
  if (t == UserDefaults::Type::Int || t == UserDefaults::Type::Double) return v.toDouble();
  return std::nullopt;
}

void AppSettings::readSettings(const std::function<QStringList()>& dockApps) {
  UserDefaults& d = m_defaults;
  auto present = [&d](const char* key) { return d.contains(QString::fromLatin1(key)); };
  auto text = [&d](const char* key) -> std::optional<QString> {
    const QVariant v = d.value(QString::fromLatin1(key));
    if (UserDefaults::typeOf(v) != UserDefaults::Type::String) return std::nullopt;
    return v.toString();
  };
  auto integer = [&d](const char* key) { return d.integerValue(QString::fromLatin1(key)); };
  auto boolean = [&d](const char* key) { return d.boolValue(QString::fromLatin1(key)); };

  if (auto v = text("waveformStyle")) setWaveformStyleRaw(*v);
  if (auto v = text("waveformColorMode")) setWaveformColorModeRaw(*v);
  if (auto v = text("waveformColorHex")) setWaveformColorHex(*v);
  // The settings window offers 8...60 bars; anything else would break the
  // waveform.
  if (present("waveformBarCount")) setBarCount(clampInt(integer("waveformBarCount"), 8, 60));
  if (present("showWaveform")) setShowWaveform(boolean("showWaveform"));
  // A delay that is not finite or negative would open the panel at once or
  // never: it counts as absent.
  if (auto v = number("openHoverDelay"); v && std::isfinite(*v) && *v >= 0) setOpenHoverDelay(*v);
  if (auto v = text("pebra.lang")) setLanguageOverride(*v);
  if (present("pomodoroSound")) setPomodoroSound(boolean("pomodoroSound"));
  if (present("showPomodoroControls")) setShowPomodoroControls(boolean("showPomodoroControls"));
  if (present("alertPower")) setAlertPower(boolean("alertPower"));
  if (present("alertBluetooth")) setAlertBluetooth(boolean("alertBluetooth"));
  if (present("alertMeeting")) setAlertMeeting(boolean("alertMeeting"));

  if (present("remindStand")) setRemindStand(clampInt(integer("remindStand"), 0, 240));
  if (present("remindWater")) setRemindWater(clampInt(integer("remindWater"), 0, 240));
  if (present("remindSleep")) setRemindSleep(clampInt(integer("remindSleep"), -1, 1439));
  if (auto v = text("sideLeft")) {
    if (auto item = enumName::fromRaw<SideItem>(*v)) setSideLeft(*item);
  }
  if (auto v = text("sideRight")) {
    if (auto item = enumName::fromRaw<SideItem>(*v)) setSideRight(*item);
  }
  {
    QList<Reading> readings;
    for (const QString& raw : stringArray("menuBarReadings").value_or(QStringList()))
      if (auto r = enumName::fromRaw<Reading>(raw)) readings.append(*r);
    setMenuBarReadings(readings);
  }
  if (present("notchFollows")) setNotchFollows(boolean("notchFollows"));
  if (present("snapEdges")) setSnapEdges(boolean("snapEdges"));
  if (present("snapPanel")) setSnapPanel(boolean("snapPanel"));
  if (present("snapRestore")) setSnapRestore(boolean("snapRestore"));
  if (present("snapKeys")) setSnapKeys(boolean("snapKeys"));
  if (d.type("snapShortcuts") == UserDefaults::Type::Data) {
    if (auto map = decodeShortcuts(d.dataValue("snapShortcuts"))) setSnapShortcuts(*map);
  }

  if (present("menuBarGraph")) setMenuBarGraph(boolean("menuBarGraph"));
  setMenuBarNumber(boolean("menuBarNumber"));
  if (present("menuBarCores")) setMenuBarCores(boolean("menuBarCores"));
  if (const double v = d.doubleValue("menuBarInterval"); v == 1 || v == 2 || v == 5) setMenuBarInterval(v);
  if (present("alertSystem")) setAlertSystem(boolean("alertSystem"));
  {
    PanelParts parts;
    const QVariant v = d.value("panelParts");
    if (UserDefaults::typeOf(v) == UserDefaults::Type::Map) {
      const QVariantMap m = v.toMap();
      for (auto it = m.cbegin(); it != m.cend(); ++it) {
        const auto ids = textList(it.value());
        if (!ids) {
          parts.clear();
          break;
        }
        parts.insert(it.key(), *ids);
      }
    }
    setPanelParts(parts);
  }
  {
    PhaseMinutes minutes;
    const QVariant v = d.value("pomodoroMinutes");
    if (UserDefaults::typeOf(v) == UserDefaults::Type::Map) {
      const QVariantMap m = v.toMap();
      for (auto it = m.cbegin(); it != m.cend(); ++it) {
        const auto n = wholeNumber(it.value());
        if (!n) {
          minutes.clear();
          break;
        }
        minutes.insert(it.key(), std::clamp(*n, 1, 120));
      }
    }
    setPomodoroMinutes(minutes);
  }
  if (auto v = text("mediaStyle")) {
    if (auto s = enumName::fromRaw<MediaStyle>(*v)) setMediaStyle(*s);
  }
  if (auto v = text("mediaWidgetStyle")) {
    if (auto s = enumName::fromRaw<MediaStyle>(*v)) setMediaWidgetStyle(*s);
  }
  if (present("translateAuto")) setTranslateAuto(boolean("translateAuto"));
  if (auto v = text("tasksStart")) {
    if (auto f = enumName::fromRaw<TodoFilter>(*v)) setTasksStart(*f);
  }
  setTasksByDue(boolean("tasksByDue"));

  // NaN has no place in the range; infinities clamp to its ends.
  if (auto v = number("notesTextSize"); v && !std::isnan(*v)) setNotesTextSize(std::clamp(*v, 12.0, 20.0));
  if (present("clipboardColumns")) setClipboardColumns(clampInt(integer("clipboardColumns"), 1, 2));
  if (auto v = text("startPanel"); v && (v->isEmpty() || NotchAction::panelIDs().contains(*v))) setStartPanel(*v);
  setHomeWidgets(homeWidget::restore(stringArray("homeWidgets")));
  if (present("homeRows")) setHomeRows(clampInt(integer("homeRows"), 1, 3));
  if (auto apps = stringArray("launcherApps")) setLauncherApps(*apps);
  else setLauncherApps(dockApps ? dockApps() : QStringList());
  setShortcutIDs(stringArray("shortcutIDs"));
  if (present("dayStart")) setDayStart(clampInt(integer("dayStart"), 0, 22));
  if (present("dayEnd")) setDayEnd(clampInt(integer("dayEnd"), m_dayStart + 1, 24));
  if (auto ids = stringArray("clocks")) {
    QStringList zones;
    for (const QString& id : *ids) {
      if (zones.size() == 3) break;
      if (QTimeZone::isTimeZoneIdAvailable(id.toUtf8())) zones.append(id);
    }
    setClocks(zones);
  }
  if (present("waterGoal")) setWaterGoal(clampInt(integer("waterGoal"), 4, 12));
  setHideFromCapture(boolean("hideFromCapture"));
}

void AppSettings::readStrips() {
  setRightButtons(load(rightButtonsKey).value_or(defaultRight()));
  setBottomButtons(load(bottomButtonsKey).value_or(defaultBottom()));

  // The page "pet" is gone.
  setBottomButtons(replacingPet(m_bottomButtons));
  setRightButtons(replacingPet(m_rightButtons));

  // The tab bar always offers tasks, screen time and notes.
  static const std::pair<const char*, const char*> required[] = {
      {"checklist", "tasks"}, {"hourglass", "screentime"}, {"note.text", "notes"}};
  for (const auto& [symbol, page] : required) {
    const NotchAction open = NotchAction::openView(QString::fromLatin1(page));
    const bool has = std::any_of(m_bottomButtons.cbegin(), m_bottomButtons.cend(),
                                 [&open](const NotchButton& b) { return b.action == open; });
    if (has) continue;
    NotchStrip strip = m_bottomButtons;
    const auto settings = std::find_if(strip.begin(), strip.end(), [](const NotchButton& b) {
      return b.action.kind() == NotchAction::Kind::openSettings;
    });
    strip.insert(settings, NotchButton::make(QString::fromLatin1(symbol), open));
    setBottomButtons(strip);
  }

  // The header always has a pin.
  NotchStrip header = load(headerButtonsKey).value_or(defaultHeader());
  const bool hasPin = std::any_of(header.cbegin(), header.cend(), [](const NotchButton& b) {
    return b.action.kind() == NotchAction::Kind::togglePin;
  });
  if (!hasPin) header.prepend(NotchButton::make(QStringLiteral("pin"), NotchAction::make(NotchAction::Kind::togglePin)));
  setHeaderButtons(header);
}

std::optional<NotchStrip> AppSettings::load(const QString& key) const {
  if (m_defaults.type(key) != UserDefaults::Type::Data) return std::nullopt;
  return decodeStrip(m_defaults.dataValue(key));
}

void AppSettings::save(const NotchStrip& buttons, const QString& key) { m_defaults.setValue(key, encodeStrip(buttons)); }

NotchStrip AppSettings::replacingPet(const NotchStrip& buttons) {
  const NotchAction pet = NotchAction::openView(QStringLiteral("pet"));
  const NotchAction clipboard = NotchAction::openView(QStringLiteral("clipboard"));
  bool hasClipboard = std::any_of(buttons.cbegin(), buttons.cend(),
                                  [&clipboard](const NotchButton& b) { return b.action == clipboard; });
  NotchStrip out;
  for (const NotchButton& b : buttons) {
    if (b.action != pet) {
      out.append(b);
    } else if (!hasClipboard) {
      out.append(NotchButton::make(QStringLiteral("doc.on.clipboard"), clipboard));
      hasClipboard = true;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Setters: store, write the key, notify.

#define PEBRA_SCALAR(setName, member, ParamType, key, signal, stored) \
  void AppSettings::setName(ParamType v) {                            \
    member = v;                                                       \
    m_defaults.setValue(QStringLiteral(key), stored);                 \
    emit signal();                                                    \
  }

PEBRA_SCALAR(setWaveformStyleRaw, m_waveformStyleRaw, const QString&, "waveformStyle", waveformStyleRawChanged, v)
PEBRA_SCALAR(setWaveformColorModeRaw, m_waveformColorModeRaw, const QString&, "waveformColorMode",
             waveformColorModeRawChanged, v)
PEBRA_SCALAR(setWaveformColorHex, m_waveformColorHex, const QString&, "waveformColorHex", waveformColorHexChanged, v)
PEBRA_SCALAR(setBarCount, m_barCount, int, "waveformBarCount", barCountChanged, qint64(v))
PEBRA_SCALAR(setShowWaveform, m_showWaveform, bool, "showWaveform", showWaveformChanged, v)
PEBRA_SCALAR(setOpenHoverDelay, m_openHoverDelay, double, "openHoverDelay", openHoverDelayChanged, v)
PEBRA_SCALAR(setLanguageOverride, m_languageOverride, const QString&, "pebra.lang", languageOverrideChanged, v)
PEBRA_SCALAR(setPomodoroSound, m_pomodoroSound, bool, "pomodoroSound", pomodoroSoundChanged, v)
PEBRA_SCALAR(setShowPomodoroControls, m_showPomodoroControls, bool, "showPomodoroControls",
             showPomodoroControlsChanged, v)
PEBRA_SCALAR(setAlertPower, m_alertPower, bool, "alertPower", alertPowerChanged, v)
PEBRA_SCALAR(setAlertBluetooth, m_alertBluetooth, bool, "alertBluetooth", alertBluetoothChanged, v)
PEBRA_SCALAR(setAlertMeeting, m_alertMeeting, bool, "alertMeeting", alertMeetingChanged, v)
PEBRA_SCALAR(setRemindStand, m_remindStand, int, "remindStand", remindStandChanged, qint64(v))
PEBRA_SCALAR(setRemindWater, m_remindWater, int, "remindWater", remindWaterChanged, qint64(v))
PEBRA_SCALAR(setRemindSleep, m_remindSleep, int, "remindSleep", remindSleepChanged, qint64(v))
PEBRA_SCALAR(setNotchFollows, m_notchFollows, bool, "notchFollows", notchFollowsChanged, v)
PEBRA_SCALAR(setSnapEdges, m_snapEdges, bool, "snapEdges", snapEdgesChanged, v)
PEBRA_SCALAR(setSnapPanel, m_snapPanel, bool, "snapPanel", snapPanelChanged, v)
PEBRA_SCALAR(setSnapRestore, m_snapRestore, bool, "snapRestore", snapRestoreChanged, v)
PEBRA_SCALAR(setSnapKeys, m_snapKeys, bool, "snapKeys", snapKeysChanged, v)
PEBRA_SCALAR(setMenuBarGraph, m_menuBarGraph, bool, "menuBarGraph", menuBarGraphChanged, v)
PEBRA_SCALAR(setMenuBarNumber, m_menuBarNumber, bool, "menuBarNumber", menuBarNumberChanged, v)
PEBRA_SCALAR(setMenuBarCores, m_menuBarCores, bool, "menuBarCores", menuBarCoresChanged, v)
PEBRA_SCALAR(setMenuBarInterval, m_menuBarInterval, double, "menuBarInterval", menuBarIntervalChanged, v)
PEBRA_SCALAR(setAlertSystem, m_alertSystem, bool, "alertSystem", alertSystemChanged, v)
PEBRA_SCALAR(setMediaStyle, m_mediaStyle, MediaStyle, "mediaStyle", mediaStyleChanged, enumName::rawValue(v))
PEBRA_SCALAR(setMediaWidgetStyle, m_mediaWidgetStyle, MediaStyle, "mediaWidgetStyle", mediaWidgetStyleChanged,
             enumName::rawValue(v))
PEBRA_SCALAR(setTranslateAuto, m_translateAuto, bool, "translateAuto", translateAutoChanged, v)
PEBRA_SCALAR(setTasksStart, m_tasksStart, TodoFilter, "tasksStart", tasksStartChanged, enumName::rawValue(v))
PEBRA_SCALAR(setTasksByDue, m_tasksByDue, bool, "tasksByDue", tasksByDueChanged, v)
PEBRA_SCALAR(setNotesTextSize, m_notesTextSize, double, "notesTextSize", notesTextSizeChanged, v)
PEBRA_SCALAR(setClipboardColumns, m_clipboardColumns, int, "clipboardColumns", clipboardColumnsChanged, qint64(v))
PEBRA_SCALAR(setStartPanel, m_startPanel, const QString&, "startPanel", startPanelChanged, v)
PEBRA_SCALAR(setHomeWidgets, m_homeWidgets, const QList<HomeWidget>&, "homeWidgets", homeWidgetsChanged,
             stringsVariant(homeWidget::rawValues(v)))
PEBRA_SCALAR(setHomeRows, m_homeRows, int, "homeRows", homeRowsChanged, qint64(v))
PEBRA_SCALAR(setLauncherApps, m_launcherApps, const QStringList&, "launcherApps", launcherAppsChanged,
             stringsVariant(v))
PEBRA_SCALAR(setDayStart, m_dayStart, int, "dayStart", dayStartChanged, qint64(v))
PEBRA_SCALAR(setDayEnd, m_dayEnd, int, "dayEnd", dayEndChanged, qint64(v))
PEBRA_SCALAR(setClocks, m_clocks, const QStringList&, "clocks", clocksChanged, stringsVariant(v))
PEBRA_SCALAR(setWaterGoal, m_waterGoal, int, "waterGoal", waterGoalChanged, qint64(v))
PEBRA_SCALAR(setHideFromCapture, m_hideFromCapture, bool, "hideFromCapture", hideFromCaptureChanged, v)

#undef PEBRA_SCALAR

void AppSettings::setSideLeft(SideItem v) {
  m_sideLeft = v;
  m_defaults.setValue(QStringLiteral("sideLeft"), enumName::rawValue(v));
  emit sideLeftChanged();
  emit hasSidesChanged();
}

void AppSettings::setSideRight(SideItem v) {
  m_sideRight = v;
  m_defaults.setValue(QStringLiteral("sideRight"), enumName::rawValue(v));
  emit sideRightChanged();
  emit hasSidesChanged();
}

void AppSettings::setMenuBarReadings(const QList<Reading>& v) {
  m_menuBarReadings = v;
  m_defaults.setValue(QStringLiteral("menuBarReadings"), stringsVariant(menuBarReadingsRaw()));
  emit menuBarReadingsChanged();
}

void AppSettings::setSnapShortcuts(const ShortcutMap& v) {
  m_snapShortcuts = v;
  m_defaults.setValue(QStringLiteral("snapShortcuts"), encodeShortcuts(v));
  emit snapShortcutsChanged();
}

void AppSettings::setPanelParts(const PanelParts& v) {
  m_panelParts = v;
  m_defaults.setValue(QStringLiteral("panelParts"), panelPartsMap());
  emit panelPartsChanged();
}

void AppSettings::setPomodoroMinutes(const PhaseMinutes& v) {
  m_pomodoroMinutes = v;
  m_defaults.setValue(QStringLiteral("pomodoroMinutes"), pomodoroMinutesMap());
  emit pomodoroMinutesChanged();
}

void AppSettings::setShortcutIDs(const std::optional<QStringList>& v) {
  m_shortcutIDs = v;
  if (v) m_defaults.setValue(QStringLiteral("shortcutIDs"), stringsVariant(*v));
  else m_defaults.remove(QStringLiteral("shortcutIDs"));
  emit shortcutIDsChanged();
}

void AppSettings::setRightButtons(const NotchStrip& v) {
  m_rightButtons = v;
  save(v, rightButtonsKey);
  emit rightButtonsChanged();
}

void AppSettings::setBottomButtons(const NotchStrip& v) {
  m_bottomButtons = v;
  save(v, bottomButtonsKey);
  emit bottomButtonsChanged();
}

void AppSettings::setHeaderButtons(const NotchStrip& v) {
  m_headerButtons = v;
  save(v, headerButtonsKey);
  emit headerButtonsChanged();
}

// ---------------------------------------------------------------------------
// Plain forms for QML

QString AppSettings::sideLeftRaw() const { return enumName::rawValue(m_sideLeft); }
void AppSettings::setSideLeftRaw(const QString& raw) {
  if (auto v = enumName::fromRaw<SideItem>(raw)) setSideLeft(*v);
}
QString AppSettings::sideRightRaw() const { return enumName::rawValue(m_sideRight); }
void AppSettings::setSideRightRaw(const QString& raw) {
  if (auto v = enumName::fromRaw<SideItem>(raw)) setSideRight(*v);
}

QStringList AppSettings::menuBarReadingsRaw() const {
  QStringList out;
  for (Reading r : m_menuBarReadings) out.append(enumName::rawValue(r));
  return out;
}
void AppSettings::setMenuBarReadingsRaw(const QStringList& raw) {
  QList<Reading> v;
  for (const QString& s : raw) {
    const auto r = enumName::fromRaw<Reading>(s);
    if (!r) return;
    v.append(*r);
  }
  setMenuBarReadings(v);
}

QVariantMap AppSettings::snapShortcutsMap() const {
  QVariantMap out;
  for (auto it = m_snapShortcuts.cbegin(); it != m_snapShortcuts.cend(); ++it)
    out.insert(it.key(), it.value().toJson().toVariantMap());
  return out;
}
void AppSettings::setSnapShortcutsMap(const QVariantMap& map) {
  ShortcutMap v;
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    const auto s = Shortcut::fromJson(QJsonValue::fromVariant(it.value()));
    if (!s) return;
    v.insert(it.key(), *s);
  }
  setSnapShortcuts(v);
}

QVariantMap AppSettings::panelPartsMap() const {
  QVariantMap out;
  for (auto it = m_panelParts.cbegin(); it != m_panelParts.cend(); ++it) out.insert(it.key(), stringsVariant(it.value()));
  return out;
}
void AppSettings::setPanelPartsMap(const QVariantMap& map) {
  PanelParts v;
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    const auto ids = textList(it.value());
    if (!ids) return;
    v.insert(it.key(), *ids);
  }
  setPanelParts(v);
}

QVariantMap AppSettings::pomodoroMinutesMap() const {
  QVariantMap out;
  for (auto it = m_pomodoroMinutes.cbegin(); it != m_pomodoroMinutes.cend(); ++it)
    out.insert(it.key(), qint64(it.value()));
  return out;
}
void AppSettings::setPomodoroMinutesMap(const QVariantMap& map) {
  PhaseMinutes v;
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    // QML numbers arrive as int or double.
    const QVariant n = it.value().typeId() == QMetaType::Int ? QVariant(it.value().toLongLong()) : it.value();
    const auto minutes = wholeNumber(n);
    if (!minutes) return;
    v.insert(it.key(), *minutes);
  }
  setPomodoroMinutes(v);
}

QString AppSettings::mediaStyleRaw() const { return enumName::rawValue(m_mediaStyle); }
void AppSettings::setMediaStyleRaw(const QString& raw) {
  if (auto v = enumName::fromRaw<MediaStyle>(raw)) setMediaStyle(*v);
}
QString AppSettings::mediaWidgetStyleRaw() const { return enumName::rawValue(m_mediaWidgetStyle); }
void AppSettings::setMediaWidgetStyleRaw(const QString& raw) {
  if (auto v = enumName::fromRaw<MediaStyle>(raw)) setMediaWidgetStyle(*v);
}
QString AppSettings::tasksStartRaw() const { return enumName::rawValue(m_tasksStart); }
void AppSettings::setTasksStartRaw(const QString& raw) {
  if (auto v = enumName::fromRaw<TodoFilter>(raw)) setTasksStart(*v);
}

QStringList AppSettings::homeWidgetsRaw() const { return homeWidget::rawValues(m_homeWidgets); }
void AppSettings::setHomeWidgetsRaw(const QStringList& raw) {
  QList<HomeWidget> v;
  for (const QString& s : raw) {
    const auto k = enumName::fromRaw<HomeWidget>(s);
    if (!k) return;
    v.append(*k);
  }
  setHomeWidgets(v);
}

QVariant AppSettings::shortcutIDsVariant() const {
  if (!m_shortcutIDs) return QVariant::fromValue(nullptr);
  return QVariant(*m_shortcutIDs);
}
void AppSettings::setShortcutIDsVariant(const QVariant& value) {
  // A JavaScript array arrives wrapped.
  const QVariant v = value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
  if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::Nullptr) {
    setShortcutIDs(std::nullopt);
    return;
  }
  if (auto ids = textList(v)) setShortcutIDs(*ids);
}

QVariantList AppSettings::rightButtonsList() const { return stripList(m_rightButtons); }
void AppSettings::setRightButtonsList(const QVariantList& list) {
  if (auto v = stripFromList(list)) setRightButtons(*v);
}
QVariantList AppSettings::bottomButtonsList() const { return stripList(m_bottomButtons); }
void AppSettings::setBottomButtonsList(const QVariantList& list) {
  if (auto v = stripFromList(list)) setBottomButtons(*v);
}
QVariantList AppSettings::headerButtonsList() const { return stripList(m_headerButtons); }
void AppSettings::setHeaderButtonsList(const QVariantList& list) {
  if (auto v = stripFromList(list)) setHeaderButtons(*v);
}

// ---------------------------------------------------------------------------
// Derived values

bool AppSettings::hasSides() const { return m_sideLeft != SideItem::none || m_sideRight != SideItem::none; }

AppSettings::ActiveShortcuts AppSettings::activeShortcuts() const {
  ActiveShortcuts out;
  if (!m_snapKeys) return out;
  for (SnapLayout l : enumName::allCases<SnapLayout>())
    out.insert(l, m_snapShortcuts.value(enumName::rawValue(l), snapLayout::defaultShortcut(l)));
  return out;
}

void AppSettings::setShortcut(SnapLayout layout, const Shortcut& shortcut) {
  ShortcutMap m = m_snapShortcuts;
  if (shortcut.modifiers != 0) {
    for (SnapLayout other : enumName::allCases<SnapLayout>()) {
      if (other == layout) continue;
      const QString raw = enumName::rawValue(other);
      if (m_snapShortcuts.value(raw, snapLayout::defaultShortcut(other)) == shortcut) m.insert(raw, Shortcut{});
    }
  }
  const QString raw = enumName::rawValue(layout);
  if (shortcut == snapLayout::defaultShortcut(layout)) m.remove(raw);
  else m.insert(raw, shortcut);
  setSnapShortcuts(m);
}

void AppSettings::setShortcut(const QString& layout, quint32 key, quint32 modifiers) {
  if (auto l = enumName::fromRaw<SnapLayout>(layout)) setShortcut(*l, Shortcut{key, modifiers});
}

QColor AppSettings::waveformColor(const QColor& artwork) const {
  if (m_waveformColorModeRaw == QLatin1String("artwork")) return artwork;
  return colorFromHex(m_waveformColorHex).value_or(standardGreen());
}

}  // namespace pebra
