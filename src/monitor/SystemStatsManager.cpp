/*
 * Drives sampling and turns its results into state, history, alerts and QML maps. Callers state
 * their needs through the setters, which adjust one timer and often sample at once. sample() sends
 * a read to the sampling queue, and the result returns to the main thread in take(), which records
 * a point, publishes the snapshot and checks the alerts. At most one read is in flight:
 * `m_reading` is set in sample() and cleared in take(). The members belong to the main thread;
 * work on the queue gets copies and a shared source.
 */
#include "monitor/SystemStatsManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>
#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/Localization.h"
#include "core/Moments.h"
#include "monitor/SamplingQueue.h"
#include "monitor/SystemSource.h"
#include "platform/DisplaySleep.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace {

constexpr double kMinGap = 0.4;         // a sample this soon after the last is dropped
constexpr double kFirstRates = 2;       // the second sample after start gives the first rates
// Longer than kMinGap, which leaves the first read about 0.3 s to finish before the follow-up
// would be dropped.
constexpr double kProcessFollowUp = 0.7;
constexpr double kProcessEvery = 3.5;
constexpr double kRecentSpan = 185;
constexpr double kMinuteSpan = 60;
constexpr double kDaySpan = 86400;
constexpr double kHealthEvery = 3600;
constexpr double kHold = 30;
constexpr double kAlertEvery = 300;

// Hands a result to the main thread; nothing when the service has gone.
template <class F>
void toMain(F&& f) {
  // The call is posted to the application object, which can outlive the service, so each callback
  // must test its own QPointer first.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, std::forward<F>(f), Qt::QueuedConnection);
}

}  // namespace

SystemStatsManager::SystemStatsManager(QObject* parent) : SystemStatsManager(Environment{}, parent) {}

// `m_env` is declared first, so the other members can be initialised from it. The source and the
// sampling queue are moved out, leaving those two pointers in `m_env` null; `now` and `post` are
// still used from there.
SystemStatsManager::SystemStatsManager(Environment env, QObject* parent)
    : SamplingNeeds(parent),
      m_env(std::move(env)),
      m_queue(m_env.queue ? *m_env.queue : WorkQueue::coarse()),
      m_settings(m_env.settings ? *m_env.settings : AppSettings::shared()),
      m_displays(m_env.displays ? *m_env.displays : platform::Displays::get()),
      m_source(m_env.source ? std::move(m_env.source) : std::make_shared<MachineSource>()),
      m_sampling(m_env.sampling ? std::move(m_env.sampling) : std::make_unique<ThreadSamplingQueue>()) {}

// The queue goes first: its thread may still use the source.
SystemStatsManager::~SystemStatsManager() {
  m_sampling.reset();
  // The delayed actions and the timer capture a bare `this`, so both are dropped before the other
  // members go.
  m_delayed.clear();
  m_timer.reset();
}

double SystemStatsManager::clock() const {
  if (m_env.now) return m_env.now();
  return secondsSince2001Now();
}

// Runs an action once and then removes its work item. The list slot is made first so that the
// callback can erase itself, and std::list keeps that iterator valid while other entries come and
// go.
void SystemStatsManager::later(double seconds, std::function<void()> action) {
  auto it = m_delayed.emplace(m_delayed.end());
  *it = m_queue.after(seconds, [this, it, action = std::move(action)] {
    // Copied out first: erasing the entry destroys the work item, and the stored action may go
    // with it.
    const auto run = action;
    m_delayed.erase(it);
    run();
  });
}

// The first matching need wins. While someone is looking, the rate is 2 s or the menu bar's own if
// faster: a menu bar interval of 5 gives 2, one of 1 gives 1. Otherwise the menu bar's interval
// applies as it is, then 5 s for the sides, then 30 s. Sleeping displays override everything with
// 60 s.
double SystemStatsManager::interval() const {
  if (m_asleep) return 60;
  if (m_detailed || m_panelOpen || m_processWatchers > 0) return std::min(m_menuBarInterval.value_or(2), 2.0);
  if (m_menuBarInterval) return *m_menuBarInterval;
  if (!m_sidesWant.isEmpty()) return 5;
  return 30;
}

void SystemStatsManager::schedule() {
  if (!m_running) return;
  const double want = interval();
  // An unchanged interval keeps the running timer. Restarting it on each call would push the next
  // tick back every time.
  if (m_timer && m_timerInterval == want) return;
  m_timerInterval = want;
  m_timer = m_queue.after(want, [this] { tick(); });
}

