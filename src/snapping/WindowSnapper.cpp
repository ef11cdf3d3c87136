/*
 * Puts the focused window onto a layout and keeps a table of what each placed window looked like
 * before. A command enters through run(), which finds the window's screen, works out a target in
 * window coordinates and hands it to place(); that moves the window through setFrame(), reads back
 * what it really became and records it. Later commands compare the window's present frame with the
 * recorded one to tell whether the user has touched it since. Dragging uses the same table:
 * restoreSize() must come first, as it sets the flag that keepUnderPointer() consumes.
 */
#include "snapping/WindowSnapper.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

#include "notch/surface/ScreenCoordinates.h"

namespace pebra {

namespace {

using platform::ScreenInfo;
using Window = WindowSnapper::Window;

// With the 15 ms wait in each pass, these bound how long setFrame() goes on correcting a window
// that does not settle.
constexpr int kPasses = 4;
constexpr int kSettleMs = 15;
// Tested before a record is added, so the table can reach 101 entries; the next placement then
// empties it and leaves only its own record.
constexpr qsizetype kMaxSaved = 100;
// The comparison is strict: a difference of 2.9 counts as the same place, one of 3 does not.
constexpr double kSame = 3;

// Every record is keyed by window and holds window coordinates. Changing the table makes iterators
// into it unusable, so callers copy what they need before they call forget() or record().
QHash<Window, WindowSnapper::Saved>& table() {
  static QHash<Window, WindowSnapper::Saved> saved;
  return saved;
}
// One flag for all windows: restoreSize() raises it, and keepUnderPointer() or reset() lowers it.
bool s_resized = false;

platform::WindowSystem& windows() { return platform::Windows::get(); }
QList<ScreenInfo> screens() { return platform::SystemScreens::get().screens(); }

double maxX(const QRectF& r) { return r.x() + r.width(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }
double midX(const QRectF& r) { return r.x() + r.width() / 2; }
double midY(const QRectF& r) { return r.y() + r.height() / 2; }

// Qt's global coordinates ↔ window coordinates, through screen coordinates.
QRectF fromQt(const QRectF& r) { return WindowSnapper::flip(ScreenCoordinates::current().fromQt(r)); }
// The point travels as a rectangle without size, because flip() mirrors a rectangle's far edge;
// with no height, that edge is the point itself.
QPointF toQt(const QPointF& p) {
  return ScreenCoordinates::current().toQt(WindowSnapper::flip(QRectF(p, QSizeF(0, 0)))).topLeft();
}

// The rectangle (x, y, w, h) moved into bounds; where it cannot fit, the
// minimum edges win.
QRectF clampedInto(double x, double y, double w, double h, const QRectF& bounds) {
  // The maximum is taken last, which is what lets the minimum edge win: a width of 1200 in bounds
  // from 0 to 1000 gives at most -200 first, then 0.
  x = std::max(bounds.x(), std::min(maxX(bounds) - w, x));
  y = std::max(bounds.y(), std::min(maxY(bounds) - h, y));
  return QRectF(x, y, w, h);
}

// Has a value for the four halves only, so run() also uses it to ask whether a layout is a half.
std::optional<SnapLayout> opposite(SnapLayout layout) {
  switch (layout) {
    case SnapLayout::leftHalf: return SnapLayout::rightHalf;
    case SnapLayout::rightHalf: return SnapLayout::leftHalf;
    case SnapLayout::topHalf: return SnapLayout::bottomHalf;
    case SnapLayout::bottomHalf: return SnapLayout::topHalf;
    default: return std::nullopt;
  }
}

// Screen-coordinate directions of the four halves.
QPoint direction(SnapLayout half) {
  switch (half) {
    case SnapLayout::leftHalf: return {-1, 0};
    case SnapLayout::rightHalf: return {1, 0};
    case SnapLayout::topHalf: return {0, 1};
    default: return {0, -1};
  }
}

// Takes visible in window coordinates, like the target frame g computed below. Displays are
// ordered by left edge, then by bottom edge, and the order wraps around at both ends.
void moveToDisplay(Window w, const ScreenInfo& current, const QRectF& visible, bool next) {
  QList<ScreenInfo> list = screens();
  std::stable_sort(list.begin(), list.end(), [](const ScreenInfo& a, const ScreenInfo& b) {
    const QRectF fa = WindowSnapper::frameOf(a), fb = WindowSnapper::frameOf(b);
    return fa.x() != fb.x() ? fa.x() < fb.x() : fa.y() < fb.y();
  });
  const qsizetype n = list.size();
  if (n < 2) return;
  const qsizetype index = list.indexOf(current);
  if (index < 0) return;
  const auto c = WindowSnapper::frame(w);
  if (!c) return;
  // Adding n before subtracting keeps the index from going negative: from display 0 of 3, the
  // previous one is (0 + 3 - 1) % 3 = 2.
  const ScreenInfo& target = list[next ? (index + 1) % n : (index + n - 1) % n];
  const QRectF f = visible;
  const QRectF g = WindowSnapper::flip(WindowSnapper::visibleFrameOf(target));
  // Scale from the old visible frame to the new one. From 1920 wide to 960 wide rx is 0.5, so a
  // snapped window 960 from the left and 960 wide lands 480 from the left and 480 wide.
  const double rx = g.width() / f.width(), ry = g.height() / f.height();
  const auto it = WindowSnapper::saved().constFind(w);
  QRectF t;
  std::optional<SnapLayout> layout;
  if (it != WindowSnapper::saved().constEnd() && WindowSnapper::same(it->placed, *c)) {
    // A window still where it was snapped keeps its place and size relative
    // to the visible frame, and its layout.
    t = QRectF(g.x() + (c->x() - f.x()) * rx, g.y() + (c->y() - f.y()) * ry, c->width() * rx, c->height() * ry);
    layout = it->layout;
  } else {
    // A window that is not where it was snapped keeps its size, cut down to the new visible frame
    // if larger; only its centre is moved in proportion.
    const double width = std::min(c->width(), g.width()), height = std::min(c->height(), g.height());
    t = clampedInto(g.x() + rx * (midX(*c) - f.x()) - width / 2, g.y() + ry * (midY(*c) - f.y()) - height / 2,
                    width, height, g);
  }
  WindowSnapper::place(w, t, g, layout);
}

// Does nothing for a window without a record. The record is dropped before the move, so a second
// restore has no effect until the window is placed again.
void restore(Window w, const QRectF& visible) {
  const auto it = WindowSnapper::saved().constFind(w);
  if (it == WindowSnapper::saved().constEnd()) return;
  // Copied, since forget() removes the entry that the iterator points to.
  const QRectF o = it->original;
  WindowSnapper::forget(w);
  for (const ScreenInfo& s : screens()) {
    // More than 60 points of the old frame's width must fall on some screen's visible frame;
    // otherwise the window could come back where it is hard to reach, for example after a display
    // was unplugged.
    if (WindowSnapper::flip(WindowSnapper::visibleFrameOf(s)).intersected(o).width() > 60) {
      WindowSnapper::setFrame(w, o);
      return;
    }
  }
  // Off every screen: the original size, capped, in the middle of this one.
  const double width = std::min(o.width(), visible.width()), height = std::min(o.height(), visible.height());
  WindowSnapper::setFrame(
      w, clampedInto(midX(visible) - width / 2, midY(visible) - height / 2, width, height, visible));
}

}  // namespace

const QHash<Window, WindowSnapper::Saved>& WindowSnapper::saved() { return table(); }

bool WindowSnapper::resized() { return s_resized; }

void WindowSnapper::reset() {
  // Watching ends while the keys are still there; once the table is cleared, nothing tells which
  // windows were watched.
  for (auto k = table().keyBegin(); k != table().keyEnd(); ++k) windows().watch(*k, false);
  table().clear();
  s_resized = false;
}

void WindowSnapper::forget(Window window) {
  if (table().remove(window)) windows().watch(window, false);
}

void WindowSnapper::record(Window window, const Saved& entry) {
  platform::WindowSystem& ws = windows();
  // Ids of destroyed windows are given to new ones: a record ends with its
  // window.
  static QPointer<platform::WindowSystem> following;
  // Connects once for each window system in use. The guarded pointer turns null when that system
  // is destroyed, so the next one is connected as well.
  if (following != &ws) {
    following = &ws;
    QObject::connect(&ws, &platform::WindowSystem::windowDestroyed, &ws, [](Window w) { table().remove(w); });
  }
  table().insert(window, entry);
  ws.watch(window, true);
}

QRectF WindowSnapper::frameOf(const ScreenInfo& screen) {
  return ScreenCoordinates::current().fromQt(QRectF(screen.geometry));
}

QRectF WindowSnapper::visibleFrameOf(const ScreenInfo& screen) {
  return ScreenCoordinates::current().fromQt(QRectF(screen.availableGeometry));
}

// Applying it twice gives the rectangle back. With a main screen 1080 high, y 100 and height 200
// become 1080 - 300 = 780, and 780 becomes 1080 - 980 = 100. The first screen in the list is taken
// as the main one.
QRectF WindowSnapper::flip(const QRectF& r) {
  const QList<ScreenInfo> list = screens();
  const double h = list.isEmpty() ? 0 : maxY(frameOf(list.first()));
  return QRectF(r.x(), h - maxY(r), r.width(), r.height());
}

bool WindowSnapper::same(const QRectF& a, const QRectF& b) {
  return std::abs(a.width() - b.width()) < kSame && std::abs(a.height() - b.height()) < kSame &&
         std::abs(a.x() - b.x()) < kSame && std::abs(a.y() - b.y()) < kSame;
}

std::optional<QRectF> WindowSnapper::frame(Window window) {
  const auto f = windows().frame(window);
  if (!f) return std::nullopt;
  return fromQt(*f);
}

std::optional<ScreenInfo> WindowSnapper::screen(Window window) {
  const auto f = frame(window);
  const QList<ScreenInfo> list = screens();
  if (!f || list.isEmpty()) return std::nullopt;
  // Window frames run downwards and screen frames upwards, so the window is flipped before areas
  // are compared.
  const QRectF r = flip(*f);
  const auto area = [&r](const ScreenInfo& s) {
    const QRectF i = frameOf(s).intersected(r);
    return i.isEmpty() ? 0.0 : i.width() * i.height();
  };
  qsizetype best = 0;
  double bestArea = area(list.first());
  for (qsizetype i = 1; i < list.size(); ++i) {
    const double a = area(list[i]);
    // Strictly greater, so the earlier screen wins a tie, and the first one stays when no screen
    // overlaps the window.
    if (a > bestArea) {
      best = i;
      bestArea = a;
    }
  }
  return list[best];
}

// Works on the window alone and leaves the table untouched. Every way out of the loop passes
// endChanges(), which closes what beginChanges() opened.
void WindowSnapper::setFrame(Window window, const QRectF& target) {
  platform::WindowSystem& ws = windows();
  ws.beginChanges(window);
  ws.leaveMaximized(window);
  const QPointF origin = toQt(target.topLeft());
  ws.setSize(window, target.size());
  ws.setPosition(window, origin);
  // The size is asked for again after the move, because a window may accept at the new place a
  // size it refused at the old one.
  ws.setSize(window, target.size());
  std::optional<QRectF> previous;
  // Say 960 wide is asked and the window only takes 950. The first pass sees a difference of 10
  // and tries again; the second reads 950 once more, equal to the previous reading, and stops.
  for (int pass = 0; pass < kPasses; ++pass) {
    const auto now = frame(window);
    if (!now || same(*now, target)) break;
    // The window no longer changes: it takes only some sizes.
    if (previous && same(*now, *previous)) break;
    ws.waitForChange(window, kSettleMs);
    ws.setPosition(window, origin);
    ws.setSize(window, target.size());
    previous = now;
  }
  ws.endChanges(window);
}

void WindowSnapper::place(Window window, const QRectF& target, const QRectF& bounds,
                          std::optional<SnapLayout> layout) {
  platform::WindowSystem& ws = windows();
  if (ws.isFullScreen(window)) return;
  const auto current = frame(window);
  if (!current) return;
  QRectF original = *current;
  // Snapped and not moved since: the frame before the first snap stays.
  const auto it = table().constFind(window);
  // Going from left half to right half therefore keeps the frame from before the left half. If the
  // user moved the window in between, its present frame becomes the new original.
  if (it != table().constEnd() && same(it->placed, *current)) original = it->original;
  setFrame(window, target);
  // The record holds the frame the window really took, so that a later comparison recognises it
  // even if it refused the exact target.
  QRectF actual = frame(window).value_or(target);
  // A busy window manager may not have moved it yet: then it goes where asked.
  if (same(actual, *current) && !same(target, *current)) actual = target;
  // A window that kept a larger size still ends up inside, top left first.
  const QRectF inside = clampedInto(actual.x(), actual.y(), actual.width(), actual.height(), bounds);
  // Shifts of up to 1 point are left alone, which spares a further move for rounding differences.
  if (std::abs(inside.x() - actual.x()) > 1 || std::abs(inside.y() - actual.y()) > 1) {
    ws.setPosition(window, toQt(inside.topLeft()));
    actual = inside;
  }
  if (table().size() > kMaxSaved) {
    for (auto w = table().keyBegin(); w != table().keyEnd(); ++w) ws.watch(*w, false);
    table().clear();
  }
  record(window, {original, actual, layout});
}

// There is no upper limit on the gap, so a distant rectangle counts when none is nearer. Those
// equal to r are skipped, and so are those that share no extent across the direction.
std::optional<int> WindowSnapper::neighbor(const QRectF& r, int dx, int dy, const QList<QRectF>& among) {
  std::optional<int> best;
  double bestGap = 0, bestOverlap = 0;
  for (int i = 0; i < among.size(); ++i) {
    const QRectF& s = among[i];
    if (s == r) continue;
    double gap;
    if (dx > 0)
      gap = s.x() - maxX(r);
    else if (dx < 0)
      gap = r.x() - maxX(s);
    else if (dy > 0)
      gap = s.y() - maxY(r);
    else
      gap = r.y() - maxY(s);
    const double overlap = dx != 0 ? std::min(maxY(r), maxY(s)) - std::max(r.y(), s.y())
                                   : std::min(maxX(r), maxX(s)) - std::max(r.x(), s.x());
    if (gap <= -2 || overlap <= 0) continue;
    // The smallest gap wins, then the longest shared edge: of two screens touching the right edge,
    // one sharing 400 points of height and one 680, the second is chosen.
    if (!best || gap < bestGap || (gap == bestGap && overlap > bestOverlap)) {
      best = i;
      bestGap = gap;
      bestOverlap = overlap;
    }
  }
  return best;
}

void WindowSnapper::run(SnapLayout layout) {
  platform::WindowSystem& ws = windows();
  if (!ws.trusted()) return;
  const auto w = ws.focusedWindow();
  if (!w) return;
  const auto current = screen(*w);
  if (!current) return;
  // In window coordinates, as place() expects its bounds; snapLayout::rect() below gets the
  // unflipped frame.
  const QRectF visible = flip(visibleFrameOf(*current));
  switch (layout) {
    case SnapLayout::nextDisplay:
    case SnapLayout::previousDisplay:
      moveToDisplay(*w, *current, visible, layout == SnapLayout::nextDisplay);
      return;
    case SnapLayout::center: {
      const auto c = frame(*w);
      if (!c) return;
      // The top never goes above the visible frame.
      const QRectF t(midX(visible) - c->width() / 2, std::max(visible.y(), midY(visible) - c->height() / 2),
                     c->width(), c->height());
      place(*w, t, visible, std::nullopt);
      return;
    }
    case SnapLayout::restore:
      restore(*w, visible);
      return;
    default:
      break;
  }
  const QRectF target = flip(snapLayout::rect(layout, visibleFrameOf(*current)));
  const auto c = frame(*w);
  if (c && opposite(layout)) {
    const auto it = table().constFind(*w);
    // The record is consulted too, because a window that refused the exact size never equals the
    // target but still sits where this layout put it.
    const bool there = same(*c, target) ||
                       (it != table().constEnd() && it->layout == layout && same(it->placed, *c));
    if (there) {
      // A half pressed again goes on to the display beyond that edge.
      const QList<ScreenInfo> list = screens();
      // Built in the order of the screen list, so the index from neighbor() also fits that list.
      QList<QRectF> frames;
      for (const ScreenInfo& s : list) frames.append(frameOf(s));
      const QPoint d = direction(layout);
      if (const auto n = neighbor(frameOf(*current), d.x(), d.y(), frames)) {
        // The window enters at the near side: the right half pressed again goes to the left half
        // of the display on the right. Without a neighbour, it is placed on the same half once
        // more.
        const SnapLayout other = *opposite(layout);
        const QRectF nextVisible = visibleFrameOf(list[*n]);
        place(*w, flip(snapLayout::rect(other, nextVisible)), flip(nextVisible), other);
        return;
      }
    }
  }
  place(*w, target, visible, layout);
}

std::optional<Window> WindowSnapper::window(const QPointF& point) {
  return windows().windowAt(ScreenCoordinates::current().toQt(point));
}

std::optional<QSizeF> WindowSnapper::restoreSize(Window window) {
  const auto it = table().constFind(window);
  if (it == table().constEnd()) return std::nullopt;
  const Saved entry = *it;
  const auto c = frame(window);
  // The record is looked up again after the frame is read, in case the window's destruction
  // removed it meanwhile; entry is a copy for the same reason.
  if (!c || !table().contains(window)) return std::nullopt;
  forget(window);
  // Only the size is compared, so a window that was moved but not resized still gets its old size
  // back.
  if (std::abs(c->width() - entry.placed.width()) >= kSame || std::abs(c->height() - entry.placed.height()) >= kSame)
    return std::nullopt;
  windows().setSize(window, entry.original.size());
  s_resized = true;
  return entry.original.size();
}

void WindowSnapper::keepUnderPointer(Window window) {
  if (!s_resized) return;
  // Lowered before anything can return, so one resize leads to at most one correction.
  s_resized = false;
  const QPointF p = fromQt(QRectF(windows().pointer(), QSizeF(0, 0))).topLeft();
  const auto c = frame(window);
  if (!c) return;
  // Applies from 40 points inside the right edge outwards. With the window at x 100 and 800 wide,
  // a pointer at 1000 is past 860, so the window moves to 1000 - 400 = 600; its y stays.
  if (p.x() > maxX(*c) - 40) windows().setPosition(window, toQt(QPointF(p.x() - c->width() / 2, c->y())));
}

}  // namespace pebra
