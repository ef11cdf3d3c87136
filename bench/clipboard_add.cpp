// Recording one copy into a full history: the duplicate check, the entry
// limit and the byte budget (the history's newest entry is kept, the
// oldest dropped until the total fits), with the thumbnail handed to a
// worker.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstring>
#include <QTemporaryDir>

#include "core/UserDefaults.h"
#include "shelf/ClipboardManager.h"

using pebra::ClipboardManager;
using pebra::ClipItem;

namespace {

// Distinct images of 2.6 MB that share a PNG-like header: 50 of them are
// over the 128 MB budget, so every add drops the oldest.
QList<QByteArray> pool(int n) {
  QList<QByteArray> out;
  for (int i = 0; i < n; ++i) {
    QByteArray data(2'600'000, char(i));
    std::memcpy(data.data(), "\x89PNG\r\n\x1a\n", 8);
    out << data;
  }
  return out;
}

void BM_AddImageToFullHistory(benchmark::State& state) {
  QTemporaryDir dir;
  pebra::UserDefaults defaults(dir.path() + "/d.json");
  ClipboardManager m(nullptr, defaults);
  const QList<QByteArray> images = pool(51);
  qsizetype i = 0;
  for (; i < 50; ++i) m.add(ClipItem::Content::image(images[i], "image/png"), QStringLiteral("Editor"));
  for (auto _ : state) {
    m.add(ClipItem::Content::image(images[i++ % images.size()], "image/png"), QStringLiteral("Editor"));
    QCoreApplication::processEvents();  // the thumbnails' answers
  }
  state.counters["entries"] = double(m.count());
}
BENCHMARK(BM_AddImageToFullHistory)->Unit(benchmark::kMicrosecond);

void BM_AddTextToFullHistory(benchmark::State& state) {
  QTemporaryDir dir;
  pebra::UserDefaults defaults(dir.path() + "/d.json");
  ClipboardManager m(nullptr, defaults);
  QStringList texts;
  for (int i = 0; i < 51; ++i) texts << QStringLiteral("copied line %1 of a longer text").arg(i).repeated(20);
  qsizetype i = 0;
  for (; i < 50; ++i) m.add(ClipItem::Content::text(texts[i]), QStringLiteral("Editor"));
  for (auto _ : state) m.add(ClipItem::Content::text(texts[i++ % texts.size()]), QStringLiteral("Editor"));
  state.counters["entries"] = double(m.count());
}
BENCHMARK(BM_AddTextToFullHistory)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
