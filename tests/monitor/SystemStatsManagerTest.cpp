// The sampling service on a fake clock, a fake machine and a queue that
// runs its work at once (the results still come back through the event loop).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "core/Localization.h"
#include "core/UserDefaults.h"
#include "monitor/SystemStatsManager.h"
#include "settings/AppSettings.h"
#include "support/FakeClock.h"
#include "support/FakeSystemSource.h"

using namespace pebra;

namespace {

constexpr double kGiB = 1024.0 * 1024 * 1024;

struct Posted {
  double at;
  NotificationRequest request;
};

// Drives one service by hand. A read runs as soon as it is requested, but its result waits as a
// posted event until deliver(), which lets a test look at the state while a read is in flight.
class Stats : public ::testing::Test {
 protected:
  // Tests with several cases call this again to get a fresh service. The clock, the source and the
  // posted list carry over, so those tests clear or reset what they compare.
  void SetUp() override {
    UserDefaults::standard().remove("pebra.lang");
    AppSettings::shared().setAlertSystem(true);
    SystemStatsManager::Environment env;
    env.queue = &clock;
    // Wall time and timers both come from the one fake clock, so dates of points and timer ticks
    // cannot drift apart.
    env.now = [this] { return kStart + clock.now(); };
    env.source = source;
    env.sampling = std::make_unique<test::InlineSamplingQueue>();
    env.displays = &displays;
    // Posts are stamped with the bare clock, without kStart, so expected times read as seconds
    // since the test began.
    env.post = [this](const NotificationRequest& r) { posted.append({clock.now(), r}); };
    m = std::make_unique<SystemStatsManager>(std::move(env));
  }
  void TearDown() override { AppSettings::shared().setAlertSystem(true); }

  // Hands the reads in flight back to the service.
  static void deliver() { QCoreApplication::sendPostedEvents(); }
  // Moves the clock on in quarter seconds, handing back every read.
  void run(double seconds) {
    // A quarter second is exact in binary, so repeated steps add up without rounding error.
    // Delivering after each step matters because a sample requested while a read is in flight is
    // dropped; one long advance would lose ticks.
    for (double done = 0; done < seconds; done += 0.25) {
      clock.advance(0.25);
      deliver();
    }
  }
  void startAndSettle() {
    m->start();
    deliver();
  }
  int reads() const { return int(source->reads.size()); }
  QStringList postedKinds() const {
    QStringList out;
    // Strips the shared prefix, so "pebra.sys.cpu" is compared as "cpu".
    for (const Posted& p : posted) out << p.request.identifier.mid(QStringLiteral("pebra.sys.").size());
    return out;
  }
  QList<double> postedTimes() const {
    QList<double> out;
    for (const Posted& p : posted) out << p.at;
    return out;
  }

  static constexpr double kStart = 700000000;  // seconds since 2001
  test::FakeClock clock;
  std::shared_ptr<test::FakeSystemSource> source = std::make_shared<test::FakeSystemSource>();
  test::FakeDisplaySleep displays;
  QList<Posted> posted;
  // Declared last so that it is destroyed first: the service holds plain pointers to the clock and
  // the displays above.
  std::unique_ptr<SystemStatsManager> m;
};

}  // namespace

