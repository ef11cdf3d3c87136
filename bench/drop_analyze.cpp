// Analysing the dragged files runs when a drag enters the open panel; 500
// files must take well under a millisecond.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>

#include "shelf/DropActionsController.h"

namespace {

// Times DropActionsController::analyze() on a mixed drop and on an images-only drop, each followed
// by reading a result that depends on it. The URLs are built before the loop and one controller
// serves every pass. The paths are only names: no files are created for them.
QList<QUrl> mixedDrop(int n) {
  // The names vary in case, in extra dots and in having an extension at all. i % 10 picks the
  // pattern and i fills it, so i = 12 gives clip12.mov and 500 files hold 50 of each.
  static const char* const names[] = {"IMG_%1.JPG", "scan %1.png", "clip%1.mov", "report.%1.pdf", "notes %1.txt",
                                      "Photos %1.zip", "Folder %1", "anim%1.gif", "raw%1.heic", "data.%1.tar.gz"};
  QList<QUrl> out;
  for (int i = 0; i < n; ++i)
    out.append(QUrl::fromLocalFile(QStringLiteral("/home/user/Pictures/") + QString::fromLatin1(names[i % 10]).arg(i)));
  return out;
}

}  // namespace

static void BM_Analyze(benchmark::State& state) {
  pebra::DropActionsController drop(nullptr, nullptr, pebra::dropAction::shownFor(false));
  const QList<QUrl> urls = mixedDrop(int(state.range(0)));
  for (auto _ : state) {
    drop.analyze(urls);
    benchmark::DoNotOptimize(drop.disabled());
  }
}
BENCHMARK(BM_Analyze)->Arg(500)->Unit(benchmark::kMicrosecond);

// Only images: every file is looked at for the formats.
static void BM_AnalyzeImages(benchmark::State& state) {
  // Extensions alternate in type and case: IMG_3.PNG, then IMG_4.jpeg.
  pebra::DropActionsController drop(nullptr, nullptr, pebra::dropAction::shownFor(false));
  QList<QUrl> urls;
  for (int i = 0; i < state.range(0); ++i)
    urls.append(QUrl::fromLocalFile(QStringLiteral("/home/user/Pictures/IMG_%1.%2").arg(i).arg(i % 2 ? "PNG" : "jpeg")));
  for (auto _ : state) {
    drop.analyze(urls);
    benchmark::DoNotOptimize(drop.convertFormats());
  }
}
BENCHMARK(BM_AnalyzeImages)->Arg(500)->Unit(benchmark::kMicrosecond);

// The temporary folder is declared before the application, so it outlives it.
int main(int argc, char** argv) {
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
