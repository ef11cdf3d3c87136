/*
 * Turns pointer positions into delayed opening, closing and moving of the notch. Pointer moves
 * arrive in handleMouseMoved(), which tests them against rectangles derived from the closed notch
 * and the open panel, then starts or drops work on the queue. A non-null m_pendingOpen,
 * m_pendingClose or m_followWork means that its delay is running, and resetting it cancels the
 * work. The host calls setScreen() back while it builds a window; before that the closed rectangle
 * is null and moves are ignored. In notch coordinates y grows upwards, so QRectF::bottom() is the
 * upper edge of a screen.
 */
#include "app/PointerPolicy.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

#include "notch/NotchController.h"
#include "notch/surface/NotchGeometry.h"
#include "notch/surface/ScreenCoordinates.h"
#include "platform/PointerMonitor.h"
#include "settings/AppSettings.h"

namespace pebra {

PointerPolicy::PointerPolicy(NotchController& controller, AppSettings& settings, NotchHost& host, Sources sources,
                             WorkQueue& queue, QObject* parent)
    : QObject(parent),
      m_controller(controller),
      m_settings(settings),
      m_host(host),
      m_sources(std::move(sources)),
      m_queue(queue) {}

PointerPolicy::~PointerPolicy() = default;

void PointerPolicy::setPointer(platform::PointerMonitor* pointer) { m_pointer = pointer; }

void PointerPolicy::setupMouseMonitor(platform::PointerMonitor* pointer) {
  if (m_monitorsInstalled) return;
  m_monitorsInstalled = true;
  setPointer(pointer);
  // One monitor serves as the global and the local one: raw motion is
  // reported over every window, this program's own included.
  if (pointer) {
    connect(pointer, &platform::PointerMonitor::moved, this, &PointerPolicy::handleMouseMoved);
    pointer->start();
  }
  // Follow-the-pointer, delivered on the next turn of the event loop.
  connect(&m_settings, &AppSettings::notchFollowsChanged, this, [this] {
    const bool follows = m_settings.notchFollows();
    QTimer::singleShot(0, this, [this, follows] {
      if (open()) return;
      if (follows)
        followPointer();
      else
        moveNotch(NotchScreen::builtIn());
    });
  });
}

void PointerPolicy::setScreen(const platform::ScreenInfo& screen) {
  const ScreenCoordinates coords = ScreenCoordinates::current();
  m_notchFrame = coords.fromQt(QRectF(screen.geometry));
  m_closedRect = NotchGeometry::closedNotchRect(screen, coords);
}

bool PointerPolicy::open() const { return m_controller.isOpen(); }

std::optional<platform::ScreenInfo> PointerPolicy::notchScreen() const { return NotchScreen::withNotch(); }

// Exclusive maximum edges give a shared border to one screen: with screens spanning x 0 to 1920
// and 1920 to 3840, x = 1920 belongs to the second.
bool PointerPolicy::contains(const QRectF& r, const QPointF& p) {
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

QPointF PointerPolicy::pointerLocation() const {
  if (!m_pointer) return {};
  return ScreenCoordinates::current().fromQt(m_pointer->position());
}

// Negative because inset() shrinks, so the hot area grows by this much on each side. A closed
// notch 200 wide reacts over 312 when something is live or sides are set, otherwise over 212.
qreal PointerPolicy::closedPad() const {
  const bool live = (m_sources.isPlaying && m_sources.isPlaying()) || running() ||
                    (m_sources.countdownSet && m_sources.countdownSet()) || m_settings.hasSides();
  return live ? -56 : -6;
}

QRectF PointerPolicy::hotArea() const { return inset(m_closedRect, closedPad(), -6); }

QRectF PointerPolicy::farArea() const { return inset(m_closedRect, -120, -60); }

// The hit area of the reminder card, centred at the top of the screen. With a top inset, a 200 by
// 32 notch gives a card 384 wide and 106 high, of which the middle 364 count. Without one the card
// is 340 wide and 74 high. An open panel or a showing indicator takes precedence, and there is no
// area then.
std::optional<QRectF> PointerPolicy::reminderArea() const {
  if (open()) return std::nullopt;
  if (m_sources.hudShowing && m_sources.hudShowing()) return std::nullopt;
  if (!m_sources.reminderAlertShown || !m_sources.reminderAlertShown()) return std::nullopt;
  const auto screen = notchScreen();
  if (!screen) return std::nullopt;
  const QRectF frame = ScreenCoordinates::current().fromQt(QRectF(screen->geometry));
  const qreal t = screen->topSafeInset;
  const qreal w = m_closedRect.width();
  const qreal h = m_closedRect.height();
  const qreal width = t > 0 ? w + 184 : 340;
  const qreal height = (t > 0 ? h + 32 : h) + 42;
  const QRectF card(frame.center().x() - width * 0.5, frame.bottom() - height, width, height);
  return inset(card, 10, 0);
}

// The left and right parts beside the closed notch while the timer runs. For a notch 200 by 32
// centred at x = 960 with controls shown, total is 504 and x0 is 708, so the left part spans 702
// to 762 and the right one 1050 to 1218.
std::optional<std::pair<QRectF, QRectF>> PointerPolicy::liveClusterRects() const {
  const auto screen = notchScreen();
  if (!screen) return std::nullopt;
  const QRectF frame = ScreenCoordinates::current().fromQt(QRectF(screen->geometry));
  const bool c = m_settings.showPomodoroControls();
  const qreal w = m_closedRect.width();
  const qreal h = m_closedRect.height();
  const qreal total = w + (c ? 304 : 144);
  const qreal side = c ? 168 : 78;
  const qreal x0 = frame.center().x() - total * 0.5;
  const qreal top = frame.bottom();
  return std::pair{QRectF(x0 - 6, top - h, h + 28, h), QRectF(x0 + total - side + 6, top - h, side, h)};
}

bool PointerPolicy::isOverLiveControls(const QPointF& p) const {
  if (!running() || open() || !m_settings.showPomodoroControls()) return false;
  const auto rects = liveClusterRects();
  return rects && contains(rects->second, p);
}

// The height is passed in so that handleMouseMoved() can test both the current and the remembered
// panel height. Edges are inclusive here, unlike in contains(), so a pointer on the screen's upper
// edge still counts.
bool PointerPolicy::isInOpenForm(const QPointF& p, qreal h) const {
  const auto screen = notchScreen();
  if (!screen) return false;
  const QRectF frame = ScreenCoordinates::current().fromQt(QRectF(screen->geometry));
  const qreal cx = frame.center().x();
  const qreal top = frame.bottom();
  const qreal dx = std::abs(p.x() - cx);
  const auto size = m_sources.fixedSize ? m_sources.fixedSize(m_controller.activeView()) : std::nullopt;
  const qreal halfWidth = size ? size->width() * 0.5 + 8 : 468;
  if (dx <= halfWidth && top - h - 8 <= p.y() && p.y() <= top) return true;
  // The strip of buttons below the panel. Three buttons give (174 + 4 + 20) / 2 + 8, so 107 to
  // either side of the centre.
  const qsizetype n = m_settings.bottomButtons().size();
  if (n > 0 && dx <= (qreal(n) * 58 + qreal(n - 1) * 2 + 20) * 0.5 + 8 && top - h - 62 <= p.y() && p.y() <= top - h)
    return true;
  return false;
}

void PointerPolicy::handleMouseMoved() {
  if (m_closedRect == QRectF()) return;
  const QPointF m = pointerLocation();

  followPointer();

  // The card takes over while it shows: hovering holds the alert instead of opening the notch.
  if (const auto card = reminderArea()) {
    const bool inside = contains(*card, m);
    m_host.setIgnoresMouseEvents(!inside);
    if (m_sources.holdAlert) m_sources.holdAlert(inside);
    m_pendingOpen.reset();
    return;
  }

  const bool far = !contains(farArea(), m);
  // The first far move still runs to the end, which drops a pending open; the far moves after it
  // stop here while the notch is closed and no timer runs.
  if (far && m_pointerWasFar && !open() && !running()) {
    m_pointerWasFar = true;
    return;
  }

  if (running() && !open() && m_host.hasWindow()) {
    const auto rects = liveClusterRects();
    m_host.setIgnoresMouseEvents(!(rects && (contains(rects->first, m) || contains(rects->second, m))));
  }

  const bool inHot = contains(hotArea(), m);
  const qreal h = m_controller.openPanelHeight();
  const qreal hEff = open() ? std::max(h, m_stickyOpenH) : h;
  const bool inside = inHot || (open() && isInOpenForm(m, hEff));

  if (inside) {
    // Keeps a shrinking panel from closing under a resting pointer. If it goes from 400 to 200
    // high with the pointer 300 below the top, the remembered 400 still counts as inside; once the
    // pointer comes within 208, the remembered height drops to 200.
    if (open()) m_stickyOpenH = (inHot || isInOpenForm(m, h)) ? h : hEff;
    m_pendingClose.reset();
    if (finished()) m_doneAcknowledged = true;
    if (isOverLiveControls(m)) {
      m_pendingOpen.reset();
    } else if (!open() && !m_pendingOpen) {
      m_pendingOpen = m_queue.after(m_settings.openHoverDelay(), [this] { openCheck(); });
    }
  } else {
    m_pendingOpen.reset();
    do {
      // Tested before the height is cleared, so a menu or an outside drag leaves the remembered
      // height intact.
      if (m_menuOpen || m_heldOpen) break;
      m_stickyOpenH = 0;
      if (m_controller.pinned()) break;
      // The translation page stays while something can be typed into it.
      if (open() && m_controller.activeView() == QLatin1String("translate") && m_sources.canTranslate &&
          m_sources.canTranslate())
        break;
      // A finished phase keeps the panel open until the pointer has been over it once.
      if (finished() && !m_doneAcknowledged) break;
      if (open() && !m_pendingClose) m_pendingClose = m_queue.after(kCloseDelay, [this] { closeNow(); });
    } while (false);
  }

  m_pointerWasFar = far;
}

// The pointer may have moved or the notch opened during the delay, so the conditions are tested
// again.
void PointerPolicy::openCheck() {
  m_pendingOpen.reset();
  const QPointF m = pointerLocation();
  if (isOverLiveControls(m)) return;
  if (contains(hotArea(), m) && !open()) m_controller.setIsOpen(true);
}

void PointerPolicy::closeNow() {
  if (finished() && m_sources.dismissFinished) m_sources.dismissFinished();
  m_controller.close();
  m_pendingClose.reset();
}

// Applies the mouse rules without waiting for a move, as a rebuilt window needs. A closed notch
// with neither card nor timer ignores the mouse; hovering still opens it, because positions come
// from the monitor and not from the window.
void PointerPolicy::updateMouseInteractivity() {
  if (!m_host.hasWindow()) return;
  if (open()) {
    m_host.setIgnoresMouseEvents(false);
    return;
  }
  const QPointF m = pointerLocation();
  if (const auto card = reminderArea()) {
    m_host.setIgnoresMouseEvents(!contains(*card, m));
    return;
  }
  if (!running()) {
    m_host.setIgnoresMouseEvents(true);
    return;
  }
  const auto rects = liveClusterRects();
  m_host.setIgnoresMouseEvents(!(rects && (contains(rects->first, m) || contains(rects->second, m))));
}

void PointerPolicy::followPointer() {
  if (!m_settings.notchFollows()) return;
  if (contains(m_notchFrame, pointerLocation())) return;
  if (m_followWork || open()) return;
  // Later moves do not restart this delay. The screen is chosen from where the pointer is when it
  // ends, and a pointer on none of the screens moves nothing.
  m_followWork = m_queue.after(kFollowDelay, [this] {
    m_followWork.reset();
    if (!m_settings.notchFollows() || open()) return;
    const ScreenCoordinates coords = ScreenCoordinates::current();
    const QPointF m = pointerLocation();
    for (const auto& s : platform::SystemScreens::get().screens()) {
      if (contains(coords.fromQt(QRectF(s.geometry)), m)) {
        moveNotch(s);
        return;
      }
    }
  });
}

void PointerPolicy::moveNotch(const std::optional<platform::ScreenInfo>& screen) {
  const std::optional<quint32> target = screen ? screen->displayID : std::nullopt;
  const auto current = NotchScreen::withNotch();
  const std::optional<quint32> now = current ? current->displayID : std::nullopt;
  if (target == now) return;
  // Must precede setupWindow(), which asks NotchScreen::withNotch() where to build.
  NotchScreen::setNotchID(target);
  m_pendingOpen.reset();
  m_host.setupWindow();
  updateMouseInteractivity();
  if (m_host.hasWindow()) m_host.fadeIn();
}

}  // namespace pebra