TEST_F(Stats, IntervalFollowsWhoWatches) {
  // Before start() the calls store their values and nothing runs.
  m->setSidesWant({Reading::cpu});
  m->setDetailed(true);
  m->setDetailed(false);
  EXPECT_FALSE(m->timerInterval());
  EXPECT_EQ(reads(), 0);
  // Clears the stored want so that the first step below really starts with nothing watching.
  m->setSidesWant({});

  startAndSettle();
  struct Step {
    const char* what;
    std::function<void()> act;
    double interval;
  };
  // The steps build on each other, so their order matters. The shortest interval wanted wins while
  // the displays are awake, and 60 wins over everything while they sleep. The side item set in the
  // second step stays, which is why an empty menu bar falls back to 5 and not 30.
  const Step steps[] = {
      {"nothing watches", [] {}, 30},
      {"side item cpu", [&] { m->setSidesWant({Reading::cpu}); }, 5},
      {"menu bar every 1 s", [&] { m->setMenuBar({Reading::memory}, 1); }, 1},
      {"menu bar empty", [&] { m->setMenuBar({}, std::nullopt); }, 5},
      {"menu bar every 5 s", [&] { m->setMenuBar({Reading::cpu}, 5); }, 5},
      {"detailed", [&] { m->setDetailed(true); }, 2},
      {"menu bar every 1 s, detailed", [&] { m->setMenuBar({Reading::cpu}, 1); }, 1},
      {"displays asleep", [&] { displays.sleep(); }, 60},
      {"popover open while asleep", [&] { m->setPanelOpen(true); }, 60},
      {"process watcher while asleep", [&] { m->watchProcesses(true); }, 60},
      {"awake", [&] { displays.wake(); }, 1},
      {"menu bar every 5 s, watched", [&] { m->setMenuBar({Reading::cpu}, 5); }, 2},
      {"nothing detailed", [&] {
         // Each of the three asks for detail on its own, so all must be released before the rate
         // drops to the 5 seconds of the side item and menu bar.
         m->watchProcesses(false);
         m->setPanelOpen(false);
         m->setDetailed(false);
       }, 5},
  };
  for (const Step& s : steps) {
    s.act();
    run(0.5);
    EXPECT_EQ(m->timerInterval(), s.interval) << s.what;
    EXPECT_EQ(m->interval(), s.interval) << s.what;
  }
}

TEST_F(Stats, StartTwiceMakesOneTimerAndOneObserverAndSamplesAtOnceAndAfterTwoSeconds) {
  source->snapshot.cpu = 0.25;
  m->start();
  m->start();
  EXPECT_EQ(displays.starts, 1);
  EXPECT_EQ(displays.observers(), 1);
  EXPECT_EQ(clock.pending(), 2);  // the timer and the sample 2 s later
  // The read has already run inside start(), yet reading() stays true until the result is
  // delivered.
  ASSERT_EQ(reads(), 1);
  EXPECT_TRUE(m->reading());
  // A sample while a read is in flight is dropped, not queued.
  m->sample();
  EXPECT_EQ(reads(), 1);

  QSignalSpy changed(m.get(), &SystemStatsManager::nowChanged);
  deliver();
  EXPECT_FALSE(m->reading());
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(m->now().cpu, 0.25);
  EXPECT_TRUE(m->recent().isEmpty());  // the first snapshot is shown, not recorded

  // 0.3 s after the last sample a request does nothing.
  run(0.25);
  m->sample();
  EXPECT_EQ(reads(), 1);
  // 0.25 + 1.75 brings the clock to 2 seconds, when the follow-up sample is due. It is the first
  // one recorded, so recent() holds one point after two reads.
  run(1.75);  // the sample 2 s after start
  EXPECT_EQ(reads(), 2);
  EXPECT_EQ(m->recent().size(), 1);
  EXPECT_EQ(changed.count(), 2);  // notified on every sample, even unchanged
  EXPECT_EQ(source->reads.last().full, false);
  run(28);
  EXPECT_EQ(reads(), 3);  // the 30-second tick
}

TEST_F(Stats, ReadsAreFullOnlyForDetailedViewsAndWantTheShownReadings) {
  m->setSidesWant({Reading::cpu, Reading::network});
  m->setMenuBar({Reading::memory, Reading::cpu}, 5);
  startAndSettle();
  EXPECT_FALSE(source->reads.last().full);
  // The wanted set is the union of both places; cpu is asked for twice and appears once.
  EXPECT_EQ(source->reads.last().wanted, (QSet<Reading>{Reading::cpu, Reading::network, Reading::memory}));
  // One second is enough to get past the short gap in which repeated requests are ignored, so
  // setDetailed() can read at once without waiting for a tick.
  run(1);
  m->setDetailed(true);
  deliver();
  EXPECT_TRUE(source->reads.last().full);
}

