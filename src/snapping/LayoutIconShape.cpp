/*
 * Turns a layout into what its icon shows: a symbol name, or else a rectangle scaled from
 * snapLayout::unitRect(). A raw value that matches no layout gives an empty string or an empty
 * rectangle.
 */
#include "snapping/LayoutIconShape.h"

namespace pebra {

QString LayoutIconShape::symbol(const QString& layout) {
  const auto l = enumName::fromRaw<SnapLayout>(layout);
  if (!l) return {};
  switch (*l) {
    case SnapLayout::nextDisplay:
    case SnapLayout::previousDisplay: return QStringLiteral("display");
    case SnapLayout::center: return QStringLiteral("dot.square");
    case SnapLayout::restore: return QStringLiteral("arrow.uturn.backward");
    default: return {};
  }
}

QRectF LayoutIconShape::tile(SnapLayout layout) {
  // The unit rectangle (y from the top) in a 20 × 12 screen 2 pt in from the
  // frame's top-left corner.
  const QRectF u = snapLayout::unitRect(layout);
  const QSizeF size(u.width() * 20, u.height() * 12);
  // For rightHalf, (0.5, 0, 0.5, 1), the size is 10 × 12 and the centre (17, 8), which gives the
  // rectangle (12, 2, 10, 12).
  const QPointF centre(2 + (u.x() + u.width() / 2) * 20, 2 + (u.y() + u.height() / 2) * 12);
  return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

QRectF LayoutIconShape::tile(const QString& layout) {
  const auto l = enumName::fromRaw<SnapLayout>(layout);
  return l ? tile(*l) : QRectF();
}

}  // namespace pebra
