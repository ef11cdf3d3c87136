/*
 * Builds the closed and open outlines clockwise from the top left corner, and converts a path to a
 * region. OpenPanelShape::path() draws from metrics(), which shrinks radii and tab to fit, and
 * falls back to NotchShape when no tab fits.
 */
#include "notch/surface/NotchShapes.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace pebra {

QPainterPath NotchShape::path(const QRectF& r) const {
  // The top radius is limited first and the bottom one gets half of what remains: at height 32 a
  // topRadius of 20 becomes 16, and b is at most 8.
  const qreal t = std::min(topRadius, r.height() * 0.5);
  const qreal b = std::min(bottomRadius, (r.height() - t) * 0.5);
  const qreal minX = r.left(), minY = r.top(), maxX = r.right(), maxY = r.bottom();

  QPainterPath p;
  p.moveTo(minX, minY);
  p.quadTo(minX + t, minY, minX + t, minY + t);
  p.lineTo(minX + t, maxY - b);
  p.quadTo(minX + t, maxY, minX + t + b, maxY);
  p.lineTo(maxX - t - b, maxY);
  p.quadTo(maxX - t, maxY, maxX - t, maxY - b);
  p.lineTo(maxX - t, minY + t);
  p.quadTo(maxX - t, minY, maxX, minY);
  p.closeSubpath();
  return p;
}

OpenPanelShape::Metrics OpenPanelShape::metrics(const QRectF& r) const {
  Metrics m;
  const qreal w = r.width(), h = r.height();
  // NaN fails the comparison and gives 0 too.
  m.bh = barHeight >= 0 ? barHeight : 0;
  // The outer max turns a negative limit, from a bar deeper than the rectangle, into 0.
  m.t = std::max(std::min((h - m.bh) * 0.5, topRadius), qreal(0));
  m.pb = std::max(std::min(h - m.bh - m.t, panelBottomRadius), qreal(0));
  // Width 400 with t 20 and pb 30 leaves at most 272 for the tab. The 14 spare on each side
  // guarantees the shoulder limit below is at least 10.
  m.tw = std::min(w - 2 * (m.t + m.pb + 14), barWidth);
  m.hasTab = !(m.bh <= 0.5 || m.tw <= 20);
  // The fields below stay 0 here, so callers must check hasTab before using them.
  if (!m.hasTab) return m;
  m.y0 = r.bottom() - m.bh;
  const qreal half = m.tw * 0.5;
  m.left = r.center().x() - half;
  m.right = r.center().x() + half;
  // Stopping 2 short of half the width keeps a flat stretch of at least 4 between the corners.
  m.ir = std::min(half - 2, inner);
  m.sr = std::max(std::min((w - m.tw) * 0.5 - m.pb - m.t - 4, outer), qreal(0));
  m.k = (m.ir + m.sr) * 0.56;
  return m;
}

QPainterPath OpenPanelShape::path(const QRectF& r) const {
  const Metrics m = metrics(r);
  if (!m.hasTab) return NotchShape{m.t, m.pb}.path(r);

  const qreal minX = r.left(), minY = r.top(), maxX = r.right(), maxY = r.bottom();
  const qreal t = m.t, pb = m.pb, y0 = m.y0, left = m.left, right = m.right, ir = m.ir, sr = m.sr, k = m.k;

  QPainterPath p;
  p.moveTo(minX, minY);
  p.quadTo(minX + t, minY, minX + t, minY + t);
  p.lineTo(minX + t, y0 - pb);
  p.quadTo(minX + t, y0, minX + t + pb, y0);
  p.lineTo(left - sr, y0);
  // Each control point shares its end point's y, so the shoulder meets both edges without a kink;
  // k sets how far the curve hugs them.
  p.cubicTo(left - sr + k, y0, left + ir - k, maxY, left + ir, maxY);
  p.lineTo(right - ir, maxY);
  p.cubicTo(right - ir + k, maxY, right + sr - k, y0, right + sr, y0);
  p.lineTo(maxX - t - pb, y0);
  p.quadTo(maxX - t, y0, maxX - t, y0 - pb);
  p.lineTo(maxX - t, minY + t);
  p.quadTo(maxX - t, minY, maxX, minY);
  p.closeSubpath();
  return p;
}

QRegion filledRegion(const QPainterPath& path) {
  if (path.isEmpty()) return {};
  // Curves become short straight segments, then points are rounded to whole pixels, as QRegion
  // takes integers.
  return QRegion(path.toFillPolygon().toPolygon(), path.fillRule());
}

}  // namespace pebra
