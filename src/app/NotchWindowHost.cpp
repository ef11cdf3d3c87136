/*
 * Owns the notch window and the drop window laid over the closed notch, and replaces them as a
 * pair. setupWindow() does the central work: it retires the old pair, hands the chosen screen to
 * the pointer policy, reads the closed rectangle back and builds the new pair from it. Screen
 * changes lead there through checkScreens(), and the policy calls it when it moves the notch. The
 * policy is used from the first build on, so setPolicy() must come before it.
 */
#include "app/NotchWindowHost.h"

#include <QPropertyAnimation>
#include <QQmlEngine>

#include "app/DragRouting.h"
#include "app/SystemObservers.h"
#include "core/Qml.h"
#include "notch/surface/NotchGeometry.h"
#include "notch/surface/NotchWindow.h"
#include "notch/surface/ScreenCoordinates.h"
#include "platform/CaptureHiding.h"
#include "platform/PointerMonitor.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "shelf/NotchDropWindow.h"

namespace pebra {

NotchWindowHost::NotchWindowHost(Parts parts, QObject* parent) : QObject(parent), m_parts(std::move(parts)) {}

// Deletes at once instead of scheduling it. A QPointer turns null when its window goes, so a
// retired window whose scheduled deletion has already run is skipped.
NotchWindowHost::~NotchWindowHost() {
  if (m_dropWindow) delete m_dropWindow.data();
  if (m_window) delete m_window.data();
  // Windows replaced since their deletion was scheduled: their views hold
  // the managers that go with the delegate.
  for (const QPointer<QWindow>& w : std::as_const(m_retiredWindows))
    if (w) delete w.data();
}

void NotchWindowHost::setIgnoresMouseEvents(bool ignores) {
  if (m_window) m_window->setIgnoresMouseEvents(ignores);
}

void NotchWindowHost::setupWindow() {
  const auto screen = NotchScreen::withNotch();
  // Without a notch screen the present windows stay as they are.
  if (!screen) return;
  m_retiredWindows.removeIf([](const QPointer<QWindow>& w) { return w.isNull(); });
  if (m_window) {
    m_window->hide();
    m_window->deleteLater();
    m_retiredWindows.append(m_window.data());
    m_window = nullptr;
    m_rootView = nullptr;
  }
  if (m_dropWindow) {
    m_dropWindow->hide();
    m_dropWindow->deleteLater();
    m_retiredWindows.append(m_dropWindow.data());
    m_dropWindow = nullptr;
  }
  // setScreen() computes the closed rectangle that the next line and buildDropWindow() read, so it
  // must come before both.
  m_policy->setScreen(*screen);
  const QRectF closed = m_policy->closedRect();

  if (!m_engine) m_engine = std::make_unique<QQmlEngine>();
  auto* window = new NotchWindow(*screen);
  m_rootView = new NotchRootView(m_parts.models(), closed.size(), screen->topSafeInset > 0, NotchForm::kBarProtrude,
                                 window);
  if (m_parts.joinRootView) m_parts.joinRootView(*m_rootView);
  window->load(*m_engine, qmlFile(QStringLiteral("notch"), QStringLiteral("NotchRootView")),
               {{QStringLiteral("view"), QVariant::fromValue<QObject*>(m_rootView)}});
  m_parts.routing.installPageHandlers();
  m_parts.routing.install(*window);
  window->show();
  // buildDropWindow() passes m_window on and applyCaptureHiding() reads both window members, so
  // the order of these steps matters.
  m_window = window;
  // The notch is on every workspace whether or not the screen has a camera
  // housing.
  buildDropWindow();
  applyCaptureHiding(m_parts.settings.hideFromCapture());
  emit windowRebuilt();
}

void NotchWindowHost::buildDropWindow() {
  const QRectF closed = ScreenCoordinates::current().toQt(m_policy->closedRect());
  auto* drop = new NotchDropWindow(closed, m_window);
  m_parts.routing.install(*drop);
  drop->orderFront();
  m_dropWindow = drop;
}

void NotchWindowHost::fadeIn() {
  if (!m_window) return;
  m_window->setOpacity(0);
  // The window is the animation's parent, so a window deleted during the fade takes the animation
  // with it.
  auto* fade = new QPropertyAnimation(m_window.data(), "opacity", m_window.data());
  fade->setDuration(250);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void NotchWindowHost::observeScreens() {
  // screenObserver() dereferences m_screens, so it may be called only after this has run.
  if (m_screens) return;
  m_screens = std::make_unique<ScreenObserver>(m_parts.queue, [this] { checkScreens(); });
  m_screens->start();
}

void NotchWindowHost::checkScreens() {
  const auto screen = NotchScreen::withNotch();
  if (!screen) return;
  const QRectF rect = NotchGeometry::closedNotchRect(*screen);
  const bool rebuild = rect != m_policy->closedRect() || !m_window ||
                       screen->geometry.width() != m_window->geometry().width() ||
                       screen->geometry.top() != m_window->geometry().top();
  if (!rebuild) return;
  setupWindow();
  // setupWindow() does not set where the new window takes the mouse, so that is worked out here.
  m_policy->updateMouseInteractivity();
}

void NotchWindowHost::followButtons(platform::PointerMonitor& pointer) {
  connect(&pointer, &platform::PointerMonitor::buttonsChanged, this, [this, p = &pointer] { updateDropArming(*p); });
  connect(&pointer, &platform::PointerMonitor::moved, this, [this, p = &pointer] {
    // While armed, moves count even with no button held, so that the window can be disarmed.
    if (p->buttonHeld() || (m_dropWindow && m_dropWindow->armed())) updateDropArming(*p);
  });
}

void NotchWindowHost::updateDropArming(const platform::PointerMonitor& pointer) {
  if (!m_dropWindow) return;
  constexpr qreal kReachSide = 120, kReachBelow = 160;
  // A drop window spanning x 800 to 1000 and y 0 to 32 gives a reach of x 680 to 1120 and y -1 to
  // 192.
  const QRectF reach = QRectF(m_dropWindow->geometry()).adjusted(-kReachSide, -1, kReachSide, kReachBelow);
  m_dropWindow->setArmed(pointer.buttonHeld() && reach.contains(pointer.position()));
}

void NotchWindowHost::applyCaptureHiding(bool hidden) {
  auto& capture = platform::WindowCapture::get();
  if (m_window) capture.setHidden(*m_window, hidden);
  if (m_dropWindow) capture.setHidden(*m_dropWindow, hidden);
  if (QWindow* w = SettingsWindowController::shared().window()) capture.setHidden(*w, hidden);
}

}  // namespace pebra