TEST_F(Stats, SameMenuBarIntervalNeitherSamplesNorReschedules) {
  startAndSettle();
  run(3);
  m->setMenuBar({Reading::cpu}, 5);  // samples, timer at 5 s from now
  deliver();
  const int before = reads();
  run(3);
  // The first call came at 3 s and put the tick at 8 s; this one comes at 6 s. If it rescheduled,
  // the tick would move to 11 s and the last check would fail. The new readings are still stored.
  m->setMenuBar({Reading::memory, Reading::gpu}, 5);
  EXPECT_EQ(reads(), before);
  EXPECT_EQ(m->menuBarWants(), (QSet<Reading>{Reading::memory, Reading::gpu}));
  run(2);  // the tick set 5 s after the first call, not moved by the second
  EXPECT_EQ(reads(), before + 1);
}

TEST_F(Stats, MinutesCloseAfterSixtySecondsAndRecentKeepsOneHundredEightyFive) {
  m->setDetailed(true);  // every 2 s
  startAndSettle();
  for (int i = 0; i < 30; ++i) run(2);  // points at 2, 4, ..., 60
  ASSERT_EQ(m->recent().size(), 30);
  EXPECT_TRUE(m->minutes().isEmpty());
  run(2);  // the 31st point, 60 s after the first, closes a minute of 30
  ASSERT_EQ(m->minutes().size(), 1);
  EXPECT_EQ(m->minutes().first().date, kStart + 60);  // dated by its last point
  // The 31st point, at 62 s, opened the next minute, which closes with the point at 122 s.
  run(60);
  EXPECT_EQ(m->minutes().size(), 2);

  // Every second: the point 186 s older than the newest is gone, 185 stays.
  m->setMenuBar({Reading::cpu}, 1);
  // Running longer than the kept span makes sure that points have really been dropped from the
  // front before the span is measured.
  run(200);
  const QList<SystemPoint>& recent = m->recent();
  EXPECT_EQ(recent.last().date - recent.first().date, 185);
}

TEST_F(Stats, MinuteAveragesCoverOneDay) {
  m->setMenuBar({Reading::cpu}, 5);
  startAndSettle();
  // A day and an hour of minute points.
  for (int i = 0; i < 25 * 60; ++i) run(60);
  const QList<SystemPoint>& minutes = m->minutes();
  ASSERT_FALSE(minutes.isEmpty());
  EXPECT_LE(m->recent().last().date - minutes.first().date, 86400);
  EXPECT_GE(minutes.size(), 1439);
  EXPECT_LE(minutes.size(), 1441);
}

TEST_F(Stats, ProcessWatchersReadTheListAndCountDownToZero) {
  source->processList = {{"editor", "/usr/bin/editor", 0.1, 2e8}};
  startAndSettle();
  run(1);
  // The clock stands at 1 s here, so this read is followed by one at about 1.7 s and by ticks at
  // 3, 5 and 7 s. Counted from 1.7 s, the tick at 5 s is 3.3 s later and still too early for the
  // list, while the one at 7 s is 5.3 s later.
  m->watchProcesses(true);
  deliver();
  EXPECT_EQ(m->interval(), 2);
  EXPECT_EQ(source->processReads, 1);
  EXPECT_TRUE(source->reads.last().full);
  run(0.75);  // the follow-up 0.7 s later reads the list again
  EXPECT_EQ(source->processReads, 2);
  ASSERT_EQ(m->processes().size(), 1);
  run(4);  // then at most every 3.5 s: not on the ticks at 3 and 5
  EXPECT_EQ(source->processReads, 2);
  run(2);  // the tick at 7
  EXPECT_EQ(source->processReads, 3);

  m->watchProcesses(true);
  deliver();
  // Watchers are counted, not flagged: one of two leaving must neither clear the list nor make the
  // source forget its state.
  m->watchProcesses(false);
  EXPECT_EQ(m->processWatchers(), 1);
  EXPECT_EQ(m->processes().size(), 1);  // one watcher is left
  EXPECT_EQ(source->forgets, 0);
  m->watchProcesses(false);
  EXPECT_TRUE(m->processes().isEmpty());
  EXPECT_EQ(source->forgets, 1);
  // One release too many leaves the count at zero. A negative count would swallow the next
  // watcher's request.
  m->watchProcesses(false);
  EXPECT_EQ(m->processWatchers(), 0);
  EXPECT_EQ(m->interval(), 30);
}

