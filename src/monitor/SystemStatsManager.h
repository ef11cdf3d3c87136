#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <list>
#include <memory>
#include <optional>

#include "core/UserNotifications.h"
#include "core/WorkQueue.h"
#include "monitor/Reading.h"
#include "monitor/SamplingNeeds.h"
#include "monitor/SamplingQueue.h"
#include "monitor/SystemSnapshot.h"
#include "platform/ThermalState.h"

namespace pebra {

class AppSettings;
class SystemSource;

namespace platform {
class DisplaySleep;
}

// One headline figure: a bar's fill, the big text and the small one.
struct StatMetric {
  double fraction = 0;
  QString value;
  QString detail;
  bool operator==(const StatMetric&) const = default;
};

// The system monitor's sampling service: samples the machine on a timer
// whose rate follows who is watching, publishes each snapshot as `now`,
// keeps three minutes of points and a day of minute averages, reads the
// process list while a view shows one, reads the battery health at most
// once an hour, and posts the system alerts after every sample. Reads run
// on the sampling queue; everything else on the main thread.
//
// QML reads `now` per reading ({value, fraction, warns, detail, color} under
// the reading's raw value), `snapshot` (the snapshot's own numbers), the
// `memory` and `battery` metrics ({fraction, value, detail}), `processes`,
// `batteryHealth`, `recent` and `minutes`; all but the process list and the
// battery health are notified on every sample.
class SystemStatsManager : public SamplingNeeds {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the application's one sampling service")
  Q_PROPERTY(QVariantMap now READ nowReadings NOTIFY nowChanged)
  Q_PROPERTY(QVariantMap snapshot READ snapshotMap NOTIFY nowChanged)
  Q_PROPERTY(QVariantMap memory READ memoryMap NOTIFY nowChanged)
  Q_PROPERTY(QVariantMap battery READ batteryMap NOTIFY nowChanged)
  Q_PROPERTY(QVariantList processes READ processList NOTIFY processesChanged)
  Q_PROPERTY(QVariant batteryHealth READ batteryHealthValue NOTIFY batteryHealthChanged)
  Q_PROPERTY(QVariantList recent READ recentList NOTIFY nowChanged)
  Q_PROPERTY(QVariantList minutes READ minutesList NOTIFY nowChanged)

 public:
  // What a test replaces; the defaults are the process's own.
  struct Environment {
    WorkQueue* queue = nullptr;  // the event loop's coarse timers when none
    // Seconds since 2001-01-01 00:00 UTC; the wall clock when none.
    std::function<double()> now;
    std::shared_ptr<SystemSource> source;      // the running machine when none
    std::unique_ptr<SamplingQueue> sampling;   // the "pebra.system" thread when none
    platform::DisplaySleep* displays = nullptr;  // platform::Displays when none (not owned)
    AppSettings* settings = nullptr;             // AppSettings::shared() when none
    // Where alerts go; UserNotificationCenter::post when none.
    std::function<void(const NotificationRequest&)> post;
  };

  explicit SystemStatsManager(QObject* parent = nullptr);
  explicit SystemStatsManager(Environment env, QObject* parent = nullptr);
  ~SystemStatsManager() override;

  Q_INVOKABLE void start() override;
  void setDetailed(bool on) override;
  void setSidesWant(const QList<Reading>& readings) override;
  Q_INVOKABLE void setPanelOpen(bool open);
  void setMenuBar(const QList<Reading>& readings, std::optional<double> every);
  Q_INVOKABLE void watchProcesses(bool on);
  Q_INVOKABLE void readBatteryHealth();

  const SystemSnapshot& now() const { return m_now; }
  const QList<ProcessUse>& processes() const { return m_processes; }
  const std::optional<QString>& batteryHealth() const { return m_batteryHealth; }
  // Every point of the last 185 s, oldest first.
  const QList<SystemPoint>& recent() const { return m_recent; }
  // One averaged point per minute over the last 24 hours, oldest first.
  const QList<SystemPoint>& minutes() const { return m_minutes; }
  StatMetric memory() const;
  StatMetric battery() const;

  // Seconds since 2001-01-01 00:00 UTC on the service's clock.
  double clock() const;

  // The timer interval the current needs call for, in seconds.
  double interval() const;
  // The running timer's interval; none before start().
  std::optional<double> timerInterval() const { return m_timer ? std::optional(m_timerInterval) : std::nullopt; }
  // A read is in flight.
  bool reading() const { return m_reading; }
  bool asleep() const { return m_asleep; }
  const QSet<Reading>& sidesWant() const { return m_sidesWant; }
  const QSet<Reading>& menuBarWants() const { return m_menuBarWants; }
  std::optional<double> menuBarInterval() const { return m_menuBarInterval; }
  bool panelOpen() const { return m_panelOpen; }
  int processWatchers() const { return m_processWatchers; }

  // Takes a sample now unless one is in flight or the last ended less than
  // 0.4 s ago.
  void sample();
  // The hold of a condition that must last 30 s, at time t.
  bool lasted(const QString& kind, bool condition, double t);
  // Posts the alert of a kind, at most once in 300 s.
  void alert(const QString& kind, const QString& title, const QString& body);
  // The alert checks on `now`, run after every sample.
  void checkAlerts();

  // The QML forms.
  QVariantMap nowReadings() const;
  QVariantMap snapshotMap() const;
  QVariantMap memoryMap() const { return metricMap(memory()); }
  QVariantMap batteryMap() const { return metricMap(battery()); }
  QVariantList processList() const;
  QVariant batteryHealthValue() const { return m_batteryHealth ? QVariant(*m_batteryHealth) : QVariant(); }
  QVariantList recentList() const { return pointList(m_recent); }
  QVariantList minutesList() const { return pointList(m_minutes); }
  static QVariantMap pointMap(const SystemPoint& p);

 signals:
  void nowChanged();
  void processesChanged();
  void batteryHealthChanged();

 private:
  void schedule();
  void tick();
  void take(const SystemSnapshot& snapshot, const std::optional<QList<ProcessUse>>& list);
  void record(const SystemPoint& p);
  void later(double seconds, std::function<void()> action);
  static QVariantMap metricMap(const StatMetric& m);
  static QVariantList pointList(const QList<SystemPoint>& points);

  Environment m_env;
  WorkQueue& m_queue;
  AppSettings& m_settings;
  platform::DisplaySleep& m_displays;
  std::shared_ptr<SystemSource> m_source;
  std::unique_ptr<SamplingQueue> m_sampling;

  SystemSnapshot m_now;
  QList<ProcessUse> m_processes;
  std::optional<QString> m_batteryHealth;
  QList<SystemPoint> m_recent;
  QList<SystemPoint> m_minutes;
  QList<SystemPoint> m_minute;
  platform::ThermalState m_thermal = platform::ThermalState::nominal;

  std::unique_ptr<WorkItem> m_timer;
  double m_timerInterval = 0;
  std::list<std::unique_ptr<WorkItem>> m_delayed;
  bool m_running = false;
  bool m_reading = false;
  bool m_asleep = false;
  bool m_detailed = false;
  bool m_panelOpen = false;
  std::optional<double> m_menuBarInterval;
  int m_processWatchers = 0;
  int m_processReads = 0;
  std::optional<double> m_processesAt;
  QSet<Reading> m_menuBarWants;
  QSet<Reading> m_sidesWant;
  std::optional<double> m_sampledAt;
  std::optional<double> m_healthAt;
  QHash<QString, double> m_lastAlert;
  QHash<QString, double> m_since;
};

}  // namespace pebra
