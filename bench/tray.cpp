// The tray: a card's thumbnail when it is cached (what every re-render of a
// card costs), and a launch's load plus a save of 200 stored files.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "core/UserDefaults.h"
#include "shelf/TrayManager.h"
#include "shelf/TrayThumbnailLoader.h"

using namespace pebra;

namespace {

QList<QUrl> makeFiles(const QTemporaryDir& dir, int n) {
  QList<QUrl> out;
  for (int i = 0; i < n; ++i) {
    QFile f(dir.filePath(QStringLiteral("file %1.pdf").arg(i)));
    f.open(QIODevice::WriteOnly);
    f.write("x");
    out << QUrl::fromLocalFile(f.fileName());
  }
  return out;
}

void BM_CachedThumbnail(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("photo.png");
  QImage image(256, 256, QImage::Format_ARGB32);
  image.fill(Qt::red);
  image.save(path);
  TrayThumbnailLoader loader;
  const QUrl url = QUrl::fromLocalFile(path);
  bool ready = false;
  loader.thumbnail(url, 64, nullptr, [&](const QImage&) { ready = true; });
  while (!ready) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  for (auto _ : state) {
    QImage got;
    loader.thumbnail(url, 64, nullptr, [&](const QImage& i) { got = i; });
    benchmark::DoNotOptimize(got);
  }
}
BENCHMARK(BM_CachedThumbnail);

// Making the model (which loads and checks every file) and one save.
void BM_Load200AndSave(benchmark::State& state) {
  QTemporaryDir dir;
  const QList<QUrl> files = makeFiles(dir, 200);
  UserDefaults defaults{QString()};
  {
    TrayManager tray(defaults);
    tray.add(files);
  }
  for (auto _ : state) {
    TrayManager tray(defaults);
    if (tray.count() != 200) state.SkipWithError("not all loaded");
    tray.remove(TrayItem{QStringLiteral("none"), {}});
  }
}
BENCHMARK(BM_Load200AndSave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