TEST_F(Stats, ListArrivingAfterTheLastWatcherLeftIsDropped) {
  source->processList = {{"editor", "/usr/bin/editor", 0.1, 2e8}};
  startAndSettle();
  run(1);
  m->watchProcesses(true);  // the read is in flight
  // The list has already been read by now and only its delivery is pending, so the check for
  // remaining watchers has to happen when the result arrives.
  m->watchProcesses(false);
  deliver();
  EXPECT_TRUE(m->processes().isEmpty());
}

TEST_F(Stats, BatteryHealthIsReadOnceAnHour) {
  source->health = "87%";
  QSignalSpy changed(m.get(), &SystemStatsManager::batteryHealthChanged);
  m->readBatteryHealth();
  // The second call comes before the first result is delivered and must not start another read.
  m->readBatteryHealth();
  deliver();
  EXPECT_EQ(source->healthReads, 1);
  EXPECT_EQ(m->batteryHealth(), "87%");
  EXPECT_EQ(changed.count(), 1);
  // The hour is inclusive: at 3599 s nothing is read, and at 3600 s the next request reads again.
  clock.advance(3599);
  m->readBatteryHealth();
  EXPECT_EQ(source->healthReads, 1);
  clock.advance(1);
  // A later read without a value replaces the old "87%" with nothing, so a stale health is not
  // kept.
  source->health.reset();
  m->readBatteryHealth();
  deliver();
  EXPECT_EQ(source->healthReads, 2);
  EXPECT_FALSE(m->batteryHealth());
}

TEST_F(Stats, WakingSamplesAtOnce) {
  m->setSidesWant({Reading::cpu});
  startAndSettle();
  run(3);
  displays.sleep();
  run(10);
  const int before = reads();
  // The 60-second timer set on sleeping has not fired in these 10 seconds, so the one extra read
  // can only come from waking. It is counted before delivery because the read itself runs at once.
  displays.wake();
  EXPECT_EQ(reads(), before + 1);
  EXPECT_EQ(m->timerInterval(), 5);
}

TEST_F(Stats, MetricsForTheHomeWidgetAndTheAlerts) {
  // Before any sample the metrics must be presentable: a missing battery gives dashes, and a zero
  // memory total gives 0% rather than a division by zero.
  EXPECT_EQ(m->battery(), (StatMetric{0, "--", "No battery"}));
  EXPECT_EQ(m->memory(), (StatMetric{0, "0%", "0 MB / 0 MB"}));
  source->snapshot.memory.total = 16 * kGiB;
  source->snapshot.memory.app = 6 * kGiB;
  source->snapshot.memory.wired = 1.5 * kGiB;
  source->snapshot.memory.compressed = 0.5 * kGiB;
  source->snapshot.battery = BatteryInfo{0.505, true};
  startAndSettle();
  // Used memory is 6 + 1.5 + 0.5 = 8 of 16 GiB, hence 50%. Numbers take a decimal comma even
  // beside English words. The battery's 50.5% is rounded up to 51% in the text, while the fraction
  // stays 0.505.
  EXPECT_EQ(m->memory(), (StatMetric{0.5, "50%", "8,0 GB / 16,0 GB"}));
  EXPECT_EQ(m->battery(), (StatMetric{0.505, "51%", "Plugged in"}));
  EXPECT_EQ(m->memoryMap().value("value"), "50%");
  const QVariantMap cpu = m->nowReadings().value("cpu").toMap();
  EXPECT_EQ(cpu.value("value"), "0%");
  EXPECT_EQ(cpu.value("detail"), "Load 0,0");
  EXPECT_EQ(m->snapshotMap().value("memory").toMap().value("total"), 16 * kGiB);
}

