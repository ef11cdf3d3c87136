/*
 * Formats the service's latest rates and takes its clock as the chart's end; without a service, a
 * default snapshot and 0 stand in.
 */
#include "home/NetworkWidgetModel.h"

#include "monitor/SystemStatsManager.h"

namespace pebra {

NetworkWidgetModel::NetworkWidgetModel(QObject* parent) : StatsWidgetModel(parent) { update(); }

void NetworkWidgetModel::update() {
  const SystemSnapshot none;
  const SystemSnapshot& now = service() ? service()->now() : none;
  m_down = SystemFormat::speed(now.down);
  m_up = SystemFormat::speed(now.up);
  m_end = service() ? service()->clock() : 0;
  emit changed();
}

}  // namespace pebra
