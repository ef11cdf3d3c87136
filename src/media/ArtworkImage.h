#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pebra {

// Decoded artwork, each kind held in a process-wide single-entry cache keyed
// by the encoded bytes: showing the same cover in several views decodes (or
// blurs) it once; alternating between two covers decodes on every switch.
// Main thread only.
namespace artworkImage {

// The image of the bytes; absent when they do not decode (the cache then
// keeps its entry).
std::optional<QImage> decoded(const QByteArray& data);

// The backdrop: a copy 320 pixels wide (aspect kept), edges repeated outward,
// Gaussian blur of sigma 9, cropped back to 320 wide. Absent when the bytes
// do not decode or the image has no width.
std::optional<QImage> softened(const QByteArray& data);

// How many decodings and blurs ran (tests).
int decodeCount();
int softenCount();
// Empties both caches (tests).
void clearCaches();

// A separable Gaussian blur with the edges repeated outward; the image
// keeps its size.
QImage gaussianBlur(const QImage& image, double sigma);

}  // namespace artworkImage

// Draws artwork bytes filling the item with their aspect ratio kept (the
// overflow cut), optionally softened, clipped to a rounded rectangle of
// `radius`. `hasImage` tells whether anything is drawn, so the view can
// show its placeholder. Takes no input.
class ArtworkImage : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QByteArray artwork READ artwork WRITE setArtwork NOTIFY artworkChanged)
  Q_PROPERTY(bool softened READ isSoftened WRITE setSoftened NOTIFY softenedChanged)
  Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
  Q_PROPERTY(bool hasImage READ hasImage NOTIFY hasImageChanged)

 public:
  explicit ArtworkImage(QQuickItem* parent = nullptr);

  QByteArray artwork() const { return m_artwork; }
  void setArtwork(const QByteArray& data);
  bool isSoftened() const { return m_softened; }
  void setSoftened(bool v);
  double radius() const { return m_radius; }
  void setRadius(double v);
  bool hasImage() const { return !m_image.isNull(); }

  void paint(QPainter* painter) override;

 signals:
  void artworkChanged();
  void softenedChanged();
  void radiusChanged();
  void hasImageChanged();

 private:
  void reload();

  QByteArray m_artwork;
  bool m_softened = false;
  double m_radius = 0;
  QImage m_image;
};

}  // namespace pebra
