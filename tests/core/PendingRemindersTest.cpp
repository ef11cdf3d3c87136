// Notifications waiting for their moment: the nearest armed, never more than
// an hour ahead, the wall clock read again on every run and after sleep.
#include <gtest/gtest.h>

#include "core/PendingReminders.h"
#include "platform/SleepWake.h"
#include "support/FakeClock.h"

namespace pebra {
namespace {

class Pending : public ::testing::Test {
 protected:
  test::FakeClock clock;
  platform::SleepWake sleep;
  double jump = 0;  // wall-clock time the timers did not see (a suspend)
  QStringList posted;
  PendingReminders reminders{PendingReminders::Environment{
      [this] { return 1000 + clock.now() + jump; }, &clock,
      [this](const NotificationRequest& r) { posted << r.identifier; }, &sleep}};

  void add(const QString& id, double in) { reminders.add({id, "t", "b", true}, 1000 + clock.now() + jump + in); }
};

TEST_F(Pending, ArmsOnlyTheNearestAndAtMostAnHour) {
  add("late", 3 * 3600);
  EXPECT_EQ(reminders.armedFor(), 3600);
  EXPECT_EQ(clock.pending(), 1);
  add("soon", 90);
  EXPECT_EQ(reminders.armedFor(), 90);
  EXPECT_EQ(clock.pending(), 1);
  clock.advance(90);
  EXPECT_EQ(posted, QStringList{"soon"});
  EXPECT_EQ(reminders.armedFor(), 3600);
  clock.advance(3 * 3600 - 90 - 0.01);
  EXPECT_EQ(posted, QStringList{"soon"});
  clock.advance(0.02);
  EXPECT_EQ(posted, QStringList({"soon", "late"}));
  EXPECT_FALSE(reminders.armedFor());
  EXPECT_EQ(clock.pending(), 0);
}

TEST_F(Pending, WakingReadsTheWallClock) {
  add("b", 2 * 3600);
  add("a", 1800);
  add("c", 5 * 3600);
  jump = 3 * 3600;  // slept three hours; the armed timer saw nothing
  emit sleep.woke();
  EXPECT_EQ(posted, QStringList({"a", "b"}));  // in the order of their moments
  EXPECT_EQ(reminders.armedFor(), 3600);
  EXPECT_TRUE(reminders.isPending("c"));
}

TEST_F(Pending, ReplacingAndWithdrawing) {
  add("x", 60);
  add("x", 600);  // one per identifier: the later request wins
  EXPECT_EQ(reminders.count(), 1);
  clock.advance(60);
  EXPECT_TRUE(posted.isEmpty());
  reminders.withdraw("x");
  EXPECT_EQ(clock.pending(), 0);
  clock.advance(3600);
  EXPECT_TRUE(posted.isEmpty());
  add("y", 0);  // a moment already reached posts at once
  EXPECT_EQ(posted, QStringList{"y"});
}

}  // namespace
}  // namespace pebra
