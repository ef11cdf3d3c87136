/*
 * Builds the rows, gauges, legends and texts of a reading's detail page and offers them to QML
 * through a model. The free functions work out plain structs from a snapshot; the model's getters
 * fetch the current snapshot, call them and convert the structs to variant maps. The setters store
 * the new state first, then call settle() where the process watcher may be affected, and last emit
 * the signals that make bindings read the getters again. m_watching and m_watched record which
 * service holds this page's watcher, so it goes back to that service even after m_stats has
 * changed.
 */
#include "monitor/ReadingDetail.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/LanguageWatch.h"
#include "core/Localization.h"
#include "core/Moments.h"
#include "monitor/KernelText.h"
#include "monitor/SystemStatsManager.h"
#include "notch/blocks/PanelBlocks.h"
#include "platform/SystemFiles.h"

namespace pebra::readingDetail {

namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
// Seconds from 1970-01-01 to 2001-01-01 UTC.

QString text(const char* key) { return L(QString::fromLatin1(key)); }

// The key is translated when the row is built, so a row kept across a language change would hold
// the old text. The colour applies to the value, not to the label.
Row fact(const char* key, const QString& value, const QColor& color = Qt::white, bool strong = false) {
  Row r;
  r.kind = Row::Fact;
  r.label = text(key);
  r.value = value;
  r.color = color;
  r.strong = strong;
  return r;
}

Row legendRow(const char* key, const QString& value, const QColor& dot) {
  Row r;
  r.kind = Row::Legend;
  r.label = text(key);
  r.value = value;
  r.color = dot;
  return r;
}

// A row with nothing but its kind. Cores and GpuGauges rows stay this way and only mark a place:
// their content comes from the model's cores and gpuGauges properties. Bar and Stack rows are
// filled in by the caller.
Row only(Row::Kind kind) {
  Row r;
  r.kind = kind;
  return r;
}

Row gaugeRow(QList<GaugeLook> gauges, bool spread) {
  Row r;
  r.kind = Row::Gauges;
  r.gauges = std::move(gauges);
  r.spread = spread;
  return r;
}

// These strings reach QML as the row's "kind", so a change here must be made in the view as well.
const char* kindName(Row::Kind k) {
  switch (k) {
    case Row::Title: return "title";
    case Row::Legend: return "legend";
    case Row::Fact: return "fact";
    case Row::Bar: return "bar";
    case Row::Gauges: return "gauges";
    case Row::Cores: return "cores";
    case Row::GpuGauges: return "gpuGauges";
    case Row::Stack: return "stack";
  }
  return "fact";
}

QString memoryPressure(int p) {
  if (p >= 4) return text("sys.pressure.high");
  if (p == 2) return text("sys.pressure.mid");
  return text("sys.pressure.ok");
}

// Time left, power and adapter rows are left out when there is nothing to show. Health, cycles and
// heat rows stay in place with "--". Without a battery the whole section is one row saying so.
QList<Row> batteryRows(const SystemSnapshot& s, const std::optional<QString>& health) {
  if (!s.battery) return {fact("widget.system.battery", text("sys.noBattery"))};
  const BatteryInfo& b = *s.battery;
  QList<Row> out;
  if (b.minutesLeft)
    out << fact(b.charging ? "sys.toFull" : "sys.toEmpty", SystemFormat::minutes(*b.minutesLeft));
  out << fact("sys.health", health.value_or(QStringLiteral("--")));
  out << fact("sys.cycles", b.cycles ? QString::number(*b.cycles) : QStringLiteral("--"));
  // The sign chooses the label and the number is printed without it: -8.04 gives the discharging
  // row with "8,0 W". Up to 0.05 W in either direction there is no row.
  if (b.watts && std::fabs(*b.watts) > 0.05)
    out << fact(*b.watts > 0 ? "sys.charging" : "sys.discharging",
                SystemFormat::fixed(std::fabs(*b.watts), 1) + QStringLiteral(" W"));
  if (b.adapterWatts) out << fact("sys.adapter", QString::number(*b.adapterWatts) + QStringLiteral(" W"));
  out << fact("sys.heat", SystemFormat::degrees(s.heat.battery));
  return out;
}

}  // namespace

