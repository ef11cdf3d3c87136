// Reloading the agenda from a calendar folder of 2,000 events and 50 weekly
// series: the first read parses every item; later reloads reuse the parsed
// items and only expand them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/CalendarStore.h"
#include "services/CalendarManager.h"

namespace {

// Times building an agenda from a vdir folder in three ways: with a new store for each pass, with
// a new store that also watches, and with one store kept across passes. The folder is generated
// once per process and shared by the benchmarks, which call events() for a window starting at kNow
// and pass the result to agenda(). The clock is fixed, so runs on different days see the same
// events. kNow is built from kZone, so the zone has to stay declared first.
const QTimeZone kZone("Europe/Berlin");
const QDateTime kNow(QDate(2025, 3, 12), QTime(9, 0), kZone);

// The parent folder must exist, because opening a QFile for writing does not create folders;
// makeFolder() calls mkpath() first.
void write(const QString& path, const QByteArray& text) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(text);
}

// The times are printed as wall-clock digits without an offset, so start must be in Europe/Berlin
// to match the fixed TZID. extra goes straight before END:VEVENT and must be empty or end with
// CRLF.
QByteArray item(const QByteArray& uid, const QDateTime& start, const QByteArray& extra) {
  const QByteArray at = start.toString("yyyyMMdd'T'HHmmss").toLatin1();
  const QByteArray end = start.addSecs(1800).toString("yyyyMMdd'T'HHmmss").toLatin1();
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
         "\r\nSUMMARY:Event " + uid + "\r\nDTSTART;TZID=Europe/Berlin:" + at + "\r\nDTEND;TZID=Europe/Berlin:" + end +
         "\r\nLOCATION:Room 4\r\nDESCRIPTION:Agenda and notes https://zoom.us/j/" + uid +
         "\r\nATTENDEE;PARTSTAT=ACCEPTED:mailto:a@example.org\r\n" + extra + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Two calendars: 2,000 single events spread over 200 days around now, and
// 50 weekly series begun a year ago.
QString makeFolder(const QTemporaryDir& dir) {
  const QString root = dir.path() + "/calendars";
  QDir().mkpath(root + "/work");
  QDir().mkpath(root + "/series");
  write(root + "/work/color", "#3366CC\n");
  for (int i = 0; i < 2000; ++i) {
    // i = 0 starts 100 days before kNow, i = 1000 exactly at kNow and i = 1999 about 100 days
    // after it.
    const QDateTime start = kNow.addSecs(qint64(i - 1000) * 8640);  // every 2.4 h
    write(root + QString("/work/e%1.ics").arg(i), item("e" + QByteArray::number(i), start, {}));
  }
  for (int i = 0; i < 50; ++i) {
    // i % 7 spreads the series over all weekdays and i * 600 over the day: i = 49 starts 364 - 6 +
    // 5 days off no day shift but 8 h 10 min after 9:00, at 17:10.
    const QDateTime start = kNow.addDays(-365 + i % 7).addSecs(qint64(i) * 600);
    // EXDATE repeats the start's time of day one week later, so it matches the second occurrence
    // exactly and removes it; each series thus has an exception to expand.
    write(root + QString("/series/s%1.ics").arg(i),
          item("s" + QByteArray::number(i), start, "RRULE:FREQ=WEEKLY\r\nEXDATE;TZID=Europe/Berlin:" +
                                                      start.addDays(7).toString("yyyyMMdd'T'HHmmss").toLatin1() +
                                                      "\r\n"));
  }
  return root;
}

// The statics are initialised in order on the first call, so the path exists before makeFolder()
// fills it. Later calls return the same folder, which is deleted at exit.
QTemporaryDir& folder() {
  static QTemporaryDir dir;
  static const QString made = makeFolder(dir);
  (void)made;
  return dir;
}

// The store is created inside the loop, so no pass can reuse items parsed by an earlier one. The
// folder is made before the loop and stays out of the timing.
void BM_FirstRead(benchmark::State& state) {
  const QString root = folder().path() + "/calendars";
  for (auto _ : state) {
    pebra::platform::VdirCalendarStore store(root);
    const auto events = store.events(kNow, pebra::CalendarManager::windowEnd(kNow, kZone), kZone);
    benchmark::DoNotOptimize(pebra::CalendarManager::agenda(events, kNow, {}));
  }
}
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond);

// The same while following changes: every folder and file is watched.
void BM_FirstReadWatched(benchmark::State& state) {
  const QString root = folder().path() + "/calendars";
  for (auto _ : state) {
    pebra::platform::VdirCalendarStore store(root);
    store.watch();
    const auto events = store.events(kNow, pebra::CalendarManager::windowEnd(kNow, kZone), kZone);
    benchmark::DoNotOptimize(pebra::CalendarManager::agenda(events, kNow, {}));
  }
}
BENCHMARK(BM_FirstReadWatched)->Unit(benchmark::kMillisecond);

void BM_Reload(benchmark::State& state) {
  pebra::platform::VdirCalendarStore store(folder().path() + "/calendars");
  store.watch();
  const QDateTime end = pebra::CalendarManager::windowEnd(kNow, kZone);
  // This untimed read fills the store, so the loop measures only reloads.
  store.events(kNow, end, kZone);
  qsizetype n = 0;
  for (auto _ : state) {
    const auto items = pebra::CalendarManager::agenda(store.events(kNow, end, kZone), kNow, {});
    n = items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = double(n);
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond);

}  // namespace

// The config folder is redirected before the application object exists.
int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
