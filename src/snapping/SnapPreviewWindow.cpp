/*
 * Shows the landing rectangle in a window that takes no input, drawn in one of two ways chosen
 * once in the constructor. With a compositor, render() paints tint and border into a backing store
 * with alpha. Without one m_store stays null, render() returns at once, and applyShape() cuts the
 * window down to the ring, coloured by its background. show() places and fades the window in the
 * first time and afterwards moves it through m_move, whose steps end in setGeometry().
 */
#include "snapping/SnapPreviewWindow.h"

#include <QBackingStore>
#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVariantAnimation>

#include "notch/surface/NotchShapes.h"
#include "notch/surface/ScreenCoordinates.h"
#include "platform/X11WindowShaper.h"

namespace pebra {

namespace {

constexpr Qt::WindowFlags kFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                   Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus |
                                   Qt::WindowTransparentForInput;

// White at 55 %, on the dark tint where a compositor blends, else that mix.
const QColor kTint = QColor::fromRgbF(0.11f, 0.11f, 0.12f, 0.55f);
const QColor kBorderColor = QColor::fromRgbF(1, 1, 1, 0.55f);
// White at 0.55 over the tint's 0.11 gives 0.55 + 0.45 * 0.11 = 0.5995, hence 0.6.
const QColor kOpaqueBorder = QColor::fromRgbF(0.6f, 0.6f, 0.6f, 1);

QPainterPath rounded(const QRectF& r, qreal radius) {
  QPainterPath p;
  p.addRoundedRect(r, radius, radius);
  return p;
}

// The border's inner edge: the outline inset by its width.
QPainterPath inner(const QSizeF& size) {
  const qreal b = SnapPreviewWindow::kBorder;
  // The radius shrinks with the inset, 14 to 12, so both arcs share a centre and the border keeps
  // its width round the corners.
  return rounded(QRectF(QPointF(0, 0), size).adjusted(b, b, -b, -b), SnapPreviewWindow::kRadius - b);
}

}  // namespace

SnapPreviewWindow::SnapPreviewWindow() {
  auto& shaper = platform::WindowShaping::get();
  setSurfaceType(QSurface::RasterSurface);
  setFlags(kFlags);
  setProperty("_q_showWithoutActivating", true);
  setTitle(QString::fromLatin1(kTitle));
  m_translucent = shaper.compositing();
  if (m_translucent) {
    QSurfaceFormat format = requestedFormat();
    // The format has to be set before create(): the native window takes its alpha channel from it
    // and does not gain one later.
    format.setAlphaBufferSize(8);
    setFormat(format);
  }
  resize(100, 100);
  create();
  shaper.setPanelHints(*this);
  if (m_translucent)
    m_store = std::make_unique<QBackingStore>(this);
  else
    shaper.setBackground(*this, kOpaqueBorder);

  m_fade = new QPropertyAnimation(this, "opacity", this);
  m_fade->setStartValue(0.0);
  m_fade->setEndValue(1.0);
  m_fade->setDuration(kFadeMs);
  m_fade->setEasingCurve(QEasingCurve::InOutQuad);

  m_move = new QVariantAnimation(this);
  m_move->setDuration(kMoveMs);
  QEasingCurve easeOut(QEasingCurve::BezierSpline);
  easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
  m_move->setEasingCurve(easeOut);
  // The animation interpolates in fractions and each step is rounded on its own, so rounding
  // errors do not add up over the glide.
  connect(m_move, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { setGeometry(v.toRectF().toRect()); });
}

SnapPreviewWindow::~SnapPreviewWindow() = default;

QColor SnapPreviewWindow::opaqueBorder() { return kOpaqueBorder; }

QRegion SnapPreviewWindow::ring(const QSize& size) {
  return filledRegion(rounded(QRectF(QPointF(0, 0), size), kRadius).subtracted(inner(size)));
}

void SnapPreviewWindow::show(const QRectF& r) {
  const QRect to = ScreenCoordinates::current().toQt(r).toRect();
  if (!m_shown) {
    m_move->stop();
    m_destination = to;
    setGeometry(to);
    // Transparent before it is mapped, or the window could flash at full opacity before the fade
    // starts.
    setOpacity(0);
    // A window manager drops the states of a withdrawn window.
    platform::WindowShaping::get().setPanelHints(*this);
    // Showing at an unchanged size need not bring a resizeEvent(), so the first expose applies the
    // shapes instead.
    m_reshapeOnExpose = true;
    QWindow::show();
    raise();
    m_fade->start();
    m_shown = true;
    return;
  }
  // Already there or on its way: the glide goes on as it is.
  if (to == m_destination) return;
  m_destination = to;
  m_move->stop();
  // Starting from the present geometry lets a glide that gets a new destination midway go on from
  // where it is.
  m_move->setStartValue(QRectF(geometry()));
  m_move->setEndValue(QRectF(to));
  m_move->start();
}

void SnapPreviewWindow::hide() {
  if (!m_shown) return;
  // The opacity stays where the fade stopped; the next show() sets it back to 0.
  m_fade->stop();
  m_move->stop();
  QWindow::hide();
  m_shown = false;
}

void SnapPreviewWindow::applyShape() {
  auto& shaper = platform::WindowShaping::get();
  const QRegion all(QRect(QPoint(0, 0), size()));
  shaper.setBoundingShape(*this, m_translucent ? all : ring(size()));
  shaper.setInputShape(*this, QRegion());
}

void SnapPreviewWindow::resizeEvent(QResizeEvent* e) {
  QWindow::resizeEvent(e);
  applyShape();
  render();
}

void SnapPreviewWindow::exposeEvent(QExposeEvent* e) {
  QWindow::exposeEvent(e);
  if (m_reshapeOnExpose && isExposed()) {
    m_reshapeOnExpose = false;
    applyShape();
  }
  render();
}

void SnapPreviewWindow::render() {
  if (!m_store || !isExposed()) return;
  const QRect all(QPoint(0, 0), size());
  m_store->resize(size());
  m_store->beginPaint(all);
  {
    // The painter lives in its own scope because it must have ended before endPaint().
    QPainter p(m_store->paintDevice());
    // Source mode replaces the old pixels with transparent ones; blending a transparent colour
    // over them would leave the previous frame in place.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(all, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = rounded(QRectF(all), kRadius);
    p.fillPath(inner(size()), kTint);
    p.fillPath(outline.subtracted(inner(size())), kBorderColor);
  }
  m_store->endPaint();
  m_store->flush(all);
}

}  // namespace pebra
