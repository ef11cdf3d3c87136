/*
 * Plays timetables of minutes against Reminders and compares the alerts it gives, with no real
 * waiting. Time, idle seconds, glasses and the panel's state are plain variables that Reminders
 * reads through callbacks and a fake, so a run of several hours is a loop that moves `now` on and
 * calls tick(). Steps of one scenario share one Reminders and build on each other, while each
 * scenario starts from new settings. Two smaller tests check the content of the alerts and the
 * clearing of the clock when reminders are switched off.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <variant>

#include "alerts/Reminders.h"
#include "core/UserDefaults.h"
#include "settings/AppSettings.h"
#include "support/FakeIdle.h"

namespace pebra {
namespace {

using Kind = ReminderClock::Kind;

// Minutes from 2024-03-04 00:00 UTC written as "HH:MM", with a leading "+"
// for the next day ("+00:10").
int minuteOf(const char* text) {
  QString s = QString::fromLatin1(text);
  int day = 0;
  while (s.startsWith(QLatin1Char('+'))) {
    ++day;
    s.remove(0, 1);
  }
  // Positions are fixed, so the hour needs two digits. "+03:30" gives 1440 + 180 + 30 = 1650.
  return day * 1440 + s.left(2).toInt() * 60 + s.mid(3, 2).toInt();
}

// UTC has no daylight saving shift, so a step of one minute is 60 seconds on the clock Reminders
// sees, whatever the zone of the machine.
QDateTime at(int minute) {
  return QDateTime(QDate(2024, 3, 4), QTime(0, 0), QTimeZone::utc()).addSecs(qint64(minute) * 60);
}

// The day is dropped: 1650 becomes 210 and prints as "03:30". Expected alerts after midnight
// therefore carry no "+", unlike the times a step is given.
QString hhmm(int minute) {
  const QTime t = QTime(0, 0).addSecs((minute % 1440) * 60);
  return t.toString(QStringLiteral("HH:mm"));
}

// Ticks once a minute from `from` to `to` (inclusive); the alerts shown,
// as "HH:MM kind", must equal `expect`.
struct Ticks {
  const char* from;
  const char* to;
  // Seconds without input, the same at every tick of the run.
  double idle;
  // Glasses logged outside the reminders. It replaces the value of the run before, so 3 followed
  // by 4 means one new glass.
  int glasses;
  QStringList expect;
};
// An answer moves the time to `when` but does not tick. The next run sets its own start, which may
// be earlier: stand done at 09:35 is followed by ticks from 09:31, and stand is due at 10:05, 30
// minutes after the answer.
struct Answer {
  const char* when;
  Kind kind;
  bool done;
};
// Stays in force until the next Panel step. Runs in between still call tick(), and Reminders has
// to skip those calls by itself.
struct Panel {
  bool open;
};
using Step = std::variant<Ticks, Answer, Panel>;

// By default all three reminders are off, so a scenario switches on just what it names. Off is 0
// for the two intervals but -1 for sleep, which is a minute of the day where 0 means midnight.
struct Plan {
  int stand = 0, water = 0, sleep = -1, dayStart = 8, dayEnd = 22, goal = 8;
};

struct Scenario {
  const char* name;
  Plan plan;
  std::vector<Step> steps;
};

// The end is left out: from 1410 to below 1650 in steps of 20 there are 12 alerts, the last at
// 03:10.
QStringList bedtimeEveryTwentyMinutes() {
  QStringList out;
  for (int m = minuteOf("23:30"); m < minuteOf("+03:30"); m += 20) out << hhmm(m) + QStringLiteral(" sleep");
  return out;
}

TEST(ReminderClockTest, RemindersOverTimeAndIdle) {
  // Several rows pin a limit. A gap of 7 minutes between ticks (09:20 to 09:27) is a break, but
  // one of exactly 5 (09:25 to 09:30, panel open between) is not. A long open panel leaves 09:10
  // to 09:41, so counting restarts and stand comes at 10:11. One tick gives one alert: with
  // bedtime and stand both due at 23:30, stand waits until 23:31.
  const std::vector<Scenario> scenarios = {
      {"stand after 30 active minutes, then again 30 later",
       {.stand = 30},
       {Ticks{"09:00", "10:05", 5, 0, {"09:30 stand", "10:00 stand"}}}},
      {"idle 320 s ends the stretch; the count restarts at the next active tick",
       {.stand = 30},
       {Ticks{"09:00", "09:20", 5, 0, {}}, Ticks{"09:21", "09:21", 320, 0, {}},
        Ticks{"09:22", "09:55", 5, 0, {"09:52 stand"}}}},
      {"idle 60-299 s neither resets nor reminds",
       {.stand = 30},
       {Ticks{"09:00", "09:29", 5, 0, {}}, Ticks{"09:30", "09:31", 60, 0, {}}, Ticks{"09:32", "09:33", 299, 0, {}},
        Ticks{"09:34", "09:34", 5, 0, {"09:34 stand"}}}},
      {"five minutes without ticks count as a break",
       {.stand = 30},
       {Ticks{"09:00", "09:20", 5, 0, {}}, Ticks{"09:27", "09:58", 5, 0, {"09:57 stand"}}}},
      {"water: first reminder an interval after the first tick, none once the goal is reached",
       {.water = 60, .goal = 8},
       {Ticks{"08:00", "10:00", 5, 3, {"09:00 water", "10:00 water"}}, Ticks{"10:01", "12:30", 5, 8, {}}}},
      {"a glass logged elsewhere restarts the interval",
       {.water = 60},
       {Ticks{"08:00", "08:30", 5, 3, {}}, Ticks{"08:31", "09:40", 5, 4, {"09:31 water"}}}},
      {"water window 8 to 22: 21:59 may remind, 22:00 not",
       {.water = 60},
       {Ticks{"20:59", "23:30", 5, 0, {"21:59 water"}}}},
      {"water window starts at dayStart",
       {.water = 60, .dayStart = 9},
       {Ticks{"07:30", "09:10", 5, 0, {"09:00 water"}}}},
      {"an inverted water window holds no hour",
       {.water = 10, .dayStart = 20, .dayEnd = 6},
       {Ticks{"05:00", "05:30", 5, 0, {}}, Ticks{"21:00", "21:30", 5, 0, {}}}},
      {"bedtime 23:30: every 20 minutes up to 03:29",
       {.sleep = 23 * 60 + 30},
       {Ticks{"23:00", "+05:00", 5, 0, bedtimeEveryTwentyMinutes()}}},
      {"going to bed at 23:31 silences the rest of the window",
       {.sleep = 23 * 60 + 30},
       {Ticks{"23:30", "23:30", 5, 0, {"23:30 sleep"}}, Answer{"23:31", Kind::sleep, true},
        Ticks{"23:31", "+04:00", 5, 0, {}}}},
      {"bedtime wins over stand; stand follows at the next tick",
       {.stand = 30, .sleep = 23 * 60 + 30},
       {Ticks{"23:00", "23:31", 5, 0, {"23:30 sleep", "23:31 stand"}}}},
      {"stand later: due again 10 minutes later, not 30",
       {.stand = 30},
       {Ticks{"09:00", "09:30", 5, 0, {"09:30 stand"}}, Answer{"09:30", Kind::stand, false},
        Ticks{"09:31", "09:45", 5, 0, {"09:40 stand"}}}},
      {"stand done restarts the stretch",
       {.stand = 30},
       {Ticks{"09:00", "09:30", 5, 0, {"09:30 stand"}}, Answer{"09:35", Kind::stand, true},
        Ticks{"09:31", "10:06", 5, 0, {"10:05 stand"}}}},
      {"water later: due again 10 minutes later",
       {.water = 60},
       {Ticks{"08:00", "09:00", 5, 0, {"09:00 water"}}, Answer{"09:00", Kind::water, false},
        Ticks{"09:01", "09:15", 5, 0, {"09:10 water"}}}},
      {"water done logs a glass; the interval restarts from the glass",
       {.water = 60},
       {Ticks{"08:00", "09:00", 5, 0, {"09:00 water"}}, Answer{"09:00", Kind::water, true},
        Ticks{"09:01", "10:30", 5, 0, {"10:01 water"}}}},
      {"bedtime later: due again after 10 minutes",
       {.sleep = 23 * 60 + 30},
       {Ticks{"23:30", "23:30", 5, 0, {"23:30 sleep"}}, Answer{"23:30", Kind::sleep, false},
        Ticks{"23:31", "23:45", 5, 0, {"23:40 sleep"}}}},
      {"ticks are skipped while the panel is open; a long open panel is a break",
       {.stand = 30},
       {Ticks{"09:00", "09:10", 5, 0, {}}, Panel{true}, Ticks{"09:11", "09:40", 5, 0, {}}, Panel{false},
        Ticks{"09:41", "10:12", 5, 0, {"10:11 stand"}}}},
      {"a short open panel is no break",
       {.stand = 30},
       {Ticks{"09:00", "09:25", 5, 0, {}}, Panel{true}, Ticks{"09:26", "09:29", 5, 0, {}}, Panel{false},
        Ticks{"09:30", "09:31", 5, 0, {"09:30 stand"}}}},
  };

  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    // A settings file of its own keeps one scenario's plan from reaching the next.
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("d.plist")));
    AppSettings settings(defaults);
    settings.setDayStart(sc.plan.dayStart);
    settings.setDayEnd(sc.plan.dayEnd);
    settings.setRemindStand(sc.plan.stand);
    settings.setRemindWater(sc.plan.water);
    settings.setRemindSleep(sc.plan.sleep);
    settings.setWaterGoal(sc.plan.goal);

    test::FakeIdle idle;
    // `now` serves both as the time Reminders reads and as the time written beside each alert. The
    // callbacks hold these variables by reference, so they are declared before `reminders` and
    // outlive it.
    int now = 0;
    bool panelOpen = false;
    int glasses = 0;
    // Glasses logged by answering "done", kept apart because each run overwrites `glasses`.
    int added = 0;
    QStringList shown;
    Reminders reminders(
        settings, [&](const NotchAlert& a) { shown << hhmm(now) + QLatin1Char(' ') + a.reminderRaw(); },
        [&] { return !panelOpen; }, &idle, [&] { return at(now); });
    // The total is the sum of both counts. After water is done at 09:00 it goes from 0 to 1, the
    // tick at 09:01 is the first to see it, and the next reminder comes at 10:01.
    reminders.setWater({[](const QDateTime&) {}, [&] { return glasses + added; },
                        [&](int n, const QDateTime&) { added += n; }});
    // The plan as the settings store kept it (the table must not be clamped away).
    const ReminderClock::Plan p = reminders.plan();
    ASSERT_EQ(p.stand, sc.plan.stand);
    ASSERT_EQ(p.water, sc.plan.water);
    ASSERT_EQ(p.sleep, sc.plan.sleep);
    ASSERT_EQ(p.dayStart, sc.plan.dayStart);
    ASSERT_EQ(p.dayEnd, sc.plan.dayEnd);

    for (const Step& step : sc.steps) {
      if (const auto* run = std::get_if<Ticks>(&step)) {
        // Each run is judged by its own alerts only.
        shown.clear();
        idle.seconds = run->idle;
        glasses = run->glasses;
        // `now` is the outer variable, so the callbacks follow the loop. It ends one minute past
        // `to`, which does no harm as runs and answers set it again.
        for (now = minuteOf(run->from); now <= minuteOf(run->to); ++now) reminders.tick();
        // Joined text checks number, order and times at once, and an empty string means no alert
        // was expected.
        EXPECT_EQ(shown.join(", ").toStdString(), run->expect.join(", ").toStdString())
            << run->from << "-" << run->to;
      } else if (const auto* ans = std::get_if<Answer>(&step)) {
        now = minuteOf(ans->when);
        reminders.answer(ans->kind, ans->done);
      } else {
        panelOpen = std::get<Panel>(step).open;
      }
    }
  }
}

// The alert is built from kind, plan and glass count alone, so no settings or clock are needed
// here.
TEST(ReminderClockTest, AlertsOfEachKind) {
  ReminderClock::Plan plan;
  plan.stand = 30;
  plan.waterGoal = 8;
  plan.sleep = 23 * 60 + 30;
  const NotchAlert stand = Reminders::alert(Kind::stand, plan, 3);
  EXPECT_EQ(stand.icon, "figure.walk");
  EXPECT_EQ(stand.text, "Time to stand up and move");
  EXPECT_EQ(stand.detail, "30m");
  EXPECT_EQ(stand.tint, NotchAlert::Tint::green);
  EXPECT_EQ(stand.reminderRaw(), "stand");

  const NotchAlert water = Reminders::alert(Kind::water, plan, 3);
  EXPECT_EQ(water.icon, "drop.fill");
  // Glasses so far over the plan's goal.
  EXPECT_EQ(water.detail, "3/8");
  EXPECT_EQ(water.tint, NotchAlert::Tint::blue);
  EXPECT_EQ(water.reminderRaw(), "water");

  const NotchAlert sleep = Reminders::alert(Kind::sleep, plan, 3);
  EXPECT_EQ(sleep.icon, "moon.zzz.fill");
  EXPECT_EQ(sleep.text, "It is late, time for bed");
  EXPECT_EQ(sleep.detail, "23:30");
  EXPECT_EQ(sleep.tint, NotchAlert::Tint::orange);
  // Minute 5 of the day: the hour is not padded, the minutes are.
  plan.sleep = 5;
  EXPECT_EQ(Reminders::alert(Kind::sleep, plan, 0).detail, "0:05");
  // Two alerts of the same kind are still different alerts, told apart by id.
  EXPECT_NE(Reminders::alert(Kind::stand, plan, 0).id, stand.id);

  EXPECT_EQ(enumName::fromRaw<ReminderClock::Kind>("water"), Kind::water);
  EXPECT_FALSE(enumName::fromRaw<ReminderClock::Kind>("Water").has_value());
}

// Both callbacks are left empty: a single tick starts the stretch but is far from the 30 minutes
// that would give an alert.
TEST(ReminderClockTest, SwitchingOffAndOnStartsFromAnEmptyClock) {
  QTemporaryDir dir;
  UserDefaults defaults(dir.filePath(QStringLiteral("d.plist")));
  AppSettings settings(defaults);
  settings.setRemindStand(30);
  test::FakeIdle idle;
  int now = 0;
  Reminders reminders(settings, {}, {}, &idle, [&] { return at(now); });
  reminders.update(true);
  EXPECT_TRUE(reminders.isOn());
  reminders.tick();
  EXPECT_TRUE(reminders.clock().busySince.has_value());
  reminders.update(true);  // no change: nothing resets
  EXPECT_TRUE(reminders.clock().busySince.has_value());
  reminders.update(false);
  EXPECT_FALSE(reminders.isOn());
  // The stretch and the last tick must both go, or time spent switched off could count towards the
  // next reminder.
  EXPECT_FALSE(reminders.clock().busySince.has_value());
  EXPECT_FALSE(reminders.clock().lastTick.has_value());

  settings.setRemindStand(0);
  settings.setRemindWater(0);
  settings.setRemindSleep(-1);
  EXPECT_FALSE(Reminders::wanted(settings));
  // Midnight is a real bedtime, so 0 counts as wanted where -1 did not.
  settings.setRemindSleep(0);
  EXPECT_TRUE(Reminders::wanted(settings));
}

}  // namespace
}  // namespace pebra
