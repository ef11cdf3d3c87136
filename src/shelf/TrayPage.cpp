/*
 * Computes the tray grid's heights and picks the select toggle's texts purely from the arguments
 * given, and hands out the shared tray.
 */
#include "shelf/TrayPage.h"

#include <algorithm>

#include "shelf/TrayManager.h"

namespace pebra {

TrayManager* TrayPage::tray() { return &TrayManager::shared(); }

qreal TrayPage::gridContentHeight(int count, int colCount, qreal rowHeight, qreal rowSpacing, qreal gridPad) {
  const int cols = std::max(colCount, 1);
  // 7 items in 3 columns give (7 + 2) / 3 = 3 rows; no items give 0, raised to 1.
  const int rows = std::max(1, (std::max(count, 0) + cols - 1) / cols);
  return rows * rowHeight + (rows - 1) * rowSpacing + 2 * gridPad;
}

qreal TrayPage::gridMinHeight(int count, int colCount, qreal rowHeight, qreal rowSpacing, qreal gridPad,
                              qreal maxGridHeight) {
  // The empty height is returned as it is, even when maxGridHeight is smaller.
  if (count <= 0) return kEmptyHeight;
  return std::min(gridContentHeight(count, colCount, rowHeight, rowSpacing, gridPad), maxGridHeight);
}

QString TrayPage::selectSymbol(bool allSelected) {
  return allSelected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("checkmark.circle");
}

QString TrayPage::selectHelpKey(bool allSelected) {
  return allSelected ? QStringLiteral("tray.deselect") : QStringLiteral("tray.selectAll");
}

}  // namespace pebra