void SystemStatsManager::tick() {
  // Rearmed before sampling, so the ticks go on even when sample() drops this one.
  m_timer = m_queue.after(m_timerInterval, [this] { tick(); });
  sample();
}

void SystemStatsManager::start() {
  if (m_running) return;
  // Set before anything else because sample() and schedule() return at once while it is false; it
  // also keeps a second start() from connecting the signals twice.
  m_running = true;
  connect(&m_displays, &platform::DisplaySleep::slept, this, [this] {
    // Sleep only slows the sampling to its 60 s interval; it does not stop it.
    m_asleep = true;
    schedule();
  });
  connect(&m_displays, &platform::DisplaySleep::woke, this, [this] {
    m_asleep = false;
    schedule();
    sample();
  });
  m_displays.start();
  sample();
  schedule();
  later(kFirstRates, [this] { sample(); });
}

void SystemStatsManager::setDetailed(bool on) {
  if (on == m_detailed) return;
  // Stored before sample(), which reads it to decide on a full read.
  m_detailed = on;
  if (on) sample();
  schedule();
}

void SystemStatsManager::setSidesWant(const QList<Reading>& readings) {
  // Compared as sets, so a new order or a duplicate counts as no change.
  const QSet<Reading> wanted(readings.begin(), readings.end());
  if (wanted == m_sidesWant) return;
  m_sidesWant = wanted;
  if (!readings.isEmpty()) sample();
  schedule();
}

// Has no test for an unchanged value: opening again asks for another sample, which kMinGap may
// drop.
void SystemStatsManager::setPanelOpen(bool open) {
  m_panelOpen = open;
  if (open) sample();
  schedule();
}

void SystemStatsManager::setMenuBar(const QList<Reading>& readings, std::optional<double> every) {
  // Stored before any return, so new readings with the same interval still count from the next
  // sample on.
  m_menuBarWants = QSet<Reading>(readings.begin(), readings.end());
  if (!every) {
    if (!m_menuBarInterval) return;
    m_menuBarInterval.reset();
    schedule();
    return;
  }
  if (m_menuBarInterval == every) return;
  m_menuBarInterval = every;
  sample();
  schedule();
}

void SystemStatsManager::watchProcesses(bool on) {
  // Views are counted, not flagged, so one closing does not stop the list for another. The floor
  // of 0 absorbs an unmatched call with false.
  m_processWatchers = std::max(0, m_processWatchers + (on ? 1 : -1));
  schedule();
  if (on) {
    // Restarting the count makes the next two samples read the list whatever its age. Two are
    // needed because processor shares are differences between two reads.
    m_processReads = 0;
    sample();
    later(kProcessFollowUp, [this] { sample(); });
    return;
  }
  if (m_processWatchers > 0) return;
  if (!m_processes.isEmpty()) {
    m_processes.clear();
    emit processesChanged();
  }
  // Sent through the serial queue so that it runs on the thread that owns the reader's state,
  // behind any read already queued. The next watch then starts without old processor times.
  m_sampling->serial([source = m_source] { source->forgetProcessTimes(); });
}

void SystemStatsManager::readBatteryHealth() {
  const double t = clock();
  if (m_healthAt && t - *m_healthAt < kHealthEvery) return;
  // Marked before the read starts, so calls made meanwhile are ignored, and a read that finds
  // nothing also counts for the hour.
  m_healthAt = t;
  // May run beside a sample, since batteryHealth() touches no state of the source. The captured
  // shared pointer keeps the source alive until the read ends.
  m_sampling->detached([self = QPointer(this), source = m_source] {
    std::optional<QString> health = source->batteryHealth();
    toMain([self, health = std::move(health)] {
      if (!self) return;
      self->m_batteryHealth = health;
      emit self->batteryHealthChanged();
    });
  });
}

