#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

#include "platform/Screens.h"
#include "platform/WindowSystem.h"
#include "snapping/SnapLayout.h"

namespace pebra {

// Moves and sizes other applications' windows onto layouts, and remembers
// each snapped window's frame from before its first snap. Static operations
// on the main thread, over the platform's window system and screens.
//
// Two coordinate spaces meet here. Screen coordinates have their origin at
// the bottom left of the main screen, y upwards (screens, visible frames, the
// pointer, SnapLayout rectangles). Window coordinates have their origin at
// the top left of the main screen, y downwards (window frames and everything
// in saved()).
class WindowSnapper {
 public:
  using Window = platform::WindowRef;

  struct Saved {
    QRectF original;  // the frame before the first snap
    QRectF placed;    // the frame right after the last placement
    std::optional<SnapLayout> layout;  // none for center and some display moves
  };

  WindowSnapper() = delete;

  // Applies a layout to the focused window of another application.
  static void run(SnapLayout layout);
  // Sets a window's frame to target (window coordinates) and keeps it inside
  // bounds, then records it. A full-screen window is left alone.
  static void place(Window window, const QRectF& target, const QRectF& bounds, std::optional<SnapLayout> layout);
  // Window coordinates; none when the window cannot be read.
  static std::optional<QRectF> frame(Window window);
  // Between the two spaces, either way: (x, H - maxY, w, h), H the main
  // screen's height (0 without screens).
  static QRectF flip(const QRectF& r);
  // The screen that shows most of the window (the first when none does).
  static std::optional<platform::ScreenInfo> screen(Window window);
  // Sets size and position and verifies them in at most four passes.
  static void setFrame(Window window, const QRectF& target);
  // Equal within 3 pt in x, y, width and height.
  static bool same(const QRectF& a, const QRectF& b);
  // The index of the rectangle adjacent to r in direction (dx, dy), screen
  // coordinates; overlaps of up to 2 pt count as adjacent.
  static std::optional<int> neighbor(const QRectF& r, int dx, int dy, const QList<QRectF>& among);
  // The window under a point in screen coordinates.
  static std::optional<Window> window(const QPointF& point);
  // A snapped window that still has the size it was given gets its size
  // from before the snap back; its record goes either way. The size given
  // back, if any.
  static std::optional<QSizeF> restoreSize(Window window);
  // After restoreSize(): a window whose right part is under the pointer is
  // centred under it horizontally.
  static void keepUnderPointer(Window window);

  static const QHash<Window, Saved>& saved();
  static bool resized();
  // Drops a window's record.
  static void forget(Window window);
  // Forgets every record and the resized flag.
  static void reset();

  // Screen coordinates of a screen's full and visible frames.
  static QRectF frameOf(const platform::ScreenInfo& screen);
  static QRectF visibleFrameOf(const platform::ScreenInfo& screen);

 private:
  static void record(Window window, const Saved& entry);
};

}  // namespace pebra
