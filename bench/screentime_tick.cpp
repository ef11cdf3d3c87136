// One 15-second tick of the screen-time tracker with 300 applications
// recorded today: the credit, the recompute of every published figure
// (pooling, sorting, categories) and no save.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "platform/FrontmostApp.h"
#include "platform/SleepWake.h"
#include "productivity/ScreenTimeManager.h"

namespace {

using pebra::ScreenTimeManager;

class Front : public pebra::platform::FrontmostApp {
 public:
  // Answers with App7, one of the 300 seeded ids, so a tick credits an entry that already exists
  // and adds no 301st.
  std::optional<pebra::platform::FrontApp> frontmost() override {
    pebra::platform::FrontApp a;
    a.appId = QStringLiteral("org.example.App7");
    a.name = QStringLiteral("App 7");
    return a;
  }
};

// Seeds a store file, lets a manager start from it and then times tick() alone. The store's day
// key and the clock both come from today's local date, so the seeded records count as today's.
void BM_TickWith300Apps(benchmark::State& state) {
  QTemporaryDir dir;
  ScreenTimeManager::Store store;
  const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  const char* names[] = {"Terminal", "Firefox", "Thunderbird", "Writer", "Videos", "Files", "Calculator", "Shell"};
  for (int i = 0; i < 300; ++i) {
    const QString id = QStringLiteral("org.example.App%1").arg(i);
    store.apps[day].insert(id, {id, QStringLiteral("%1 %2").arg(QLatin1String(names[i % 8])).arg(i), 10.0 + i, i % 8 == 7});
  }
  store.sessions[day] = QList<double>(200, 42.0);
  {
    // The inner scope destroys the QFile, which flushes and closes it, before the manager below is
    // given the path.
    QFile f(dir.path() + "/screentime.json");
    f.open(QIODevice::WriteOnly);
    f.write(ScreenTimeManager::encode(store));
  }
  Front front;
  pebra::platform::SleepWake sleep;
  QDateTime clock = QDateTime::currentDateTime();
  // The environment refers to front, sleep and clock, and its file lies in dir. All are declared
  // before st, so they outlive it.
  ScreenTimeManager::Environment env;
  env.file = dir.path() + "/screentime.json";
  env.now = [&clock] { return clock; };
  env.idle = [] { return 0.0; };
  env.frontmost = &front;
  env.sleep = &sleep;
  ScreenTimeManager st(env);
  st.start();
  qint64 sinceSave = 0;
  for (auto _ : state) {
    // The clock moves 1 ms a tick, so 100,000 ticks are 100 s of simulated time, short of the two
    // minutes after which a save would fall inside a measured tick.
    clock = clock.addMSecs(1);
    if (++sinceSave == 100000) {  // the save two minutes later is not measured
      state.PauseTiming();
      st.save();
      sinceSave = 0;
      state.ResumeTiming();
    }
    st.tick();
    benchmark::DoNotOptimize(st.total());
  }
  // A store that failed to load would make the ticks look fast, so such a run is reported as an
  // error.
  if (st.apps().size() < 200) state.SkipWithError("the store did not load");
}
BENCHMARK(BM_TickWith300Apps)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
