#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include "platform/Facility.h"

namespace pebra::platform {

// Tells when the machine goes to sleep or powers off, and when it wakes.
class SleepWake : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~SleepWake() override = default;

 signals:
  // The machine is about to sleep or power off; handlers run before it does.
  void willSleep();
  void woke();
};

// logind on the system bus: PrepareForSleep and PrepareForShutdown. A delay
// inhibitor ("sleep:shutdown") is held while awake, so that willSleep's
// handlers finish first; it is let go once they have run and taken again
// on waking (or when a power-off is called off).
class LogindSleepWake : public SleepWake {
  Q_OBJECT

 public:
  explicit LogindSleepWake(QObject* parent = nullptr);
  explicit LogindSleepWake(const QDBusConnection& bus, QObject* parent = nullptr);

  // An inhibitor is held now.
  bool inhibiting() const { return m_inhibitor.isValid(); }

 signals:
  // The inhibitor was taken (for tests).
  void inhibitorTaken();

 private slots:
  void onPrepareForSleep(bool going);
  void onPrepareForShutdown(bool going);

 private:
  void inhibit();
  void prepare(bool going);

  QDBusConnection m_bus;
  QDBusUnixFileDescriptor m_inhibitor;
  bool m_asking = false;
};

using Sleep = Facility<SleepWake, LogindSleepWake>;

}  // namespace pebra::platform
