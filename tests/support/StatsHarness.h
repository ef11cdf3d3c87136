#pragma once

#include <QCoreApplication>
#include <memory>

#include "monitor/SystemStatsManager.h"
#include "support/FakeClock.h"
#include "support/FakeSystemSource.h"

namespace pebra::test {

// A sampling service on a fake clock and a fake machine whose reads run at
// once; deliver() hands their results back.
struct StatsHarness {
  static constexpr double kStart = 700000000;  // seconds since 2001

  StatsHarness() {
    SystemStatsManager::Environment env;
    env.queue = &clock;
    env.now = [this] { return kStart + clock.now(); };
    env.source = source;
    env.sampling = std::make_unique<InlineSamplingQueue>();
    env.displays = &displays;
    env.post = [](const NotificationRequest&) {};
    stats = std::make_unique<SystemStatsManager>(std::move(env));
  }
  static void deliver() { QCoreApplication::sendPostedEvents(); }
  // Moves the clock on in quarter seconds, handing back every read.
  void run(double seconds) {
    for (double done = 0; done < seconds; done += 0.25) {
      clock.advance(0.25);
      deliver();
    }
  }

  FakeClock clock;
  std::shared_ptr<FakeSystemSource> source = std::make_shared<FakeSystemSource>();
  FakeDisplaySleep displays;
  std::unique_ptr<SystemStatsManager> stats;
};

}  // namespace pebra::test
