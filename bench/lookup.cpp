// Text lookup runs on every draw of every label.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/Localization.h"
#include "core/UserDefaults.h"

// Times pebra::L() for one key, first with a language stored in the standard defaults, then with
// none. Both benchmarks share those defaults, so each sets the state it needs before its loop.
static void BM_LookupWithOverride(benchmark::State& state) {
  pebra::UserDefaults::standard().setValue("pebra.lang", QStringLiteral("vi"));
  const QString key = QStringLiteral("alert.off");
  for (auto _ : state) benchmark::DoNotOptimize(pebra::L(key));
}
BENCHMARK(BM_LookupWithOverride);

static void BM_LookupFromSystemLanguage(benchmark::State& state) {
  // An earlier benchmark in the same process may have left "vi" stored.
  pebra::UserDefaults::standard().remove("pebra.lang");
  const QString key = QStringLiteral("alert.off");
  for (auto _ : state) benchmark::DoNotOptimize(pebra::L(key));
}
BENCHMARK(BM_LookupFromSystemLanguage);

int main(int argc, char** argv) {
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
