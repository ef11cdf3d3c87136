#include "notch/sides/SidesActivity.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/LanguageWatch.h"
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
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u's') {
      while (!out.isEmpty() && !out.back().isLetter() && out.back() != u'\'') out.chop(1);
      while (i + 1 < format.size() && format[i + 1] == u's') ++i;
      continue;
    }
    out += c;
  }
  return out;
}

// Lunisolar calendar arithmetic (mean new moons with the main periodic terms
// and the sun's longitude), as used for the Vietnamese and Chinese calendars.
long jdFromDate(int dd, int mm, int yy) {
  const long a = (14 - mm) / 12;
  const long y = yy + 4800 - a;
  const long m = mm + 12 * a - 3;
  long jd = dd + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  if (jd < 2299161) jd = dd + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
  return jd;
}

long newMoonDay(long k, double tz) {
  const double pi = std::numbers::pi;
  const double T = double(k) / 1236.85, T2 = T * T, T3 = T2 * T, dr = pi / 180;
  double jd1 = 2415020.75933 + 29.53058868 * double(k) + 0.0001178 * T2 - 0.000000155 * T3;
  jd1 += 0.00033 * std::sin((166.56 + 132.87 * T - 0.009173 * T2) * dr);
  const double M = 359.2242 + 29.10535608 * double(k) - 0.0000333 * T2 - 0.00000347 * T3;
  const double Mpr = 306.0253 + 385.81691806 * double(k) + 0.0107306 * T2 + 0.00001236 * T3;
  const double F = 21.2964 + 390.67050646 * double(k) - 0.0016528 * T2 - 0.00000239 * T3;
  double c1 = (0.1734 - 0.000393 * T) * std::sin(M * dr) + 0.0021 * std::sin(2 * dr * M);
  c1 = c1 - 0.4068 * std::sin(Mpr * dr) + 0.0161 * std::sin(dr * 2 * Mpr);
  c1 = c1 - 0.0004 * std::sin(dr * 3 * Mpr);
  c1 = c1 + 0.0104 * std::sin(dr * 2 * F) - 0.0051 * std::sin(dr * (M + Mpr));
  c1 = c1 - 0.0074 * std::sin(dr * (M - Mpr)) + 0.0004 * std::sin(dr * (2 * F + M));
  c1 = c1 - 0.0004 * std::sin(dr * (2 * F - M)) - 0.0006 * std::sin(dr * (2 * F + Mpr));
  c1 = c1 + 0.0010 * std::sin(dr * (2 * F - Mpr)) + 0.0005 * std::sin(dr * (2 * Mpr + M));
  const double deltat = T < -11 ? 0.001 + 0.000839 * T + 0.0002261 * T2 - 0.00000845 * T3 - 0.000000081 * T * T3
                                : -0.000278 + 0.000265 * T + 0.000262 * T2;
  return long(std::floor(jd1 + c1 - deltat + 0.5 + tz / 24));
}

int sunLongitude(long jdn, double tz) {
  const double pi = std::numbers::pi;
  const double T = (double(jdn) - 2451545.5 - tz / 24) / 36525, T2 = T * T, dr = pi / 180;
  const double M = 357.52910 + 35999.05030 * T - 0.0001559 * T2 - 0.00000048 * T * T2;
  const double L0 = 280.46645 + 36000.76983 * T + 0.0003032 * T2;
  double dl = (1.914600 - 0.004817 * T - 0.000014 * T2) * std::sin(dr * M);
  dl += (0.019993 - 0.000101 * T) * std::sin(dr * 2 * M) + 0.000290 * std::sin(dr * 3 * M);
  double L = (L0 + dl) * dr;
  L -= pi * 2 * std::floor(L / (pi * 2));
  return int(std::floor(L / pi * 6));
}

long lunarMonth11(int yy, double tz) {
  const long off = jdFromDate(31, 12, yy) - 2415021;
  const long k = long(std::floor(double(off) / 29.530588853));
  long nm = newMoonDay(k, tz);
  if (sunLongitude(nm, tz) >= 9) nm = newMoonDay(k - 1, tz);
  return nm;
}

int leapMonthOffset(long a11, double tz) {
  const long k = long(std::floor((double(a11) - 2415021.076998695) / 29.530588853 + 0.5));
  int i = 1;
  int arc = sunLongitude(newMoonDay(k + i, tz), tz);
  int last = 0;
  do {
    last = arc;
    ++i;
    arc = sunLongitude(newMoonDay(k + i, tz), tz);
  } while (arc != last && i < 14);
  return i - 1;
}

}  // namespace

std::pair<int, int> SidesActivity::lunarDayMonth(const QDate& date, int zoneHours) {
  const double tz = zoneHours;
  const int dd = date.day(), mm = date.month(), yy = date.year();
  const long dayNumber = jdFromDate(dd, mm, yy);
  const long k = long(std::floor((double(dayNumber) - 2415021.076998695) / 29.530588853));
  long monthStart = newMoonDay(k + 1, tz);
  if (monthStart > dayNumber) monthStart = newMoonDay(k, tz);
  long a11 = lunarMonth11(yy, tz);
  long b11 = a11;
  if (a11 >= monthStart) {
    a11 = lunarMonth11(yy - 1, tz);
  } else {
    b11 = lunarMonth11(yy + 1, tz);
  }
  const int lunarDay = int(dayNumber - monthStart + 1);
  const int diff = int(std::floor(double(monthStart - a11) / 29));
  int lunarMonth = diff + 11;
  if (b11 - a11 > 365) {
    const int leapDiff = leapMonthOffset(a11, tz);
    if (diff >= leapDiff) lunarMonth = diff + 10;
  }
  if (lunarMonth > 12) lunarMonth -= 12;
  return {lunarDay, lunarMonth};
}