TEST_F(Stats, HeldAlertPostsAtThirtySecondsAndThenEveryFiveMinutes) {
  source->snapshot.cpu = 0.95;
  m->setDetailed(true);  // every 2 s
  startAndSettle();
  // The load is high from the first sample at 0, so the first post is due at 30 s and the repeat
  // 300 s later, at 330 s. Ten more seconds show that nothing else follows.
  run(340);
  EXPECT_EQ(postedTimes(), (QList<double>{30, 330}));
  ASSERT_FALSE(posted.isEmpty());
  EXPECT_EQ(posted[0].request.identifier, "pebra.sys.cpu");
  EXPECT_EQ(posted[0].request.title, "High CPU usage");
  EXPECT_EQ(posted[0].request.body, "CPU at 95%. Something is working hard.");
  EXPECT_TRUE(posted[0].request.sound);
}

TEST_F(Stats, OneLowSampleRestartsTheWait) {
  source->snapshot.cpu = 0.95;
  m->setDetailed(true);
  startAndSettle();
  run(29.5);  // high at 0, 2, ..., 28
  source->snapshot.cpu = 0.5;
  run(2);  // low at 30
  source->snapshot.cpu = 0.95;
  // The wait counts from the first high sample after the dip, so the post is due at 32 + 30 = 62
  // s. Had the low sample been ignored, it would have come at 30 s.
  run(40);  // high again from 32
  EXPECT_EQ(postedTimes(), QList<double>{62});
}

TEST_F(Stats, AlertThresholdsAreInclusiveAndKindsIndependent) {
  struct Case {
    const char* what;
    std::function<void(SystemSnapshot&)> set;
    double after;
    QStringList kinds;
  };
  // The column after the setter is how long to run: 31 s is just past the 30-second hold, and 1 s
  // proves that a kind posts on its first sample. For the disk, 5e10 free of 1e12 leaves exactly
  // 0.95 used. A disk without a size must not count as full.
  const Case cases[] = {
      {"cpu exactly 0.92", [](SystemSnapshot& s) { s.cpu = 0.92; }, 31, {"cpu"}},
      {"cpu 0.91", [](SystemSnapshot& s) { s.cpu = 0.91; }, 31, {}},
      {"memory exactly 92%",
       [](SystemSnapshot& s) {
         s.memory.total = 100;
         s.memory.app = 92;
       },
       31, {"mem"}},
      {"cpu and memory together",
       [](SystemSnapshot& s) {
         s.cpu = 0.97;
         s.memory.total = 100;
         s.memory.app = 95;
       },
       31, {"cpu", "mem"}},
      {"disk exactly 95% used, no hold",
       [](SystemSnapshot& s) {
         s.diskTotal = 1e12;
         s.diskFree = 5e10;
       },
       1, {"disk"}},
      {"no disk size", [](SystemSnapshot& s) { s.diskFree = 0; }, 31, {}},
      {"battery exactly 0.15 unplugged, no hold", [](SystemSnapshot& s) { s.battery = BatteryInfo{0.15, false}; }, 1,
       {"batt"}},
      {"battery 0.10 plugged", [](SystemSnapshot& s) { s.battery = BatteryInfo{0.10, true}; }, 31, {}},
      {"heat 95 degrees", [](SystemSnapshot& s) { s.heat.cpu = 95; }, 31, {"thermal"}},
      {"heat 94.9 degrees", [](SystemSnapshot& s) { s.heat.cpu = 94.9; }, 31, {}},
  };
  for (const Case& c : cases) {
    // Alert holds live in the service, so each case needs a new one; otherwise a hold or a recent
    // post from the case before would change the result.
    SetUp();
    posted.clear();
    c.set(source->snapshot);
    m->setDetailed(true);
    startAndSettle();
    run(c.after);
    EXPECT_EQ(postedKinds(), c.kinds) << c.what;
    // The source outlives the service, so its values must be cleared or they would leak into the
    // next case.
    source->snapshot = {};
  }
}