QString title(Reading r) {
  switch (r) {
    case Reading::cpu: return text("part.cpu");
    case Reading::gpu: return text("sys.gpu");
    case Reading::memory: return text("widget.system.memory");
    case Reading::temp: return text("sys.heat");
    case Reading::fans: return text("sys.fans");
    case Reading::network: return text("sys.network");
    case Reading::storage: return text("sys.storage");
    case Reading::battery: return text("widget.system.battery");
  }
  return {};
}

QString headline(Reading r, const SystemSnapshot& s) {
  switch (r) {
    case Reading::cpu: {
      QStringList parts;
      if (s.clocks.cpu) parts << SystemFormat::fixed(*s.clocks.cpu, 2) + QStringLiteral(" GHz");
      // Added even when the sensor is absent, so the headline is never empty: "3,20 GHz, 46°" with
      // both values, "--" with neither.
      parts << SystemFormat::degrees(s.heat.cpu);
      return parts.join(QStringLiteral(", "));
    }
    case Reading::gpu:
    case Reading::fans: return reading::value(r, s);
    case Reading::memory:
      // The total is printed in whole GB whatever its size, so 16 GB reads "16 GB" here and "16,0
      // GB" in the text from reading::detail().
      return SystemFormat::gb(s.memory.used()) + QStringLiteral(" / ") + SystemFormat::whole(s.memory.total / kGiB) +
             QStringLiteral(" GB");
    case Reading::temp:
    case Reading::storage:
    case Reading::battery: return reading::value(r, s) + QStringLiteral("  ") + reading::detail(r, s);
    // The network page is headed by the machine's address, not by a rate; an empty address counts
    // as offline.
    case Reading::network: return s.address.isEmpty() ? text("sys.offline") : s.address;
  }
  return {};
}

QString spanLabel(double span) {
  if (span == 180) return text("sys.span.now");
  if (span == 3600) return text("sys.span.hour");
  return text("sys.span.day");
}

QList<SpanLook> spans(double current) {
  QList<SpanLook> out;
  // The exact comparison works because these values have no rounding error as doubles. A current
  // span other than these three leaves no entry marked.
  for (double s : {180.0, 3600.0, 86400.0}) out.append({s, spanLabel(s), s == current});
  return out;
}

// The dot colours repeat those of reading::layers() for the same series; change both together.
QList<Row> legend(Reading r, const SystemSnapshot& s) {
  switch (r) {
    case Reading::cpu:
      return {legendRow("sys.user", SystemFormat::percent(s.cpuUser), Meter::cpu()),
              legendRow("sys.system", SystemFormat::percent(s.cpuSystem), Meter::pink())};
    case Reading::network:
      return {legendRow("sys.down", SystemFormat::speed(s.down), Meter::cpu()),
              legendRow("sys.up", SystemFormat::speed(s.up), Meter::pink())};
    case Reading::storage:
      return {legendRow("sys.read", SystemFormat::speed(s.diskRead), reading::color(Reading::storage)),
              legendRow("sys.write", SystemFormat::speed(s.diskWrite), Meter::pink())};
    default: return {};
  }
}

bool legendStacked(Reading r, bool wide) { return !wide && reading::growsBothWays(r); }

// Also decides in settle() whether the page takes a process watcher, so adding a reading here
// makes its page start one.
bool showsProcesses(Reading r) { return r == Reading::cpu || r == Reading::memory; }

