/*
 * Holds the chosen tab and page, emitting a change signal only when a setter receives a different
 * value from the current one.
 */
#include "settings/SettingsNav.h"

namespace pebra {

void SettingsNav::setTab(SettingsTab tab) {
  if (tab == m_tab) return;
  m_tab = tab;
  emit tabChanged();
}

void SettingsNav::setTabRaw(const QString& raw) {
  if (const auto tab = enumName::fromRaw<SettingsTab>(raw)) setTab(*tab);
}

void SettingsNav::setPanel(const QString& panel) {
  if (panel == m_panel) return;
  m_panel = panel;
  emit panelChanged();
}

}  // namespace pebra
