#pragma once

#include <QPainterPath>
#include <QRectF>

namespace pebra {

// The liquid of the HUD bar: filled from the leading edge to a wavy vertical
// edge at `level` of the width; the wave flattens near empty and full.
struct WaterShape {
  double level = 0;  // 0...1
  double swing = 1;  // wave amplitude in points, before tapering
  double phase = 0;  // radians
  double ahead = 0;  // points the edge is pushed forward (the back wave)

  static constexpr int kSteps = 28;

  // Empty when level <= 0.004.
  QPainterPath path(const QRectF& rect) const;
  // The taper: min(min(level, 1 - level) * 12, 1).
  double taper() const;
};

}  // namespace pebra
