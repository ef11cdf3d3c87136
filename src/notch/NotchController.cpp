/*
 * Holds the notch's open, page and pin state and signals real changes only; the pin blocks close,
 * while setIsOpen(false) closes regardless.
 */
#include "notch/NotchController.h"

namespace pebra {

NotchController::NotchController(QObject* parent) : QObject(parent) {}

void NotchController::setIsOpen(bool open) {
  if (m_isOpen == open) return;
  m_isOpen = open;
  emit isOpenChanged();
}

void NotchController::setActiveView(const QString& id) {
  if (m_activeView == id) return;
  m_activeView = id;
  emit activeViewChanged();
}

void NotchController::setPinned(bool pinned) {
  if (m_pinned == pinned) return;
  m_pinned = pinned;
  emit pinnedChanged();
}

void NotchController::close() {
  if (m_pinned) return;
  if (!m_isOpen) return;
  setIsOpen(false);
}

void NotchController::togglePin() {
  setPinned(!m_pinned);
  // Runs after pinnedChanged has been emitted, so listeners see the pin before the panel opens.
  if (m_pinned && !m_isOpen) setIsOpen(true);
}

}  // namespace pebra
