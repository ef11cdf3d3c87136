/*
 * Computes the outline of a drop whose head runs ahead of its tail, and the state of its movement.
 * phases() turns progress into easings, ends() turns those into positions and sizes, and
 * halfHeight() blends them into a profile that outlinePoints() mirrors about the icons' line.
 * selectionChanged(), settleCheck() and frame() work on a State the caller holds: it must keep
 * what they return and pass times in seconds from one clock.
 */
#include "notch/strips/FlowingDrop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pebra {

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Half-height of a capsule of half-width `halfWidth` and radius r centred at
// `centre`.
double capsule(double x, double centre, double halfWidth, double r) {
  // u is how far x lies beyond the flat middle. With half-width 21 and r 12 the middle reaches 9
  // from the centre; at 15, u is 6 and the height √(144 − 36) ≈ 10.4.
  const double u = std::abs(x - centre) - (halfWidth - r);
  if (u <= 0) return r;
  if (u >= r) return 0;
  return std::sqrt(r * r - u * u);
}

// A maximum that blends the two values within k of each other.
double smax(double p, double q, double k) {
  // At rest k is 0, which would divide by zero below.
  if (k <= 0.01) return std::max(p, q);
  const double t = std::max(k - std::abs(p - q), 0.0) / k;
  // Equal values gain the most, k / 6: 10 and 10 with k = 8 give 11.33. Values k or more apart
  // gain nothing.
  return std::max(p, q) + t * t * t * k / 6;
}

}  // namespace

FlowingDrop::Phases FlowingDrop::phases(double progress) {
  Phases ph;
  // The head arrives at progress 0.6, while the tail moves from 0.12 to 0.74. At 0.3 the head has
  // covered 87.5 % of the way and the tail about 20 %, which stretches the drop.
  ph.headFraction = clamp01(progress / 0.6);
  const double h = 1 - ph.headFraction;
  ph.headEase = 1 - h * h * h;
  ph.tailFraction = clamp01((progress - 0.12) / 0.62);
  ph.tailEase = ph.tailFraction * ph.tailFraction * (3 - 2 * ph.tailFraction);
  ph.wobbleTime = std::max((progress - 0.7) / 0.3, 0.0);
  // Fades out to 0 at progress 1, so the drop ends in its resting shape.
  ph.wobble = (1 - ph.wobbleTime) * std::sin(2 * std::numbers::pi * ph.wobbleTime) * 3.5;
  return ph;
}

FlowingDrop::Ends FlowingDrop::ends(double startX, double endX, double progress) {
  const Phases ph = phases(progress);
  const double d = endX - startX;
  Ends e;
  e.headX = startX + d * ph.headEase;
  e.tailX = startX + d * ph.tailEase;
  // Scales the wobble down for moves shorter than one tab; longer ones count as one.
  e.distance = std::min(std::abs(d) / kPitch, 1.0);
  e.stretch = std::min(std::abs(e.headX - e.tailX) / kPitch, 1.0);
  const double g = e.stretch;
  const double wm = ph.wobble * e.distance;
  // At rest both ends are 12 by 21 and coincide. At full stretch, without wobble, the head is 10.5
  // by 15 and the tail 5.5 by 7. The wobble widens an end while flattening it.
  e.headHalfHeight = 12 - 1.5 * g - 0.45 * wm;
  e.headHalfWidth = 21 - 6 * g + wm;
  e.tailHalfHeight = 12 - 6.5 * g - 0.45 * wm;
  // A half-width below the half-height would break capsule(), whose flat middle would turn
  // negative.
  e.tailHalfWidth = std::max(e.tailHalfHeight, 21 - 14 * g + wm);
  e.left = std::min(e.tailX - e.tailHalfWidth, e.headX - e.headHalfWidth);
  e.right = std::max(e.tailX + e.tailHalfWidth, e.headX + e.headHalfWidth);
  return e;
}

QList<double> FlowingDrop::samples(double left, double right) {
  QList<double> out;
  // Infinite bounds would keep the loop below from ending.
  if (!std::isfinite(left) || !std::isfinite(right) || !(right > left)) return out;
  double x = left;
  do {
    out.append(x);
    // Finer steps follow the steep curve near the ends. A step that passes `right` isn't appended;
    // the exact end is added after the loop.
    x += std::min(right - x, x - left) < 4 ? 0.2 : 1;
  } while (x < right);
  out.append(right);
  return out;
}

