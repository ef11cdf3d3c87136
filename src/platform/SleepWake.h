#pragma once

#include <QObject>

#include "platform/Facility.h"

namespace pebra::platform {

// Tells when the machine wakes from sleep.
class SleepWake : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~SleepWake() override = default;

 signals:
  void woke();
};

// logind's PrepareForSleep(false) on the system bus.
class LogindSleepWake : public SleepWake {
  Q_OBJECT

 public:
  explicit LogindSleepWake(QObject* parent = nullptr);

 private slots:
  void onPrepareForSleep(bool going);
};

using Sleep = Facility<SleepWake, LogindSleepWake>;

}  // namespace pebra::platform
