// A menu-bar item's work per sample: the description built from a snapshot
// and three minutes of points (what every sample costs for every item), and
// the pictures of a changed description at both scales (the bar graph with
// its number composed into the item's image, and the network rates).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "core/UserDefaults.h"
#include "monitor/MenuBarArt.h"
#include "monitor/MenuBarMonitor.h"
#include "settings/AppSettings.h"

using namespace pebra;

namespace {

SystemSnapshot snapshot() {
  SystemSnapshot s;
  for (int i = 0; i < 16; ++i) s.cores.append(0.1 * (i % 10));
  s.efficiencyCores = 4;
  s.cpu = 0.42;
  s.up = 12345;
  s.down = 2345678;
  return s;
}

QList<SystemPoint> recent() {
  QList<SystemPoint> points;
  for (int i = 0; i < 185; ++i) {
    SystemPoint p;
    p.cpu = (i % 20) / 20.0;
    p.memory = 0.6;
    points << p;
  }
  return points;
}

struct Fixture {
  QTemporaryDir dir;
  UserDefaults defaults{dir.path() + "/defaults.json"};
  AppSettings settings{defaults};
};

void BM_Description(benchmark::State& state) {
  Fixture f;
  f.settings.setMenuBarCores(state.range(0) != 0);
  const SystemSnapshot s = snapshot();
  const QList<SystemPoint> points = recent();
  for (auto _ : state) {
    MenuBarArt art(Reading::cpu, s, points, f.settings, true);
    benchmark::DoNotOptimize(art);
  }
}
BENCHMARK(BM_Description)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BarImageWithNumber(benchmark::State& state) {
  Fixture f;
  f.settings.setMenuBarNumber(true);
  const MenuBarArt art(Reading::cpu, snapshot(), recent(), f.settings, true);
  for (auto _ : state) {
    const MenuBarPicture picture = art.image();
    const MenuBarPicture item = MenuBarMonitor::compose(picture, " " + art.text, 100, true);
    benchmark::DoNotOptimize(item);
  }
}
BENCHMARK(BM_BarImageWithNumber)->Unit(benchmark::kMicrosecond);

void BM_SpeedImage(benchmark::State& state) {
  Fixture f;
  const MenuBarArt art(Reading::network, snapshot(), recent(), f.settings, true);
  for (auto _ : state) {
    const MenuBarPicture picture = art.image();
    benchmark::DoNotOptimize(picture);
  }
}
BENCHMARK(BM_SpeedImage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
