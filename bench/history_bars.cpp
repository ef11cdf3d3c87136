// The history chart's work per redraw: a day of minute points into the
// buckets of a 100-bar chart (the bars and their geometry), and a 340 × 78
// chart of three stacked layers painted in one pass into an image.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "monitor/MonitorKit.h"

using namespace pebra;

namespace {

constexpr double kEnd = 700000000;

QList<SystemPoint> day() {
  QList<SystemPoint> points;
  for (int i = 0; i < 1440; ++i) {
    SystemPoint p;
    p.date = kEnd - (1439 - i) * 60;
    p.app = 0.3 + 0.1 * std::sin(i / 30.0);
    p.wired = 0.15;
    p.compressed = 0.05 + 0.02 * std::cos(i / 50.0);
    p.down = 40000 + 30000 * std::sin(i / 10.0);
    p.up = 5000;
    points << p;
  }
  return points;
}

void BM_DayIntoHundredBars(benchmark::State& state) {
  const QList<SystemPoint> points = day();
  for (auto _ : state) {
    auto bars = SystemPoint::bars(points, 100, 864, kEnd);
    benchmark::DoNotOptimize(bars);
  }
}
BENCHMARK(BM_DayIntoHundredBars)->Unit(benchmark::kMicrosecond);

void BM_DayChartLayout(benchmark::State& state) {
  const QList<SystemPoint> points = day();
  for (auto _ : state) {
    auto bars = historyBars::layout(points, Reading::memory, 86400, kEnd, 340, 78);
    benchmark::DoNotOptimize(bars);
  }
}
BENCHMARK(BM_DayChartLayout)->Unit(benchmark::kMicrosecond);

void BM_PaintThreeLayers(benchmark::State& state) {
  const QList<SystemPoint> points = day();
  QImage image(340 * 2, 78 * 2, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    historyBars::paint(painter, historyBars::layout(points, Reading::memory, 86400, kEnd, 340, 78));
  }
}
BENCHMARK(BM_PaintThreeLayers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
