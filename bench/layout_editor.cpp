// The searches the layout editor runs on every redraw of a drag: the drop
// target, the zone under the pointer, whether it is full, and the insertion
// line; over 12 slots, 9 buttons and 4 parts. Each reports the heap
// allocations it makes per call ("allocs"), which should be none.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <new>

#include "core/UserDefaults.h"
#include "settings/AppSettings.h"
#include "settings/LayoutEditor.h"
#include "settings/SettingsNav.h"

namespace {
std::atomic<long> g_allocs{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace pebra;
using Zone = LayoutEditor::Zone;

namespace {

struct Fixture {
  QTemporaryDir dir;
  UserDefaults store{dir.path() + "/defaults.json"};
  AppSettings settings{store};
  SettingsNav nav;
  LayoutEditor editor{settings, nav};
  NotchStrip bottom;

  explicit Fixture(const QString& panel) {
    settings.setHomeRows(3);
    for (int i = 0; i < 9; ++i) bottom << NotchButton::make("app", NotchAction::launchApp(QString("app%1").arg(i)));
    settings.setBottomButtons(bottom);
    nav.setPanel(panel);
    LayoutEditor::Frames f;
    f.insert("notch", QRectF(0, 0, 644, 330));
    for (int i = 0; i < 12; ++i) f.insert(QString("slot%1").arg(i), QRectF(20 + (i % 4) * 130, 40 + (i / 4) * 70, 120, 60));
    f.insert("header", QRectF(400, 10, 120, 20));
    f.insert("right", QRectF(600, 40, 20, 90));
    f.insert("bottom", QRectF(120, 290, 400, 35));
    for (int i = 0; i < bottom.size(); ++i) f.insert("button" + bottom.at(i).id, QRectF(125 + i * 42, 292, 40, 30));
    const QStringList parts{"All", "Active", "Done", "Trash"};
    for (int i = 0; i < parts.size(); ++i) f.insert("part" + parts.at(i), QRectF(20 + i * 150, 60, 140, 200));
    editor.setFrames(f);
  }
};

void run(benchmark::State& state, LayoutEditor& editor, QPointF at, auto search) {
  editor.setPoint(at);
  benchmark::DoNotOptimize(search());  // fills the editor's cache
  const long before = g_allocs.load();
  for (auto _ : state) benchmark::DoNotOptimize(search());
  state.counters["allocs"] = benchmark::Counter(double(g_allocs.load() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace

static void BM_TargetWidget(benchmark::State& state) {
  Fixture f("home");
  f.editor.setItem(LayoutEditor::WidgetItem{HomeWidget::notes, {}});
  // The last slot: every slot is tried.
  run(state, f.editor, {500, 200}, [&] { return f.editor.target(); });
}
BENCHMARK(BM_TargetWidget);

static void BM_TargetButton(benchmark::State& state) {
  Fixture f("home");
  f.editor.setItem(LayoutEditor::ButtonItem{NotchButton::make("house", NotchAction::openView("home")), {}});
  run(state, f.editor, {330, 305}, [&] { return f.editor.target(); });
}
BENCHMARK(BM_TargetButton);

static void BM_TargetPart(benchmark::State& state) {
  Fixture f("tasks");
  f.editor.setItem(LayoutEditor::PartItem{PanelParts::parts("tasks").at(0)});
  // On the page but on no part: every part is tried, then the miniature.
  run(state, f.editor, {630, 300}, [&] { return f.editor.target(); });
}
BENCHMARK(BM_TargetPart);

static void BM_OverZone(benchmark::State& state) {
  Fixture f("home");
  f.editor.setItem(LayoutEditor::ButtonItem{NotchButton::make("house", NotchAction::openView("home")), {}});
  run(state, f.editor, {330, 305}, [&] { return f.editor.overZone(); });
}
BENCHMARK(BM_OverZone);

static void BM_FullZone(benchmark::State& state) {
  Fixture f("home");
  // A button of the full bar itself: the bar makes room for it.
  f.editor.setItem(LayoutEditor::ButtonItem{f.bottom.at(3), Zone::bottom});
  run(state, f.editor, {330, 305}, [&] { return f.editor.fullZone(); });
}
BENCHMARK(BM_FullZone);

static void BM_Insertion(benchmark::State& state) {
  Fixture f("home");
  // A button of the full bar itself: the bar makes room for it.
  f.editor.setItem(LayoutEditor::ButtonItem{f.bottom.at(3), Zone::bottom});
  run(state, f.editor, {330, 305}, [&] { return f.editor.insertion(Zone::bottom); });
}
BENCHMARK(BM_Insertion);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
