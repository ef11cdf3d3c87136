#pragma once

#include <QList>
#include <QSet>
#include <functional>
#include <optional>

#include "monitor/SamplingQueue.h"
#include "monitor/SystemSource.h"
#include "platform/DisplaySleep.h"

namespace pebra::test {

// A machine that reads as the test says and remembers what it was asked.
class FakeSystemSource : public SystemSource {
 public:
  struct Read {
    bool full;
    QSet<Reading> wanted;
  };
  SystemSnapshot read(bool full, const QSet<Reading>& w) override {
    reads.append({full, w});
    return snapshot;
  }
  QList<ProcessUse> processes() override {
    ++processReads;
    return processList;
  }
  void forgetProcessTimes() override { ++forgets; }
  platform::ThermalState thermalState() override { return thermal; }
  std::optional<QString> batteryHealth() const override {
    ++healthReads;
    return health;
  }

  SystemSnapshot snapshot;
  QList<ProcessUse> processList;
  platform::ThermalState thermal = platform::ThermalState::nominal;
  std::optional<QString> health;
  QList<Read> reads;
  int processReads = 0;
  int forgets = 0;
  mutable int healthReads = 0;
};

// Runs the queue's work at once, on the calling thread; results still come
// back through the event loop.
class InlineSamplingQueue : public SamplingQueue {
 public:
  void serial(std::function<void()> work) override { work(); }
  void detached(std::function<void()> work) override { work(); }
};

// Display sleep the test switches; counts how often it was started.
class FakeDisplaySleep : public platform::DisplaySleep {
 public:
  void start() override { ++starts; }
  // Observers of the sleep signal.
  int observers() const { return receivers(SIGNAL(slept())); }
  void sleep() { emit slept(); }
  void wake() { emit woke(); }
  int starts = 0;
};

}  // namespace pebra::test
