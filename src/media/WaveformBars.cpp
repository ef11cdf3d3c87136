/*
 * Draws the motion's row of bars on whole device pixels and skips repaints that would change
 * nothing. A frame signal works out the bars' pixel rectangles under the transform of the last
 * paint and compares them with what that paint drew; a difference asks for an update. A rebuild
 * instead drops the cached cap images and asks for a repaint at once. Under a rotated, sheared or
 * unevenly scaled transform snapping does not apply, and each bar is drawn as a rounded rectangle.
 */
#include "media/WaveformBars.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace pebra {

namespace {

// True for a uniform positive scale with any translation: 2×2 passes, 2×1 and mirrored do not.
// QTransform orders its types by complexity, so the first test rules out rotation, shear and
// projection.
bool scalesOnly(const QTransform& t) { return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() == t.m11(); }

}  // namespace

WaveformBars::WaveformBars(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setFillColor(Qt::transparent);
}

void WaveformBars::setMotion(WaveformMotion* motion) {
  if (motion == m_motion) return;
  disconnect(m_frame);
  disconnect(m_rebuilt);
  m_motion = motion;
  if (motion) {
    m_frame = connect(motion, &WaveformMotion::frameChanged, this, &WaveformBars::frame);
    m_rebuilt = connect(motion, &WaveformMotion::rebuilt, this, &WaveformBars::rebuilt);
  }
  emit motionChanged();
  rebuilt();
}

void WaveformBars::rebuilt() {
  m_caps.clear();  // colour, width or radius may have changed
  // A negative x0 means a row wider than the view: x0 = -8.5 gives an overhang of 8.5, which is
  // added to each bar's left edge so that the first bar starts at 0 in the item.
  const double overhang = m_motion && m_motion->layout() ? std::max(0.0, -m_motion->layout()->x0) : 0;
  if (overhang != m_overhang) {
    m_overhang = overhang;
    emit overhangChanged();
  }
  m_dirty = true;
  update();
}

void WaveformBars::frame() {
  // Only a frame that moves a bar by a pixel is drawn.
  if (m_dirty || !scalesOnly(m_paintedDevice) || deviceBars(m_paintedDevice) != m_painted) {
    m_dirty = true;
    update();
  }
}

std::vector<QRect> WaveformBars::deviceBars(const QTransform& device) const {
  std::vector<QRect> bars;
  if (!m_motion || !m_motion->layout()) return bars;
  const waveform::Layout& l = *m_motion->layout();
  const double scale = device.m11();
  // Rounds with the translation included, then takes the rounded translation off again, which
  // gives pixels relative to the item's origin. With scale 1.25, v = 5 and offset 0.4 this is
  // lround(6.65) - lround(0.4) = 7, where rounding 6.25 alone would give 6.
  const auto snap = [scale](double v, double offset) { return int(std::lround(v * scale + offset) - std::lround(offset)); };
  bars.reserve(size_t(l.count));
  for (int i = 0; i < l.count; ++i) {
    const double h = m_motion->barHeight(i);
    const double left = l.left(i) + m_overhang, top = l.top(h);
    const int x = snap(left, device.dx()), y = snap(top, device.dy());
    // The right and bottom of a QRect are inclusive, hence the - 1.
    bars.emplace_back(QPoint(x, y), QPoint(snap(left + l.barWidth, device.dx()) - 1, snap(top + h, device.dy()) - 1));
  }
  return bars;
}

// The cache is keyed by width only: a new scale empties it here, a new colour or radius in
// rebuilt(). The reference returned holds until the next call, which may clear or grow the vector.
const WaveformBars::Caps& WaveformBars::caps(int width, double radius, double scale) {
  if (scale != m_capsScale) {
    m_caps.clear();
    m_capsScale = scale;
  }
  for (const Caps& c : m_caps)
    if (c.width == width) return c;
  Caps c;
  c.width = width;
  // Whole pixel rows, so that caps and body meet without a seam.
  const double r = radius * scale;
  c.rows = std::max(1, int(std::ceil(r)));
  QImage pill(width, 2 * c.rows, QImage::Format_ARGB32_Premultiplied);
  pill.fill(Qt::transparent);
  {
    QPainter p(&pill);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_motion->color());
    p.drawRoundedRect(QRectF(0, 0, width, 2 * c.rows), r, r);
  }
  c.top = pill.copy(0, 0, width, c.rows);
  c.bottom = pill.copy(0, c.rows, width, c.rows);
  // With the ratio set, one image pixel covers one device pixel when the cap is drawn in item
  // coordinates.
  c.top.setDevicePixelRatio(scale);
  c.bottom.setDevicePixelRatio(scale);
  m_caps.push_back(std::move(c));
  return m_caps.back();
}

void WaveformBars::paint(QPainter* painter) {
  m_dirty = false;
  m_painted.clear();
  if (!m_motion || !m_motion->layout()) return;
  const waveform::Layout& l = *m_motion->layout();
  const QTransform device = painter->deviceTransform();
  painter->setPen(Qt::NoPen);
  painter->setBrush(m_motion->color());
  if (!scalesOnly(device)) {
    // The identity stored beside the emptied m_painted makes the next frame() find a difference,
    // since a row has at least one bar, so this path repaints on each frame.
    m_paintedDevice = QTransform();
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    for (int i = 0; i < l.count; ++i) {
      const double h = m_motion->barHeight(i);
      painter->drawRoundedRect(QRectF(l.left(i) + m_overhang, l.top(h), l.barWidth, h), l.radius, l.radius);
    }
    return;
  }
  m_paintedDevice = device;
  m_painted = deviceBars(device);
  const double scale = device.m11();
  // Device pixels relative to the item's origin, back in item coordinates.
  const auto at = [scale](int x, int y) { return QPointF(x / scale, y / scale); };
  painter->setRenderHint(QPainter::Antialiasing, false);
  for (const QRect& bar : m_painted) {
    if (bar.isEmpty()) continue;
    const Caps& c = caps(bar.width(), l.radius, scale);
    const QRectF whole(at(bar.left(), bar.top()), at(bar.right() + 1, bar.bottom() + 1));
    // The two caps would overlap in so short a bar: with caps of 2 rows, one 3 pixels high is
    // drawn whole instead.
    if (bar.height() < 2 * c.rows) {
      painter->setRenderHint(QPainter::Antialiasing, antialiasing());
      painter->drawRoundedRect(whole, l.radius, l.radius);
      painter->setRenderHint(QPainter::Antialiasing, false);
      continue;
    }
    painter->drawImage(whole.topLeft(), c.top);
    painter->fillRect(QRectF(at(bar.left(), bar.top() + c.rows), at(bar.right() + 1, bar.bottom() + 1 - c.rows)),
                      m_motion->color());
    painter->drawImage(at(bar.left(), bar.bottom() + 1 - c.rows), c.bottom);
  }
}

}  // namespace pebra