void SystemStatsManager::sample() {
  if (!m_running || m_reading) return;
  const double t = clock();
  // `m_sampledAt` is set when a result arrives, so the gap runs from the end of the last read, not
  // from its start.
  if (m_sampledAt && t - *m_sampledAt < kMinGap) return;
  m_reading = true;
  const bool full = m_detailed || m_panelOpen || m_processWatchers > 0;
  bool list = false;
  // The first two samples of a watch read the list, later ones only once it is 3.5 s old. With
  // lists read at 0 and 0.7 s and ticks every 2 s, those at 2 and 4 skip it and the one at 6 reads
  // it again.
  if (m_processWatchers >= 1 && !(m_processReads >= 2 && m_processesAt && t - *m_processesAt < kProcessEvery)) {
    ++m_processReads;
    m_processesAt = t;
    list = true;
  }
  const QSet<Reading> wanted = m_sidesWant | m_menuBarWants;
  // The needs are captured by value, so the sampling thread reads no member of the service. `self`
  // is dereferenced only back on the main thread.
  m_sampling->serial([self = QPointer(this), source = m_source, full, wanted, list] {
    SystemSnapshot snapshot = source->read(full, wanted);
    std::optional<QList<ProcessUse>> processes;
    if (list) processes = source->processes();
    const platform::ThermalState thermal = source->thermalState();
    toMain([self, snapshot = std::move(snapshot), processes = std::move(processes), thermal] {
      if (!self) return;
      self->m_thermal = thermal;
      self->take(snapshot, processes);
    });
  });
}

void SystemStatsManager::take(const SystemSnapshot& snapshot, const std::optional<QList<ProcessUse>>& list) {
  m_reading = false;
  const double t = clock();
  // The first snapshot has no rates yet: shown, never recorded.
  if (m_sampledAt) record(SystemPoint(snapshot, t));
  // Set after the test above, which uses its absence to recognise the first snapshot.
  m_sampledAt = t;
  // Stored before the signal, because the property getters it triggers read `m_now`. The history
  // is already up to date by then.
  m_now = snapshot;
  emit nowChanged();
  // The last watcher may have left while the read ran; its list is then discarded so that the
  // cleared one stays empty.
  if (list && m_processWatchers > 0) {
    m_processes = *list;
    emit processesChanged();
  }
  checkAlerts();
}

// Adds a point to the recent list and to the open minute. A point 60 s or more after the minute's
// first closes it and starts the next: with points at 0, 2 ... 58 and then 60, the average covers
// 0 to 58, is dated 58, and 60 opens the new minute.
void SystemStatsManager::record(const SystemPoint& p) {
  m_recent.append(p);
  m_recent.removeIf([&p](const SystemPoint& q) { return p.date - q.date > kRecentSpan; });
  if (!m_minute.isEmpty() && p.date - m_minute.first().date >= kMinuteSpan) {
    // The dereference holds because `m_minute` was just found not to be empty.
    m_minutes.append(*SystemPoint::average(m_minute));
    m_minutes.removeIf([&p](const SystemPoint& q) { return p.date - q.date > kDaySpan; });
    m_minute.clear();
  }
  m_minute.append(p);
}

StatMetric SystemStatsManager::memory() const {
  return {m_now.memoryFraction(), reading::value(Reading::memory, m_now), reading::detail(Reading::memory, m_now)};
}

StatMetric SystemStatsManager::battery() const {
  return {reading::fraction(Reading::battery, m_now), reading::value(Reading::battery, m_now),
          reading::detail(Reading::battery, m_now)};
}

// Starts a clock per kind when the condition first holds and removes it as soon as it fails. A
// condition true from 100 on gives false at 100 and 128 and true from 130; one false sample in
// between starts the wait over.
bool SystemStatsManager::lasted(const QString& kind, bool condition, double t) {
  if (!condition) {
    m_since.remove(kind);
    return false;
  }
  const auto it = m_since.constFind(kind);
  if (it == m_since.constEnd()) {
    m_since.insert(kind, t);
    return false;
  }
  return t - *it >= kHold;
}

// Each kind has its own 300 s pause, so a hot processor does not silence a full disk. A lasting
// condition is posted again once the pause is over.
void SystemStatsManager::alert(const QString& kind, const QString& title, const QString& body) {
  const double n = clock();
  const auto it = m_lastAlert.constFind(kind);
  if (it != m_lastAlert.constEnd() && n - *it < kAlertEvery) return;
  m_lastAlert.insert(kind, n);
  const NotificationRequest request{QStringLiteral("pebra.sys.") + kind, title, body, true};
  if (m_env.post) m_env.post(request);
  else UserNotificationCenter::post(request);
}

