#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "snapping/SnapLayout.h"

namespace pebra {

// What the snap page draws (SnapWindowView.qml): a title row
// and ten tiles, one per layout of snapLayout::panel(), each showing the
// layout's region in a miniature screen; the tile of the highlighted layout
// is lit. All colours are white at some opacity.
//
// QML: the singleton "SnapPage".
class SnapPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QStringList layouts READ layouts CONSTANT)
  Q_PROPERTY(qreal tileWidth READ tileWidth CONSTANT)
  Q_PROPERTY(qreal tileHeight READ tileHeight CONSTANT)
  Q_PROPERTY(qreal tileSpacing READ tileSpacing CONSTANT)
  Q_PROPERTY(qreal tileRadius READ tileRadius CONSTANT)
  Q_PROPERTY(qreal borderWidth READ borderWidth CONSTANT)
  Q_PROPERTY(qreal rowWidth READ rowWidth CONSTANT)

 public:
  static constexpr qreal kTileWidth = 68;
  static constexpr qreal kTileHeight = 48;
  static constexpr qreal kTileSpacing = 12;
  static constexpr qreal kTileRadius = 9;
  static constexpr qreal kBorderWidth = 1.8;
  static constexpr qreal kInnerInset = 7;
  static constexpr qreal kRegionInset = 1.8;
  static constexpr qreal kRegionRadius = 3.5;
  static constexpr qreal kLitScale = 1.08;

  // One tile's background, border and scale.
  struct Tile {
    QColor fill;
    QColor border;
    qreal scale = 1;
  };
  // One rounded rectangle of a layout's drawing.
  struct Region {
    QRectF rect;
    QColor color;
    qreal radius = kRegionRadius;
  };

  explicit SnapPage(QObject* parent = nullptr) : QObject(parent) {}

  static Tile icon(bool lit);
  // The drawing of a layout inside inner (y downwards): three cells for the
  // thirds with the layout's own active, else the layout's unit rectangle.
  static QList<Region> regions(SnapLayout layout, bool lit, const QRectF& inner);
  // A tile's inner rectangle, tile-local.
  static QRectF innerRect() { return {kInnerInset, kInnerInset, kTileWidth - 2 * kInnerInset, kTileHeight - 2 * kInnerInset}; }

  QStringList layouts() const;
  static qreal rowWidth();
  qreal tileWidth() const { return kTileWidth; }
  qreal tileHeight() const { return kTileHeight; }
  qreal tileSpacing() const { return kTileSpacing; }
  qreal tileRadius() const { return kTileRadius; }
  qreal borderWidth() const { return kBorderWidth; }

  // {fill, border, scale}.
  Q_INVOKABLE static QVariantMap tile(bool lit);
  // [{x, y, width, height, radius, color}] in tile-local coordinates; empty
  // for a name that is no layout.
  Q_INVOKABLE static QVariantList regions(const QString& layout, bool lit);
  // The page's texts.
  Q_INVOKABLE static QString title();
  Q_INVOKABLE static QString subtitle();
};

}  // namespace pebra
