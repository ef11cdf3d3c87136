// What the window-drag tracker does on each pointer move while a window is
// dragged: the screen under the pointer, the edge rule, the snap page's
// zone and tile, and aiming. Two screens side by side; the pointer walks
// the middle of the main screen, along its lone left edge (one target
// throughout), along the shared right edge (a rest pending), and across the
// open snap page's tiles (a new target every column). The last run walks
// the tiles on the platform's own screens (offscreen, one 800 x 600 screen),
// as the program reads them.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "core/UserDefaults.h"
#include "core/WorkQueue.h"
#include "notch/surface/NotchGeometry.h"
#include "platform/PointerMonitor.h"
#include "platform/Screens.h"
#include "platform/WindowSystem.h"
#include "settings/AppSettings.h"
#include "snapping/SnapController.h"
#include "snapping/SnapPreviewWindow.h"
#include "snapping/WindowDrag.h"

using namespace pebra;

namespace {

class Pointer : public platform::PointerMonitor {
 public:
  bool start() override { return true; }
  QPointF position() const override { return at; }
  QPointF at;
};

class Screens : public platform::Screens {
 public:
  QList<platform::ScreenInfo> screens() const override { return list; }
  QList<platform::ScreenInfo> list;
};

// One window that follows the pointer.
class Windows : public platform::WindowSystem {
 public:
  bool trusted() const override { return true; }
  std::optional<platform::WindowRef> focusedWindow() override { return 1; }
  std::optional<platform::WindowRef> windowAt(const QPointF&) override { return 1; }
  std::optional<QRectF> frame(platform::WindowRef) override { return f; }
  void setPosition(platform::WindowRef, const QPointF& p) override { f.moveTopLeft(p); }
  void setSize(platform::WindowRef, const QSizeF& s) override { f.setSize(s); }
  bool isFullScreen(platform::WindowRef) override { return false; }
  void leaveMaximized(platform::WindowRef) override {}
  void beginChanges(platform::WindowRef) override {}
  void endChanges(platform::WindowRef) override {}
  void waitForChange(platform::WindowRef, int) override {}
  void watch(platform::WindowRef, bool) override {}
  QPointF pointer() override { return {}; }
  QRectF f{300, 200, 400, 300};
};

class Preview : public SnapPreview {
 public:
  void show(const QRectF&) override { m_shown = true; }
  void hide() override { m_shown = false; }
  bool shown() const override { return m_shown; }

 private:
  bool m_shown = false;
};

class NoWork : public WorkQueue {
 public:
  std::unique_ptr<WorkItem> after(double, std::function<void()>) override { return std::make_unique<WorkItem>(); }
};

platform::ScreenInfo screen(const QString& name, const QRect& g, quint32 id) {
  platform::ScreenInfo s;
  s.name = name;
  s.geometry = s.availableGeometry = g;
  s.displayID = id;
  return s;
}

// walk: 0 middle, 1 lone edge, 2 shared edge, 3 tiles, 4 tiles on the
// platform's screens.
void BM_DragMove(benchmark::State& state) {
  const bool ownScreens = state.range(0) == 4;
  QTemporaryDir dir;
  UserDefaults store(dir.path() + "/defaults.json");
  AppSettings settings(store, [] { return QStringList(); });
  SnapController snap;
  Pointer pointer;
  NoWork queue;
  Windows* windows = nullptr;
  {
    auto w = std::make_unique<Windows>();
    windows = w.get();
    platform::Windows::install(std::move(w));
    auto s = std::make_unique<Screens>();
    s->list = {screen("A", {0, 0, 1512, 982}, 1), screen("B", {1512, 0, 1024, 768}, 2)};
    if (!ownScreens) platform::SystemScreens::install(std::move(s));
  }
  NotchScreen::setNotchID(std::nullopt);
  WindowDrag::Callbacks cb;
  cb.openPanel = [] {};
  cb.closePanel = [] {};
  WindowDrag::Environment env;
  env.queue = &queue;
  env.makePreview = [] { return std::make_unique<Preview>(); };
  WindowDrag drag(settings, snap, pointer, cb, env);

  // Taken: a first check finds the window, a second sees it moved.
  pointer.at = {500, 210};
  drag.leftMouseDown(false);
  drag.leftMouseDragged(1.0);
  windows->f.translate(20, 10);
  pointer.at = {520, 220};
  drag.leftMouseDragged(1.1);

  QList<QPointF> walk;
  for (int i = 0; i < 64; ++i) {
    switch (state.range(0)) {
      case 0: walk.append({600.0 + i * 5, 500}); break;
      case 1: walk.append({2, 300.0 + i * 3}); break;
      case 2: walk.append({1500, 300.0 + i * 3}); break;
      case 3: walk.append({362.0 + i * 12.5, 100}); break;
      default: {
        const QRect g = QGuiApplication::primaryScreen()->geometry();
        walk.append({g.center().x() - 394.0 + i * 12.5, g.top() + 100.0});
      }
    }
  }
  if (state.range(0) >= 3) {
    pointer.at = walk.first();
    drag.leftMouseDragged(1.2);  // opens the page
  }
  double t = 2;
  qsizetype i = 0;
  for (auto _ : state) {
    pointer.at = walk[i];
    drag.leftMouseDragged(t);
    i = (i + 1) % walk.size();
    t += 0.001;
  }
  state.SetLabel(drag.panelShown() ? "page open" : "page closed");
  drag.leftMouseUp();
  platform::SystemScreens::reset();
  platform::Windows::reset();
}
BENCHMARK(BM_DragMove)->ArgName("walk")->DenseRange(0, 4);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