QString SidesActivity::lunarText(const QDateTime& moment, AppLang lang) {
  const int zone = lang == AppLang::Chinese ? 8 : 7;
  const QDate local = moment.toUTC().addSecs(qint64(zone) * 3600).date();
  const auto [d, m] = lunarDayMonth(local, zone);
  return QString::number(d) + QLatin1Char('/') + QString::number(m);
}

QString SidesActivity::day(const QDate& date) {
  const int w = date.dayOfWeek() % 7 + 1;  // 1 = Sunday ... 7 = Saturday
  const QStringList pieces = L(QStringLiteral("side.weekdays")).split(QLatin1Char(','), Qt::SkipEmptyParts);
  const QString name = w - 1 < pieces.size() ? pieces.at(w - 1) : QString();
  return name + QLatin1Char(' ') + QString::number(date.day());
}

QString SidesActivity::clockText(const QTime& time, const QLocale& locale) {
  return locale.toString(time, withoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

std::optional<SidesActivity::AgendaEntry> SidesActivity::nextEvent(const QList<AgendaEntry>& items,
                                                                   const QDateTime& now, const QTimeZone& zone) {
  const QDate today = now.toTimeZone(zone).date();
  for (const AgendaEntry& e : items) {
    if (e.allDay || !e.start.isValid()) continue;
    if (e.start > now && e.start.toTimeZone(zone).date() == today) return e;
  }
  return std::nullopt;
}

QColor SidesActivity::batteryMarkColor(int percent, bool plugged) {
  if (plugged) return Meter::battery();
  return percent > 20 ? QColor(Qt::white) : QColor(Qt::red);
}

QColor SidesActivity::batteryTextColor(bool plugged) { return plugged ? Meter::battery() : white(0.92); }

double SidesActivity::batteryFillWidth(double fraction) { return std::max(fraction * 18, 2.0); }

QColor SidesActivity::warmth(double celsius) {
  if (celsius < 12) return QColor::fromRgbF(0.5f, 0.74f, 1.0f);
  if (celsius < 22) return QColor::fromRgbF(0.42f, 0.85f, 0.82f);
  if (celsius < 30) return QColor::fromRgbF(1.0f, 0.8f, 0.36f);
  return QColor::fromRgbF(1.0f, 0.52f, 0.4f);
}

int SidesActivity::msToNextMinute(const QDateTime& now) {
  const qint64 ms = now.toMSecsSinceEpoch();
  const qint64 into = ((ms % 60000) + 60000) % 60000;
  return int(60000 - into);
}

SidesActivity::SidesActivity(QObject* parent)
    : QObject(parent), m_now([] { return QDateTime::currentDateTime(); }) {
  m_minuteTimer.setSingleShot(true);
  m_minuteTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_minuteTimer, &QTimer::timeout, this, [this] {
    refresh();
    arm();
  });
  m_weatherTimer.setInterval(weatherRefreshMs);
  m_weatherTimer.setTimerType(Qt::VeryCoarseTimer);
  connect(&m_weatherTimer, &QTimer::timeout, this, &SidesActivity::refreshWeather);
  connect(&platform::Sleep::get(), &platform::SleepWake::woke, this, &SidesActivity::realign);
  connect(this, &SidesActivity::inputsChanged, this, [this] { emit looksChanged(); });
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, &SidesActivity::looksChanged);
  m_minute = m_now();
  m_minute.setTime(QTime(m_minute.time().hour(), m_minute.time().minute()));
}

void SidesActivity::setClock(std::function<QDateTime()> now) {
  m_now = std::move(now);
  refresh();
  if (m_running) arm();
}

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

void SidesActivity::arm() {
  if (!m_running) return;
  m_minuteTimer.start(msToNextMinute(m_now()));
}

void SidesActivity::realign() {
  refresh();
  arm();
}

void SidesActivity::shown() {
  if (showing(SideItem::water)) emit refreshWater(m_now());
  if (showing(SideItem::weather)) {
    emit refreshWeather();
    m_weatherTimer.start();
  } else {
    m_weatherTimer.stop();
  }
}

void SidesActivity::setRunning(bool on) {
  if (on == m_running) return;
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
  const SideItem item = enumName::fromRaw<SideItem>(raw).value_or(SideItem::none);
  if (item == m_left) return;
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
      if (!m_weatherCelsius.isValid() || !ok || std::isnan(c))
        return label(QStringLiteral("cloud"), white(0.5), QStringLiteral("--"));
      const bool f = m_locale.measurementSystem() == QLocale::ImperialUSSystem;
      return {{QStringLiteral("kind"), QStringLiteral("weather")},
              {QStringLiteral("symbol"), m_weatherSymbol},
              {QStringLiteral("text"), WeatherNow::degrees(c, f)},
              {QStringLiteral("color"), warmth(c)}};
    }
    case SideItem::battery: {
      if (!m_hasPower) return label(QStringLiteral("powerplug.fill"), Meter::battery(), QString());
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
      const Reading r = *sideItem::reading(item);
      const QColor color = reading::color(r);
      QColor track = color;
      track.setAlphaF(0.28f);
      const bool warns = m_stats && reading::warns(r, m_stats->now());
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
