#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "core/UserDefaults.h"
#include "home/QuickTimer.h"
#include "platform/ClockChanges.h"
#include "platform/SleepWake.h"
#include "support/FakeClock.h"
#include "support/FakeSounds.h"

namespace pebra {
namespace {

// A countdown on a clock moved by hand, the wall clock starting at 10:00:00
// and following it (or set apart from it, as a clock change does).
class QuickTimerTest : public ::testing::Test {
 protected:
  QDateTime now() const { return base.addMSecs(qint64(std::llround((clock.now() + jump) * 1000))); }
  QDateTime at(int seconds) const { return base.addSecs(seconds); }
  QuickTimer::Environment env() {
    return {&clock, [this] { return now(); }, &store, &sounds, &sleep, &wallClock};
  }

  QTemporaryDir dir;
  UserDefaults store{dir.path() + "/defaults.json"};
  test::FakeClock clock;
  double jump = 0;  // seconds the wall clock was set apart from the clock
  test::FakeSounds sounds;
  platform::SleepWake sleep;
  platform::WallClock wallClock;
  const QDateTime base = QDateTime(QDate(2025, 3, 4), QTime(10, 0), Qt::UTC);
  QuickTimer timer{env()};
};

TEST_F(QuickTimerTest, StartPublishesTheTotalBeforeTheEndAndWritesBothKeys) {
  timer.setRang(3);
  QStringList order;
  QObject::connect(&timer, &QuickTimer::totalChanged, [&] { order << "total " + QString::number(timer.total()); });
  QObject::connect(&timer, &QuickTimer::endChanged, [&] {
    order << "end " + timer.endOrInvalid().time().toString() + " total " + QString::number(timer.total());
  });
  timer.start(5);
  EXPECT_EQ(order, QStringList({"total 300", "end 10:05:00 total 300"}));
  EXPECT_FALSE(timer.rang());
  EXPECT_EQ(store.type("timerEnd"), UserDefaults::Type::Date);
  EXPECT_EQ(store.value("timerEnd").toDateTime(), at(300));
  EXPECT_EQ(store.type("timerTotal"), UserDefaults::Type::Double);
  EXPECT_DOUBLE_EQ(store.doubleValue("timerTotal"), 300);
}

TEST_F(QuickTimerTest, AddMinute) {
  timer.addMinute();  // none runs: a 1-minute countdown
  EXPECT_EQ(timer.end(), at(60));
  EXPECT_DOUBLE_EQ(timer.total(), 60);

  timer.start(5);
  clock.advance(180);  // 2 minutes left
  timer.addMinute();
  EXPECT_EQ(timer.end(), at(360));
  EXPECT_DOUBLE_EQ(timer.total(), 360);
  EXPECT_DOUBLE_EQ(store.doubleValue("timerTotal"), 360);
  EXPECT_EQ(store.value("timerEnd").toDateTime(), at(360));
  EXPECT_FALSE(timer.rang());

  // An end that has passed while its wait had not run out: a minute from now.
  timer.stop();
  timer.start(1);
  jump = 90;
  timer.addMinute();
  EXPECT_EQ(timer.end(), now().addSecs(60));
  EXPECT_DOUBLE_EQ(timer.total(), 120);
}

TEST_F(QuickTimerTest, EndRingsTwelveTimesAndReportsItsMinutes) {
  QList<int> reported;
  timer.finished = [&](int minutes) {
    EXPECT_FALSE(timer.hasEnd());  // the state is whole when the callback runs
    reported << minutes;
  };
  timer.start(1);
  clock.advance(59.999);
  EXPECT_TRUE(sounds.played.isEmpty());
  clock.advance(0.001);
  EXPECT_EQ(reported, QList<int>{1});
  EXPECT_EQ(timer.rang(), 1);
  EXPECT_FALSE(timer.hasEnd());
  EXPECT_DOUBLE_EQ(timer.total(), 0);
  EXPECT_FALSE(store.contains("timerEnd"));
  EXPECT_FALSE(store.contains("timerTotal"));

  // The first ring at the end, the twelfth 17.6 s later; each starts afresh.
  EXPECT_EQ(sounds.played, QStringList{"Alarm"});
  clock.advance(17.599);
  EXPECT_EQ(sounds.played.size(), 11);
  clock.advance(0.001);
  EXPECT_EQ(sounds.played.size(), 12);
  EXPECT_EQ(sounds.stopped.size(), 1 + 12);  // start's quiet, then before each ring
  EXPECT_TRUE(timer.ringing());
  clock.advance(1.6);  // 19.2 s: no ring left, the bell goes quiet
  EXPECT_FALSE(timer.ringing());
  EXPECT_EQ(sounds.played.size(), 12);
  EXPECT_EQ(clock.pending(), 0);
  EXPECT_EQ(reported, QList<int>{1});
}

TEST_F(QuickTimerTest, ReportedMinutes) {
  struct Case {
    double total;
    int minutes;
  } cases[] = {{0, 1},
               {29, 1},
               {90, 2},
               {150, 3},  // 2.5 rounds away from zero
               {300, 5},
               {-60, 1},
               {std::numeric_limits<double>::quiet_NaN(), 1},
               {std::numeric_limits<double>::infinity(), 1},
               {1e300, std::numeric_limits<int>::max()}};
  for (const Case& c : cases) EXPECT_EQ(QuickTimer::reportedMinutes(c.total), c.minutes) << c.total;

  // A countdown of 0 minutes ends at once and reports 1; a saved one of
  // 150 s reports 3.
  QList<int> reported;
  timer.finished = [&](int m) { reported << m; };
  timer.start(0);
  clock.advance(0);
  store.setValue("timerEnd", at(30));
  store.setValue("timerTotal", 150.0);
  timer.restore(now());
  clock.advance(30);
  EXPECT_EQ(reported, (QList<int>{1, 3}));
}

TEST_F(QuickTimerTest, StopKeepsTheBellAndQuietKeepsRang) {
  timer.start(1);
  clock.advance(60);
  ASSERT_TRUE(timer.ringing());
  timer.start(2);
  EXPECT_FALSE(timer.ringing());  // a new countdown silences the bell
  EXPECT_FALSE(timer.rang());
  clock.advance(120);
  ASSERT_TRUE(timer.ringing());
  const int played = sounds.played.size();
  timer.addMinute();  // a new countdown of 1 minute while ringing
  EXPECT_FALSE(timer.ringing());
  clock.advance(60);
  timer.stop();  // nothing runs: stop leaves the bell and rang alone
  EXPECT_TRUE(timer.ringing());
  EXPECT_EQ(timer.rang(), 1);
  clock.advance(1.6);
  EXPECT_EQ(sounds.played.size(), played + 2);
  timer.quiet();
  EXPECT_FALSE(timer.ringing());
  EXPECT_EQ(timer.rang(), 1);
  EXPECT_EQ(sounds.stopped.last(), "Alarm");
  clock.advance(10);
  EXPECT_EQ(sounds.played.size(), played + 2);

  timer.start(5);
  clock.advance(10);
  timer.stop();
  EXPECT_FALSE(timer.hasEnd());
  EXPECT_DOUBLE_EQ(timer.total(), 0);
  EXPECT_FALSE(store.contains("timerEnd"));
  EXPECT_FALSE(store.contains("timerTotal"));
  EXPECT_EQ(clock.pending(), 0);
}

TEST_F(QuickTimerTest, Restore) {
  QList<int> reported;
  timer.finished = [&](int m) { reported << m; };
  // Nothing saved: idle, nothing published.
  QSignalSpy ends(&timer, &QuickTimer::endChanged);
  timer.restore(now());
  EXPECT_FALSE(timer.hasEnd());
  EXPECT_EQ(ends.count(), 0);

  // Ended 10 minutes ago: finishes at once.
  store.setValue("timerEnd", at(-600));
  store.setValue("timerTotal", 300.0);
  timer.restore(now());
  EXPECT_TRUE(timer.hasEnd());
  clock.advance(0);
  EXPECT_EQ(reported, QList<int>{5});
  EXPECT_TRUE(timer.ringing());

  // 15 minutes ago, or a value of another type: the keys go.
  for (const QVariant& saved : {QVariant(at(-900)), QVariant(QStringLiteral("10:05")), QVariant(3.0)}) {
    store.setValue("timerEnd", saved);
    store.setValue("timerTotal", 300.0);
    timer.restore(now());
    EXPECT_FALSE(timer.hasEnd());
    EXPECT_FALSE(store.contains("timerEnd"));
    EXPECT_FALSE(store.contains("timerTotal"));
  }
  // Just under 15 minutes ago still finishes.
  store.setValue("timerEnd", at(-899));
  timer.restore(now());
  clock.advance(0);
  EXPECT_EQ(reported, (QList<int>{5, 1}));  // no total: 0, reported as 1

  // 3 minutes ahead: runs on and ends then.
  store.setValue("timerEnd", at(180));
  store.setValue("timerTotal", 600.0);
  timer.restore(now());
  EXPECT_EQ(timer.end(), at(180));
  EXPECT_DOUBLE_EQ(timer.total(), 600);
  clock.advance(179);
  EXPECT_EQ(reported.size(), 2);
  clock.advance(1);
  EXPECT_EQ(reported, (QList<int>{5, 1, 10}));
}

TEST_F(QuickTimerTest, StoredTotalThatIsNoNumberCountsAsZero) {
  QList<int> reported;
  timer.finished = [&](int m) { reported << m; };
  for (double total : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), -300.0}) {
    store.setValue("timerEnd", at(60));
    store.setValue("timerTotal", total);
    timer.restore(now());
    EXPECT_DOUBLE_EQ(timer.total(), 0) << total;
    EXPECT_DOUBLE_EQ(store.doubleValue("timerTotal"), 0) << total;
    timer.stop();
  }
}

