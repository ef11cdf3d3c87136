/*
 * Follows a left-button drag through the phases and places the window on release. A press starts
 * in checking, where check() samples the window under the pointer until its frame has moved
 * without changing size. In the window phase update() chooses a target at each movement, aim()
 * publishes it to the preview and the highlight, and leftMouseUp() acts on it before reset()
 * clears everything. Two steps can be delayed through m_queue, opening the snap page and aiming at
 * a shared edge; their work items are held in m_panelWork and m_waiting.
 */
#include "snapping/WindowDrag.h"

#include <cmath>

#include "core/Permissions.h"
#include "core/WorkQueue.h"
#include "notch/surface/NotchGeometry.h"
#include "notch/surface/ScreenCoordinates.h"
#include "platform/PointerMonitor.h"
#include "settings/AppSettings.h"
#include "snapping/SnapController.h"
#include "snapping/SnapPreviewWindow.h"
#include "snapping/WindowSnapper.h"

namespace pebra {

namespace {

using platform::ScreenInfo;

double maxY(const QRectF& r) { return r.y() + r.height(); }
double midX(const QRectF& r) { return r.x() + r.width() / 2; }

QList<ScreenInfo> screens() { return platform::SystemScreens::get().screens(); }

}  // namespace

// m_queue is bound from m_env, not from the moved parameter, so m_env must stay declared before
// it: members are initialised in the order of their declaration.
WindowDrag::WindowDrag(AppSettings& settings, SnapController& snap, platform::PointerMonitor& pointer,
                       Callbacks callbacks, Environment env, QObject* parent)
    : QObject(parent),
      m_settings(settings),
      m_snap(&snap),
      m_pointer(&pointer),
      m_callbacks(std::move(callbacks)),
      m_env(std::move(env)),
      m_queue(m_env.queue ? *m_env.queue : WorkQueue::main()) {
  connect(&pointer, &platform::PointerMonitor::leftButton, this, [this](bool down, qint64, bool ownWindow) {
    m_leftHeld = down;
    if (down)
      leftMouseDown(ownWindow);
    else
      leftMouseUp();
  });
  // Event times arrive in milliseconds and are turned into seconds, the unit of kCheckInterval.
  connect(&pointer, &platform::PointerMonitor::movedAt, this, [this](qint64 time) {
    if (m_leftHeld) leftMouseDragged(double(time) / 1000.0);
  });
}

WindowDrag::~WindowDrag() = default;

std::optional<WindowDrag::Target> WindowDrag::waiting() const {
  if (!m_waiting) return std::nullopt;
  return m_waiting->target;
}

bool WindowDrag::mouseInRect(const QPointF& p, const QRectF& r) {
  // Each shared border belongs to one screen only: with frames of 0 to 1920 and 1920 to 3840, x =
  // 1920 is on the right one, and with stacked frames the common y is on the lower one.
  return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() > r.y() && p.y() <= maxY(r);
}

bool WindowDrag::inPanelZone(const QPointF& p, const QRectF& n) {
  // For a 1920 by 1080 frame at the origin this is x from 466 to 1454 and y from 930 to 1081.
  return mouseInRect(p, n.adjusted(0, -1, 0, 1)) && std::abs(p.x() - midX(n)) <= kPanelHalfWidth &&
         p.y() >= maxY(n) - kPanelReach;
}

std::optional<SnapLayout> WindowDrag::tileAt(const QPointF& p, const QRectF& n) {
  // Distance from the left edge of the first tile. In a frame 1920 wide the row starts at 960 -
  // 394 = 566, so x = 730 gives 164 and column 2. The spacing right of a tile counts as that tile.
  const double c = p.x() - (midX(n) - kTilesLeft);
  const QList<SnapLayout>& tiles = snapLayout::panel();
  const double columns = double(tiles.size()) * kTileColumn;
  if (c < 0 || c >= columns) return std::nullopt;
  return tiles[qsizetype(std::floor(c / kTileColumn))];
}

QPointF WindowDrag::pointerLocation() const {
  return ScreenCoordinates::current().fromQt(m_pointer ? m_pointer->position() : QPointF());
}

std::optional<QRectF> WindowDrag::notchedFrame() const {
  const auto n = NotchScreen::withNotch();
  if (!n) return std::nullopt;
  return WindowSnapper::frameOf(*n);
}

bool WindowDrag::inPanelZone(const QPointF& p) const {
  if (!m_settings.snapPanel()) return false;
  const auto n = notchedFrame();
  return n && inPanelZone(p, *n);
}

SnapPreview& WindowDrag::showablePreview() {
  if (!m_preview) m_preview = m_env.makePreview ? m_env.makePreview() : std::make_unique<SnapPreviewWindow>();
  return *m_preview;
}

void WindowDrag::leftMouseDown(bool overOwnWindow) {
  // Clears first, so that a drag whose release never arrived leaves nothing behind.
  reset();
  // This process's own windows are never tracked, nor are their drags.
  m_ownPress = overOwnWindow;
  m_phase = overOwnWindow ? Phase::ignored : Phase::checking;
}

void WindowDrag::leftMouseDragged(double timestamp) {
  // Kept apart from Phase::ignored: an ignored drag of a foreign window still reports onDrag, a
  // press on an own window does not.
  if (m_ownPress) return;
  if (m_callbacks.onDrag) m_callbacks.onDrag();
  switch (m_phase) {
    case Phase::idle:
    case Phase::ignored:
      return;
    case Phase::checking:
      if (!m_settings.snapEdges() && !m_settings.snapPanel()) {
        m_phase = Phase::ignored;
        return;
      }
      // reset() puts m_checkedAt back to 0, so the first movement of a press is normally checked
      // at once and later ones at most about 20 times a second.
      if (timestamp - m_checkedAt > kCheckInterval) {
        m_checkedAt = timestamp;
        check(pointerLocation());
      }
      return;
    case Phase::window:
      update(pointerLocation());
      return;
  }
}

void WindowDrag::leftMouseUp() {
  if (m_phase == Phase::window && m_window) {
    // A window manager moving a window keeps the size the move began with,
    // undoing the one given back meanwhile: it is given again now.
    if (m_restoredSize) {
      const auto f = WindowSnapper::frame(*m_window);
      if (f && (std::abs(f->width() - m_restoredSize->width()) >= kSameSize ||
                std::abs(f->height() - m_restoredSize->height()) >= kSameSize))
        WindowSnapper::setFrame(*m_window, QRectF(f->topLeft(), *m_restoredSize));
    }
    if (m_target) {
      // Layouts are worked out in screen coordinates, while window frames use window coordinates,
      // hence the flips.
      const QRectF visible = WindowSnapper::visibleFrameOf(m_target->screen);
      WindowSnapper::place(*m_window, WindowSnapper::flip(snapLayout::rect(m_target->layout, visible)),
                           WindowSnapper::flip(visible), m_target->layout);
    } else {
      WindowSnapper::keepUnderPointer(*m_window);
    }
  }
  // Has to come last, since it clears the window, target and size used above.
  reset();
  m_ownPress = false;
}

void WindowDrag::reset() {
  // Targets arise only in the window phase, so after a plain click the preview and the highlight
  // are left alone.
  if (m_phase == Phase::window) aim(std::nullopt);
  m_panelWork.reset();
  if (m_panelShown) closeSnapPage();
  m_phase = Phase::idle;
  m_window.reset();
  m_restoredSize.reset();
  m_candidate.reset();
  m_checks = 0;
  m_checkedAt = 0;
}

void WindowDrag::closeSnapPage() {
  m_panelShown = false;
  if (m_snap) m_snap->setHighlight(std::nullopt);
  if (m_callbacks.closePanel) m_callbacks.closePanel();
}

void WindowDrag::check(const QPointF& p) {
  if (!platform::Windows::get().trusted()) {
    // Asked for once, and only when the drag heads for the notch.
    if (inPanelZone(p)) {
      m_phase = Phase::ignored;
      if (!m_askedForTrust) {
        m_askedForTrust = true;
        if (m_env.askForTrust)
          m_env.askForTrust();
        else
          Permissions::shared().ask(Permissions::Kind::accessibility);
      }
    }
    // Returns before m_checks is counted, so tracking can still begin in this drag if trust is
    // granted meanwhile.
    return;
  }
  ++m_checks;
  if (!m_candidate) {
    // The first check only records the window and its frame; the later ones compare against them.
    const auto w = WindowSnapper::window(p);
    const auto f = w ? WindowSnapper::frame(*w) : std::nullopt;
    if (w && f)
      m_candidate = Candidate{*w, *f};
    else
      m_phase = Phase::ignored;
    return;
  }
  const Candidate first = *m_candidate;
  // The size is tested before the position, because pulling the left or top edge also moves the
  // origin and would pass for a move.
  const auto c = WindowSnapper::frame(first.window);
  // A changed size is a resize by an edge or corner.
  if (!c || std::abs(c->width() - first.frame.width()) >= kSameSize ||
      std::abs(c->height() - first.frame.height()) >= kSameSize) {
    m_phase = Phase::ignored;
    return;
  }
  if (std::hypot(c->x() - first.frame.x(), c->y() - first.frame.y()) > kMoved) {
    m_phase = Phase::window;
    m_window = first.window;
    if (m_settings.snapRestore()) m_restoredSize = WindowSnapper::restoreSize(first.window);
    // Aims at once, as the pointer may already rest at an edge with no further movement to come.
    update(p);
    return;
  }
  // The checks are more than 0.05 s apart, so giving up at the 13th takes at least 12 * 0.05 = 0.6
  // s.
  if (m_checks >= kChecksBeforeGivingUp) m_phase = Phase::ignored;
}

void WindowDrag::update(const QPointF& p) {
  // The snap page opens or closes first.
  if (m_settings.snapPanel()) {
    if (m_panelShown) {
      // Opens within 150 below the top but closes only beyond 170; the 20 between keep the page
      // from flickering when the pointer hovers at the limit.
      if (const auto n = notchedFrame(); n && (!mouseInRect(p, *n) || p.y() < maxY(*n) - kPanelClose))
        closeSnapPage();
    } else if (inPanelZone(p)) {
      waitForPanel();
    } else {
      m_panelWork.reset();
    }
  }

  // The screen under the pointer, or the one it touches.
  const QList<ScreenInfo> all = screens();
  qsizetype at = -1;
  for (qsizetype i = 0; i < all.size() && at < 0; ++i)
    if (mouseInRect(p, WindowSnapper::frameOf(all[i]))) at = i;
  // A separate pass, so that a screen truly holding the pointer wins over an earlier one that it
  // merely touches. It catches y = 0 on a frame starting at 0, which mouseInRect() excludes.
  for (qsizetype i = 0; i < all.size() && at < 0; ++i)
    if (mouseInRect(p, WindowSnapper::frameOf(all[i]).adjusted(-1, -1, 1, 1))) at = i;

  // An edge target comes before a tile.
  if (m_settings.snapEdges() && at >= 0) {
    QList<QRectF> others;
    for (qsizetype i = 0; i < all.size(); ++i)
      if (i != at) others.append(WindowSnapper::frameOf(all[i]));
    if (const auto edge = snapLayout::edge(p, WindowSnapper::frameOf(all[at]), others)) {
      const Target t{edge->layout, all[at]};
      // A shared edge that is already the target stays so; otherwise each movement along it would
      // hide the preview and start the wait again.
      if (!edge->shared || m_target == t) {
        aim(t);
        return;
      }
      // Where the edge leads to another screen, the target shows once the
      // pointer has rested on it.
      if (m_waiting && m_waiting->target == t) return;
      aim(std::nullopt);
      auto work = m_queue.after(kSharedEdgeDelay, [this, t] {
        m_waiting.reset();
        aim(t);
      });
      // Stored after aim() has run, since that call clears m_waiting.
      m_waiting = Waiting{t, std::move(work)};
      return;
    }
  }

  // A tile of the snap page, else nothing.
  if (m_panelShown && at >= 0) {
    if (const auto n = notchedFrame()) {
      // tileAt() ignores the height; the closing test above is what bounds the pointer vertically.
      // The window lands on the screen under the pointer.
      if (const auto tile = tileAt(p, *n)) {
        aim(Target{*tile, all[at]});
        return;
      }
    }
  }
  aim(std::nullopt);
}

void WindowDrag::waitForPanel() {
  if (m_panelWork) return;
  const auto n = notchedFrame();
  if (!n) return;
  const auto open = [this] {
    m_panelWork.reset();
    // The pointer and the state are read afresh, as the drag may have moved on or ended during the
    // delay.
    const QPointF q = pointerLocation();
    if (m_phase != Phase::window || m_panelShown || !inPanelZone(q)) return;
    m_panelShown = true;
    if (m_callbacks.openPanel) m_callbacks.openPanel();
    // m_panelShown is already set, so this update() can aim at a tile but does not come back here.
    update(q);
  };
  // A screen right above the notched one: the pointer may be on its way
  // there, so the page waits a moment.
  const QPointF above(midX(*n), maxY(*n) + 10);
  bool screenAbove = false;
  for (const ScreenInfo& s : screens())
    if (mouseInRect(above, WindowSnapper::frameOf(s))) screenAbove = true;
  if (screenAbove)
    m_panelWork = m_queue.after(kPanelDelay, open);
  else
    open();
}

// The only place that assigns m_target, which keeps the preview and the highlight in step with it.
// It also drops a pending shared-edge wait, so any new decision overrides the delayed one.
void WindowDrag::aim(const std::optional<Target>& t) {
  m_waiting.reset();
  // The preview never glides from one screen to another.
  if (m_target && t && !(m_target->screen == t->screen) && m_preview) m_preview->hide();
  m_target = t;
  if (t)
    showablePreview().show(snapLayout::rect(t->layout, WindowSnapper::visibleFrameOf(t->screen)));
  else if (m_preview)
    m_preview->hide();
  const std::optional<SnapLayout> layout = t ? std::optional(t->layout) : std::nullopt;
  if (m_snap && m_snap->highlight() != layout) m_snap->setHighlight(layout);
}

}  // namespace pebra
