/*
 * Paints an image into an item with its aspect ratio kept. The setters store a value, signal and
 * schedule a repaint; paint then passes the state to the static draw, which takes the rectangle
 * from placement and can serve other painters as well.
 */
#include "notch/blocks/RoundedImage.h"

#include <QPainter>
#include <QPainterPath>

namespace pebra {

RoundedImage::RoundedImage(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void RoundedImage::setImage(const QImage& image) {
  // Unlike the other setters, this one does not compare first, so it signals and repaints on every
  // call.
  m_image = image;
  emit imageChanged();
  update();
}

void RoundedImage::setFill(bool fill) {
  if (fill == m_fill) return;
  m_fill = fill;
  emit fillChanged();
  update();
}

void RoundedImage::setRadius(double radius) {
  if (radius == m_radius) return;
  m_radius = radius;
  emit radiusChanged();
  update();
}

void RoundedImage::paint(QPainter* painter) { draw(*painter, m_image, size(), m_fill, m_radius); }

QRectF RoundedImage::placement(QSizeF picture, QSizeF item, bool fill) {
  if (picture.isEmpty() || item.isEmpty()) return {};
  // A 200 × 100 picture in a 100 × 100 item stays 200 × 100 at (-50, 0) when filling, and becomes
  // 100 × 50 at (0, 25) when fitted.
  const QSizeF size = picture.scaled(item, fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
  return QRectF(QPointF((item.width() - size.width()) / 2, (item.height() - size.height()) / 2), size);
}

void RoundedImage::draw(QPainter& painter, const QImage& image, QSizeF item, bool fill, double radius, double zoom) {
  if (image.isNull()) return;
  const QRectF placed = placement(image.size(), item, fill);
  if (placed.isEmpty()) return;
  const QPointF centre(item.width() / 2, item.height() / 2);
  const QRectF target(centre + (placed.topLeft() - centre) * zoom, placed.size() * zoom);
  painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
  if (radius > 0) {
    QPainterPath clip;
    // The covering clip stays at the item's size whatever the zoom, while the fitted clip grows
    // with the picture; the radius itself is not zoomed. The clip replaces any earlier one and
    // remains set on the painter afterwards.
    clip.addRoundedRect(fill ? QRectF(QPointF(0, 0), item) : target, radius, radius);
    painter.setClipPath(clip);
  }
  painter.drawImage(target, image);
}

}  // namespace pebra