void SystemStatsManager::checkAlerts() {
  if (!m_settings.alertSystem()) return;
  const double t = clock();
  const SystemSnapshot& s = m_now;

  // 0 stands for no sensor: it cannot reach the limit of 95, and it selects the text without a
  // figure when the thermal state alone raises the alert.
  const double heat = s.heat.cpu.value_or(0);
  const bool pressed = m_thermal == platform::ThermalState::serious || m_thermal == platform::ThermalState::critical;
  if (lasted(QStringLiteral("thermal"), pressed || heat >= 95, t)) {
    // Whole degrees; the clamp keeps a wild sensor value a number.
    const QString body = heat > 0 ? format(L(QStringLiteral("sys.alert.hot.bodyt")),
                                           {qint64(std::round(std::min(heat, 1e9)))})
                                  : L(QStringLiteral("sys.alert.hot.body"));
    alert(QStringLiteral("thermal"), L(QStringLiteral("sys.alert.hot.title")), body);
  }
  if (lasted(QStringLiteral("cpu"), s.cpu >= 0.92, t))
    alert(QStringLiteral("cpu"), L(QStringLiteral("sys.alert.cpu.title")),
          format(L(QStringLiteral("sys.alert.cpu.body")), {SystemFormat::percent(s.cpu)}));
  if (lasted(QStringLiteral("mem"), s.memory.total > 0 && s.memoryFraction() >= 0.92, t))
    alert(QStringLiteral("mem"), L(QStringLiteral("sys.alert.mem.title")),
          format(L(QStringLiteral("sys.alert.mem.body")), {memory().value}));
  // The disk and battery alerts have no 30 s hold; the first sample over the limit posts. A disk
  // of 500 GB with 20 GB free is at 0.96 and qualifies.
  if (s.diskTotal > 0 && s.storageFraction() >= 0.95)
    alert(QStringLiteral("disk"), L(QStringLiteral("sys.alert.disk.title")), L(QStringLiteral("sys.alert.disk.body")));
  if (s.battery && s.battery->fraction <= 0.15 && !s.battery->plugged)
    alert(QStringLiteral("batt"), L(QStringLiteral("sys.alert.batt.title")),
          format(L(QStringLiteral("sys.alert.batt.body")), {battery().value}));
}

QVariantMap SystemStatsManager::metricMap(const StatMetric& m) {
  return {{QStringLiteral("fraction"), m.fraction}, {QStringLiteral("value"), m.value},
          {QStringLiteral("detail"), m.detail}};
}

// Holds an entry for every Reading, even one the machine has no source for, so a view can look up
// any key.
QVariantMap SystemStatsManager::nowReadings() const {
  QVariantMap out;
  for (const Reading r : enumName::allCases<Reading>())
    out.insert(enumName::rawValue(r), QVariantMap{{QStringLiteral("value"), reading::value(r, m_now)},
                                                  {QStringLiteral("fraction"), reading::fraction(r, m_now)},
                                                  {QStringLiteral("warns"), reading::warns(r, m_now)},
                                                  {QStringLiteral("detail"), reading::detail(r, m_now)},
                                                  {QStringLiteral("color"), reading::color(r)}});
  return out;
}

namespace {

// An absent value becomes an invalid QVariant, which QML sees as undefined, so a view can tell a
// missing sensor from a real 0.
QVariant maybe(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant maybe(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); }

QVariantList numbers(const QList<double>& values) {
  QVariantList out;
  out.reserve(values.size());
  for (double v : values) out.append(v);
  return out;
}

}  // namespace

