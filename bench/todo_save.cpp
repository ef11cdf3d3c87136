// The tasks file after every change: save() of 1,000 tasks (the whole file
// rewritten atomically), the encoding alone, and the load at a launch.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/SleepWake.h"
#include "productivity/TodoManager.h"

namespace {

using pebra::TodoManager;

// The store is declared last and so destroyed first, before the directory holding its file and the
// sleep object its environment points to.
struct Fixture {
  QTemporaryDir dir;
  pebra::platform::SleepWake sleep;
  std::unique_ptr<TodoManager> store;
  // Each call names the same file, so a manager made from it later loads what the fixture's store
  // saved.
  TodoManager::Environment env() {
    TodoManager::Environment e;
    e.file = dir.path() + "/todos.json";
    e.reminders.sleep = &sleep;
    e.reminders.post = [](const pebra::NotificationRequest&) {};
    return e;
  }
  Fixture() {
    store = std::make_unique<TodoManager>(env());
    QList<TodoManager::Task> tasks;
    for (int i = 0; i < 1000; ++i) {
      TodoManager::Task t = TodoManager::Task::make(800'000'000 + i);
      t.title = QStringLiteral("Task %1: call the garage about the tyres, é 中文").arg(i);
      // The tasks vary in shape: 334 have notes, 500 a due date, 250 a reminder and 200 are done.
      // A reminder implies a due date, since i % 4 == 1 is odd; it comes 1000.25 s earlier.
      t.notes = i % 3 ? QString() : QStringLiteral("Ask for the winter set.\nBring the papers.");
      if (i % 2) t.dueDate = 800'100'000.5 + i * 60;
      if (i % 4 == 1) t.reminder = 800'099'000.25 + i * 60;
      t.done = i % 5 == 0;
      tasks.append(t);
    }
    store->setTasks(tasks);
    store->save();
  }
};

// Built on first use and outside the timed loops, so any benchmark can be run alone.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_Save1000Tasks(benchmark::State& state) {
  TodoManager& store = *fixture().store;
  for (auto _ : state) store.save();
  // The tasks do not change, so the size after the last save holds for every iteration.
  state.SetBytesProcessed(state.iterations() * QFile(store.fileURL()).size());
}
BENCHMARK(BM_Save1000Tasks)->Unit(benchmark::kMillisecond);

void BM_Encode1000Tasks(benchmark::State& state) {
  const QList<TodoManager::Task>& tasks = fixture().store->tasks();
  for (auto _ : state) benchmark::DoNotOptimize(TodoManager::encode(tasks));
}
BENCHMARK(BM_Encode1000Tasks)->Unit(benchmark::kMillisecond);

// Each iteration makes and destroys a whole manager, so both are in the time.
void BM_Load1000Tasks(benchmark::State& state) {
  const TodoManager::Environment env = fixture().env();
  for (auto _ : state) benchmark::DoNotOptimize(TodoManager(env).tasks().size());
}
BENCHMARK(BM_Load1000Tasks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
