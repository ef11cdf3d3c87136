/*
 * Paints the bar in two passes: a white label over a pale track, then the liquid with the same
 * label in black, clipped to the front wave so the text changes colour at the water's edge. The
 * setters store a value and ask for a repaint. The motion is computed from the current time in
 * each paint, so the only animation state is the moment of the last stir.
 */
#include "alerts/LiquidBar.h"

#include <QFont>
#include <QPainter>
#include <QQuickWindow>
#include <QTimeZone>
#include <cmath>

#include "alerts/WaterShape.h"
#include "core/Moments.h"

namespace pebra {

LiquidBar::LiquidBar(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void LiquidBar::setLevel(double v) {
  if (v == m_level) return;
  m_level = v;
  emit levelChanged();
  update();
}

void LiquidBar::setColor(const QColor& c) {
  if (c == m_color) return;
  m_color = c;
  emit colorChanged();
  update();
}

void LiquidBar::setToken(int t) {
  if (t == m_token) return;
  m_token = t;
  // Only a change of token restarts the decay; the number itself does not affect the drawing.
  m_stirred = QDateTime::currentDateTimeUtc();
  emit tokenChanged();
  update();
}

void LiquidBar::setLabel(const QString& s) {
  if (s == m_label) return;
  m_label = s;
  emit labelChanged();
  update();
}

void LiquidBar::setLabelSize(double s) {
  if (s == m_labelSize) return;
  m_labelSize = s;
  emit labelChanged();
  update();
}

void LiquidBar::setLabelPadding(double p) {
  if (p == m_labelPadding) return;
  m_labelPadding = p;
  emit labelChanged();
  update();
}

// The result is 6.5 at the stir, about 1.41 after 1 s, and tends to 1. A negative time, as after
// the clock is set back, counts as 0.
double LiquidBar::swingAfter(double elapsed) { return 1 + 5.5 * std::exp(-2.6 * std::max(0.0, elapsed)); }

double LiquidBar::phaseAt(const QDateTime& moment) {
  // The remainder keeps the phase small, at the price of a jump every 1000 s: 1003 s gives 3 × 7 =
  // 21.
  return std::fmod(secondsSince2001(moment), 1000.0) * 7;
}

void LiquidBar::itemChange(ItemChange change, const ItemChangeData& data) {
  if (change == ItemSceneChange) follow(data.window);
  // The frame handler asks for nothing while the bar is hidden, so showing it must start the chain
  // of updates again.
  if (change == ItemVisibleHasChanged && data.boolValue) update();
  QQuickPaintedItem::itemChange(change, data);
}

void LiquidBar::follow(QQuickWindow* window) {
  // The old window's connection goes first, so a bar that moves or leaves is no longer driven by
  // it.
  disconnect(m_frames);
  if (!window) return;
  // Each frame asks for the next one while the bar is on screen.
  m_frames = connect(window, &QQuickWindow::afterAnimating, this, [this] {
    if (isVisible() && opacity() > 0) update();
  });
}

void LiquidBar::paint(QPainter* p) {
  const QRectF r = boundingRect();
  if (r.isEmpty()) return;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const double elapsed = double(m_stirred.msecsTo(now)) / 1000.0;
  const double swing = swingAfter(elapsed);
  const double phase = phaseAt(now);
  // Limited here and not in the setter, so the property keeps the value it was given.
  const double level = std::clamp(m_level, 0.0, 1.0);

  p->setRenderHint(QPainter::Antialiasing);
  QPainterPath capsule;
  capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
  p->setClipPath(capsule);

  QFont font;
  font.setPixelSize(std::max(1, int(std::lround(m_labelSize))));
  font.setWeight(QFont::Bold);
  p->setFont(font);
  const QRectF labelRect = r.adjusted(0, 0, -m_labelPadding, 0);
  const int align = Qt::AlignRight | Qt::AlignVCenter;

  // The empty track and the label over it.
  p->fillRect(r, QColor(255, 255, 255, int(0.16 * 255)));
  p->setPen(Qt::white);
  p->drawText(labelRect, align, m_label);

  // The back wave, a little ahead and lighter.
  QColor back = m_color;
  back.setAlphaF(0.4f * m_color.alphaF());
  const QPainterPath backPath = WaterShape{level, swing * 1.25, phase + 2.2, 5}.path(r);
  p->fillPath(backPath.intersected(capsule), back);

  // The front wave with the label in black inside it.
  const QPainterPath front = WaterShape{level, swing, phase, 0}.path(r).intersected(capsule);
  if (!front.isEmpty()) {
    // This replaces the capsule clip, which is why the wave was intersected with the capsule
    // beforehand.
    p->setClipPath(front);
    p->fillRect(r, m_color);
    p->setPen(Qt::black);
    p->drawText(labelRect, align, m_label);
  }
}

}  // namespace pebra
