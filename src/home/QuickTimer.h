#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace pebra {

class UserDefaults;
class WorkItem;
class WorkQueue;

namespace platform {
class Sounds;
class SleepWake;
class WallClock;
}  // namespace platform

// The countdown of the home page's timer widget; one process-wide instance.
// `end`: when the running countdown ends (a wall-clock moment), none while
// none runs; `total`: its full length in seconds with the minutes added, 0
// while none runs; `rang`: the length in minutes of the countdown that has
// just finished, while its time-is-up state lasts; `finished` is called with
// that length when a countdown ends. The end and the bell are waits on the
// monotonic clock: the end wait is measured again from the wall clock at
// most an hour ahead, on waking from sleep and when the clock is set.
// "timerEnd" (a date) and "timerTotal" (a double) hold the running countdown
// across a relaunch. Main thread only.
class QuickTimer : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Use the shared countdown")
  // Invalid while no countdown runs.
  Q_PROPERTY(QDateTime end READ endOrInvalid NOTIFY endChanged)
  Q_PROPERTY(bool hasEnd READ hasEnd NOTIFY endChanged)
  Q_PROPERTY(double total READ total NOTIFY totalChanged)
  // Null while not ringing.
  Q_PROPERTY(QVariant rang READ rangVariant NOTIFY rangChanged)
  // What the timer widget shows: "idle", "done" (time is up) or "running".
  Q_PROPERTY(QString face READ face NOTIFY faceChanged)
  // "5m" of `rang`; empty while none.
  Q_PROPERTY(QString rangText READ rangText NOTIFY rangChanged)
  // The widget's presets in minutes: 1, 5, 10, 30.
  Q_PROPERTY(QList<int> presets READ presets CONSTANT)

 public:
  struct Environment {
    WorkQueue* queue = nullptr;              // the end and the bell; none: the event loop's precise timers
    std::function<QDateTime()> now;          // none: the wall clock
    UserDefaults* defaults = nullptr;        // none: the standard store
    platform::Sounds* sounds = nullptr;      // none: the system's
    platform::SleepWake* sleep = nullptr;    // none: platform::Sleep
    platform::WallClock* clock = nullptr;    // none: platform::ClockChanges
  };

  static constexpr int kRings = 12;
  static constexpr double kRingInterval = 1.6;
  // A saved end this long ago or longer is not restored.
  static constexpr double kRestoreWindow = 900;
  // The longest single wait for the end.
  static constexpr double kLongestWait = 3600;
  // The bell: the sound theme's alarm.
  static constexpr const char* kBell = "Alarm";

  explicit QuickTimer(QObject* parent = nullptr);
  explicit QuickTimer(Environment env, QObject* parent = nullptr);
  ~QuickTimer() override;

  static QuickTimer& shared();

  std::optional<QDateTime> end() const { return m_end; }
  QDateTime endOrInvalid() const { return m_end.value_or(QDateTime()); }
  bool hasEnd() const { return m_end.has_value(); }
  double total() const { return m_total; }
  std::optional<int> rang() const { return m_rang; }
  QVariant rangVariant() const { return m_rang ? QVariant(*m_rang) : QVariant(); }
  // The bell is on (it rings, or waits for its next ring).
  bool ringing() const { return bool(m_bell); }
  QString face() const;
  QString rangText() const;
  static QList<int> presets() { return {1, 5, 10, 30}; }
  int ringsLeft() const { return m_ringsLeft; }
  // The delay the end wait was last started with, in seconds; none when idle.
  std::optional<double> armedFor() const { return m_armedFor; }

  // The current moment of this timer's clock.
  Q_INVOKABLE QDateTime now() const;
  // Where its views schedule their refreshes.
  WorkQueue& queue() const { return *m_env.queue; }

  // Each notifies only on a change.
  void setRang(const std::optional<int>& minutes);
  // Clears `rang` (the widget's close control).
  Q_INVOKABLE void clearRang() { setRang(std::nullopt); }

  std::function<void(int)> finished;

  // Silences the bell, clears `rang` and runs a countdown of `minutes`.
  Q_INVOKABLE void start(int minutes);
  // One minute more, from the later of now and the end; with no countdown,
  // start(1).
  Q_INVOKABLE void addMinute();
  // Cancels the countdown and removes its keys; the bell and `rang` stay.
  Q_INVOKABLE void stop();
  // Silences the bell; `rang` does not change.
  Q_INVOKABLE void quiet();
  // Re-arms the countdown saved under "timerEnd" and "timerTotal" when its
  // end lies less than 900 s before now or after it; otherwise stops it.
  void restore(const QDateTime& now);

  // "m:ss", from an hour on "h:mm:ss", of seconds left rounded up; nothing
  // left (or a value that is no number) is 0:00.
  Q_INVOKABLE static QString text(double secondsLeft);
  // The whole minutes a countdown of `totalSeconds` reports: rounded, halves
  // away from zero, at least 1. A total that is no finite, positive number
  // counts as 0.
  static int reportedMinutes(double totalSeconds);
  // A stored total as the countdown takes it: a finite number of at least 0,
  // else 0.
  static double sane(double totalSeconds);

 signals:
  void endChanged();
  void totalChanged();
  void rangChanged();
  void faceChanged();

 private:
  // Publishes total, then end; writes both keys; waits for the end.
  void schedule(const QDateTime& end, double totalSeconds);
  // Measures the wait again from the wall clock: finishes when the end has
  // come, else waits (at most kLongestWait) and looks again.
  void wait();
  void finish();
  void ring();
  void watchClock();
  UserDefaults& defaults() const;
  platform::Sounds& sounds() const;

  Environment m_env;
  std::optional<QDateTime> m_end;
  std::optional<int> m_rang;
  double m_total = 0;
  int m_ringsLeft = 0;
  bool m_watching = false;
  std::optional<double> m_armedFor;
  std::unique_ptr<WorkItem> m_timer;
  std::unique_ptr<WorkItem> m_bell;
};

}  // namespace pebra
