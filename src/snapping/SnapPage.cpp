/*
 * Turns snap layouts into the colours, rectangles and texts that QML draws. icon() and the
 * rectangle overload of regions() work in plain C++ types; tile() and the name overload repack
 * their results as maps whose keys QML reads by name. No state is kept here, so a tile whose lit
 * flag changes has to be asked for again.
 */
#include "snapping/SnapPage.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"

namespace pebra {

namespace {

QColor white(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// Inset on every side, never below a size of zero, about the same centre.
QRectF inset(const QRectF& r, qreal by) {
  const QPointF c = r.center();
  const qreal w = std::max<qreal>(0, r.width() - 2 * by), h = std::max<qreal>(0, r.height() - 2 * by);
  return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}

}  // namespace

SnapPage::Tile SnapPage::icon(bool lit) {
  return {white(lit ? 0.12 : 0.05), white(lit ? 0.95 : 0.32), lit ? kLitScale : 1.0};
}

QList<SnapPage::Region> SnapPage::regions(SnapLayout layout, bool lit, const QRectF& inner) {
  const QColor active = white(lit ? 1.0 : 0.52);
  const QColor inactive = white(lit ? 0.30 : 0.18);
  const QRectF u = snapLayout::unitRect(layout);
  QList<Region> out;
  if (snapLayout::isThird(layout)) {
    // Rounds because the product of a fraction and 3 can land just below a whole number: a cell
    // starting at 2/3 must give 2, never 1.
    const int on = int(std::lround(u.x() * 3));
    for (int i = 0; i < 3; ++i) {
      // With innerRect(), 54 by 34, a cell is 18 wide and its inset drawing 14.4, which leaves a
      // gap of 3.6 between neighbours.
      const QRectF cell(inner.x() + i / 3.0 * inner.width(), inner.y(), inner.width() / 3, inner.height());
      out.append({inset(cell, kRegionInset), i == on ? active : inactive});
    }
    return out;
  }
  const QRectF r(inner.x() + u.x() * inner.width(), inner.y() + u.y() * inner.height(), u.width() * inner.width(),
                 u.height() * inner.height());
  out.append({inset(r, kRegionInset), active});
  return out;
}

QStringList SnapPage::layouts() const {
  QStringList out;
  for (SnapLayout l : snapLayout::panel()) out.append(enumName::rawValue(l));
  return out;
}

qreal SnapPage::rowWidth() {
  const qsizetype n = snapLayout::panel().size();
  // Ten tiles give 10 * 68 + 9 * 12 = 788. WindowDrag::tileAt() relies on the same numbers: half
  // of that is its 394, and a tile with its spacing is its column of 80.
  return qreal(n) * kTileWidth + qreal(n - 1) * kTileSpacing;
}

QVariantMap SnapPage::tile(bool lit) {
  const Tile t = icon(lit);
  return {{QStringLiteral("fill"), t.fill}, {QStringLiteral("border"), t.border}, {QStringLiteral("scale"), t.scale}};
}

QVariantList SnapPage::regions(const QString& layout, bool lit) {
  const auto l = enumName::fromRaw<SnapLayout>(layout);
  if (!l) return {};
  QVariantList out;
  for (const Region& r : regions(*l, lit, innerRect()))
    out.append(QVariantMap{{QStringLiteral("x"), r.rect.x()},
                           {QStringLiteral("y"), r.rect.y()},
                           {QStringLiteral("width"), r.rect.width()},
                           {QStringLiteral("height"), r.rect.height()},
                           {QStringLiteral("radius"), r.radius},
                           {QStringLiteral("color"), r.color}});
  return out;
}

QString SnapPage::title() { return L(QStringLiteral("win.panel.title")); }

QString SnapPage::subtitle() { return L(QStringLiteral("snap.sub")); }

}  // namespace pebra