QList<ProcessRow> processRows(Reading r, const QList<ProcessUse>& list, bool wide) {
  // Sorts a copy, since the caller's list is const.
  QList<ProcessUse> sorted = list;
  const bool byCpu = r == Reading::cpu;
  // Equal entries keep their incoming order, so processes with the same share do not trade places
  // because of the sort.
  std::stable_sort(sorted.begin(), sorted.end(), [byCpu](const ProcessUse& a, const ProcessUse& b) {
    return byCpu ? a.cpu > b.cpu : a.memory > b.memory;
  });
  const int n = wide ? 7 : 5;
  QList<ProcessRow> out;
  for (int i = 0; i < n; ++i) {
    if (i >= sorted.size()) {
      // A default ProcessRow has filler set, which keeps the row count the same when the list is
      // short.
      out.append(ProcessRow{});
      continue;
    }
    const ProcessUse& p = sorted[i];
    // The share keeps one decimal, unlike SystemFormat::percent(): 0.125 prints as "12,5%".
    const QString value = byCpu ? SystemFormat::fixed(p.cpu * 100, 1) + QLatin1Char('%') : SystemFormat::gb(p.memory);
    out.append({false, p.name, p.path, value});
  }
  return out;
}

double ringSize(int cores, bool wide) {
  // At least one core, so that an empty list does not divide by zero.
  const double n = std::max(cores, 1);
  // Wide with 16 cores gives 232 / 16 - 2 = 12.5; with 10 cores 21.2 is cut to 17. The lower limit
  // keeps the size positive when there are very many cores.
  return std::clamp((wide ? 232.0 : 250.0) / n - 2, 1.0, 17.0);
}

CoresLook cores(const SystemSnapshot& s, bool wide) {
  CoresLook out;
  out.ringSize = ringSize(int(s.cores.size()), wide);
  // Relies on the efficiency cores coming first in s.cores: with 8 cores and efficiencyCores at 4,
  // rings 0 to 3 are pink and 4 to 7 take the cpu colour.
  for (int i = 0; i < s.cores.size(); ++i)
    out.rings.append({s.cores[i], i < s.efficiencyCores ? Meter::pink() : Meter::cpu()});
  // A group without an average gets no legend, so there may be two, one or none.
  if (const auto e = s.coreAverage(true)) out.legends << legendRow("sys.eCores", SystemFormat::percent(*e), Meter::pink());
  if (const auto p = s.coreAverage(false)) out.legends << legendRow("sys.pCores", SystemFormat::percent(*p), Meter::cpu());
  return out;
}

// Pages other than gpu draw the graphics gauges in the cpu colour, so a page's own section does
// not mix in the gpu colour.
QColor gaugeColor(Reading page) { return page == Reading::gpu ? Meter::gpu() : Meter::cpu(); }

GpuLook gpuGauges(Reading page, const SystemSnapshot& s, bool wide) {
  GpuLook out;
  // The title is needed only where the gauges sit inside another reading's narrow page; the gpu
  // page already has it as its own title.
  out.titled = page != Reading::gpu && !wide;
  out.title = text("sys.gpu");
  const QColor c = gaugeColor(page);
  // Graphics memory as a share of the whole system memory: 6 GB of 24 GB gives 0.25. The lower
  // limit of one byte prevents division by zero while the total is unknown.
  const double memory = s.gpuMemory.value_or(0) / std::max(s.memory.total, 1.0);
  // The top clock is held at 0.1 or more so that a reported zero cannot become the divisor. A
  // clock of 1.4 with a top of 1.6 fills 0.875 of its ring.
  const double top = s.clocks.gpuTop ? std::max(*s.clocks.gpuTop, 0.1) : 1.0;
  // The gauge count and order stay fixed; a missing sensor leaves an empty ring instead of
  // removing its gauge.
  out.gauges = {
      {s.gpu ? SystemFormat::percent(*s.gpu) : QStringLiteral("--"), QStringLiteral("GPU"), s.gpu.value_or(0), c},
      {SystemFormat::percent(memory), QStringLiteral("MEM"), memory, c},
      {SystemFormat::degrees(s.heat.gpu), QStringLiteral("TEMP"), s.heat.gpu.value_or(0) / 100, c},
      {s.clocks.gpu ? SystemFormat::fixed(*s.clocks.gpu, 2) : QStringLiteral("--"), QStringLiteral("GHz"),
       s.clocks.gpu.value_or(0) / top, c},
  };
  return out;
}