// Carries the snapshot's numbers unformatted, under keys that QML looks up by name; renaming one
// here breaks its readers without a compile error.
QVariantMap SystemStatsManager::snapshotMap() const {
  const SystemSnapshot& s = m_now;
  QVariantMap m{{QStringLiteral("cpu"), s.cpu},
                {QStringLiteral("cpuUser"), s.cpuUser},
                {QStringLiteral("cpuSystem"), s.cpuSystem},
                {QStringLiteral("cores"), numbers(s.cores)},
                {QStringLiteral("gpu"), maybe(s.gpu)},
                {QStringLiteral("gpuMemory"), maybe(s.gpuMemory)},
                {QStringLiteral("diskTotal"), s.diskTotal},
                {QStringLiteral("diskFree"), s.diskFree},
                {QStringLiteral("diskRead"), s.diskRead},
                {QStringLiteral("diskWrite"), s.diskWrite},
                {QStringLiteral("down"), s.down},
                {QStringLiteral("up"), s.up},
                {QStringLiteral("downTotal"), s.downTotal},
                {QStringLiteral("upTotal"), s.upTotal},
                {QStringLiteral("interface"), s.interface},
                {QStringLiteral("address"), s.address},
                {QStringLiteral("power"), maybe(s.power)},
                {QStringLiteral("load"), numbers(s.load)},
                {QStringLiteral("efficiencyCores"), s.efficiencyCores}};
  m.insert(QStringLiteral("memory"), QVariantMap{{QStringLiteral("total"), s.memory.total},
                                                 {QStringLiteral("app"), s.memory.app},
                                                 {QStringLiteral("wired"), s.memory.wired},
                                                 {QStringLiteral("compressed"), s.memory.compressed},
                                                 {QStringLiteral("cached"), s.memory.cached},
                                                 {QStringLiteral("swap"), s.memory.swap},
                                                 {QStringLiteral("pressure"), s.memory.pressure}});
  // Without a battery the key itself is left out, unlike the optional numbers, whose keys stay
  // with an invalid value.
  if (s.battery)
    m.insert(QStringLiteral("battery"), QVariantMap{{QStringLiteral("fraction"), s.battery->fraction},
                                                    {QStringLiteral("plugged"), s.battery->plugged},
                                                    {QStringLiteral("charging"), s.battery->charging},
                                                    {QStringLiteral("minutesLeft"), maybe(s.battery->minutesLeft)},
                                                    {QStringLiteral("cycles"), maybe(s.battery->cycles)},
                                                    {QStringLiteral("watts"), maybe(s.battery->watts)},
                                                    {QStringLiteral("adapterWatts"), maybe(s.battery->adapterWatts)}});
  m.insert(QStringLiteral("heat"), QVariantMap{{QStringLiteral("cpu"), maybe(s.heat.cpu)},
                                               {QStringLiteral("cpuPeak"), maybe(s.heat.cpuPeak)},
                                               {QStringLiteral("gpu"), maybe(s.heat.gpu)},
                                               {QStringLiteral("ssd"), maybe(s.heat.ssd)},
                                               {QStringLiteral("battery"), maybe(s.heat.battery)}});
  QVariantList fans;
  for (const FanSpeed& f : s.fans)
    fans.append(QVariantMap{{QStringLiteral("rpm"), f.rpm}, {QStringLiteral("low"), f.low}, {QStringLiteral("high"), f.high}});
  m.insert(QStringLiteral("fans"), fans);
  m.insert(QStringLiteral("clocks"), QVariantMap{{QStringLiteral("cpu"), maybe(s.clocks.cpu)},
                                                 {QStringLiteral("gpu"), maybe(s.clocks.gpu)},
                                                 {QStringLiteral("gpuTop"), maybe(s.clocks.gpuTop)}});
  return m;
}

// Keeps the order in which the source delivered the rows, which is not sorted.
QVariantList SystemStatsManager::processList() const {
  QVariantList out;
  out.reserve(m_processes.size());
  for (const ProcessUse& p : m_processes)
    out.append(QVariantMap{{QStringLiteral("name"), p.name},
                           {QStringLiteral("path"), p.path},
                           {QStringLiteral("cpu"), p.cpu},
                           {QStringLiteral("memory"), p.memory}});
  return out;
}

QVariantMap SystemStatsManager::pointMap(const SystemPoint& p) {
  return {{QStringLiteral("date"), p.date},     {QStringLiteral("cpu"), p.cpu},
          {QStringLiteral("user"), p.user},     {QStringLiteral("system"), p.system},
          {QStringLiteral("gpu"), p.gpu},       {QStringLiteral("memory"), p.memory},
          {QStringLiteral("app"), p.app},       {QStringLiteral("wired"), p.wired},
          {QStringLiteral("compressed"), p.compressed}, {QStringLiteral("temp"), p.temp},
          {QStringLiteral("fan"), p.fan},       {QStringLiteral("battery"), p.battery},
          {QStringLiteral("down"), p.down},     {QStringLiteral("up"), p.up},
          {QStringLiteral("read"), p.read},     {QStringLiteral("write"), p.write}};
}

// Converts the whole list on each property read. At one sample every 2 s `recent` is about 93
// maps, and a full day of `minutes` about 1440.
QVariantList SystemStatsManager::pointList(const QList<SystemPoint>& points) {
  QVariantList out;
  out.reserve(points.size());
  for (const SystemPoint& p : points) out.append(pointMap(p));
  return out;
}

}  // namespace pebra
