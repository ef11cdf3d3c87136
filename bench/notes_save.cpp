// The notes file on every keystroke: save() of 500 notes of 2 KB each (the
// whole file rewritten atomically), the encoding alone, and the load at a
// launch.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "productivity/NotesManager.h"

namespace {

using pebra::NotesManager;

// A store of 500 notes of 2 KB, in a temporary folder.
struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<NotesManager> store;
  Fixture() {
    NotesManager::Environment env;
    env.file = dir.path() + "/notes.json";
    store = std::make_unique<NotesManager>(env);
    const QString line = QStringLiteral("Notes on the meeting: é, 中文, \"quotes\" and a tab\t.\n");
    QString body;
    while (body.size() < 2048) body += line;
    body.truncate(2048);
    for (int i = 0; i < 500; ++i) {
      const QUuid id = store->add();
      store->update(id, QStringLiteral("Note %1").arg(i), body);
    }
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_Save500Notes(benchmark::State& state) {
  NotesManager& store = *fixture().store;
  for (auto _ : state) store.save();
  state.SetBytesProcessed(state.iterations() * QFile(store.fileURL()).size());
}
BENCHMARK(BM_Save500Notes)->Unit(benchmark::kMillisecond);

void BM_Encode500Notes(benchmark::State& state) {
  const QList<NotesManager::Note>& notes = fixture().store->notes();
  for (auto _ : state) benchmark::DoNotOptimize(NotesManager::encode(notes));
}
BENCHMARK(BM_Encode500Notes)->Unit(benchmark::kMillisecond);

void BM_Load500Notes(benchmark::State& state) {
  NotesManager::Environment env;
  env.file = fixture().store->fileURL();
  for (auto _ : state) benchmark::DoNotOptimize(NotesManager(env).count());
}
BENCHMARK(BM_Load500Notes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