TEST_F(Stats, UnpluggingALowBatteryPostsAtTheNextSample) {
  source->snapshot.battery = BatteryInfo{0.10, true};
  m->setDetailed(true);
  startAndSettle();
  run(10);
  EXPECT_TRUE(posted.isEmpty());
  source->snapshot.battery->plugged = false;
  // A low battery needs no hold, so the first sample after unplugging is enough; the ten seconds
  // on power posted nothing.
  run(2);
  ASSERT_EQ(postedKinds(), QStringList{"batt"});
  EXPECT_EQ(posted[0].request.body, "Battery at 10%. Plug in soon.");
  EXPECT_EQ(posted[0].request.title, "Battery low");
}

TEST_F(Stats, HotBodies) {
  struct Case {
    platform::ThermalState state;
    std::optional<double> heat;
    QString body;
  };
  // Either a serious or critical state or a high temperature triggers the alert, but the text
  // depends only on whether a temperature is known. In the last case 60.5 is far from hot, the
  // state alone triggers, and the body still names 61°C.
  const Case cases[] = {
      {platform::ThermalState::serious, std::nullopt, "Thermal pressure is high. Close heavy apps to cool down."},
      {platform::ThermalState::critical, std::nullopt, "Thermal pressure is high. Close heavy apps to cool down."},
      {platform::ThermalState::nominal, 96.4, "CPU at 96°C. Close heavy apps to cool down."},
      {platform::ThermalState::serious, 60.5, "CPU at 61°C. Close heavy apps to cool down."},
  };
  for (const Case& c : cases) {
    SetUp();
    posted.clear();
    source->thermal = c.state;
    source->snapshot.heat.cpu = c.heat;
    m->setDetailed(true);
    startAndSettle();
    run(31);
    ASSERT_EQ(postedKinds(), QStringList{"thermal"});
    EXPECT_EQ(posted[0].request.title, "System running hot");
    EXPECT_EQ(posted[0].request.body, c.body);
  }
  // The fair state alone is not hot.
  SetUp();
  posted.clear();
  source->thermal = platform::ThermalState::fair;
  source->snapshot.heat.cpu.reset();
  startAndSettle();
  // At the idle rate of 30 seconds, 61 seconds cover samples on both sides of the hold, so a post
  // would have appeared if fair counted as hot.
  run(61);
  EXPECT_TRUE(posted.isEmpty());
}

TEST_F(Stats, AlertsFollowTheirLanguage) {
  UserDefaults::standard().setValue("pebra.lang", QStringLiteral("vi"));
  source->snapshot.battery = BatteryInfo{0.12, false};
  startAndSettle();
  // Restored before the assertion, because a failing ASSERT returns at once and would leave the
  // language set for later tests.
  UserDefaults::standard().remove("pebra.lang");
  ASSERT_EQ(posted.size(), 1);
  EXPECT_EQ(posted[0].request.body, "Pin còn 12%. Hãy sớm cắm sạc.");
}

TEST_F(Stats, SwitchedOffAlertsNeitherPostNorCount) {
  source->snapshot.cpu = 0.95;
  m->setDetailed(true);
  startAndSettle();
  run(20);  // the hold began at 0
  AppSettings::shared().setAlertSystem(false);
  run(40);
  EXPECT_TRUE(posted.isEmpty());
  // The entry from before the switch stays: back on, the next sample posts.
  AppSettings::shared().setAlertSystem(true);
  // The clock is at 60 s and the hold dates from 0, so the tick at 62 s posts straight away. A
  // wait begun anew at 62 s would not post until 92 s.
  run(2);
  EXPECT_EQ(postedTimes(), QList<double>{62});
}
