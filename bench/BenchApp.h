#pragma once

// The main() of a benchmark program that needs a Qt application: the
// benchmarks run inside a QCoreApplication whose config and data folders are
// a fresh temporary folder, so a run neither reads nor writes the real ones.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace pebra::bench {

inline int runInApp(int argc, char** argv) {
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  qputenv("XDG_DATA_HOME", dir.path().toUtf8());
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

}  // namespace pebra::bench
