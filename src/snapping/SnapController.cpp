/*
 * Keeps the current highlight and signals only real changes, so setting the same layout again
 * stays silent.
 */
#include "snapping/SnapController.h"

namespace pebra {

void SnapController::setHighlight(std::optional<SnapLayout> layout) {
  if (layout == m_highlight) return;
  m_highlight = layout;
  emit highlightChanged();
}

QString SnapController::highlightRaw() const { return m_highlight ? enumName::rawValue(*m_highlight) : QString(); }

}  // namespace pebra