GaugeLook heat(Reading page, const QString& label, std::optional<double> celsius) {
  // The same limit as reading::warns() uses for temp, applied here to each sensor by itself.
  const bool hot = celsius && *celsius >= 90;
  // The ring fills by degrees / 100, so 65 fills 0.65. This scale differs from
  // reading::fraction(), where 65 degrees is 0.5.
  return {SystemFormat::degrees(celsius), label, celsius.value_or(0) / 100, hot ? Meter::warning() : reading::color(page)};
}

GaugeLook fan(Reading page, int index, const FanSpeed& f) {
  // The index counts from 0 and the label from 1. A fan at 2400 of 6000 rpm fills 0.4; one without
  // a known top speed gets an empty ring.
  return {SystemFormat::whole(f.rpm), format(text("sys.fan"), {index + 1}), f.high > 0 ? f.rpm / f.high : 0,
          reading::color(page)};
}

QString loads(const QList<double>& load) {
  QStringList parts;
  // Two decimals each, joined below by two spaces; an empty list gives an empty text.
  for (double v : load) parts << SystemFormat::fixed(v, 2);
  return parts.join(QStringLiteral("  "));
}

QString power(std::optional<double> watts) {
  if (!watts) return QStringLiteral("--");
  return SystemFormat::fixed(std::fabs(*watts), 1) + QStringLiteral(" W");
}

QList<Row> middle(Reading r, const SystemSnapshot& s, bool wide, const std::optional<QString>& batteryHealth) {
  (void)wide;
  switch (r) {
    case Reading::cpu: return {only(Row::Cores), only(Row::GpuGauges), fact("sys.loads", loads(s.load))};
    case Reading::gpu:
      return {only(Row::GpuGauges),
              fact("sys.gpuMemory", s.gpuMemory ? SystemFormat::gb(*s.gpuMemory) : QStringLiteral("--")),
              fact("sys.power", power(s.power))};
    case Reading::memory: {
      // The memory rows are nested in one Stack row, so the view receives them as a single block
      // with its own spacing. toMap() reaches them by recursion.
      Row stack = only(Row::Stack);
      const MemoryUse& m = s.memory;
      stack.rows = {legendRow("sys.mem.app", SystemFormat::gb(m.app), Meter::memory()),
                    legendRow("sys.mem.wired", SystemFormat::gb(m.wired), Meter::cpu()),
                    legendRow("sys.mem.compressed", SystemFormat::gb(m.compressed), Meter::pink()),
                    fact("sys.cached", SystemFormat::gb(m.cached)),
                    fact("sys.swap", SystemFormat::gb(m.swap)),
                    fact("sys.pressure", memoryPressure(m.pressure), m.pressure >= 2 ? Meter::warning() : QColor(Qt::white))};
      return {stack};
    }
    case Reading::temp: {
      // All four sensors keep their gauge when absent, showing "--" over an empty ring.
      QList<Row> out{gaugeRow({heat(r, QStringLiteral("CPU"), s.heat.cpu), heat(r, QStringLiteral("GPU"), s.heat.gpu),
                               heat(r, QStringLiteral("SSD"), s.heat.ssd),
                               heat(r, text("sys.batteryShort"), s.heat.battery)},
                              true),
                     fact("sys.cpuPeak", SystemFormat::degrees(s.heat.cpuPeak))};
      // Without fans the row is left out here, while the fans page says that there are none. The
      // figure is the fastest fan, as in reading::value().
      if (!s.fans.isEmpty()) {
        double top = s.fans.first().rpm;
        for (const FanSpeed& f : s.fans) top = std::max(top, f.rpm);
        out << fact("sys.fans", SystemFormat::whole(top) + QStringLiteral(" rpm"));
      }
      out << fact("sys.power", power(s.power));
      return out;
    }
    case Reading::fans: {
      QList<Row> out;
      if (s.fans.isEmpty()) {
        out << fact("sys.fans", text("sys.noFans"));
      } else {
        QList<GaugeLook> gauges;
        for (int i = 0; i < s.fans.size(); ++i) gauges << fan(r, i, s.fans[i]);
        out << gaugeRow(gauges, false);
      }
      // Added with or without fans, so the page still has content on a machine that has none.
      out << fact("sys.cpuAverage", SystemFormat::degrees(s.heat.cpu)) << fact("sys.power", power(s.power));
      return out;
    }
    case Reading::network:
      return {fact("sys.port", s.interface.isEmpty() ? QStringLiteral("--") : s.interface),
              fact("sys.downTotal", SystemFormat::gb(s.downTotal)), fact("sys.upTotal", SystemFormat::gb(s.upTotal))};
    case Reading::storage: {
      Row bar = only(Row::Bar);
      bar.fraction = s.storageFraction();
      // Asks warns() instead of repeating its limit, so the bar changes colour at the same point
      // as the rest of the interface.
      bar.color = reading::warns(r, s) ? Meter::warning() : reading::color(r);
      // Used space is worked out as total minus free: 500 GB with 212 GB free shows 288 GB. The
      // two rows therefore add up to the total, apart from rounding.
      return {bar, fact("sys.used", SystemFormat::decimalSize(s.diskTotal - s.diskFree)),
              fact("sys.available", SystemFormat::decimalSize(s.diskFree)),
              fact("sys.ssdHeat", SystemFormat::degrees(s.heat.ssd))};
    }
    case Reading::battery: return batteryRows(s, batteryHealth);
  }
  return {};
}

