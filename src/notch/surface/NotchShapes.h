#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QRegion>

namespace pebra {

// The closed notch: a body hanging from the top edge of its rectangle, its
// top corners flaring outwards into that edge and its bottom corners
// rounded. y grows downwards.
struct NotchShape {
  qreal topRadius = 0;     // also the body's inset from the rectangle's sides
  qreal bottomRadius = 0;

  QPainterPath path(const QRectF& rect) const;
};

// The open panel: the notch outline with, when there is room, a tab hanging
// from the middle of its lower edge (the bottom tab bar), joined by S-shaped
// shoulders. Without a usable tab it is a NotchShape.
struct OpenPanelShape {
  qreal barWidth = 0;
  qreal barHeight = 0;  // depth of the tab; 0 for none
  qreal topRadius = 0;
  qreal panelBottomRadius = 0;
  qreal outer = 0;  // wanted radius of the shoulders
  qreal inner = 0;  // wanted radius of the tab's bottom corners

  QPainterPath path(const QRectF& rect) const;

  // The values the path is built from, after clamping.
  struct Metrics {
    qreal bh = 0, t = 0, pb = 0, tw = 0;
    bool hasTab = false;
    // Only with a tab:
    qreal y0 = 0, left = 0, right = 0, ir = 0, sr = 0, k = 0;
  };
  Metrics metrics(const QRectF& rect) const;
};

// The pixels a filled path covers (pixel centres inside), for window shapes.
QRegion filledRegion(const QPainterPath& path);

}  // namespace pebra
