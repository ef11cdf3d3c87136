/*
 * Turns one system snapshot into the texts, bar fractions, warning flags and chart series of a
 * reading, and holds the number formats behind those texts. The reading functions keep no state:
 * value() and detail() pick a snapshot field and pass it to SystemFormat, while fraction() gives
 * the bare number that warns() compares for cpu and storage. An absent optional value becomes
 * "--", an empty text or 0, depending on the function. In SystemFormat the unit helpers scale
 * first and then leave rounding and the decimal comma to fixed() and whole().
 */
#include "monitor/Reading.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/Localization.h"
#include "notch/blocks/PanelBlocks.h"

namespace pebra {
namespace {
constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
}  // namespace
}  // namespace pebra

namespace pebra::reading {

namespace {

// ReadingDetailModel accepts and reports readings under these names, so renaming one also changes
// what QML has to pass.
constexpr auto kNames = std::to_array<EnumName<Reading>>({
    {Reading::cpu, "cpu"},
    {Reading::gpu, "gpu"},
    {Reading::memory, "memory"},
    {Reading::temp, "temp"},
    {Reading::fans, "fans"},
    {Reading::network, "network"},
    {Reading::storage, "storage"},
    {Reading::battery, "battery"},
});
// battery is the last enumerator, so a reading appended to the enum needs this argument changed as
// well as a new table row.
static_assert(enumName::covers(kNames, Reading::battery));
constexpr auto kRaw = enumName::raws(kNames);

// NaN needs its own test: each comparison with it is false, so std::clamp would hand it back
// unchanged.
double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

// Each half picks its own unit, so a text such as "512 MB / 8,0 GB" is possible.
QString memoryDetail(const MemoryUse& m) {
  return SystemFormat::gb(m.used()) + QStringLiteral(" / ") + SystemFormat::gb(m.total);
}

}  // namespace

QString value(Reading r, const SystemSnapshot& s) {
  switch (r) {
    case Reading::cpu: return SystemFormat::percent(s.cpu);
    case Reading::gpu: return s.gpu ? SystemFormat::percent(*s.gpu) : QStringLiteral("--");
    case Reading::memory: return SystemFormat::percent(s.memoryFraction());
    case Reading::temp: return SystemFormat::degrees(s.heat.cpu);
    case Reading::fans: {
      // The test has to come before first(), which needs a non-empty list.
      if (s.fans.isEmpty()) return QStringLiteral("--");
      double top = s.fans.first().rpm;
      // The fastest fan speaks for all of them: 1800 and 2400 give "2400 rpm".
      for (const FanSpeed& f : s.fans) top = std::max(top, f.rpm);
      return SystemFormat::whole(top) + QStringLiteral(" rpm");
    }
    // The headline carries the download rate alone; the upload rate appears in the page's legend.
    case Reading::network: return SystemFormat::speed(s.down);
    case Reading::storage: return SystemFormat::percent(s.storageFraction());
    case Reading::battery: return s.battery ? SystemFormat::percent(s.battery->fraction) : QStringLiteral("--");
  }
  return QStringLiteral("--");
}

double fraction(Reading r, const SystemSnapshot& s) {
  switch (r) {
    case Reading::cpu: return s.cpu;
    case Reading::gpu: return s.gpu.value_or(0);
    case Reading::memory: return s.memoryFraction();
    // Maps 30...100 degrees onto 0...1: 65 gives 35 / 70 = 0.5, and 20 is held at 0. An absent
    // sensor also gives 0.
    case Reading::temp: return s.heat.cpu ? clamp01((*s.heat.cpu - 30) / 70) : 0;
    case Reading::fans: return s.fanFraction();
    case Reading::network: return 0;
    case Reading::storage: return s.storageFraction();
    case Reading::battery: return s.battery ? s.battery->fraction : 0;
  }
  return 0;
}

bool warns(Reading r, const SystemSnapshot& s) {
  switch (r) {
    case Reading::cpu: return fraction(r, s) > 0.9;
    case Reading::memory:
      // Pressure above 1 warns however much memory is free. The fill test counts only once a total
      // is known.
      return s.memory.pressure > 1 || (s.memory.total > 0 && s.memoryFraction() > 0.92);
    // Compares degrees, not fraction(), where 90 degrees would be 60 / 70, about 0.86.
    case Reading::temp: return s.heat.cpu && *s.heat.cpu >= 90;
    case Reading::storage: return fraction(r, s) > 0.9;
    // A plugged battery does not warn however low it is, and exactly 0.2 is not yet low.
    case Reading::battery: return s.battery && s.battery->fraction < 0.2 && !s.battery->plugged;
    case Reading::gpu:
    case Reading::fans:
    case Reading::network: return false;
  }
  return false;
}

QString detail(Reading r, const SystemSnapshot& s) {
  switch (r) {
    case Reading::cpu:
      // value(0, 0) takes the first load figure, or 0 when the list is empty.
      return format(L(QStringLiteral("sys.load")), {SystemFormat::fixed(s.load.value(0, 0), 1)});
    case Reading::gpu: return s.gpuMemory ? SystemFormat::gb(*s.gpuMemory) : QString();
    case Reading::memory: return memoryDetail(s.memory);
    case Reading::temp: {
      if (!s.heat.cpu) return {};
      const double c = *s.heat.cpu;
      // Each limit belongs to the band above it: 60 is already normal and 88 already hot. Hot
      // therefore starts two degrees before warns() does.
      if (c < 60) return L(QStringLiteral("sys.cool"));
      if (c < 75) return L(QStringLiteral("sys.normal"));
      if (c < 88) return L(QStringLiteral("sys.warm"));
      return L(QStringLiteral("sys.hot"));
    }
    case Reading::fans:
      return s.power ? SystemFormat::fixed(std::fabs(*s.power), 1) + QStringLiteral(" W") : QString();
    case Reading::network: return {};
    case Reading::storage: return format(L(QStringLiteral("sys.freeOf")), {SystemFormat::decimalSize(s.diskFree)});
    case Reading::battery:
      if (!s.battery) return L(QStringLiteral("sys.noBattery"));
      return L(s.battery->plugged ? QStringLiteral("alert.plugged") : QStringLiteral("sys.onBattery"));
  }
  return {};
}

// Each key is a pointer to member, so one chart routine can read any series from a history point.
// The colours have to agree with legend() and with the memory rows of middle() in
// ReadingDetail.cpp, or the dots there no longer match the chart.
QList<Layer> layers(Reading r) {
  switch (r) {
    case Reading::cpu: return {{&SystemPoint::user, Meter::cpu()}, {&SystemPoint::system, Meter::pink()}};
    case Reading::gpu: return {{&SystemPoint::gpu, Meter::gpu()}};
    case Reading::memory:
      return {{&SystemPoint::app, Meter::memory()},
              {&SystemPoint::wired, Meter::cpu()},
              {&SystemPoint::compressed, Meter::pink()}};
    case Reading::temp: return {{&SystemPoint::temp, Meter::temp()}};
    case Reading::fans: return {{&SystemPoint::fan, Meter::fans()}};
    case Reading::network: return {{&SystemPoint::down, Meter::cpu()}, {&SystemPoint::up, Meter::pink()}};
    case Reading::storage: return {{&SystemPoint::read, Meter::storage()}, {&SystemPoint::write, Meter::pink()}};
    case Reading::battery: return {{&SystemPoint::battery, Meter::battery()}};
  }
  return {};
}

bool growsBothWays(Reading r) { return r == Reading::network || r == Reading::storage; }

QColor color(Reading r) {
  switch (r) {
    case Reading::cpu: return Meter::cpu();
    case Reading::gpu: return Meter::gpu();
    case Reading::memory: return Meter::memory();
    case Reading::temp: return Meter::temp();
    case Reading::fans: return Meter::fans();
    case Reading::network: return Meter::network();
    case Reading::storage: return Meter::storage();
    case Reading::battery: return Meter::battery();
  }
  return Meter::cpu();
}

}  // namespace pebra::reading

