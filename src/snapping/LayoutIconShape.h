#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "snapping/SnapLayout.h"

namespace pebra {

// What LayoutIcon.qml draws for a layout in its 24 × 16 frame. QML: the
// singleton "LayoutIconShape".
class LayoutIconShape : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // "display" for the display moves, "dot.square" for center,
  // "arrow.uturn.backward" for restore; empty for the others, which draw
  // their tile.
  Q_INVOKABLE static QString symbol(const QString& layout);
  // The layout's unit rectangle (y from the top) in a 20 × 12 screen 2 pt
  // in from the frame's top-left corner.
  static QRectF tile(SnapLayout layout);
  Q_INVOKABLE static QRectF tile(const QString& layout);
};

}  // namespace pebra
