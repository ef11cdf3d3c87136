/*
 * Turns sampled points into coloured rectangles for a history chart and fills them. The width
 * decides the number of bars, the points are grouped into that many buckets, and each bucket
 * becomes either a stack rising from the bottom or a pair growing away from the middle line.
 * Layout needs no painter, so the geometry can be computed and compared on its own.
 */
#include "monitor/MonitorKit.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace pebra::historyBars {

namespace {
constexpr double kBarPitch = 3.4;
constexpr int kFewestBars = 10;
constexpr double kLeastScale = 50'000;
}  // namespace

// A width of 100 gives floor(29.4) = 29 bars. Zero, negative and non-finite widths fall to the
// minimum, and the cap keeps the conversion to int in range.
int count(double width) {
  const double n = std::isfinite(width) && width > 0 ? std::floor(width / kBarPitch) : 0;
  return n >= 11 ? int(std::min(n, 1e6)) : kFewestBars;
}

double bucketWidth(double span, int count) { return span / std::max(count, 1); }

double barWidth(double step) { return std::max(step - 1, 1.5); }

// The floor keeps the divisor in layout() above zero and quiet periods low on the chart. A NaN
// fails the comparison and is passed over.
double scale(const QList<std::optional<SystemPoint>>& buckets, Reading r) {
  double top = kLeastScale;
  const QList<reading::Layer> layers = reading::layers(r);
  for (const auto& b : buckets) {
    if (!b) continue;
    for (const reading::Layer& l : layers)
      if ((*b).*l.key > top) top = (*b).*l.key;
  }
  return top;
}

QList<Bar> layout(const QList<SystemPoint>& points, Reading r, double span, double end, double width,
                  double height) {
  QList<Bar> out;
  // Written as negations so that NaN is rejected too.
  if (!(width > 0) || !(height > 0) || !(span > 0) || !std::isfinite(end)) return out;
  const int n = count(width);
  const QList<std::optional<SystemPoint>> buckets = SystemPoint::bars(points, n, bucketWidth(span, n), end);
  const QList<reading::Layer> layers = reading::layers(r);
  const double step = width / n;
  const double w = barWidth(step);
  out.reserve(n * layers.size());

  if (!reading::growsBothWays(r)) {
    QColor tick(Qt::white);
    tick.setAlphaF(0.15f);
    for (int i = 0; i < buckets.size(); ++i) {
      const double x = i * step;
      const auto& b = buckets[i];
      if (!b) {
        out.append({QRectF(x, height - 1, w, 1), tick});
        continue;
      }
      double top = height;
      for (const reading::Layer& l : layers) {
        const double v = (*b).*l.key;
        double h = (std::isnan(v) || v < 0) ? 0 : v >= 1 ? height : v * height;
        // Only the first layer still finds top at the bottom edge, so a zero reading leaves a 1-pt
        // line while later layers may vanish. At height 50, layers of 0.3 and 0.2 give 15 pt from
        // y 35, then 10 pt from y 25.
        if (top == height) h = std::max(h, 1.0);
        out.append({QRectF(x, top - h, w, h), l.color});
        top -= h;
      }
    }
    return out;
  }

  const double top = scale(buckets, r);
  const double mid = height / 2;
  // At height 50 the middle is 25 and the reach 24, so half the scale gives 12 pt: the first layer
  // spans 12.5 to 24.5, the other 25.5 to 37.5, with a 1-pt gap between.
  const double reach = mid - 1;
  const double full = std::max(reach, 1.0);
  for (int i = 0; i < buckets.size(); ++i) {
    const double x = i * step;
    const auto& b = buckets[i];
    for (int k = 0; k < layers.size(); ++k) {
      const double v = b ? (*b).*layers[k].key / top : 0;
      const double h = (std::isnan(v) || v >= 1) ? full : std::max(v * reach, 1.0);
      const double y = k == 0 ? mid - 0.5 - h : mid + 0.5;
      QColor c = layers[k].color;
      if (!b) c.setAlphaF(0.25f);
      out.append({QRectF(x, y, w, h), c});
    }
  }
  return out;
}

void paint(QPainter& painter, const QList<Bar>& bars) {
  painter.setPen(Qt::NoPen);
  for (const Bar& b : bars) painter.fillRect(b.rect, b.color);
}

}  // namespace pebra::historyBars

namespace pebra {

double ringDegrees(double fraction) {
  // Tested first because clamp would hand a NaN back.
  if (std::isnan(fraction)) return 0;
  return std::clamp(fraction, 0.0, 1.0) * 360;
}

}  // namespace pebra
