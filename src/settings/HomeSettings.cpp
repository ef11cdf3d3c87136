/*
 * Feeds the home widgets' options to QML and writes the choices back to the settings store and the
 * weather service. Launcher rows, clocks and hours are computed from the store on each read, and
 * watch() turns the store's and the service's signals into this object's own. The installed
 * applications are read on a pool thread by loadInstalled() and handed back to finishLoad(), which
 * fills the list behind addable() and the name cache shared with appName(). The clock functions
 * are static and work on a list passed in, so chooseClock() only has to read, change and store it.
 */
#include "settings/HomeSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QThreadPool>
#include <algorithm>

#include "core/Format.h"
#include "core/Localization.h"
#include "platform/DesktopEntries.h"
#include "services/AppLauncher.h"
#include "services/WeatherManager.h"
#include "settings/AppSettings.h"
#include "settings/SettingsForm.h"

namespace pebra {

namespace {

constexpr auto kIconProvider = "pebra-launchericon";

// The launcher's icons by entry path; AppLauncher's cache is the main
// thread's, and pixmap providers are asked there.
class LauncherIconProvider : public QQuickImageProvider {
 public:
  LauncherIconProvider() : QQuickImageProvider(QQmlImageProviderBase::Pixmap) {}
  QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requested) override {
    // A side that was not asked for (zero or less) becomes 44: a request of 32x0 looks for 32x44.
    const QSize want(requested.width() > 0 ? requested.width() : 44, requested.height() > 0 ? requested.height() : 44);
    // The id is the path as iconUrl() encoded it, so the encoding is undone before the lookup.
    const QPixmap pixmap = AppLauncher::icon(QUrl::fromPercentEncoding(id.toUtf8())).pixmap(want);
    // Reports the size really found, which can be smaller than the one wanted.
    if (size) *size = pixmap.size();
    return pixmap;
  }
};

// Uses no member state, so the pool thread in loadInstalled() can call it as well as appName().
QString nameOf(const QString& path) {
  if (const auto entry = platform::DesktopEntries::read(path); entry && !entry->name.isEmpty()) return entry->name;
  QString file = QFileInfo(path).fileName();
  // Eight is the length of ".desktop": "editor.desktop" becomes "editor".
  if (file.endsWith(QLatin1String(".desktop"))) file.chop(8);
  return file;
}

}  // namespace

HomeSettings::HomeSettings(QObject* parent) : QObject(parent) { watch(); }

// QPointer turns null when its object is destroyed, so a store that has gone falls back to the
// shared one just like one never set.
AppSettings* HomeSettings::settings() const { return m_settings ? m_settings.data() : &AppSettings::shared(); }

void HomeSettings::setSettings(AppSettings* settings) {
  if (settings == m_settings) return;
  m_settings = settings;
  // The links move to the new store before the signals go out. Launcher and addable lists are
  // announced too, as both are computed from the store.
  watch();
  emit settingsChanged();
  emit launcherChanged();
  emit addableChanged();
}

WeatherManager* HomeSettings::weather() const { return m_weather ? m_weather.data() : &WeatherManager::shared(); }

void HomeSettings::setWeather(WeatherManager* weather) {
  if (weather == m_weather) return;
  m_weather = weather;
  watch();
  emit weatherChanged();
  emit canSearchChanged();
}

// Drops the links to the earlier store and service before making new ones; without that, each
// setter call would add another set and changes in a replaced store would still be announced here.
void HomeSettings::watch() {
  for (const auto& c : m_watches) disconnect(c);
  m_watches.clear();
  // One change of the launcher list moves an application between the rows and the add menu, so
  // both are announced.
  m_watches << connect(settings(), &AppSettings::launcherAppsChanged, this, [this] {
    emit launcherChanged();
    emit addableChanged();
  });
  m_watches << connect(weather(), &WeatherManager::searchingChanged, this, &HomeSettings::canSearchChanged);
}

void HomeSettings::setDirectories(const QStringList& directories) {
  if (directories == m_directories) return;
  m_directories = directories;
  emit directoriesChanged();
}

void HomeSettings::setCity(const QString& city) {
  if (city == m_city) return;
  m_city = city;
  emit cityChanged();
  // Sent for each change of the text, even when the answer stays the same.
  emit canSearchChanged();
}

QVariantList HomeSettings::launcherRows() const {
  QVariantList out;
  for (const QString& path : settings()->launcherApps())
    out << QVariantMap{{QStringLiteral("path"), path},
                       {QStringLiteral("name"), appName(path)},
                       {QStringLiteral("icon"), iconUrl(path)}};
  return out;
}

