#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "productivity/PomodoroMode.h"

class QTimer;

namespace pebra {

class AppSettings;
namespace platform {
class Sounds;
}

// The focus timer: phases of a fixed length counted in whole seconds by a
// repeating one-second timer that lives only while `running`. Each firing
// queues one tick(); a late or missing tick lengthens the phase (no catching
// up). Lengths are always asked of baseMinutes(), so an edit of the lengths
// in the settings is used by the next lookup. Stores nothing. Main thread
// only.
class PomodoroManager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The focus timer is made by the application")
  // The current phase as its raw value ("focus", "shortBreak", ...).
  Q_PROPERTY(QString mode READ modeRaw NOTIFY modeChanged)
  Q_PROPERTY(int remaining READ remaining NOTIFY remainingChanged)
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)
  Q_PROPERTY(int customMinutes READ customMinutes NOTIFY customMinutesChanged)
  Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)
  Q_PROPERTY(int finishSignal READ finishSignal NOTIFY finishSignalChanged)
  Q_PROPERTY(QString timeString READ timeString NOTIFY remainingChanged)
  Q_PROPERTY(double fraction READ fraction NOTIFY fractionChanged)

 public:
  static constexpr int kMinMinutes = 1;
  static constexpr int kMaxMinutes = 120;

  // Over the shared settings and the system's sounds (taken when one plays).
  explicit PomodoroManager(QObject* parent = nullptr);
  PomodoroManager(AppSettings& settings, platform::Sounds& sounds, QObject* parent = nullptr);
  ~PomodoroManager() override;

  PomodoroMode mode() const { return m_mode; }
  QString modeRaw() const;
  int remaining() const { return m_remaining; }
  bool running() const { return m_running; }
  int customMinutes() const { return m_customMinutes; }
  bool finished() const { return m_finished; }
  int finishSignal() const { return m_finishSignal; }
  // Whether the one-second timer is live.
  bool hasTimer() const { return m_timer != nullptr; }

  // The full length of a mode in minutes: customMinutes for custom, else the
  // stored pomodoroMinutes value, else the built-in length.
  int baseMinutes(PomodoroMode mode) const;
  // The same by raw value; 0 for an unknown one.
  Q_INVOKABLE int baseMinutes(const QString& mode) const;
  // "mm:ss" of remaining; minutes are not folded into hours ("119:05").
  QString timeString() const;
  // Elapsed share of the phase, not clamped; 0 for a phase without length.
  double fraction() const;

  void select(PomodoroMode mode);
  // By raw value; an unknown one does nothing.
  Q_INVOKABLE void select(const QString& mode);
  Q_INVOKABLE void start();
  Q_INVOKABLE void pause();
  Q_INVOKABLE void reset();
  Q_INVOKABLE void restartCurrent();
  // focus -> shortBreak -> longBreak -> focus; custom -> shortBreak. Stopped.
  Q_INVOKABLE void skip();
  Q_INVOKABLE void setCustomMinutes(int minutes);
  // From the dial: custom becomes current, stopped, at the new length.
  Q_INVOKABLE void dragCustomMinutes(int minutes);
  // The stored length of mode was just changed from oldMinutes: a phase of
  // that mode not touched yet takes the new length.
  void lengthChanged(PomodoroMode mode, int oldMinutes);
  Q_INVOKABLE void lengthChanged(const QString& mode, int oldMinutes);
  Q_INVOKABLE void dismissFinished();

  // One step of the running timer, run from the event loop after each
  // firing; ignored while not running. Tests call it to drive time.
  void tick();

 signals:
  void modeChanged();
  void remainingChanged();
  void runningChanged();
  void customMinutesChanged();
  void finishedChanged();
  void finishSignalChanged();
  void fractionChanged();

 private:
  void init();
  void finish();
  void stopTimer();
  void reload();  // remaining := the full length of the current mode
  void setMode(PomodoroMode mode);
  void setRemaining(int seconds);
  void setRunning(bool running);
  void setFinished(bool finished);
  void setCustom(int minutes);

  AppSettings& m_settings;
  platform::Sounds* m_sounds = nullptr;  // none: the system's
  PomodoroMode m_mode = PomodoroMode::focus;
  int m_remaining = 0;
  bool m_running = false;
  int m_customMinutes = 10;
  bool m_finished = false;
  int m_finishSignal = 0;
  std::unique_ptr<QTimer> m_timer;
};

}  // namespace pebra
