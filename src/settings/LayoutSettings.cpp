/*
 * Backs the layout page: it relays the navigation's panel as its own property and returns a page
 * to its default layout. QML calls pass through restorePage, which checks for settings and a
 * restorable page before handing over to the static restore, which checks neither.
 */
#include "settings/LayoutSettings.h"

#include "home/HomeWidget.h"
#include "notch/panel/PanelParts.h"
#include "settings/AppSettings.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsNav.h"

namespace pebra {

LayoutSettings::LayoutSettings(QObject* parent) : QObject(parent) {}

void LayoutSettings::setSettings(AppSettings* settings) {
  if (settings == m_settings) return;
  m_settings = settings;
  emit settingsChanged();
}

void LayoutSettings::setNav(SettingsNav* nav) {
  if (nav == m_nav) return;
  // Otherwise a replaced nav would go on raising panelChanged here. The signal is also raised by
  // hand below, since the new nav may stand on another page.
  disconnect(m_navWatch);
  m_nav = nav;
  if (nav) m_navWatch = connect(nav, &SettingsNav::panelChanged, this, &LayoutSettings::panelChanged);
  emit navChanged();
  emit panelChanged();
}

QString LayoutSettings::panel() const { return m_nav ? m_nav->panel() : QString(); }

bool LayoutSettings::restorable(const QString& panel) {
  return panel == QLatin1String("home") || PanelParts::all().contains(panel);
}

QVariantList LayoutSettings::rowOptions() {
  QVariantList out;
  for (int rows = 1; rows <= 3; ++rows) out << SettingsForm::option(QString::number(rows), rows);
  return out;
}

void LayoutSettings::restore(AppSettings& settings, const QString& panel) {
  if (panel == QLatin1String("home")) {
    settings.setHomeWidgets(homeWidget::restore(std::nullopt));
    settings.setHomeRows(2);
    return;
  }
  AppSettings::PanelParts parts = settings.panelParts();
  // Removing a missing key changes nothing, yet the map is still written back.
  parts.remove(panel);
  settings.setPanelParts(parts);
}

void LayoutSettings::restorePage(const QString& panel) {
  if (m_settings && restorable(panel)) restore(*m_settings, panel);
}

}  // namespace pebra
