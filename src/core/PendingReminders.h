#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/UserNotifications.h"
#include "core/WorkQueue.h"

namespace pebra {

namespace platform {
class SleepWake;
}

// Local notifications waiting for their moment. The desktop keeps no such
// requests, so they wait here: at most one per identifier, each posted
// through UserNotificationCenter::post once the wall clock reaches its
// moment. Only the nearest is armed, and never more than an hour ahead, so a
// timer that stood still while the machine slept cannot post late by more
// than that; waking from sleep re-arms at once. Main thread only.
class PendingReminders : public QObject {
  Q_OBJECT

 public:
  struct Environment {
    std::function<double()> now;                               // seconds since 2001; none: the wall clock
    WorkQueue* queue = nullptr;                                // none: the event loop's precise timers
    std::function<void(const NotificationRequest&)> post;      // none: UserNotificationCenter::post
    platform::SleepWake* sleep = nullptr;                      // none: platform::Sleep
  };

  explicit PendingReminders(QObject* parent = nullptr);
  explicit PendingReminders(Environment env, QObject* parent = nullptr);
  ~PendingReminders() override;

  // Posts request at `at` (seconds since 2001), replacing the one waiting
  // under its identifier. A moment already reached posts at once.
  void add(const NotificationRequest& request, double at);
  // Drops the request waiting under identifier; one already shown stays.
  void withdraw(const QString& identifier);

  bool isPending(const QString& identifier) const { return m_pending.contains(identifier); }
  std::optional<double> momentOf(const QString& identifier) const;
  int count() const { return int(m_pending.size()); }
  // The delay the armed timer was started with, in seconds; none when idle.
  std::optional<double> armedFor() const { return m_armedFor; }

  // The longest single wait.
  static constexpr double kLongestWait = 3600;

 private:
  struct Pending {
    NotificationRequest request;
    double at = 0;
  };
  double now() const;
  // Posts what is due, then arms for the nearest of the rest.
  void run();

  Environment m_env;
  QHash<QString, Pending> m_pending;
  std::unique_ptr<WorkItem> m_timer;
  std::optional<double> m_armedFor;
};

}  // namespace pebra
