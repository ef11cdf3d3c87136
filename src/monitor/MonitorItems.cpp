/*
 * Two painted QML items that keep their state in properties and redraw from it. A setter that
 * receives a new value stores it, emits its change signal and asks for a repaint; an equal value
 * does nothing, so a binding that writes back cannot loop. The chart turns its fields into
 * rectangles through historyBars, while the ring strokes its own circle and arc.
 */
#include "monitor/MonitorItems.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "monitor/MonitorKit.h"
#include "monitor/SystemStatsManager.h"

namespace pebra {

HistoryBarsItem::HistoryBarsItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
  connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

SystemStatsManager* HistoryBarsItem::stats() const { return m_stats; }

void HistoryBarsItem::setStats(SystemStatsManager* s) {
  if (s == m_stats) return;
  // The old service must be let go first, or its snapshots would go on repainting a chart that no
  // longer shows them. On the first call the connection is still empty and disconnecting it has no
  // effect.
  disconnect(m_published);
  m_stats = s;
  if (s) m_published = connect(s, &SystemStatsManager::nowChanged, this, [this] { update(); });
  emit statsChanged();
  update();
}

void HistoryBarsItem::setReading(const QString& r) {
  if (r == m_reading) return;
  m_reading = r;
  emit readingChanged();
  update();
}

void HistoryBarsItem::setSpan(double s) {
  if (s == m_span) return;
  m_span = s;
  emit spanChanged();
  update();
}

void HistoryBarsItem::setEnd(double e) {
  if (e == m_end) return;
  m_end = e;
  emit endChanged();
  update();
}

double HistoryBarsItem::drawnEnd() const {
  if (m_end > 0) return m_end;
  if (!m_stats) return 0;
  if (!m_stats->recent().isEmpty()) return m_stats->recent().last().date;
  return m_stats->clock();
}

void HistoryBarsItem::paint(QPainter* painter) {
  // A name that matches no reading leaves the item blank.
  const auto r = enumName::fromRaw<Reading>(m_reading);
  if (!r) return;
  static const QList<SystemPoint> none;
  const QList<SystemPoint>& points = !m_stats ? none : m_span > 180 ? m_stats->minutes() : m_stats->recent();
  historyBars::paint(*painter, historyBars::layout(points, *r, m_span, drawnEnd(), width(), height()));
}

RingArc::RingArc(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void RingArc::setFraction(double f) {
  if (f == m_fraction) return;
  m_fraction = f;
  emit fractionChanged();
  update();
}

void RingArc::setColor(const QColor& c) {
  if (c == m_color) return;
  m_color = c;
  emit colorChanged();
  update();
}

void RingArc::setLine(double l) {
  if (l == m_line) return;
  m_line = l;
  emit lineChanged();
  update();
}

void RingArc::paint(QPainter* painter) {
  const double side = std::min(width(), height());
  if (side <= 0) return;
  const double line = std::clamp(m_line, 0.0, side / 2);
  const QRectF circle(QPointF((width() - side) / 2 + line / 2, (height() - side) / 2 + line / 2),
                      QSizeF(side - line, side - line));
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setBrush(Qt::NoBrush);
  QColor track(Qt::white);
  track.setAlphaF(0.17f);
  painter->setPen(QPen(track, line));
  painter->drawEllipse(circle);
  const double degrees = ringDegrees(m_fraction);
  if (degrees <= 0) return;
  // Flat caps end the arc exactly at its angle; round ones would overshoot it.
  QPen arc(m_color, line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  painter->setPen(arc);
  // Qt counts angles anticlockwise from 3 o'clock in sixteenths of a degree.
  if (degrees >= 360) painter->drawEllipse(circle);
  else painter->drawArc(circle, 90 * 16, -int(std::lround(degrees * 16)));
}

}  // namespace pebra