namespace pebra {

// The argument only selects the overload; its value is not read.
EnumNameList enumNames(Reading) { return reading::kRaw; }

QString SystemFormat::fixed(double v, int decimals) {
  if (!std::isfinite(v)) return QStringLiteral("--");
  // QString::number ignores the locale and writes a dot, which the sign test below relies on. That
  // test must run before the dot becomes a comma. With one decimal, -0.04 ends as "0,0", while
  // -0.06 keeps its sign as "-0,1".
  QString text = QString::number(v, 'f', decimals);
  // A value that rounds to zero prints without a sign ("-0.0" -> "0,0").
  if (text.startsWith(QLatin1Char('-')) &&
      std::all_of(text.begin() + 1, text.end(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
    text.remove(0, 1);
  text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

QString SystemFormat::whole(double v) {
  if (!std::isfinite(v)) return QStringLiteral("--");
  // std::round rounds halves away from zero; + 0.0 turns -0 into 0.
  return QString::number(std::round(v) + 0.0, 'f', 0);
}

QString SystemFormat::percent(double fraction) {
  // Tested here although whole() tests it too, so that the result is "--" and not "--%".
  if (!std::isfinite(fraction)) return QStringLiteral("--");
  return whole(fraction * 100) + QLatin1Char('%');
}

QString SystemFormat::gb(double bytes) {
  if (!std::isfinite(bytes)) return QStringLiteral("--");
  const double g = bytes / kGiB;
  // The step to TB comes at 1000 GB, not 1024, which keeps the number to three digits before the
  // unit changes: 1000 GB is 0.977 TB and prints as "1,0 TB".
  if (g >= 1000) return fixed(g / 1024, 1) + QStringLiteral(" TB");
  // The decimal goes away from 100 GB up: 99.5 prints as "99,5 GB", 250 as "250 GB".
  if (g >= 1) return fixed(g, g >= 100 ? 0 : 1) + QStringLiteral(" GB");
  return whole(bytes / (1024.0 * 1024.0)) + QStringLiteral(" MB");
}

QString SystemFormat::decimalSize(double bytes) {
  // The unit is chosen before rounding, so 999.6e9 bytes still print as "1000 GB".
  if (bytes >= 1e12) return fixed(bytes / 1e12, 2) + QStringLiteral(" TB");
  return fixed(bytes / 1e9, 0) + QStringLiteral(" GB");
}

QString SystemFormat::speed(double bytesPerSecond) {
  if (!std::isfinite(bytesPerSecond)) return QStringLiteral("--");
  const double k = bytesPerSecond / 1024;
  // Changes unit at 1000 KB/s rather than 1024, so 1000 KB/s already reads "1,0 MB/s".
  if (k < 1000) return whole(k) + QStringLiteral(" KB/s");
  // 102400 KB/s is 100 MB/s; from there on the decimal is dropped.
  return fixed(k / 1024, k >= 102400 ? 0 : 1) + QStringLiteral(" MB/s");
}

QString SystemFormat::degrees(std::optional<double> celsius) {
  if (!celsius || !std::isfinite(*celsius)) return QStringLiteral("--");
  return whole(*celsius) + QStringLiteral("°");
}

QString SystemFormat::minutes(qint64 m) {
  if (m < 60) return QString::number(m) + QLatin1Char('m');
  // Minutes are not padded: 125 gives "2h 5m".
  return QString::number(m / 60) + QStringLiteral("h ") + QString::number(m % 60) + QLatin1Char('m');
}

QString SystemFormat::uptime(double seconds) {
  // Past what a minute count can hold, or not finite: no duration.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 9e15) return QStringLiteral("--");
  const qint64 s = qint64(std::trunc(seconds));
  // Under a day the leftover seconds are cut off, not rounded: 86399 s is 1439 minutes, "23h 59m".
  if (s < 86400) return minutes(s / 60);
  // % and / bind equally and run left to right, so this takes the rest of the day first and then
  // its hours. 273600 s leaves 14400 s after three days: "3d 4h".
  return QString::number(s / 86400) + QStringLiteral("d ") + QString::number(s % 86400 / 3600) + QLatin1Char('h');
}

}  // namespace pebra
