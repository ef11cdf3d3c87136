#pragma once

#include <QList>
#include <QString>
#include <optional>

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

namespace snapLayout {

// All 19 layouts in declaration order.
const QList<SnapLayout>& allCases();
int index(SnapLayout layout);
// The case name, e.g. "leftHalf".
QString rawValue(SnapLayout layout);
// Exact case name; std::nullopt for any other text.
std::optional<SnapLayout> fromRawValue(const QString& raw);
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

}  // namespace snapLayout

}  // namespace pebra
