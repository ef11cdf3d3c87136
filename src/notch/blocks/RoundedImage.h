#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// Draws an image smoothly, its aspect kept, centred: covering the item with
// the overflow cut (`fill`), or fitted inside it. Its corners are rounded
// by `radius`. Draws nothing without an image.
class RoundedImage : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
  Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY fillChanged)
  Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)

 public:
  explicit RoundedImage(QQuickItem* parent = nullptr);
  const QImage& image() const { return m_image; }
  void setImage(const QImage& image);
  bool fill() const { return m_fill; }
  void setFill(bool fill);
  double radius() const { return m_radius; }
  void setRadius(double radius);
  void paint(QPainter* painter) override;

  // Where a picture goes in an item of `item` size: covering it, centred
  // (fill), or inside it, centred. Empty when either is empty.
  static QRectF placement(QSizeF picture, QSizeF item, bool fill);
  // Draws `image` placed in an item of `item` size, scaled by `zoom` about
  // the centre. With a `radius`, a covering picture is clipped to the item's
  // rounded rectangle, a fitted one to its own.
  static void draw(QPainter& painter, const QImage& image, QSizeF item, bool fill, double radius, double zoom = 1);

 signals:
  void imageChanged();
  void fillChanged();
  void radiusChanged();

 private:
  QImage m_image;
  bool m_fill = true;
  double m_radius = 0;
};

}  // namespace pebra