bool HomeSettings::showsAdd() const { return settings()->launcherApps().size() < kMaxApps; }

QString HomeSettings::addLabel() const {
  return format(L(QStringLiteral("settings.home.addApp")), {int(settings()->launcherApps().size()), kMaxApps});
}

QVariantList HomeSettings::addable() const {
  const QStringList chosen = settings()->launcherApps();
  QVariantList out;
  // Keeps the order of the installed list. The name comes straight from the cache, which
  // finishLoad() fills for each path before it stores the list, so no entry is read here.
  for (const QString& path : m_installed)
    if (!chosen.contains(path))
      out << QVariantMap{{QStringLiteral("path"), path}, {QStringLiteral("name"), m_names.value(path)}};
  return out;
}

void HomeSettings::loadInstalled() {
  if (m_loading) {
    // A flag and not a counter: however many calls arrive during a read, one more read follows it.
    m_again = true;
    return;
  }
  m_loading = true;
  emit loadingChanged();
  // Settled here and captured by value, so the worker never touches a member that the main thread
  // may change meanwhile.
  const QStringList dirs = m_directories.isEmpty() ? platform::DesktopEntries::searchDirectories() : m_directories;
  // The page can close during the read. The worker only carries this pointer along; it is tested
  // in the posted call, on the thread where the object lives.
  QPointer<HomeSettings> self(this);
  QThreadPool::globalInstance()->start([self, dirs] {
    QList<Entry> entries;
    for (const QString& path : AppLauncher::installedIn(dirs)) entries.append({path, nameOf(path)});
    // Posted to the application object, which outlives the page, so the result is handled in the
    // main thread's event loop.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [self, entries] {
      if (self) self->finishLoad(entries);
    });
  });
}

// Ends one read: names first, then the list, then the signals, so that whoever reads addable() on
// a signal finds the names in place.
void HomeSettings::finishLoad(const QList<Entry>& entries) {
  QStringList paths;
  for (const Entry& e : entries) {
    paths << e.path;
    // Replaces a name cached earlier, so a renamed entry is picked up by a new read. Names of
    // entries no longer installed stay, as the launcher may still list them.
    m_names.insert(e.path, e.name);
  }
  // Cleared before the repeat below, which would otherwise only set m_again once more.
  m_loading = false;
  if (paths != m_installed) {
    m_installed = paths;
    emit installedChanged();
    emit addableChanged();
  }
  emit loadingChanged();
  if (m_again) {
    m_again = false;
    loadInstalled();
  }
}

void HomeSettings::removeApp(const QString& path) {
  QStringList apps = settings()->launcherApps();
  apps.removeAll(path);
  settings()->setLauncherApps(apps);
}

void HomeSettings::addApp(const QString& path) {
  QStringList apps = settings()->launcherApps();
  // Checked again here and not just in the menu: a full list or a path already present leaves the
  // store untouched.
  if (apps.size() >= kMaxApps || apps.contains(path)) return;
  apps << path;
  settings()->setLauncherApps(apps);
}

// Reads the entry file on the first request for a path and answers from the cache afterwards. The
// cache is mutable because this runs inside const getters such as launcherRows().
QString HomeSettings::appName(const QString& path) const {
  const auto it = m_names.constFind(path);
  if (it != m_names.constEnd()) return *it;
  const QString name = nameOf(path);
  m_names.insert(path, name);
  return name;
}

QUrl HomeSettings::iconUrl(const QString& path) const {
  // Null while the object does not belong to a QML engine; the address is still built then, but no
  // provider is registered.
  QQmlEngine* engine = qmlEngine(this);
  // Registered once per engine, on first use. The engine takes ownership of the provider.
  if (engine && !engine->imageProvider(QLatin1String(kIconProvider)))
    engine->addImageProvider(QLatin1String(kIconProvider), new LauncherIconProvider);
  // Slashes are encoded too, so "/usr/a.desktop" travels as the single piece "%2Fusr%2Fa.desktop".
  return QUrl(QStringLiteral("image://") + QLatin1String(kIconProvider) + QLatin1Char('/') +
              QString::fromLatin1(QUrl::toPercentEncoding(path)));
}

QVariantList HomeSettings::startOptions() {
  QVariantList out;
  for (int h = 0; h <= 22; ++h) out << SettingsForm::option(hourText(h), h);
  return out;
}

// A start of 22 leaves 23 and 24; a start of 24 or more gives an empty list.
QVariantList HomeSettings::endOptions(int start) {
  QVariantList out;
  for (int h = start + 1; h <= 24; ++h) out << SettingsForm::option(hourText(h), h);
  return out;
}

