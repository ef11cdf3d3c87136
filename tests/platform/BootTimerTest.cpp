/*
 * Checks the one-shot timer and the queue of delayed actions, both driven by the Qt event loop. In
 * each test something that fires later marks the moment by which a stopped timer or a cancelled
 * action would have shown itself.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "core/WorkQueue.h"
#include "photos/PhotoTask.h"
#include "platform/BootTimer.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

TEST(BootTimer, FiresOnceAfterItsTimeAndNotWhenStopped) {
  platform::BootTimer stopped, restarted, later;
  int stoppedFired = 0, restartedFired = 0, laterFired = 0;
  QObject::connect(&stopped, &platform::BootTimer::timeout, [&] { ++stoppedFired; });
  QObject::connect(&restarted, &platform::BootTimer::timeout, [&] { ++restartedFired; });
  QObject::connect(&later, &platform::BootTimer::timeout, [&] { ++laterFired; });
  QElapsedTimer clock;
  clock.start();
  stopped.start(0.02);
  stopped.stop();
  restarted.start(10);
  restarted.start(0.03);  // starting again replaces the first time
  later.start(0.15);
  EXPECT_TRUE(later.isActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return laterFired == 1; }, test::kPatienceMs));
  // The floor lies 10 ms under the 0.15 s asked for, which leaves room for rounding between two
  // clocks.
  EXPECT_GE(clock.elapsed(), 140);
  EXPECT_EQ(stoppedFired, 0);
  EXPECT_EQ(restartedFired, 1);
  EXPECT_FALSE(later.isActive());
}

TEST(BootTimer, TheWaitQueueRunsAndCancels) {
  WorkQueue& queue = PhotoTask::waits();
  int ran = 0, dropped = 0;
  auto kept = queue.after(0.02, [&] { ++ran; });
  auto cancelled = queue.after(0.01, [&] { ++dropped; });
  // The returned item owns the wait, so dropping it cancels the action.
  cancelled.reset();
  std::unique_ptr<WorkItem> self;
  self = queue.after(0, [&] { self.reset(); });  // an action may drop its own item
  // The kept action is due after the cancelled one, so once it has run, dropped would already have
  // been counted.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ran == 1 && !self; }, test::kPatienceMs));
  EXPECT_EQ(dropped, 0);
}

}  // namespace
}  // namespace pebra
