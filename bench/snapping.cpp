// The layout geometry the drag tracker asks on every pointer move near a
// screen edge, and the neighbour search of a half pressed again.
#include <benchmark/benchmark.h>

#include "snapping/SnapLayout.h"
#include "snapping/WindowSnapper.h"

using namespace pebra;

static void BM_Rect(benchmark::State& state) {
  const QRectF frame(0, 25, 1440, 875);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(snapLayout::rect(SnapLayout(i), frame));
    i = (i + 1) % 19;
  }
}
BENCHMARK(BM_Rect);

// A pointer in the bottom-left corner of a screen with two others beside it:
// every edge probed against every other screen.
static void BM_Edge(benchmark::State& state) {
  const QRectF screen(0, 0, 1440, 900);
  const QList<QRectF> others{{-1920, 0, 1920, 1080}, {1440, 0, 2560, 1440}};
  const QPointF corner(3, 3);
  for (auto _ : state) benchmark::DoNotOptimize(snapLayout::edge(corner, screen, others));
}
BENCHMARK(BM_Edge);

static void BM_EdgeAwayFromEveryEdge(benchmark::State& state) {
  const QRectF screen(0, 0, 1440, 900);
  const QList<QRectF> others{{-1920, 0, 1920, 1080}, {1440, 0, 2560, 1440}};
  for (auto _ : state) benchmark::DoNotOptimize(snapLayout::edge({720, 450}, screen, others));
}
BENCHMARK(BM_EdgeAwayFromEveryEdge);

static void BM_Neighbor(benchmark::State& state) {
  const QList<QRectF> screens{{0, 0, 1440, 900}, {-1920, 0, 1920, 1080}, {1440, 0, 2560, 1440}, {0, 900, 1440, 900}};
  for (auto _ : state) benchmark::DoNotOptimize(WindowSnapper::neighbor(screens[0], 1, 0, screens));
}
BENCHMARK(BM_Neighbor);

BENCHMARK_MAIN();