TEST_F(QuickTimerTest, LongWaitsRunInStepsAndEndOnTheWallClock) {
  // Centuries ahead: each wait is at most an hour.
  store.setValue("timerEnd", QDateTime(QDate(2525, 1, 1), QTime(0, 0), Qt::UTC));
  store.setValue("timerTotal", 1e12);
  timer.restore(now());
  ASSERT_TRUE(timer.armedFor());
  EXPECT_DOUBLE_EQ(*timer.armedFor(), QuickTimer::kLongestWait);
  clock.advance(3600);
  EXPECT_TRUE(timer.hasEnd());
  EXPECT_DOUBLE_EQ(*timer.armedFor(), QuickTimer::kLongestWait);
  const qint64 left = now().secsTo(*timer.end());
  EXPECT_EQ(QuickTimer::text(double(left)), QString::number(left / 3600) + ":00:00");
  timer.stop();

  // 30 days: steps of an hour, then the rest.
  QList<int> reported;
  timer.finished = [&](int m) { reported << m; };
  timer.start(30 * 24 * 60);
  clock.advance(30 * 86400 - 1);
  EXPECT_TRUE(reported.isEmpty());
  EXPECT_LE(*timer.armedFor(), QuickTimer::kLongestWait);
  clock.advance(1);
  EXPECT_EQ(reported, QList<int>{30 * 24 * 60});
}

