/*
 * Builds the closed outline of a fill whose right edge is a sampled sine wave.
 */
#include "alerts/WaterShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pebra {

// Level 0.05 gives 0.6; from 1/12 to 11/12 it is 1.
double WaterShape::taper() const { return std::min(std::min(level, 1 - level) * 12, 1.0); }

QPainterPath WaterShape::path(const QRectF& rect) const {
  QPainterPath p;
  if (level <= 0.004) return p;
  const double t0 = taper();
  const double edge = rect.width() * level + ahead * t0;
  // A level above 1 makes the taper negative; the clamp stops the wave inverting.
  const double amplitude = swing * std::max(t0, 0.0);
  p.moveTo(rect.left(), rect.top());
  for (int i = 0; i <= kSteps; ++i) {
    const double t = double(i) / kSteps;
    p.lineTo(rect.left() + edge + std::sin(1.7 * std::numbers::pi * t + phase) * amplitude,
             rect.top() + t * rect.height());
  }
  p.lineTo(rect.left(), rect.bottom());
  p.closeSubpath();
  return p;
}

}  // namespace pebra
