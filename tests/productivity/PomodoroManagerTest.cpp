/*
 * Drives a PomodoroManager by hand and checks its phases, lengths, signals and sound. Most tests
 * call tick() instead of waiting: one call takes one second off a running phase, so 1500 calls run
 * through 25 minutes at once. The timer, its settings and the recorded sounds come from
 * test::TimerSetup, and the manager takes its phase lengths from those settings. An edited length
 * reaches a waiting phase through lengthChanged(), which also needs the length from before the
 * edit.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "Harness.h"

namespace pebra {
namespace {

using Mode = PomodoroMode;

class PomodoroTest : public ::testing::Test, public test::TimerSetup {
 protected:
  void ticks(int n) {
    for (int i = 0; i < n; ++i) timer.tick();
  }
  // Stores a new length as the page options do, then tells the model.
  void editLength(Mode mode, int minutes) {
    // Read before the store below: baseMinutes() follows the settings and would already give the
    // new length afterwards.
    const int old = timer.baseMinutes(mode);
    AppSettings::PhaseMinutes m = settings.pomodoroMinutes();
    m[enumName::rawValue(mode)] = minutes;
    settings.setPomodoroMinutes(m);
    timer.lengthChanged(mode, old);
  }
};

TEST_F(PomodoroTest, StartsAsAFullFocusPhase) {
  EXPECT_EQ(timer.mode(), Mode::focus);
  EXPECT_EQ(timer.remaining(), 1500);
  EXPECT_EQ(timer.timeString(), "25:00");
  EXPECT_DOUBLE_EQ(timer.fraction(), 0);
  EXPECT_FALSE(timer.running());
  EXPECT_FALSE(timer.hasTimer());

  // A manager built after the store loads its first phase from the stored length: 50 * 60 = 3000
  // seconds.
  settings.setPomodoroMinutes({{"focus", 50}});
  PomodoroManager stored{settings, sounds};
  EXPECT_EQ(stored.remaining(), 3000);
}

TEST_F(PomodoroTest, PhaseEndsOnItsLastTickOnce) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    settings.setPomodoroSound(sound);
    // Without this the second round, with sound off, would still see the first round's "Glass".
    sounds.played.clear();
    timer.reset();
    QSignalSpy ends(&timer, &PomodoroManager::finishSignalChanged);
    // Compared as a difference, so the second round does not depend on where the count stands
    // after the first.
    const int before = timer.finishSignal();
    timer.start();
    ticks(1499);
    EXPECT_EQ(timer.remaining(), 1);
    EXPECT_TRUE(timer.running());
    EXPECT_EQ(ends.count(), 0);
    timer.tick();
    EXPECT_EQ(timer.remaining(), 0);
    EXPECT_FALSE(timer.running());
    EXPECT_FALSE(timer.hasTimer());
    EXPECT_TRUE(timer.finished());
    EXPECT_EQ(timer.finishSignal(), before + 1);
    EXPECT_DOUBLE_EQ(timer.fraction(), 1);
    ticks(5);  // firings queued before the stop change nothing
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(sounds.played, sound ? QStringList{"Glass"} : QStringList{});
  }
}

TEST_F(PomodoroTest, TheTimerQueuesTicksWhileRunning) {
  // One minute gives 60 seconds, so a remaining time below 60 shows that a real firing arrived;
  // nothing here calls tick().
  timer.dragCustomMinutes(1);
  timer.start();
  ASSERT_TRUE(timer.hasTimer());
  ASSERT_TRUE(QTest::qWaitFor([&] { return timer.remaining() < 60; }, test::kPatienceMs));
  timer.pause();
  EXPECT_FALSE(timer.hasTimer());
}

TEST_F(PomodoroTest, StartWhileRunningAfterPauseAndWhenFinished) {
  timer.start();
  ticks(10);
  // Attached after the first start, so it would count a change caused by the second one alone.
  QSignalSpy running(&timer, &PomodoroManager::runningChanged);
  timer.start();  // no second timer, no restart
  EXPECT_EQ(running.count(), 0);
  EXPECT_EQ(timer.remaining(), 1490);
  timer.pause();
  EXPECT_EQ(timer.remaining(), 1490);
  timer.tick();
  EXPECT_EQ(timer.remaining(), 1490);
  timer.start();
  EXPECT_TRUE(timer.running());
  EXPECT_EQ(timer.remaining(), 1490);
  ticks(1490);
  ASSERT_TRUE(timer.finished());
  timer.start();  // the same mode again, from its full length
  EXPECT_FALSE(timer.finished());
  EXPECT_TRUE(timer.running());
  EXPECT_EQ(timer.remaining(), 1500);
}

TEST_F(PomodoroTest, SkipFollowsTheCycleStopped) {
  timer.start();
  // The cycle as seen from focus. Custom is outside it and goes on to the short break, as focus
  // does.
  const Mode expected[] = {Mode::shortBreak, Mode::longBreak, Mode::focus};
  for (Mode m : expected) {
    timer.skip();
    EXPECT_EQ(timer.mode(), m);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.remaining(), timer.baseMinutes(m) * 60);
  }
  timer.dragCustomMinutes(30);
  timer.skip();
  EXPECT_EQ(timer.mode(), Mode::shortBreak);
  EXPECT_EQ(timer.remaining(), 300);
}

TEST_F(PomodoroTest, CustomMinutesAreClamped) {
  struct Case {
    int given, kept;
  } cases[] = {{0, 1}, {-4, 1}, {500, 120}, {45, 45}};
  for (const Case& c : cases) {
    timer.setCustomMinutes(c.given);
    EXPECT_EQ(timer.customMinutes(), c.kept) << c.given;
  }
  // A running focus phase keeps running.
  timer.start();
  // The tick makes a reload visible: the focus phase would jump from 1499 back to 1500.
  timer.tick();
  timer.setCustomMinutes(20);
  EXPECT_TRUE(timer.running());
  EXPECT_EQ(timer.remaining(), 1499);
  // In custom, a new length reloads the phase, stopped.
  timer.dragCustomMinutes(5);
  timer.start();
  ticks(300);
  ASSERT_TRUE(timer.finished());
  timer.setCustomMinutes(3);
  EXPECT_FALSE(timer.finished());
  EXPECT_EQ(timer.remaining(), 180);
  // Dragging always ends in custom, stopped, at the new length.
  timer.select(Mode::longBreak);
  timer.start();
  // The drag is held to the same upper limit as the setter: 200 becomes 120 minutes.
  timer.dragCustomMinutes(200);
  EXPECT_EQ(timer.mode(), Mode::custom);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(timer.remaining(), 120 * 60);
}

TEST_F(PomodoroTest, LengthEditReloadsOnlyAnUntouchedPhase) {
  editLength(Mode::focus, 30);
  EXPECT_EQ(timer.timeString(), "30:00");

  // Paused at 12:34, running, finished: the time stays.
  timer.start();
  // 1800 - 754 = 1046 ticks leave 754 seconds, which is 12 * 60 + 34.
  ticks(30 * 60 - 754);
  timer.pause();
  ASSERT_EQ(timer.timeString(), "12:34");
  editLength(Mode::focus, 40);
  EXPECT_EQ(timer.timeString(), "12:34");
  timer.start();
  editLength(Mode::focus, 45);
  EXPECT_EQ(timer.timeString(), "12:34");
  ticks(754);
  ASSERT_TRUE(timer.finished());
  editLength(Mode::focus, 50);
  EXPECT_EQ(timer.remaining(), 0);
  EXPECT_EQ(timer.baseMinutes(Mode::focus), 50);

  // Another mode's edit leaves the current phase alone.
  timer.reset();
  // The reset has loaded the stored 50 minutes, so the 3000 seconds below are focus time that the
  // break's edit did not touch.
  editLength(Mode::shortBreak, 7);
  EXPECT_EQ(timer.remaining(), 3000);
  EXPECT_EQ(timer.baseMinutes(Mode::shortBreak), 7);
}

TEST_F(PomodoroTest, DisplayAndFraction) {
  timer.dragCustomMinutes(10);
  timer.start();
  ticks(300);
  EXPECT_DOUBLE_EQ(timer.fraction(), 0.5);
  timer.dragCustomMinutes(120);
  timer.start();
  // 7200 - 55 = 7145 seconds, or 119 * 60 + 5: minutes run past 59 without turning into hours.
  ticks(55);
  EXPECT_EQ(timer.timeString(), "119:05");
  timer.select(Mode::shortBreak);
  EXPECT_EQ(timer.timeString(), "05:00");
  // A length changed under a running phase moves the share past 1.
  timer.start();
  ticks(240);
  QSignalSpy moved(&timer, &PomodoroManager::fractionChanged);
  // Stored without lengthChanged(), so the 60 seconds left stay while the base drops to 120 and
  // the fraction goes from 0.8 to 0.5. With one minute below it is (60 - 60) / 60 = 0.
  settings.setPomodoroMinutes({{"shortBreak", 2}});
  EXPECT_EQ(moved.count(), 1);
  EXPECT_DOUBLE_EQ(timer.fraction(), (120.0 - 60) / 120);
  settings.setPomodoroMinutes({{"shortBreak", 1}});
  EXPECT_DOUBLE_EQ(timer.fraction(), 0);
}

TEST_F(PomodoroTest, DismissAndRestart) {
  QSignalSpy remaining(&timer, &PomodoroManager::remainingChanged);
  timer.dismissFinished();  // nothing finished: nothing happens
  EXPECT_EQ(remaining.count(), 0);
  timer.select(Mode::shortBreak);
  timer.start();
  ticks(300);
  ASSERT_TRUE(timer.finished());
  timer.dismissFinished();
  EXPECT_FALSE(timer.finished());
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(timer.remaining(), 300);

  timer.start();
  ticks(100);
  // Unlike reset by selection further down, a restart reloads the full 300 seconds and keeps the
  // timer going.
  timer.restartCurrent();
  EXPECT_TRUE(timer.running());
  EXPECT_TRUE(timer.hasTimer());
  EXPECT_EQ(timer.remaining(), 300);
  // Selecting the current mode stops it and reloads it.
  ticks(10);
  timer.select("shortBreak");
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(timer.remaining(), 300);
  // An unknown mode name is ignored and leaves the current mode in place.
  timer.select("nonsense");
  EXPECT_EQ(timer.mode(), Mode::shortBreak);
}

}  // namespace
}  // namespace pebra
