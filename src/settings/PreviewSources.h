#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "home/PanelSources.h"

namespace pebra {

class CalendarManager;
class NotchAlertCenter;
class SystemStatsManager;

// What the closed-notch preview (SidesPreview.qml) of the settings and
// onboarding windows draws from: the sources bundle's alert centre, agenda
// and system monitor. Without a bundle, or without its alert centre, the
// preview shows nothing (`shown` is false).
class PreviewSources : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the settings and onboarding windows")
  Q_MOC_INCLUDE("alerts/NotchAlertCenter.h")
  Q_MOC_INCLUDE("monitor/SystemStatsManager.h")
  Q_MOC_INCLUDE("services/CalendarManager.h")
  Q_PROPERTY(bool shown READ shown CONSTANT)
  Q_PROPERTY(pebra::NotchAlertCenter* alerts READ alerts CONSTANT)
  Q_PROPERTY(pebra::CalendarManager* calendar READ calendar CONSTANT)
  Q_PROPERTY(pebra::SystemStatsManager* stats READ stats CONSTANT)

 public:
  static constexpr double kNotchWidth = 190;
  static constexpr double kHeight = 32;

  explicit PreviewSources(const std::optional<PanelSources>& sources, QObject* parent = nullptr);

  bool shown() const;
  NotchAlertCenter* alerts() const;
  CalendarManager* calendar() const;
  // The bundle's system monitor when it is the sampling service.
  SystemStatsManager* stats() const;

 private:
  QPointer<NotchAlertCenter> m_alerts;
  QPointer<CalendarManager> m_calendar;
  QPointer<SystemStatsManager> m_stats;
};

}  // namespace pebra