// Gives no value both when the file cannot be read and when no boot time is found in it. The file
// source is a parameter, so the parsing does not depend on the real machine.
std::optional<double> bootDateOf(const platform::SystemFiles& files) {
  const auto stat = files.read(QStringLiteral("/proc/stat"));
  if (!stat) return std::nullopt;
  const auto seconds = kerneltext::parseBootTime(*stat);
  return seconds ? std::optional<double>(double(*seconds)) : std::nullopt;
}

std::optional<double> bootDate() {
  // A static local is initialised once, even with several threads calling. A failed read is kept
  // too, so the uptime then stays at "--" until the process ends.
  static const std::optional<double> once = bootDateOf(platform::Kernel::get());
  return once;
}

QString uptime(std::optional<double> boot, double now) {
  if (!boot) return QStringLiteral("--");
  // now counts from 2001 and boot from 1970, so now is moved to the 1970 base before the
  // subtraction. A boot 7500 s ago gives "2h 5m".
  return SystemFormat::uptime(now + kUnixSecondsAt2001 - *boot);
}

QVariantMap toMap(const GaugeLook& g) {
  return {{QStringLiteral("value"), g.value},
          {QStringLiteral("label"), g.label},
          {QStringLiteral("fraction"), g.fraction},
          {QStringLiteral("color"), g.color}};
}

// Calls itself for nested rows, which a Stack uses. The map keys are the names the view reads.
QVariantMap toMap(const Row& row) {
  QVariantList gauges, rows;
  for (const GaugeLook& g : row.gauges) gauges << toMap(g);
  for (const Row& r : row.rows) rows << toMap(r);
  return {{QStringLiteral("kind"), QString::fromLatin1(kindName(row.kind))},
          {QStringLiteral("label"), row.label},
          {QStringLiteral("value"), row.value},
          {QStringLiteral("color"), row.color.isValid() ? row.color : QColor(Qt::white)},
          {QStringLiteral("strong"), row.strong},
          {QStringLiteral("fraction"), row.fraction},
          {QStringLiteral("gauges"), gauges},
          {QStringLiteral("spread"), row.spread},
          {QStringLiteral("rows"), rows}};
}

}  // namespace pebra::readingDetail

namespace pebra {

using namespace readingDetail;

ReadingDetailModel::ReadingDetailModel(QObject* parent) : QObject(parent) {
  // Every text follows the interface language.
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, [this] {
    // All three are needed because the properties are split between them: title listens to
    // readingChanged, the span labels to spanChanged, and the headline, legend and rows to
    // changed.
    emit readingChanged();
    emit spanChanged();
    emit changed();
  });
}

