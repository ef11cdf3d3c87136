#pragma once

#include <QObject>

#include "platform/Facility.h"

class QSocketNotifier;

namespace pebra::platform {

// Tells when the wall clock is set (by hand or by time synchronisation),
// after which waits measured on the monotonic clock no longer end at the
// wall-clock moment they were meant for.
class WallClock : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~WallClock() override = default;

 signals:
  void changed();
};

// A realtime timerfd armed far ahead with TFD_TIMER_CANCEL_ON_SET: the
// kernel cancels it whenever the clock is set, which wakes the event loop.
// Nothing runs otherwise.
class TimerfdWallClock : public WallClock {
  Q_OBJECT

 public:
  explicit TimerfdWallClock(QObject* parent = nullptr);
  ~TimerfdWallClock() override;

 private:
  void arm();
  void readable();

  int m_fd = -1;
  QSocketNotifier* m_notifier = nullptr;
};

using ClockChanges = Facility<WallClock, TimerfdWallClock>;

}  // namespace pebra::platform
