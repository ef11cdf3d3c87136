#include "notch/surface/NotchWindow.h"

#include <QSurfaceFormat>

#include "notch/surface/NotchGeometry.h"
#include "notch/surface/ScreenCoordinates.h"
#include "platform/X11WindowShaper.h"

namespace pebra {

namespace {
constexpr Qt::WindowFlags kFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                   Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus;
}

NotchWindow::NotchWindow(const platform::ScreenInfo& screen, QQuickItem* rootItem) : m_screen(screen) {
  auto& shaper = platform::WindowShaping::get();
  setFlags(kFlags);
  // Mapping the window must not move the focus to it.
  setProperty("_q_showWithoutActivating", true);

  m_translucent = seeThroughWhenComposited();

  if (screen.screen) setScreen(screen.screen);
  const ScreenCoordinates coords = ScreenCoordinates::current();
  const QRect frame = coords.toQt(NotchGeometry::windowFrame(screen, coords)).toRect();
  setGeometry(frame);
  setMinimumSize(frame.size());
  setMaximumSize(frame.size());
  m_closedLocal = coords.toWindow(NotchGeometry::closedNotchRect(screen, coords), frame);

  create();
  shaper.setPanelHints(*this);
  applyShapes();

  m_focusWatch[0] = connect(this, &QQuickWindow::activeFocusItemChanged, this, [this] { takeFocusFor(activeFocusItem()); });
  m_focusWatch[1] = connect(this, &QWindow::activeChanged, this, [this] {
    if (!isActive()) setAcceptsFocus(false);
  });

  if (rootItem) setRootItem(rootItem);
}

NotchWindow::~NotchWindow() {
  // The scene's teardown in the base class moves the focus; this part is
  // gone by then.
  for (const auto& c : m_focusWatch) disconnect(c);
}

void NotchWindow::setDrawnRegion(const QRegion& region) {
  if (region == m_drawn) return;
  m_drawn = region;
  applyShapes();
}

void NotchWindow::setIgnoresMouseEvents(bool ignores) {
  if (ignores == m_ignoresMouse) return;
  m_ignoresMouse = ignores;
  applyInputShape();
  emit ignoresMouseEventsChanged();
}

void NotchWindow::applyShapes() {
  QRegion bounding = m_drawn;
  if (m_translucent && !m_drawn.isEmpty()) {
    // Room for the antialiased edge.
    for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
      bounding += m_drawn.translated(d);
    bounding &= QRegion(QRect(QPoint(0, 0), size()));
  }
  platform::WindowShaping::get().setBoundingShape(*this, bounding);
  applyInputShape();
}

void NotchWindow::applyInputShape() {
  platform::WindowShaping::get().setInputShape(*this, m_ignoresMouse ? QRegion() : m_drawn);
}

void NotchWindow::showEvent(QShowEvent* e) {
  // A window manager drops the states of a withdrawn window.
  platform::WindowShaping::get().setPanelHints(*this);
  m_reshapeOnExpose = true;
  ClickThroughHostingView::showEvent(e);
}

void NotchWindow::exposeEvent(QExposeEvent* e) {
  ClickThroughHostingView::exposeEvent(e);
  if (m_reshapeOnExpose && isExposed()) {
    // A window manager that frames the window learns the shapes from their
    // change notices, and it starts listening only when it takes the window.
    m_reshapeOnExpose = false;
    applyShapes();
  }
}

void NotchWindow::takeFocusFor(QQuickItem* item) {
  if (!item || !(item->flags() & QQuickItem::ItemAcceptsInputMethod) || isActive()) return;
  setAcceptsFocus(true);
  requestActivate();
}

void NotchWindow::setAcceptsFocus(bool accepts) {
  const bool acceptsNow = !(flags() & Qt::WindowDoesNotAcceptFocus);
  if (accepts == acceptsNow) return;
  setFlags(accepts ? (kFlags & ~Qt::WindowDoesNotAcceptFocus) : kFlags);
  // Changing the flags rewrites the window type.
  platform::WindowShaping::get().setPanelHints(*this);
}

}  // namespace pebra