ReadingDetailModel::~ReadingDetailModel() {
  // m_watched is a QPointer and turns null if the service was destroyed first, in which case there
  // is nobody to give the watcher back to.
  if (m_watching && m_watched) m_watched->watchProcesses(false);
}

SystemStatsManager* ReadingDetailModel::stats() const { return m_stats; }

void ReadingDetailModel::setStats(SystemStatsManager* s) {
  if (s == m_stats) return;
  m_stats = s;
  // m_stats has to be set by now: follow() connects to it, and settle() compares it with m_watched
  // to move the watcher from the old service to the new one.
  follow();
  settle();
  emit statsChanged();
  emit changed();
}

QString ReadingDetailModel::readingName() const { return enumName::rawValue(m_reading); }

void ReadingDetailModel::setReading(const QString& name) {
  const auto r = enumName::fromRaw<Reading>(name);
  // An unknown name is ignored and the current reading stays, without a signal.
  if (!r || *r == m_reading) return;
  m_reading = *r;
  // Runs after m_reading is stored, since settle() reads it. Going from cpu to memory keeps the
  // same watcher; going from cpu to gpu gives it back.
  settle();
  // Asks for battery health only while the page is on screen. setActive() covers the opposite
  // order, so either property may be set first.
  if (m_active && m_reading == Reading::battery && m_stats) m_stats->readBatteryHealth();
  emit readingChanged();
  emit changed();
}

void ReadingDetailModel::setWide(bool w) {
  if (w == m_wide) return;
  m_wide = w;
  emit wideChanged();
  // The process list, cores and graphics gauges depend on the width but notify through changed, so
  // wideChanged alone would leave them stale.
  emit changed();
}

void ReadingDetailModel::setSpan(double s) {
  if (s == m_span) return;
  m_span = s;
  emit spanChanged();
}

void ReadingDetailModel::setActive(bool a) {
  if (a == m_active) return;
  m_active = a;
  // Takes the watcher when a process page comes on screen and returns it when the page leaves.
  settle();
  if (a && m_reading == Reading::battery && m_stats) m_stats->readBatteryHealth();
  emit activeChanged();
}

void ReadingDetailModel::follow() {
  // The old links go first; otherwise a service that was replaced would still trigger updates, and
  // repeated calls would add duplicates.
  for (const auto& c : std::as_const(m_links)) disconnect(c);
  m_links.clear();
  if (!m_stats) return;
  // Three service signals are forwarded as one, so a new sample also makes the process list and
  // every other property tied to changed be read again.
  m_links << connect(m_stats, &SystemStatsManager::nowChanged, this, &ReadingDetailModel::changed)
          << connect(m_stats, &SystemStatsManager::processesChanged, this, &ReadingDetailModel::changed)
          << connect(m_stats, &SystemStatsManager::batteryHealthChanged, this, &ReadingDetailModel::changed);
}

// Compares what the page should hold with what it does hold, and acts only on a difference.
// Repeated calls are harmless, and each watchProcesses(true) is matched by one false as long as
// the service lives.
void ReadingDetailModel::settle() {
  const bool want = m_active && m_stats && readingDetail::showsProcesses(m_reading);
  // Giving back comes before taking. When the service was swapped while a watcher is still wanted,
  // this block returns the old one and the next block takes a new one from m_stats.
  if (m_watching && (!want || m_watched != m_stats)) {
    if (m_watched) m_watched->watchProcesses(false);
    m_watching = false;
    m_watched = nullptr;
  }
  if (want && !m_watching) {
    // The state is recorded before the call, so a nested settle() during watchProcesses() finds
    // the watcher held and does not take a second.
    m_watched = m_stats;
    m_watching = true;
    m_stats->watchProcesses(true);
  }
}

// Without a service the page is built from a default snapshot, so the getters need no null test of
// their own for it.
SystemSnapshot ReadingDetailModel::snapshot() const { return m_stats ? m_stats->now() : SystemSnapshot{}; }

QString ReadingDetailModel::headline() const { return readingDetail::headline(m_reading, snapshot()); }

