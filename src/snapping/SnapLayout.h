#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

#include "core/EnumNames.h"
#include "snapping/Shortcut.h"

namespace pebra {

// The window layouts. The declaration order is fixed: a layout's index is
// the id of its hot key.
enum class SnapLayout {
  leftHalf,
  rightHalf,
  topHalf,
  bottomHalf,
  topLeft,
  topRight,
  bottomLeft,
  bottomRight,
  leftThird,
  centerThird,
  rightThird,
  leftTwoThirds,
  centerTwoThirds,
  rightTwoThirds,
  nextDisplay,
  previousDisplay,
  maximize,
  center,
  restore,
};
// The case names, e.g. "leftHalf".
EnumNameList enumNames(SnapLayout);

// What a pointer at a screen edge asks for: the layout, and whether every
// edge it is at borders another screen.
struct SnapEdge {
  SnapLayout layout;
  bool shared = false;
  friend bool operator==(const SnapEdge&, const SnapEdge&) = default;
};

namespace snapLayout {

int index(SnapLayout layout);
// The localisation key of the layout's title: "snap." + raw value.
QString titleKey(SnapLayout layout);

// Control + option with the layout's key; control + option + command for the
// two display moves.
Shortcut defaultShortcut(SnapLayout layout);

// Six groups for lists with dividers: halves, quarters, thirds, two-thirds,
// maximize/center/restore, displays.
const QList<QList<SnapLayout>>& groups();
// The ten tiles of the snap page, left to right.
const QList<SnapLayout>& panel();
// leftThird, centerThird and rightThird.
bool isThird(SnapLayout layout);

// Frames here have their origin at the bottom left, y upwards: a QRectF's
// y() is its lowest edge.

// Fractions of a frame, y measured from the top; the last five layouts
// hold the whole frame.
QRectF unitRect(SnapLayout layout);
// The layout's part of a frame. On a portrait frame (taller than wide) the
// thirds and two-thirds are bands at the same fractions from the top.
QRectF rect(SnapLayout layout, const QRectF& frame);
// The layout a pointer near an edge of its screen's frame asks for, or none
// away from every edge. An edge reaches 5 pt into the screen, 24 pt where
// another screen lies beyond it; the side edges come before the top, the
// top before the bottom.
std::optional<SnapEdge> edge(const QPointF& pointer, const QRectF& screen, const QList<QRectF>& others);

}  // namespace snapLayout

}  // namespace pebra
