/*
 * Tests which alerts the centre puts on show, for how long, and which one gives way to which.
 * Battery readings and Bluetooth events enter through the fakes, pass through the real manager and
 * centre, and are read back from current(). Delays run on a clock that the tests move by hand, so
 * seconds pass at once and the checks can sit just before and just after a limit. Each test calls
 * make() first, since the centre does not exist before that.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>

#include "alerts/BluetoothManager.h"
#include "alerts/ManualClock.h"
#include "alerts/NotchAlertCenter.h"
#include "core/UserDefaults.h"
#include "settings/AppSettings.h"
#include "support/FakeBluetooth.h"
#include "support/FakePower.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::FakeBluetooth;
using test::FakePower;
using test::ManualClock;

// The centre is given everything declared above it, so it comes after them and is destroyed before
// them. The clock is shared with the centre.
struct CentreFixture : ::testing::Test {
  FakeBluetooth bt;
  FakePower power;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  std::unique_ptr<AppSettings> settings;
  std::unique_ptr<BluetoothManager> manager;
  std::unique_ptr<NotchAlertCenter> centre;
  // Counts change signals that leave an alert on show; a signal for hiding finds current() empty
  // and is not counted.
  int posts = 0;

  void SetUp() override {
    // Stored settings outlive a single test. They are cleared before AppSettings is built, so that
    // it starts from its defaults.
    for (const QString& k : UserDefaults::standard().keys()) UserDefaults::standard().remove(k);
    settings = std::make_unique<AppSettings>(UserDefaults::standard());
    manager = std::make_unique<BluetoothManager>(&bt, &power);
  }
  // The battery is set before the centre is built, so the first reading is the starting point for
  // later comparisons. A test may call this again: the new centre replaces the old one, while the
  // clock, settings and manager carry on.
  void make(int percent, bool plugged) {
    power.setBattery(percent, plugged, false);
    centre = std::make_unique<NotchAlertCenter>(*settings, *manager, &power, &bt, clock);
    QObject::connect(centre.get(), &NotchAlertCenter::currentChanged, [this] {
      if (centre->current()) ++posts;
    });
    // Started after the connection is made, so an alert posted during the start would be counted
    // too.
    centre->start();
  }
  QString detail() const { return centre->current() ? centre->current()->detail : QString("<none>"); }
};

TEST_F(CentreFixture, LowBatteryCrossesThresholdsDownwardsOnly) {
  struct Step {
    int from, to;
    int alerts;
  };
  // An alert needs a fall from above 20 or 10 to that number or lower: 21 to 20 alerts, but 20 to
  // 19 does not, as it was already there. 25 to 8 passes both limits in one step and still gives
  // one alert. Rising from 10 to 11 gives none.
  const Step steps[] = {{21, 20, 1}, {20, 19, 0}, {11, 10, 1}, {12, 9, 1}, {25, 8, 1}, {10, 11, 0}, {30, 22, 0}};
  for (const Step& s : steps) {
    make(s.from, false);
    posts = 0;
    power.setBattery(s.to, false);
    EXPECT_EQ(posts, s.alerts) << s.from << "→" << s.to;
    if (s.alerts) {
      EXPECT_EQ(centre->current()->icon, "battery.25percent");
      EXPECT_EQ(centre->current()->text, "Low battery");
      EXPECT_EQ(centre->current()->detail, QString::number(s.to) + "%");
      EXPECT_EQ(centre->current()->tint, NotchAlert::Tint::red);
      // A low battery alert stays for 6 seconds: still there at 5.9, gone at 6.1.
      clock->advance(5.9);
      EXPECT_TRUE(centre->current());
      clock->advance(0.2);
      EXPECT_FALSE(centre->current());
    }
  }
}

TEST_F(CentreFixture, PlugChangesAndFirstReading) {
  make(15, false);
  EXPECT_EQ(posts, 0);  // creating reads without alerting
  EXPECT_EQ(centre->power(), (PowerState{15, false}));
  power.setBattery(15, true);
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(centre->current()->text, "Plugged in");
  EXPECT_EQ(centre->current()->icon, "bolt.fill");
  EXPECT_EQ(centre->current()->tint, NotchAlert::Tint::green);
  EXPECT_EQ(centre->current()->detail, "15%");
  // Plug alerts leave after 3 seconds, half the time of a low battery alert.
  clock->advance(3.01);
  EXPECT_FALSE(centre->current());
  power.setBattery(12, true);  // falls while plugged: no alert
  EXPECT_EQ(posts, 1);
  power.setBattery(12, false);
  // The level is the same 12 before and after, so no limit is crossed and only the change of plug
  // alerts. The icon does not follow the level: it shows 75 percent at 12.
  EXPECT_EQ(centre->current()->text, "On battery");
  EXPECT_EQ(centre->current()->icon, "battery.75percent");
  EXPECT_EQ(centre->current()->tint, NotchAlert::Tint::gray);

  // Still plugged at the first notification: nothing.
  make(80, true);
  posts = 0;
  power.setBattery(80, true);
  EXPECT_EQ(posts, 0);
  // No battery: power stays as it was.
  power.list.clear();
  // Sends a notice with no battery in the list. The last known state stays instead of turning into
  // zero or empty.
  power.announce();
  EXPECT_EQ(centre->power(), (PowerState{80, true}));
}

TEST_F(CentreFixture, PowerAlertsOffStillFollowTheBattery) {
  settings->setAlertPower(false);
  make(21, false);
  power.setBattery(20, false);
  EXPECT_EQ(posts, 0);
  // The switch silences the alert but not the reading, so the centre still knows the current
  // level.
  EXPECT_EQ(centre->power()->percent, 20);
}

TEST_F(CentreFixture, HoldKeepsTheAlertAndReleaseHidesAfterSix) {
  make(50, false);
  centre->hold(true);  // nothing on show: no change
  centre->post(NotchAlert::make("timer", "Done", "", NotchAlert::Tint::orange), 3);
  centre->hold(true);
  // Far beyond the 3 seconds the alert was posted for; while held, it does not leave.
  clock->advance(60);
  EXPECT_TRUE(centre->current());
  // Letting go starts a new delay of 6 seconds, whatever was left of the original 3.
  centre->hold(false);
  clock->advance(5.9);
  EXPECT_TRUE(centre->current());
  clock->advance(0.2);
  EXPECT_FALSE(centre->current());
  // With nothing on show, letting go brings no alert back.
  centre->hold(false);
  EXPECT_FALSE(centre->current());
}

TEST_F(CentreFixture, LastPosterWinsAndPostClearsHold) {
  make(50, false);
  const NotchAlert a = NotchAlert::make("a", "A", "", NotchAlert::Tint::blue);
  const NotchAlert b = NotchAlert::make("b", "B", "", NotchAlert::Tint::blue);
  centre->post(a, 10);
  centre->hold(true);
  centre->post(b, 2);
  EXPECT_EQ(*centre->current(), b);
  clock->advance(2.01);  // the hold was cleared: b hides on its own delay
  EXPECT_FALSE(centre->current());
  centre->post(a, 10);
  centre->hide();
  EXPECT_FALSE(centre->current());
  // Goes past the 10 seconds asked for by the alert that was hidden by hand, to show that nothing
  // comes back afterwards.
  clock->advance(20);
  EXPECT_FALSE(centre->current());
}

TEST_F(CentreFixture, AnswerHidesThenCalls) {
  make(50, false);
  std::optional<NotchAlert::ReminderKind> got;
  bool done = false;
  centre->onAnswer = [&](NotchAlert::ReminderKind k, bool d) {
    // The alert is already gone when the handler runs, so a new alert posted from a handler would
    // not be hidden by the answer that caused it.
    EXPECT_FALSE(centre->current());
    got = k;
    done = d;
  };
  centre->post(NotchAlert::make("figure.stand", "Stand", "", NotchAlert::Tint::green, NotchAlert::ReminderKind::water), 30);
  // The kind arrives as text and reaches the handler as the enum value.
  centre->answer("water", true);
  EXPECT_EQ(got, NotchAlert::ReminderKind::water);
  EXPECT_TRUE(done);
}

TEST_F(CentreFixture, BluetoothConnectAndDisconnect) {
  make(50, false);
  // The third field is the Bluetooth device class: major class 5 is a peripheral, and bit 6 marks
  // it as a keyboard.
  const platform::BluetoothPeer early{"aa-bb-cc-00-00-01", "Desk Keyboard", (5u << 8) | (1u << 6), true, true};
  bt.connected(early);  // within the first 4 s: no alert, but watched
  EXPECT_FALSE(centre->current());
  // Moves past the quiet first 4 seconds, so that later events can alert.
  clock->advance(4.5);
  bt.disconnected(early);
  ASSERT_TRUE(centre->current());
  EXPECT_EQ(centre->current()->icon, "keyboard");
  EXPECT_EQ(centre->current()->detail, "Off");
  EXPECT_EQ(centre->current()->tint, NotchAlert::Tint::gray);
  clock->advance(3.01);
  // The first disconnect used up the watch on this device, so a repeated one has nothing to
  // report.
  bt.disconnected(early);  // no registration any more
  EXPECT_FALSE(centre->current());

  bt.report.document = QJsonDocument::fromJson(R"({"SPBluetoothDataType": [{"device_connected": [
      {"Office AirPods Pro": {"device_address": "AA:BB:CC:00:00:02"}}]}]})").object();
  // The answer is held back to show that the alert appears at once, without a level, and does not
  // wait for the report.
  bt.holdReports = true;
  bt.connected({"AA:BB:CC:00:00:02", "Office AirPods Pro", 4u << 8, true, true});
  ASSERT_TRUE(centre->current());
  EXPECT_EQ(centre->current()->icon, "airpodspro");
  EXPECT_EQ(centre->current()->tint, NotchAlert::Tint::blue);
  EXPECT_EQ(centre->current()->detail, "");
  const QUuid id = centre->current()->id;
  bt.answerPending();  // no level yet
  EXPECT_EQ(centre->current()->detail, "");
  // The name differs from the connected device's in case only and is still matched. 85 of 100
  // gives 85%.
  power.list << FakePower::accessory("office airpods pro", 85, 100);
  clock->advance(2.5);  // re-read of the accessory levels
  EXPECT_EQ(centre->current()->detail, "85%");
  // The same id means that the level was filled into the alert on show and no second alert was
  // posted.
  EXPECT_EQ(centre->current()->id, id);
  // 2.5 + 3.6 = 6.1 seconds after the connection. Filling in the level has not kept the alert up
  // beyond this.
  clock->advance(3.6);
  EXPECT_FALSE(centre->current());
}

TEST_F(CentreFixture, NewerAlertIsNotReplacedByALevelUpdate) {
  make(50, false);
  clock->advance(5);
  bt.holdReports = true;
  bt.report.document = QJsonDocument::fromJson(R"({"SPBluetoothDataType": [{"device_connected": [
      {"Mouse": {"device_address": "AA:BB:CC:00:00:03", "device_batteryLevelMain": "40%"}}]}]})").object();
  bt.connected({"AA:BB:CC:00:00:03", "Mouse", 0, true, true});
  const NotchAlert timer = NotchAlert::make("timer", "Time is up", "", NotchAlert::Tint::orange);
  centre->post(timer, 20);
  // The report's 40% arrives only now, after the timer alert took over. The clock then also runs
  // past the later re-read of levels, so both late sources have had their chance to overwrite it.
  bt.answerPending();
  clock->advance(2.5);
  EXPECT_EQ(*centre->current(), timer);
}

TEST_F(CentreFixture, BluetoothAlertsOffAndNamelessDevices) {
  make(50, false);
  clock->advance(5);
  // The quiet time is over, so it is the empty name alone that keeps this alert away.
  bt.connected({"AA:00", "", 0, true, true});
  EXPECT_FALSE(centre->current());
  settings->setAlertBluetooth(false);
  bt.connected({"AA:01", "Pad", 0, true, true});
  EXPECT_FALSE(centre->current());
  settings->setAlertBluetooth(true);
  bt.disconnected({"AA:01", "Pad", 0, false, true});  // watched even while alerts were off
  EXPECT_TRUE(centre->current());
}

}  // namespace
}  // namespace pebra