QVariantList ReadingDetailModel::spanList() const {
  QVariantList out;
  for (const SpanLook& s : spans(m_span))
    out << QVariantMap{{QStringLiteral("span"), s.span}, {QStringLiteral("label"), s.label}, {QStringLiteral("on"), s.on}};
  return out;
}

QVariantList ReadingDetailModel::legendList() const {
  QVariantList out;
  for (const Row& r : legend(m_reading, snapshot())) out << toMap(r);
  return out;
}

QList<ProcessRow> ReadingDetailModel::processRows() const {
  // Other pages get an empty list, not fillers. On a process page without a service the list is
  // all fillers, 7 wide or 5 narrow.
  if (!readingDetail::showsProcesses(m_reading)) return {};
  return readingDetail::processRows(m_reading, m_stats ? m_stats->processes() : QList<ProcessUse>{}, m_wide);
}

QVariantList ReadingDetailModel::processList() const {
  QVariantList out;
  for (const ProcessRow& p : processRows())
    out << QVariantMap{{QStringLiteral("filler"), p.filler},
                       {QStringLiteral("name"), p.name},
                       {QStringLiteral("path"), p.path},
                       {QStringLiteral("value"), p.value}};
  return out;
}

QList<Row> ReadingDetailModel::middle() const {
  static const std::optional<QString> none;
  return readingDetail::middle(m_reading, snapshot(), m_wide, m_stats ? m_stats->batteryHealth() : none);
}

QVariantList ReadingDetailModel::middleList() const {
  QVariantList out;
  for (const Row& r : middle()) out << toMap(r);
  return out;
}

QVariantMap ReadingDetailModel::coresMap() const {
  const CoresLook c = cores(snapshot(), m_wide);
  QVariantList rings, legends;
  for (const RingLook& r : c.rings)
    rings << QVariantMap{{QStringLiteral("fraction"), r.fraction}, {QStringLiteral("color"), r.color}};
  for (const Row& r : c.legends) legends << toMap(r);
  return {{QStringLiteral("rings"), rings}, {QStringLiteral("ringSize"), c.ringSize}, {QStringLiteral("legends"), legends}};
}

QVariantMap ReadingDetailModel::gpuMap() const {
  const GpuLook g = gpuGauges(m_reading, snapshot(), m_wide);
  QVariantList gauges;
  for (const GaugeLook& x : g.gauges) gauges << toMap(x);
  return {{QStringLiteral("titled"), g.titled}, {QStringLiteral("title"), g.title}, {QStringLiteral("gauges"), gauges}};
}

// The strong form of the load row that middle() shows on the cpu page; the narrow layout places it
// as a block of its own.
Row ReadingDetailModel::loads() const {
  Row r;
  r.kind = Row::Fact;
  r.label = L(QStringLiteral("sys.loads"));
  r.value = readingDetail::loads(snapshot().load);
  r.color = Qt::white;
  r.strong = true;
  return r;
}

Row ReadingDetailModel::uptime() const {
  Row r;
  r.kind = Row::Fact;
  r.label = L(QStringLiteral("sys.uptime"));
  // Only the service's clock moves here, since the boot time is read once. The text is refreshed
  // with changed, so it advances as samples arrive.
  r.value = readingDetail::uptime(bootDate(), m_stats ? m_stats->clock() : 0);
  r.color = Qt::white;
  r.strong = true;
  return r;
}

QStringList ReadingDetailModel::narrowBlocks() const {
  // The cpu page names its parts one by one in place of "middle", because the process list stands
  // between the cores and the graphics gauges.
  if (m_reading == Reading::cpu)
    return {QStringLiteral("graph"), QStringLiteral("cores"), QStringLiteral("processes"), QStringLiteral("gpuGauges"),
            QStringLiteral("loads"), QStringLiteral("uptime")};
  QStringList out{QStringLiteral("graph"), QStringLiteral("middle")};
  // On the memory page the process list follows the whole section, so "middle" can stay in one
  // piece.
  if (m_reading == Reading::memory) out << QStringLiteral("processes");
  return out;
}

}  // namespace pebra
