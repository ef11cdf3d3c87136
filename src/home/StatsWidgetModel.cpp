/*
 * Follows one sampling service at a time, held by a QPointer so that service() turns null if it is
 * destroyed.
 */
#include "home/StatsWidgetModel.h"

#include "monitor/SystemStatsManager.h"

namespace pebra {

QObject* StatsWidgetModel::stats() const { return m_stats; }

SystemStatsManager* StatsWidgetModel::service() const { return m_stats; }

void StatsWidgetModel::setStats(QObject* stats) {
  // An object of another type casts to null and so clears the service.
  auto* s = qobject_cast<SystemStatsManager*>(stats);
  if (s == m_stats) return;
  disconnect(m_published);
  m_stats = s;
  if (s) m_published = connect(s, &SystemStatsManager::nowChanged, this, [this] { update(); });
  emit statsChanged();
  update();
}

}  // namespace pebra
