#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The focus timer. `running`: a focus or break phase is counting down;
// `finished`: a phase has ended and has not been dismissed yet;
// `finishSignal`: changes each time a phase ends. Main thread only.
class PomodoroManager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The focus timer is made by the application")
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)
  Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)
  Q_PROPERTY(int finishSignal READ finishSignal NOTIFY finishSignalChanged)

 public:
  explicit PomodoroManager(QObject* parent = nullptr);

  bool running() const { return m_running; }
  bool finished() const { return m_finished; }
  int finishSignal() const { return m_finishSignal; }

  // Each notifies only on a change.
  void setRunning(bool running);
  void setFinished(bool finished);
  // Marks the end of a phase: sets finished and changes finishSignal.
  void phaseEnded();
  // Clears a finished phase; nothing when none is finished.
  Q_INVOKABLE void dismissFinished();

 signals:
  void runningChanged();
  void finishedChanged();
  void finishSignalChanged();

 private:
  bool m_running = false;
  bool m_finished = false;
  int m_finishSignal = 0;
};

}  // namespace pebra