double FlowingDrop::halfHeight(const Ends& e, double x) {
  const double g = e.stretch;
  double y = smax(capsule(x, e.headX, e.headHalfWidth, e.headHalfHeight),
                  capsule(x, e.tailX, e.tailHalfWidth, e.tailHalfHeight), 8 * g);
  // Coinciding ends need no neck, and s would divide by zero.
  if (e.headX != e.tailX) {
    const double s = (x - e.tailX) / (e.headX - e.tailX);
    if (s > 0 && s < 1) {
      // Runs linearly from tail height to head height and thins in between: at full stretch,
      // halfway, 8 shrinks to 2.
      const double neck = (e.tailHalfHeight + (e.headHalfHeight - e.tailHalfHeight) * s) *
                          (1 - 0.75 * g * std::sin(std::numbers::pi * s));
      // Grows from 0 at either centre to 1 at 9 pt away, so the blend adds no bump where the neck
      // meets an end.
      const double b = std::min(std::min(std::abs(x - e.headX), std::abs(x - e.tailX)) / 9, 1.0);
      y = smax(y, neck, 11 * g * b * b * (3 - 2 * b));
    }
  }
  y = std::min(y, kMaxHalfHeight);
  // Forces the height to 0 at both ends so the edges meet. One point inside, the limit is 4.9;
  // from about 7.6 on, kMaxHalfHeight is the lower one.
  return std::min(y, std::sqrt(24 * std::max(0.0, std::min(x - e.left, e.right - x))));
}

QList<QPointF> FlowingDrop::outlinePoints(double startX, double endX, double progress, const QRectF& rect) {
  const Ends e = ends(startX, endX, progress);
  const QList<double> xs = samples(e.left, e.right);
  QList<QPointF> out;
  if (xs.isEmpty()) return out;
  QList<double> ys;
  ys.reserve(xs.size());
  for (double x : xs) ys.append(halfHeight(e, x));
  const double x0 = rect.x();
  const double base = rect.y() + kIconY;
  out.reserve(2 * xs.size() + 1);
  out.append(QPointF(x0 + e.left, base));
  for (qsizetype i = 0; i < xs.size(); ++i) out.append(QPointF(x0 + xs[i], base - ys[i]));
  for (qsizetype i = xs.size() - 1; i >= 0; --i) out.append(QPointF(x0 + xs[i], base + ys[i]));
  return out;
}

QPainterPath FlowingDrop::outline(double startX, double endX, double progress, const QRectF& rect) {
  const QList<QPointF> pts = outlinePoints(startX, endX, progress, rect);
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  if (pts.isEmpty()) return path;
  path.moveTo(pts.first());
  for (qsizetype i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
  path.closeSubpath();
  return path;
}

double FlowingDrop::headFractionAt(double left, double now) {
  const double p = (now - left) / kDuration;
  if (p < 0) return 0;
  if (p >= 1) return 1;
  // Must use the same 0.6 as phases(), or an interrupted drop would jump.
  return clamp01(p / 0.6);
}

FlowingDrop::State FlowingDrop::selectionChanged(const State& state, std::optional<int> oldIndex,
                                                 std::optional<int> newIndex, double now) {
  State next = state;
  if (!oldIndex || !newIndex) {
    // With no tab on one side there is nothing to flow between, so frame() starts and ends at the
    // selected tab.
    next.from.reset();
    return next;
  }
  const double target = tabCentre(*oldIndex);
  const double start = state.from.value_or(target);
  const double h = 1 - headFractionAt(state.left, now);
  // The new movement starts where the head is now. Going from 29 to 89 and interrupted after 0.18
  // s, the head has eased 0.875 of the way, so from is 81.5.
  next.from = start + (target - start) * (1 - h * h * h);
  next.left = now;
  next.flowing = true;
  return next;
}

FlowingDrop::State FlowingDrop::settleCheck(const State& state, double now) {
  State next = state;
  // Measured from the latest change, so an earlier change's check can't stop a newer movement:
  // with changes at 0 and 0.4, the check at 0.65 sees only 0.25 s.
  if ((now - state.left) / kDuration >= 1) next.flowing = false;
  return next;
}

FlowingDrop::Frame FlowingDrop::frame(const State& state, int selectedIndex, double now) {
  Frame f;
  f.endX = tabCentre(selectedIndex);
  f.startX = state.from.value_or(f.endX);
  // Once settled, progress 1 puts both ends on the selected tab, even though from still holds the
  // old start.
  f.progress = state.flowing ? clamp01((now - state.left) / kDuration) : 1;
  return f;
}

}  // namespace pebra
