// A snap of the focused window as the hot keys run it, on the X server in
// DISPLAY (run by bench/measure-snap.sh: Xvfb, openbox and an xterm): the
// time per snap and what its verification waits cost.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>

#include "platform/WindowSystem.h"
#include "snapping/WindowSnapper.h"

using namespace pebra;

namespace {

// The X11 window system, with its waits timed.
class TimedWindows : public platform::WindowSystem {
 public:
  bool trusted() const override { return inner.trusted(); }
  std::optional<platform::WindowRef> focusedWindow() override { return inner.focusedWindow(); }
  std::optional<platform::WindowRef> windowAt(const QPointF& p) override { return inner.windowAt(p); }
  std::optional<QRectF> frame(platform::WindowRef w) override { return inner.frame(w); }
  void setPosition(platform::WindowRef w, const QPointF& p) override { inner.setPosition(w, p); }
  void setSize(platform::WindowRef w, const QSizeF& s) override { inner.setSize(w, s); }
  bool isFullScreen(platform::WindowRef w) override { return inner.isFullScreen(w); }
  void leaveMaximized(platform::WindowRef w) override { inner.leaveMaximized(w); }
  void beginChanges(platform::WindowRef w) override { inner.beginChanges(w); }
  void endChanges(platform::WindowRef w) override { inner.endChanges(w); }
  // Passes the wait on and adds its real length to the totals, in milliseconds: 2,500,000 ns
  // become 2.5. Only the inner wait lies between start and reading, so the bookkeeping is not
  // counted.
  void waitForChange(platform::WindowRef w, int ms) override {
    QElapsedTimer t;
    t.start();
    inner.waitForChange(w, ms);
    const double waited = double(t.nsecsElapsed()) / 1e6;
    ++waits;
    waitedMs += waited;
    longestWaitMs = std::max(longestWaitMs, waited);
  }
  void watch(platform::WindowRef w, bool on) override { inner.watch(w, on); }
  QPointF pointer() override { return inner.pointer(); }

  platform::X11WindowSystem inner;
  int waits = 0;
  double waitedMs = 0, longestWaitMs = 0;
};

// Does not own its object. It is set in main before the benchmarks run and must not be used after
// Windows::reset().
TimedWindows* timed = nullptr;

// WindowSnapper::run takes no window system here; it reaches the one main installed, and the
// benchmark reads that object's totals through timed.
void BM_SnapXterm(benchmark::State& state) {
  if (!timed->trusted() || !timed->focusedWindow()) {
    state.SkipWithError("no X server with a focused window of another program");
    return;
  }
  // The totals outlive one call of this function, so a repeated run must start them from zero.
  timed->waits = 0;
  timed->waitedMs = timed->longestWaitMs = 0;
  int snaps = 0, worstWaits = 0;
  double worstWaitedMs = 0;
  bool left = true;
  for (auto _ : state) {
    // The totals only grow during the loop, so one snap's share is a difference: 12 waits before
    // and 15 after make 3.
    const int before = timed->waits;
    const double waitedBefore = timed->waitedMs;
    // Alternating two layouts that differ in place and width gives each snap a real move and
    // resize to do.
    WindowSnapper::run(left ? SnapLayout::leftHalf : SnapLayout::rightTwoThirds);
    worstWaits = std::max(worstWaits, timed->waits - before);
    worstWaitedMs = std::max(worstWaitedMs, timed->waitedMs - waitedBefore);
    left = !left;
    ++snaps;
  }
  state.counters["waits_per_snap"] = double(timed->waits) / snaps;
  state.counters["most_waits_in_a_snap"] = worstWaits;
  state.counters["wait_ms_per_snap"] = timed->waitedMs / snaps;
  // The sum over the worst snap, while the next counter is the longest single wait: waits of 4 and
  // 7 ms in one snap give 11 here and 7 there.
  state.counters["most_wait_ms_in_a_snap"] = worstWaitedMs;
  state.counters["longest_wait_ms"] = timed->longestWaitMs;
}
BENCHMARK(BM_SnapXterm)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the application object is made, so this must come first.
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  auto windows = std::make_unique<TimedWindows>();
  // Taken before the move below, which leaves the unique_ptr empty.
  timed = windows.get();
  platform::Windows::install(std::move(windows));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  platform::Windows::reset();
  return 0;
}
