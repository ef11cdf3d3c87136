/*
 * Keeps a window in place whose bounding and input shapes decide where it shows and takes the
 * pointer: the constructor works out one region, and applyShapes() sets both shapes to that region
 * while armed and to nothing otherwise. The constructor creates the native window before it sets
 * any shape, and the first expose after each orderFront() sets them again. Painting only fills the
 * rectangle, and event() offers each event to a FileDrag first, which leads to the four callbacks.
 */
#include "shelf/NotchDropWindow.h"

#include <QPainter>
#include <QVariant>

#include "notch/surface/FileDrag.h"
#include "notch/surface/NotchShapes.h"
#include "platform/X11WindowShaper.h"

namespace pebra {

namespace {
constexpr Qt::WindowFlags kFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                   Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus;
// The bare closed notch's corners.
constexpr qreal kClosedRadius = 10;
}  // namespace

QRectF NotchDropWindow::frameFor(const QRectF& closedRect) {
  return closedRect.adjusted(-kMargin, 0, kMargin, 0);
}

NotchDropWindow::NotchDropWindow(const QRectF& closedRect, QWindow* above) {
  auto& shaper = platform::WindowShaping::get();
  setFlags(kFlags);
  setProperty("_q_showWithoutActivating", true);
  if (above) {
    setScreen(above->screen());
    // Window managers keep a transient window above the one it belongs to.
    setTransientParent(above);
  }
  m_translucent = shaper.compositing();
  if (m_translucent) {
    QSurfaceFormat format = requestedFormat();
    // The alpha channel has to be asked for before create(), which fixes the native window's
    // format.
    format.setAlphaBufferSize(8);
    setFormat(format);
  }
  const QRect frame = frameFor(closedRect).toRect();
  setGeometry(frame);
  // Equal minimum and maximum sizes pin the window, so m_shown, computed once below, keeps
  // matching it.
  setMinimumSize(frame.size());
  setMaximumSize(frame.size());

  const QRect local(QPoint(0, 0), frame.size());
  if (m_translucent) {
    m_shown = QRegion(local);
  } else {
    // A closed notch 200 wide gives a window 248 wide, with the notch from x = 24 to 224 inside
    // it.
    const QRectF notch(kMargin, 0, closedRect.width(), closedRect.height());
    m_shown = filledRegion(NotchShape{kClosedRadius, kClosedRadius}.path(notch));
  }
  create();
  shaper.setPanelHints(*this);
  applyShapes();
}

void NotchDropWindow::applyShapes() {
  auto& shaper = platform::WindowShaping::get();
  const QRegion region = m_armed ? m_shown : QRegion();
  shaper.setBoundingShape(*this, region);
  shaper.setInputShape(*this, region);
}

void NotchDropWindow::setArmed(bool armed) {
  if (armed == m_armed) return;
  m_armed = armed;
  applyShapes();
}

void NotchDropWindow::orderFront() {
  platform::WindowShaping::get().setPanelHints(*this);
  m_reshapeOnExpose = true;
  show();
  raise();
}

void NotchDropWindow::exposeEvent(QExposeEvent* e) {
  QRasterWindow::exposeEvent(e);
  if (m_reshapeOnExpose && isExposed()) {
    m_reshapeOnExpose = false;
    applyShapes();
  }
}

void NotchDropWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Source mode replaces the pixels; blending a transparent colour over them would leave the old
  // ones.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(QRect(QPoint(0, 0), size()), m_translucent ? QColor(Qt::transparent) : QColor(Qt::black));
}

bool NotchDropWindow::event(QEvent* e) {
  const FileDrag drag{[this](const QList<QUrl>& urls, QPointF) {
                        if (onEnter) onEnter(urls);
                      },
                      [this](QPointF) {
                        if (onUpdate) onUpdate();
                      },
                      onExit,
                      [this](const QList<QUrl>& urls, QPointF) {
                        if (onDrop) onDrop(urls);
                      }};
  return drag.handle(e) || QRasterWindow::event(e);
}

}  // namespace pebra
