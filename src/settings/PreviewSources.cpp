/*
 * Unpacks an optional sources bundle once, at construction, into guarded pointers that the getters
 * hand out and that become null when their object is destroyed.
 */
#include "settings/PreviewSources.h"

#include "alerts/NotchAlertCenter.h"
#include "monitor/SystemStatsManager.h"
#include "services/CalendarManager.h"

namespace pebra {

PreviewSources::PreviewSources(const std::optional<PanelSources>& sources, QObject* parent) : QObject(parent) {
  // Without an alert centre the calendar and stats stay null too, even if the bundle has them.
  if (!sources || !sources->alerts) return;
  m_alerts = sources->alerts;
  m_calendar = sources->calendar;
  m_stats = qobject_cast<SystemStatsManager*>(sources->stats);
}

bool PreviewSources::shown() const { return m_alerts; }
NotchAlertCenter* PreviewSources::alerts() const { return m_alerts; }
CalendarManager* PreviewSources::calendar() const { return m_calendar; }
SystemStatsManager* PreviewSources::stats() const { return m_stats; }

}  // namespace pebra
