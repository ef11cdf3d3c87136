#pragma once

#include <QHash>
#include <QObject>
#include <functional>

namespace pebra {

// Time and single-shot delays for the alert centre; tests replace it with a
// manual clock.
class NotchAlertClock {
 public:
  using Handle = quint64;  // 0 = none
  virtual ~NotchAlertClock() = default;
  // Seconds on a monotonic scale.
  virtual double now() const = 0;
  // Runs `work` on the main thread `seconds` from now, unless cancelled.
  virtual Handle after(double seconds, std::function<void()> work) = 0;
  virtual void cancel(Handle handle) = 0;
};

// Real time through single-shot QTimers.
class SystemAlertClock : public NotchAlertClock {
 public:
  SystemAlertClock();
  ~SystemAlertClock() override;
  double now() const override;
  Handle after(double seconds, std::function<void()> work) override;
  void cancel(Handle handle) override;

 private:
  QObject m_context;
  QHash<Handle, QObject*> m_timers;
  Handle m_next = 1;
};

}  // namespace pebra
