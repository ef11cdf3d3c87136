#pragma once

#include <QMap>
#include <QSet>
#include <QStringList>
#include <cmath>

#include "platform/WindowSystem.h"

namespace pebra::test {

// Windows of other applications, moved at once as requested, unless they
// refuse. Frames are in Qt's global coordinates.
class FakeWindowSystem : public platform::WindowSystem {
 public:
  using WindowRef = platform::WindowRef;
  struct Win {
    QRectF frame;
    bool fullScreen = false;
    bool maximized = false;  // moves and sizes are ignored while set
    QSizeF step;             // sizes taken only in these steps (0: any)
    bool keepsSize = false;  // refuses every size
    bool lags = false;       // requests wait in `asked` until the test applies them
    QRectF asked;
  };

  bool trusted() const override { return isTrusted; }
  std::optional<WindowRef> focusedWindow() override {
    if (focused && windows.contains(*focused)) return focused;
    return std::nullopt;
  }
  std::optional<WindowRef> windowAt(const QPointF& p) override {
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it)
      if (windows.contains(*it) && windows[*it].frame.contains(p)) return *it;
    return std::nullopt;
  }
  std::optional<QRectF> frame(WindowRef w) override {
    ++reads;
    if (!windows.contains(w)) return std::nullopt;
    return windows[w].frame;
  }
  void setPosition(WindowRef w, const QPointF& p) override {
    calls << QStringLiteral("position %1 %2 %3").arg(w).arg(p.x()).arg(p.y());
    if (windows.contains(w) && !windows[w].maximized) changed(windows[w]).moveTopLeft(p);
  }
  void setSize(WindowRef w, const QSizeF& s) override {
    calls << QStringLiteral("size %1 %2 %3").arg(w).arg(s.width()).arg(s.height());
    if (!windows.contains(w)) return;
    Win& win = windows[w];
    if (win.maximized || win.keepsSize) return;
    QRectF& frame = changed(win);
    QSizeF taken = s;
    if (win.step.width() > 0) taken.setWidth(std::floor(s.width() / win.step.width()) * win.step.width());
    if (win.step.height() > 0) taken.setHeight(std::floor(s.height() / win.step.height()) * win.step.height());
    frame.setSize(taken);
  }
  bool isFullScreen(WindowRef w) override { return windows.value(w).fullScreen; }
  void leaveMaximized(WindowRef w) override {
    if (windows.contains(w) && !windows[w].fullScreen) windows[w].maximized = false;
  }
  void beginChanges(WindowRef w) override { ++changing[w]; }
  void endChanges(WindowRef w) override { --changing[w]; }
  void waitForChange(WindowRef, int ms) override {
    ++waits;
    waitedMs += ms;
  }
  void watch(WindowRef w, bool on) override {
    if (on)
      watched.insert(w);
    else
      watched.remove(w);
  }
  QPointF pointer() override { return pointerAt; }

  // The window goes; a new one may get its id.
  void destroy(WindowRef w) {
    windows.remove(w);
    if (watched.remove(w)) emit windowDestroyed(w);
  }

  // The frame a request changes: a lagging window manager's own copy.
  static QRectF& changed(Win& w) {
    if (w.lags && w.asked.isNull()) w.asked = w.frame;
    return w.lags ? w.asked : w.frame;
  }

  bool isTrusted = true;
  QMap<WindowRef, Win> windows;
  std::optional<WindowRef> focused;
  QList<WindowRef> stacking;  // bottom to top
  QPointF pointerAt;
  QSet<WindowRef> watched;
  QMap<WindowRef, int> changing;
  QStringList calls;
  int waits = 0;
  int waitedMs = 0;
  int reads = 0;
};

}  // namespace pebra::test
