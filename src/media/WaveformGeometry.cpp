/*
 * Computes the row of bars and the height of each bar as pure functions of size, count, style,
 * index and time, with no state between calls. layout() fixes the row; barHeight() then combines
 * an amplitude, a speed and a starting offset, all derived from the bar's index, so any moment can
 * be computed directly without stepping through earlier ones.
 */
#include "media/WaveformGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pebra::waveform {

StyleConstants constants(WaveformStyle style) {
  if (style == WaveformStyle::equalizer) return {2.5, 6.0, 1.7, true};
  return {3.0, 5.0, 0.9, false};
}

int requestedCount(int barCount) { return std::max(barCount, 1); }

std::optional<Layout> layout(double width, double height, int count, WaveformStyle style) {
  if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return std::nullopt;
  if (count < kMinBars || count > kMaxBars) return std::nullopt;
  const StyleConstants c = constants(style);
  Layout l;
  l.count = count;
  l.width = width;
  l.height = height;
  l.gap = c.gap;
  l.fromBottom = c.fromBottom;
  // Bars share what the gaps leave: width 100 with 12 bars and a gap of 3 gives (100 - 33) / 12,
  // about 5.58. At width 40 the share is 0.58, so the floor of 2 applies, the total is 57 and x0
  // becomes -8.5.
  l.barWidth = std::max((width - (count - 1) * c.gap) / count, 2.0);
  const double total = count * l.barWidth + (count - 1) * c.gap;
  l.x0 = (width - total) / 2;
  l.minHeight = std::max(0.16 * height, 3.0);
  l.travel = height - l.minHeight;
  l.radius = std::min(3.0, l.barWidth) / 2;
  return l;
}

double amplitude(int i) { return std::abs(std::sin(0.8 * i) * 0.55 * std::sin(0.27 * i + 1.3) + 0.45); }

double speed(int i, WaveformStyle style) { return (i % 5) * 1.4 + constants(style).baseSpeed; }

double halfPeriod(int i, WaveformStyle style) { return std::numbers::pi / speed(i, style); }

double timeOffset(int i, WaveformStyle style) {
  const double s = speed(i, style);
  return std::fmod(i * constants(style).phaseStep / s, 2 * std::numbers::pi / s);
}

double easeInOut(double x) {
  // The negated comparison also catches NaN, which returns 0.
  if (!(x > 0)) return 0;
  if (!(x < 1)) return 1;
  constexpr double x1 = 0.42, x2 = 0.58;
  auto bx = [](double t) { return 3 * (1 - t) * (1 - t) * t * x1 + 3 * (1 - t) * t * t * x2 + t * t * t; };
  auto by = [](double t) { return 3 * (1 - t) * t * t + t * t * t; };  // y1 = 0, y2 = 1
  // bx is increasing on 0...1: bisection finds t for x.
  double lo = 0, hi = 1, t = x;
  for (int k = 0; k < 40; ++k) {
    t = (lo + hi) / 2;
    if (bx(t) < x) lo = t;
    else hi = t;
  }
  return by(t);
}

double barHeight(const Layout& l, int i, double t, WaveformStyle style) {
  const double a = amplitude(i);
  const double from = l.minHeight + 0.4 * a * l.travel;
  const double to = l.minHeight + a * l.travel;
  const double d = halfPeriod(i, style);
  // u is the place within one rise and fall. With d = 0.6, u = 0.9 is halfway down: 1 - 0.3 / 0.6
  // = 0.5.
  double u = std::fmod(std::max(t, 0.0) + timeOffset(i, style), 2 * d);
  const double f = u < d ? easeInOut(u / d) : easeInOut(1 - (u - d) / d);
  return from + (to - from) * f;
}

}  // namespace pebra::waveform
