// What one sample costs the main thread: the request, the read's result
// coming back through the event loop, the point recorded into the histories
// (with a full three minutes and a full day of minutes) and the alert
// checks. The machine is a fixed snapshot, so only the service's own work is
// measured; the read itself is measured by bench_system_reader.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchApp.h"
#include "monitor/SamplingQueue.h"
#include "monitor/SystemSource.h"
#include "monitor/SystemStatsManager.h"
#include "platform/DisplaySleep.h"

using namespace pebra;

namespace {

constexpr double kGiB = 1024.0 * 1024 * 1024;

class FixedMachine : public SystemSource {
 public:
  FixedMachine() {
    s.cpu = 0.42;
    s.cpuUser = 0.3;
    s.cpuSystem = 0.12;
    for (int i = 0; i < 16; ++i) s.cores.append(0.4);
    s.memory = {32 * kGiB, 12 * kGiB, 3 * kGiB, 1 * kGiB, 8 * kGiB, 0, 1};
    s.diskTotal = 1e12;
    s.diskFree = 4e11;
    s.down = 123456;
    s.up = 2345;
    s.heat.cpu = 55;
    s.battery = BatteryInfo{0.8, true};
  }
  SystemSnapshot read(bool, const QSet<Reading>&) override { return s; }
  QList<ProcessUse> processes() override { return {}; }
  void forgetProcessTimes() override {}
  platform::ThermalState thermalState() override { return platform::ThermalState::nominal; }
  std::optional<QString> batteryHealth() const override { return std::nullopt; }
  SystemSnapshot s;
};

class Inline : public SamplingQueue {
 public:
  void serial(std::function<void()> work) override { work(); }
  void detached(std::function<void()> work) override { work(); }
};

// Timers that never fire: the benchmark asks for every sample itself.
class Still : public WorkQueue {
 public:
  std::unique_ptr<WorkItem> after(double, std::function<void()>) override { return std::make_unique<WorkItem>(); }
};

class Awake : public platform::DisplaySleep {
 public:
  void start() override {}
};

void BM_Sample(benchmark::State& state) {
  Still still;
  Awake awake;
  double now = 0;
  SystemStatsManager::Environment env;
  env.queue = &still;
  env.now = [&now] { return now; };
  env.source = std::make_shared<FixedMachine>();
  env.sampling = std::make_unique<Inline>();
  env.displays = &awake;
  env.post = [](const NotificationRequest&) {};
  SystemStatsManager stats(std::move(env));
  stats.setDetailed(true);
  stats.start();
  // A day and three minutes of samples every 2 s fill both histories.
  for (int i = 0; i < 43300; ++i) {
    now += 2;
    stats.sample();
    QCoreApplication::sendPostedEvents();
  }
  for (auto _ : state) {
    now += 2;
    stats.sample();
    QCoreApplication::sendPostedEvents();
  }
  state.counters["recent"] = double(stats.recent().size());
  state.counters["minutes"] = double(stats.minutes().size());
}
BENCHMARK(BM_Sample)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return pebra::bench::runInApp(argc, argv); }
