/*
 * Locks the keyboard by grabbing it and covers each screen with an overlay whose completed hold
 * unlocks it again. lock() and unlock() keep the grab, the overlays, the screen connections and
 * m_locked in step. While locked, a change of screens rebuilds the overlays but leaves the grab in
 * place. The views share one QML engine, which is kept between locks and must outlive them.
 */
#include "alerts/KeyboardLockController.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>
#include <QTimer>

#include "alerts/KeyboardLockHold.h"
#include "core/Permissions.h"
#include "core/Qml.h"
#include "platform/KeyboardGrab.h"
#include "platform/Screens.h"

namespace pebra {

namespace {

const QUrl kOverlaySource = qmlFile(QStringLiteral("alerts"), QStringLiteral("KeyboardLockOverlay"));

}  // namespace

KeyboardLockController::KeyboardLockController(QObject* parent) : QObject(parent) {}

KeyboardLockController::~KeyboardLockController() {
  watchScreens(false);
  closeOverlays();
  if (m_locked) platform::KeyboardGrabs::get().release();
}

KeyboardLockController& KeyboardLockController::shared() {
  // The instance is never deleted, so no destructor runs after the application object is gone. The
  // post routine releases the views and the engine while Qt shuts down.
  static KeyboardLockController* instance = [] {
    qAddPostRoutine([] { shared().releaseViews(); });
    return new KeyboardLockController;
  }();
  return *instance;
}

void KeyboardLockController::releaseViews() {
  // The member is emptied before the deletions, so nothing reached from them finds a half-deleted
  // list.
  const QList<QPointer<QQuickView>> views = m_overlays;
  m_overlays.clear();
  for (const QPointer<QQuickView>& v : views) delete v.data();
  // Overlays closed before and still waiting for their deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Last, because the views deleted above use this engine.
  m_engine.reset();
}

void KeyboardLockController::lock() {
  if (m_locked) return;
  platform::KeyboardGrab& grab = platform::KeyboardGrabs::get();
  if (!grab.available()) {
    Permissions::shared().ask(Permissions::Kind::accessibility);
    return;
  }
  // Checked before grabbing: without a screen there would be no overlay to hold, and so no way to
  // unlock from one.
  if (platform::SystemScreens::get().screens().isEmpty()) return;
  if (!grab.grab()) return;
  showOverlay();
  watchScreens(true);
  m_locked = true;
  emit isLockedChanged();
}

void KeyboardLockController::unlock() {
  // Several overlays can each queue an unlock; the second finds nothing to do and the keyboard is
  // released once.
  if (!m_locked) return;
  platform::KeyboardGrabs::get().release();
  watchScreens(false);
  closeOverlays();
  m_locked = false;
  emit isLockedChanged();
}

QList<QQuickWindow*> KeyboardLockController::overlays() const {
  QList<QQuickWindow*> out;
  for (const QPointer<QQuickView>& v : m_overlays) {
    if (v) out << v.data();
  }
  return out;
}

void KeyboardLockController::screensChanged() {
  // One change of screens can send several signals. The first queues a rebuild for the next turn
  // of the event loop, and the others are absorbed by the flag.
  if (!m_locked || m_rebuildQueued) return;
  m_rebuildQueued = true;
  QTimer::singleShot(0, this, [this] {
    m_rebuildQueued = false;
    rebuild();
  });
}

void KeyboardLockController::rebuild() {
  // The keyboard may have been unlocked since the rebuild was queued.
  if (!m_locked) return;
  closeOverlays();
  showOverlay();
  watchScreens(false);
  watchScreens(true);  // the new screens' own signals too
}

void KeyboardLockController::showOverlay() {
  if (!m_engine) {
    m_engine = std::make_unique<QQmlEngine>();
  }
  for (const platform::ScreenInfo& screen : platform::SystemScreens::get().screens()) {
    auto* view = new QQuickView(m_engine.get(), nullptr);
    // The overlay bypasses the window manager and takes no focus, so the active window stays
    // active beneath it.
    view->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    QSurfaceFormat format = view->format();
    // An alpha channel must be requested before the window is created, or the see-through
    // background set below would be opaque. 0.62 × 255 rounds to an alpha of 158.
    format.setAlphaBufferSize(8);
    view->setFormat(format);
    view->setColor(QColor(0, 0, 0, qRound(0.62 * 255)));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    if (screen.screen) view->setScreen(screen.screen);
    view->setGeometry(screen.geometry);

    // Owned by the view, so it is destroyed together with its overlay.
    auto* hold = new KeyboardLockHold(view);
    // Later, so the overlay that finished the hold is not destroyed inside
    // its own handler.
    connect(hold, &KeyboardLockHold::completed, this, &KeyboardLockController::unlock, Qt::QueuedConnection);
    // Must come before setSource(), which creates the root object and hands it these values.
    view->setInitialProperties({{QStringLiteral("hold"), QVariant::fromValue<QObject*>(hold)}});
    view->setSource(kOverlaySource);
    view->show();
    // Above every other window, whichever program is active.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) view->raise();
    m_overlays << view;
  }
}

void KeyboardLockController::closeOverlays() {
  const QList<QPointer<QQuickView>> views = m_overlays;
  m_overlays.clear();
  for (const QPointer<QQuickView>& v : views) {
    if (!v) continue;
    // Hidden at once, since the deletion waits for the event loop.
    v->hide();
    v->deleteLater();
  }
}

void KeyboardLockController::watchScreens(bool on) {
  // Old connections are dropped whatever the argument, so switching on twice does not double them.
  for (const QMetaObject::Connection& c : m_screenWatch) disconnect(c);
  m_screenWatch.clear();
  if (!on || !qGuiApp) return;
  auto changed = [this] { screensChanged(); };
  m_screenWatch << connect(qGuiApp, &QGuiApplication::screenAdded, this, changed);
  m_screenWatch << connect(qGuiApp, &QGuiApplication::screenRemoved, this, changed);
  m_screenWatch << connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, changed);
  for (QScreen* s : QGuiApplication::screens())
    m_screenWatch << connect(s, &QScreen::geometryChanged, this, changed);
}

}  // namespace pebra