TEST_F(QuickTimerTest, WakeAndClockChangeMeasureTheWaitAgain) {
  QList<int> reported;
  timer.finished = [&](int m) { reported << m; };
  timer.start(10);
  EXPECT_DOUBLE_EQ(*timer.armedFor(), 600);
  clock.advance(60);
  // The machine slept for 8 minutes: the monotonic wait stood still.
  jump = 480;
  emit sleep.woke();
  EXPECT_DOUBLE_EQ(*timer.armedFor(), 60);
  clock.advance(60);
  EXPECT_EQ(reported, QList<int>{10});

  // The clock is set back an hour: the end stays on the wall clock.
  jump = 0;
  timer.start(5);
  jump = -3600;
  emit wallClock.changed();
  EXPECT_DOUBLE_EQ(*timer.armedFor(), 3600);
  // Set forward past the end: it ends at once.
  jump = 400;
  emit wallClock.changed();
  clock.advance(0);
  EXPECT_EQ(reported, (QList<int>{10, 5}));
  EXPECT_EQ(clock.pending(), 1);  // the bell only
}

TEST_F(QuickTimerTest, Text) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{0, "0:00"},          {-5, "0:00"},       {59.2, "1:00"},     {61, "1:01"},
               {245, "4:05"},        {3599, "59:59"},    {3599.4, "1:00:00"}, {3661, "1:01:01"},
               {3725, "1:02:05"},    {36000, "10:00:00"}, {std::numeric_limits<double>::quiet_NaN(), "0:00"},
               {-std::numeric_limits<double>::infinity(), "0:00"}};
  for (const Case& c : cases) EXPECT_EQ(QuickTimer::text(c.seconds), c.text) << c.seconds;
  EXPECT_FALSE(QuickTimer::text(std::numeric_limits<double>::infinity()).isEmpty());
}

}  // namespace
}  // namespace pebra
