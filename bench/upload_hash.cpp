// The upload's fingerprint of a 1 GiB file (read 4 MiB at a time) and of a
// piece read: throughput, and how much the process's peak resident memory
// grew while hashing (it must stay near one read block, not the file).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "photos/PhotoUpload.h"

using namespace pebra;

namespace {

constexpr qint64 kFileBytes = 1LL << 30;

long peakKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A file of `bytes` written with varied content (not a sparse file).
QString makeFile(const QTemporaryDir& dir, qint64 bytes) {
  const QString path = dir.filePath(QStringLiteral("video.mp4"));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  QByteArray block(4 << 20, '\0');
  for (qint64 written = 0; written < bytes; written += block.size()) {
    for (qsizetype i = 0; i < block.size(); i += 4096) block[i] = char(written >> 12 ^ i);
    f.write(block.constData(), std::min<qint64>(block.size(), bytes - written));
  }
  return path;
}

void BM_HashOneGibibyte(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = makeFile(dir, kFileBytes);
  const long before = peakKib();
  for (auto _ : state) benchmark::DoNotOptimize(PhotoUpload::hash(path));
  state.SetBytesProcessed(state.iterations() * kFileBytes);
  state.counters["peak_growth_MiB"] = double(peakKib() - before) / 1024.0;
}
BENCHMARK(BM_HashOneGibibyte)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadOnePiece(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = makeFile(dir, 40LL << 20);
  const long before = peakKib();
  for (auto _ : state) benchmark::DoNotOptimize(PhotoUpload::piece(1, path, 40LL << 20));
  state.SetBytesProcessed(state.iterations() * PhotoUpload::kPieceBytes);
  state.counters["peak_growth_MiB"] = double(peakKib() - before) / 1024.0;
}
BENCHMARK(BM_ReadOnePiece)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
