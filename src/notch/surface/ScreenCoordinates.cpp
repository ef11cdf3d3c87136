/*
 * Flips the y axis about the bottom edge of the main screen and shifts x by its left edge. The
 * flip is its own inverse, so both directions use the same y formula.
 */
#include "notch/surface/ScreenCoordinates.h"

#include "platform/Screens.h"

namespace pebra {

ScreenCoordinates ScreenCoordinates::current() {
  const auto screens = platform::SystemScreens::get().screens();
  return ScreenCoordinates(screens.isEmpty() ? QRectF() : QRectF(screens.first().geometry));
}

QPointF ScreenCoordinates::fromQt(const QPointF& p) const {
  return {p.x() - m_main.left(), m_main.bottom() - p.y()};
}

QPointF ScreenCoordinates::toQt(const QPointF& p) const {
  return {p.x() + m_main.left(), m_main.bottom() - p.y()};
}

QRectF ScreenCoordinates::fromQt(const QRectF& r) const {
  // The rectangle's origin moves from its top to its bottom edge: with a main screen 1080 high at
  // 0, top 100 and height 50 give y 930.
  return {r.left() - m_main.left(), m_main.bottom() - r.bottom(), r.width(), r.height()};
}

QRectF ScreenCoordinates::toQt(const QRectF& r) const {
  return {r.left() + m_main.left(), m_main.bottom() - r.bottom(), r.width(), r.height()};
}

QRectF ScreenCoordinates::toWindow(const QRectF& r, const QRectF& windowQtGeometry) const {
  return toQt(r).translated(-windowQtGeometry.topLeft());
}

}  // namespace pebra
