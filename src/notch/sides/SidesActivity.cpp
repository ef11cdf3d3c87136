/*
 * Turns the bound inputs and a clock cut to whole minutes into the maps that QML draws for the two
 * sides. Most setters store a changed value and emit inputsChanged, which the constructor chains
 * to looksChanged; look() then builds the map afresh on each read, with nothing cached. Date,
 * clock, lunar and event looks share m_minute, so they agree on the time. Two timers work only
 * while running: a single-shot minute timer that is armed anew after each tick, and a weather
 * timer that also needs a side showing weather.
 */
#include "notch/sides/SidesActivity.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>

#include "core/LanguageWatch.h"
#include "home/LunarDate.h"
#include "home/WeatherFace.h"
#include "notch/blocks/PanelBlocks.h"
#include "platform/SleepWake.h"
#include "services/WeatherNow.h"

namespace pebra {

namespace {

QColor white(double opacity) {
  QColor c(Qt::white);
  c.setAlphaF(float(opacity));
  return c;
}

QVariantMap label(const QString& icon, const QColor& tint, const QString& text) {
  return {{QStringLiteral("kind"), QStringLiteral("label")},
          {QStringLiteral("icon"), icon},
          {QStringLiteral("tint"), tint},
          {QStringLiteral("text"), text}};
}

// A time format without its seconds and the separator before them: the C
// locale's short style ("HH:mm:ss") has them, every other one does not.
QString withoutSeconds(const QString& format) {
  // Characters are copied one by one, and quoted literals are tracked so that an "s" inside them
  // survives.
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'\'') quoted = !quoted;
    // In "HH:mm:ss" the first "s" finds "HH:mm:" in out, drops the colon and skips the second "s",
    // leaving "HH:mm". Chopping stops at a letter or a closing quote, so literal text before the
    // seconds stays.
    if (!quoted && c == u's') {
      while (!out.isEmpty() && !out.back().isLetter() && out.back() != u'\'') out.chop(1);
      while (i + 1 < format.size() && format[i + 1] == u's') ++i;
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

// The offset goes in twice, as hours and as a fixed-offset zone in seconds (8 becomes 28800), and
// both must agree. m_zone plays no part here.
QString SidesActivity::lunarText(const QDateTime& moment, AppLang lang) {
  const double zone = LunarDate::zoneFor(lang == AppLang::Chinese);
  const LunarDate l(moment, zone, QTimeZone(int(zone) * 3600));
  return QString::number(l.day) + QLatin1Char('/') + QString::number(l.month);
}

QString SidesActivity::day(const QDate& date) {
  // Qt counts Monday as 1 and Sunday as 7, so 7 % 7 + 1 gives 1 and Monday gives 2.
  const int w = date.dayOfWeek() % 7 + 1;  // 1 = Sunday ... 7 = Saturday
  // A translation with fewer than seven names leaves the name empty instead of reading past the
  // list.
  const QStringList pieces = L(QStringLiteral("side.weekdays")).split(QLatin1Char(','), Qt::SkipEmptyParts);
  const QString name = w - 1 < pieces.size() ? pieces.at(w - 1) : QString();
  return name + QLatin1Char(' ') + QString::number(date.day());
}

QString SidesActivity::clockText(const QTime& time, const QLocale& locale) {
  return locale.toString(time, withoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

// Returns the first match in list order, so the entries must already be sorted by start. An event
// starting exactly at `now` no longer counts as next.
std::optional<SidesActivity::AgendaEntry> SidesActivity::nextEvent(const QList<AgendaEntry>& items,
                                                                   const QDateTime& now, const QTimeZone& zone) {
  const QDate today = now.toTimeZone(zone).date();
  for (const AgendaEntry& e : items) {
    if (e.allDay || !e.start.isValid()) continue;
    if (e.start > now && e.start.toTimeZone(zone).date() == today) return e;
  }
  return std::nullopt;
}

// Being plugged in wins over a low charge; unplugged, 20 is red and 21 is white.
QColor SidesActivity::batteryMarkColor(int percent, bool plugged) {
  if (plugged) return Meter::battery();
  return percent > 20 ? QColor(Qt::white) : QColor(Qt::red);
}

QColor SidesActivity::batteryTextColor(bool plugged) { return plugged ? Meter::battery() : white(0.92); }

// The minimum keeps a sliver visible: 0.05 would give 0.9 and becomes 2, while 0.5 gives 9.
double SidesActivity::batteryFillWidth(double fraction) { return std::max(fraction * 18, 2.0); }

// The result lies in 1...60000: a time exactly on the minute gives 60000, not 0, so the timer
// can't fire again at once. The second modulo handles times before 1970, where % is negative: -1
// ms becomes 59999, leaving 1 ms to wait.
int SidesActivity::msToNextMinute(const QDateTime& now) {
  const qint64 ms = now.toMSecsSinceEpoch();
  const qint64 into = ((ms % 60000) + 60000) % 60000;
  return int(60000 - into);
}

SidesActivity::SidesActivity(QObject* parent)
    : QObject(parent), m_now([] { return QDateTime::currentDateTime(); }) {
  m_minuteTimer.setSingleShot(true);
  // A coarse timer may be off by 5 %, which is up to 3 seconds over a minute and would show on the
  // clock.
  m_minuteTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_minuteTimer, &QTimer::timeout, this, [this] {
    refresh();
    arm();
  });
  m_weatherTimer.setInterval(weatherRefreshMs);
  m_weatherTimer.setTimerType(Qt::VeryCoarseTimer);
  connect(&m_weatherTimer, &QTimer::timeout, this, &SidesActivity::refreshWeather);
  connect(&platform::Sleep::get(), &platform::SleepWake::woke, this, &SidesActivity::realign);
  // Input setters needn't announce the looks themselves; without this link the bindings on
  // leftLook and rightLook would go stale.
  connect(this, &SidesActivity::inputsChanged, this, [this] { emit looksChanged(); });
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, &SidesActivity::looksChanged);
  // Gives look() a valid minute before the first refresh(), without emitting a signal.
  m_minute = m_now();
  m_minute.setTime(QTime(m_minute.time().hour(), m_minute.time().minute()));
}

// The function must be callable, as refresh() invokes it at once. A running timer is armed again
// because its delay was computed from the old clock.
void SidesActivity::setClock(std::function<QDateTime()> now) {
  m_now = std::move(now);
  refresh();
  if (m_running) arm();
}

// The locale decides the time format and the temperature unit. It is no QML property, so
// looksChanged is emitted directly.
void SidesActivity::setLocale(const QLocale& locale) {
  m_locale = locale;
  emit looksChanged();
}

void SidesActivity::setZone(const QTimeZone& zone) {
  m_zone = zone;
  emit looksChanged();
}

void SidesActivity::refresh() {
  QDateTime t = m_now();
  const QTime time = t.time();
  t.setTime(QTime(time.hour(), time.minute()));
  m_minute = t;
  emit looksChanged();
}

// The delay is computed from the clock on every call, so lateness in one tick doesn't add up.
// Starting a pending timer replaces its delay, which leaves a single tick outstanding.
void SidesActivity::arm() {
  if (!m_running) return;
  m_minuteTimer.start(msToNextMinute(m_now()));
}

// Also runs on wake while hidden: the minute is then updated, but arm() starts nothing.
void SidesActivity::realign() {
  refresh();
  arm();
}

void SidesActivity::shown() {
  if (showing(SideItem::water)) emit refreshWater(m_now());
  if (showing(SideItem::weather)) {
    // The refresh is asked for now and start() restarts the interval, so the next one comes a full
    // ten minutes later.
    emit refreshWeather();
    m_weatherTimer.start();
  } else {
    m_weatherTimer.stop();
  }
}

void SidesActivity::setRunning(bool on) {
  if (on == m_running) return;
  // Set before arm(), which does nothing while m_running is false.
  m_running = on;
  if (on) {
    refresh();
    arm();
    shown();
  } else {
    m_minuteTimer.stop();
    m_weatherTimer.stop();
  }
  emit runningChanged();
}

void SidesActivity::setLeft(const QString& raw) {
  // A text that names no kind counts as none, so the side goes empty.
  const SideItem item = enumName::fromRaw<SideItem>(raw).value_or(SideItem::none);
  if (item == m_left) return;
  // Stored before shown(), which reads both sides to decide on the refreshes and the weather
  // timer.
  m_left = item;
  if (m_running) shown();
  emit inputsChanged();
}

void SidesActivity::setRight(const QString& raw) {
  const SideItem item = enumName::fromRaw<SideItem>(raw).value_or(SideItem::none);
  if (item == m_right) return;
  m_right = item;
  if (m_running) shown();
  emit inputsChanged();
}

// An equal value returns before the signal, so binding the same value again causes no redraw.
#define PEBRA_SIDES_SETTER(name, member, type) \
  void SidesActivity::name(type v) {           \
    if (member == v) return;                   \
    member = v;                                \
    emit inputsChanged();                      \
  }
PEBRA_SIDES_SETTER(setHasPower, m_hasPower, bool)
PEBRA_SIDES_SETTER(setPowerPercent, m_powerPercent, int)
PEBRA_SIDES_SETTER(setPowerPlugged, m_powerPlugged, bool)
PEBRA_SIDES_SETTER(setAgenda, m_agenda, const QVariantList&)
PEBRA_SIDES_SETTER(setWeatherCelsius, m_weatherCelsius, const QVariant&)
PEBRA_SIDES_SETTER(setWeatherSymbol, m_weatherSymbol, const QString&)
PEBRA_SIDES_SETTER(setWaterCount, m_waterCount, int)
PEBRA_SIDES_SETTER(setWaterGoal, m_waterGoal, int)
#undef PEBRA_SIDES_SETTER

void SidesActivity::setStats(SystemStatsManager* manager) {
  if (manager == m_stats) return;
  // Drops the previous manager's connection first, or its samples would go on triggering
  // looksChanged. On the first call the connection is empty and this does nothing.
  disconnect(m_statsSamples);
  m_stats = manager;
  if (manager) m_statsSamples = connect(manager, &SystemStatsManager::nowChanged, this, &SidesActivity::looksChanged);
  emit inputsChanged();
}

QVariantMap SidesActivity::look(SideItem item) const {
  switch (item) {
    case SideItem::date:
      return label(QString(), Qt::white, day(m_minute.toTimeZone(m_zone).date()));
    case SideItem::clock:
      return label(QString(), Qt::white, clockText(m_minute.toTimeZone(m_zone).time(), m_locale));
    case SideItem::lunar:
      return label(QStringLiteral("moon.fill"), Meter::day(), lunarText(m_minute, appLang::current()));
    case SideItem::event: {
      QList<AgendaEntry> items;
      for (const QVariant& v : m_agenda) {
        const QVariantMap m = v.toMap();
        // A missing key gives an invalid start, which nextEvent() skips.
        items.append({m.value(QStringLiteral("start")).toDateTime(), m.value(QStringLiteral("allDay")).toBool(),
                      m.value(QStringLiteral("color")).value<QColor>()});
      }
      if (const auto next = nextEvent(items, m_minute, m_zone))
        return label(QStringLiteral("calendar"), next->color,
                     clockText(next->start.toTimeZone(m_zone).time(), m_locale));
      return label(QStringLiteral("calendar"), white(0.5), L(QStringLiteral("side.event.none")));
    }
    case SideItem::weather: {
      bool ok = false;
      const double c = m_weatherCelsius.toDouble(&ok);
      // The value is undefined before the first fetch, and text that is no number clears ok. NaN
      // converts with ok true, so it needs its own test.
      if (!m_weatherCelsius.isValid() || !ok || std::isnan(c))
        return label(QStringLiteral("cloud"), white(0.5), QStringLiteral("--"));
      // True for the US system alone; a UK locale keeps Celsius. The colour is taken from the
      // Celsius value either way.
      const bool f = m_locale.measurementSystem() == QLocale::ImperialUSSystem;
      return {{QStringLiteral("kind"), QStringLiteral("weather")},
              {QStringLiteral("symbol"), m_weatherSymbol},
              {QStringLiteral("text"), WeatherNow::degrees(c, f)},
              {QStringLiteral("color"), WeatherFace::warmth(c)}};
    }
    case SideItem::battery: {
      if (!m_hasPower) return label(QStringLiteral("powerplug.fill"), Meter::battery(), QString());
      // Only the fraction is clamped; the text and mark colour use the percentage as given. 45
      // gives 0.45 and a fill of 8.1.
      const double fraction = std::clamp(m_powerPercent / 100.0, 0.0, 1.0);
      return {{QStringLiteral("kind"), QStringLiteral("battery")},
              {QStringLiteral("fraction"), fraction},
              {QStringLiteral("fillWidth"), batteryFillWidth(fraction)},
              {QStringLiteral("markColor"), batteryMarkColor(m_powerPercent, m_powerPlugged)},
              {QStringLiteral("text"), QString::number(m_powerPercent)},
              {QStringLiteral("textColor"), batteryTextColor(m_powerPlugged)}};
    }
    case SideItem::cpu:
    case SideItem::gpu:
    case SideItem::memory:
    case SideItem::temp: {
      // Dereferenced untested, so each kind listed in these cases must have a reading.
      const Reading r = *sideItem::reading(item);
      const QColor color = reading::color(r);
      QColor track = color;
      track.setAlphaF(0.28f);
      const bool warns = m_stats && reading::warns(r, m_stats->now());
      // NaN is replaced by 0 below before clamping, since std::clamp would pass it through.
      const double fraction = m_stats ? reading::fraction(r, m_stats->now()) : 0;
      return {{QStringLiteral("kind"), QStringLiteral("meter")},
              {QStringLiteral("color"), color},
              {QStringLiteral("trackColor"), track},
              {QStringLiteral("arcColor"), warns ? Meter::warning() : color},
              {QStringLiteral("fraction"), std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0)},
              {QStringLiteral("text"), m_stats ? reading::value(r, m_stats->now()) : QStringLiteral("--")}};
    }
    case SideItem::network:
      return label(QStringLiteral("arrow.down"), Meter::network(),
                   m_stats ? SystemFormat::speed(m_stats->now().down) : QStringLiteral("--"));
    case SideItem::water:
      return label(QStringLiteral("drop.fill"), Meter::network(), waterText(m_waterCount, m_waterGoal));
    case SideItem::none:
      break;
  }
  return {{QStringLiteral("kind"), QStringLiteral("none")}};
}

}  // namespace pebra
