#include "productivity/PomodoroManager.h"

namespace pebra {

PomodoroManager::PomodoroManager(QObject* parent) : QObject(parent) {}

void PomodoroManager::setRunning(bool running) {
  if (running == m_running) return;
  m_running = running;
  emit runningChanged();
}

void PomodoroManager::setFinished(bool finished) {
  if (finished == m_finished) return;
  m_finished = finished;
  emit finishedChanged();
}

void PomodoroManager::phaseEnded() {
  setFinished(true);
  ++m_finishSignal;
  emit finishSignalChanged();
}

void PomodoroManager::dismissFinished() {
  // The remaining time returns to the mode's full length with the timer's
  // countdown.
  setFinished(false);
}

}  // namespace pebra
