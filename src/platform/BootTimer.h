#pragma once

#include <QObject>

class QSocketNotifier;
class QTimer;

namespace pebra::platform {

// A single-shot timer on the clock that keeps running while the computer
// sleeps (CLOCK_BOOTTIME), so that a wait spanning a suspend ends when its
// time has passed, not that much later. Main thread only.
class BootTimer : public QObject {
  Q_OBJECT

 public:
  explicit BootTimer(QObject* parent = nullptr);
  ~BootTimer() override;

  // Starts, or starts again, to fire once after `seconds`.
  void start(double seconds);
  void stop();
  bool isActive() const { return m_active; }

 signals:
  void timeout();

 private:
  void fired();

  int m_fd = -1;
  QSocketNotifier* m_notifier = nullptr;
  QTimer* m_fallback = nullptr;  // where the kernel has no such clock
  bool m_active = false;
};

}  // namespace pebra::platform