QString HomeSettings::hourText(int hour) { return QString::number(hour) + QStringLiteral(":00"); }

void HomeSettings::chooseStart(int hour) {
  AppSettings& s = *settings();
  s.setDayStart(hour);
  // Only ever raises the end: start 18 with end 17 gives 19, while start 9 with end 17 leaves 17.
  s.setDayEnd(std::max(s.dayEnd(), hour + 1));
}

const QStringList& HomeSettings::zones() {
  static const QStringList list{
      "Pacific/Honolulu", "America/Los_Angeles", "America/Denver",   "America/Chicago",   "America/New_York",
      "America/Toronto",  "America/Sao_Paulo",   "Europe/London",    "Europe/Paris",      "Europe/Berlin",
      "Europe/Madrid",    "Europe/Rome",         "Europe/Amsterdam", "Europe/Helsinki",   "Europe/Istanbul",
      "Europe/Moscow",    "Africa/Cairo",        "Asia/Dubai",       "Asia/Kolkata",      "Asia/Bangkok",
      "Asia/Ho_Chi_Minh", "Asia/Jakarta",        "Asia/Singapore",   "Asia/Shanghai",     "Asia/Hong_Kong",
      "Asia/Taipei",      "Australia/Perth",     "Asia/Seoul",       "Asia/Tokyo",        "Australia/Sydney",
      "Pacific/Auckland"};
  return list;
}

QString HomeSettings::cityName(const QString& zone) {
  // Without a slash lastIndexOf() gives -1, so the whole text is kept from position 0.
  // "America/Sao_Paulo" becomes "Sao Paulo".
  QString city = zone.mid(zone.lastIndexOf(QLatin1Char('/')) + 1);
  city.replace(QLatin1Char('_'), QLatin1Char(' '));
  return city;
}

QString HomeSettings::clockAt(const QStringList& clocks, int slot) {
  return slot >= 0 && slot < clocks.size() ? clocks[slot] : QString();
}

// The list has no gaps: clearing slot 0 of {A, B} gives {B}, so B moves up a slot. A zone chosen
// for a slot outside the list is appended, so slot 2 of a one-clock list fills slot 1. Clearing
// such a slot changes nothing.
QStringList HomeSettings::choosingClock(const QStringList& clocks, int slot, const QString& zone) {
  QStringList out = clocks;
  const bool inList = slot >= 0 && slot < out.size();
  if (zone.isEmpty()) {
    if (inList) out.removeAt(slot);
  } else if (inList) {
    out[slot] = zone;
  } else {
    out << zone;
  }
  return out;
}

QStringList HomeSettings::zonesFor(const QStringList& clocks, int slot) {
  QStringList out;
  for (const QString& zone : zones()) {
    // With a zone stored twice, indexOf() finds the earlier slot, so the later slot is not offered
    // its own zone.
    const qsizetype first = clocks.indexOf(zone);
    if (first < 0 || first == slot) out << zone;
  }
  return out;
}

QString HomeSettings::clockLabel(int slot) {
  return format(L(QStringLiteral("settings.home.clock")), {slot + 1});
}

QVariantList HomeSettings::clockOptions(const QStringList& clocks, int slot) {
  QVariantList out{SettingsForm::option(L(QStringLiteral("settings.home.clock.none")), QString())};
  for (const QString& zone : zonesFor(clocks, slot)) out << SettingsForm::option(cityName(zone), zone);
  return out;
}

void HomeSettings::chooseClock(int slot, const QString& zone) {
  settings()->setClocks(choosingClock(settings()->clocks(), slot, zone));
}

QVariantList HomeSettings::waterOptions() {
  QVariantList out;
  for (int n = 4; n <= 12; ++n) out << SettingsForm::option(QString::number(n), n);
  return out;
}

bool HomeSettings::canSearch(const QString& city, bool searching) {
  // Trimmed for the count only: " a " has one character and is refused.
  return !searching && city.trimmed().size() >= 2;
}

bool HomeSettings::canSearch() const { return canSearch(m_city, weather()->searching()); }

void HomeSettings::search() { weather()->search(m_city); }

void HomeSettings::choose(const QVariant& place) {
  weather()->choosePlace(place);
  // Goes through setCity(), so the field and canSearch are announced along with the change.
  setCity(QString());
}

// An invalid QVariant stands for no place.
void HomeSettings::removePlace() { weather()->choosePlace(QVariant()); }

}  // namespace pebra
