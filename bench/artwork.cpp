// Covers on their way to the views: what the adapter makes of a large cover,
// and what a line carrying one costs the thread that reads the stream.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "../src/adapter/ArtworkLoader.h"
#include "media/NowPlayingManager.h"
#include "platform/AdapterProcess.h"

namespace {

class Child : public pebra::platform::StreamingChild {
 public:
  void terminate() override {}
  void feed(const QByteArray& chunk) { emit output(chunk); }
};

class Processes : public pebra::platform::AdapterProcesses {
 public:
  std::unique_ptr<pebra::platform::StreamingChild> startStream(const QString&, const QStringList&) override {
    auto c = std::make_unique<Child>();
    child = c.get();
    return c;
  }
  void whenStreamsEnded(QObject*, std::function<void()> done) override { done(); }
  void run(const QString&, const QStringList&, QObject*, std::function<void(const QByteArray&)>) override {}
  Child* child = nullptr;
};

QByteArray noisyJpeg(int side) {
  QImage image(side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) image.setPixel(x, y, qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y) & 255));
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  image.save(&b, "jpeg", 95);
  return out;
}

QByteArray lineWith(const QByteArray& artwork, int serial) {
  return R"({"type":"data","payload":{"title":"T)" + QByteArray::number(serial) +
         R"(","playing":true,"artworkData":")" + artwork.toBase64() + "\"}}\n";
}

// The adapter's scaling of a cover of state.range(0) pixels a side.
void BM_FitCover(benchmark::State& state) {
  const QByteArray cover = noisyJpeg(int(state.range(0)));
  qsizetype out = 0;
  for (auto _ : state) out = pebra::adapter::ArtworkLoader::fitted(cover).size();
  state.counters["in_KiB"] = double(cover.size()) / 1024;
  state.counters["out_KiB"] = double(out) / 1024;
}
BENCHMARK(BM_FitCover)->Arg(512)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Time the reading thread spends on one line with state.range(0) KiB of
// artwork (the UI thread, in the program), and the time until the line is
// applied.
void BM_ArtworkLine(benchmark::State& state) {
  auto* processes = new Processes;
  pebra::platform::Processes::install(std::unique_ptr<pebra::platform::AdapterProcesses>(processes));
  pebra::NowPlayingManager manager(QCoreApplication::applicationFilePath());
  const QByteArray art(state.range(0) * 1024, 'x');
  int serial = 0;
  double onThread = 0, applied = 0;
  for (auto _ : state) {
    const QByteArray line = lineWith(art, ++serial);
    const QString title = QStringLiteral("T") + QString::number(serial);
    QElapsedTimer t;
    t.start();
    processes->child->feed(line);
    onThread += double(t.nsecsElapsed());
    while (manager.info().title != title) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    applied += double(t.nsecsElapsed());
  }
  state.counters["thread_ms"] = benchmark::Counter(onThread / 1e6, benchmark::Counter::kAvgIterations);
  state.counters["applied_ms"] = benchmark::Counter(applied / 1e6, benchmark::Counter::kAvgIterations);
  manager.stop();
  pebra::platform::Processes::reset();
}
BENCHMARK(BM_ArtworkLine)->Arg(160)->Arg(10 * 1024)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
