#pragma once

#include <QPointF>
#include <QRectF>

namespace pebra {

// The one conversion between Qt's global coordinates (origin at the
// top-left, y downwards) and the notch's global coordinates (origin at the
// bottom-left of the main screen, y upwards). Both count in
// device-independent pixels and share the x axis apart from its origin.
class ScreenCoordinates {
 public:
  // mainScreen: the Qt geometry of the main (first) screen.
  explicit ScreenCoordinates(const QRectF& mainScreen) : m_main(mainScreen) {}
  // From the system's screens; with none, the main screen is empty at (0, 0).
  static ScreenCoordinates current();

  QPointF fromQt(const QPointF& p) const;
  QPointF toQt(const QPointF& p) const;
  QRectF fromQt(const QRectF& r) const;
  QRectF toQt(const QRectF& r) const;

  // A rectangle in notch coordinates, relative to a window whose Qt
  // geometry is given (x from its left edge, y down from its top edge).
  QRectF toWindow(const QRectF& r, const QRectF& windowQtGeometry) const;

 private:
  QRectF m_main;
};

}  // namespace pebra
