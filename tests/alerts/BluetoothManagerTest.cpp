/*
 * Checks how devices, their kinds and their battery levels are read, then drives a whole manager
 * against fakes. The first tests call static functions and value types with fixture documents or
 * values made by hand. The later ones share ManagerFixture: a test sets the fake's report, calls
 * refresh() or startScan(), and plays the answers itself, so the order of these calls is part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include "alerts/AccessoryBattery.h"
#include "alerts/BluetoothManager.h"
#include "support/FakeBluetooth.h"
#include "support/FakePower.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::FakeBluetooth;
using test::FakePower;

QJsonObject fixture(const QString& name) {
  QFile f(test::fixturePath("bluetooth/" + name));
  // A failed check here does not stop the test: a file that cannot be read gives an empty object,
  // and the caller's own checks fail after it.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return QJsonDocument::fromJson(f.readAll()).object();
}

const BTDevice* find(const QList<BTDevice>& list, const QString& name) {
  // The pointer leads into the caller's list, which must outlive it. Names are compared with their
  // case, and the first match wins.
  for (const BTDevice& d : list)
    if (d.name == name) return &d;
  return nullptr;
}

TEST(BluetoothReport, SortsConnectedFirstThenByLowerCasedName) {
  const QList<BTDevice> list = BluetoothManager::scanPaired({}, fixture("report-mixed.json"));
  QStringList names;
  for (const BTDevice& d : list) names << d.name;
  // Two sorted runs follow each other: "Alpha" starts the second, behind "Unreadable Main",
  // because it is not connected. Lower-casing puts "keyboard a" before "Keyboard B"; by plain
  // character order the capital would come first.
  EXPECT_EQ(names, (QStringList{"keyboard a", "Keyboard B", "Office AirPods Pro", "Plain Level", "Unreadable Main",
                                "Alpha", "Odd Class", "Speaker CoD"}));
}

TEST(BluetoothReport, ReadsLevelsAndKinds) {
  // Speaker CoD: major 4, minor 1; Odd Class: major 3 (none) → other.
  const QHash<QString, quint32> cod{{"AA:00:00:00:00:07", (4u << 8) | (1u << 2)},
                                    {"AA:00:00:00:00:08", 3u << 8},
                                    {"AA:00:00:00:00:01", (5u << 8) | (2u << 6)}};
  // The third value is 0x580: major class 5 from bit 8 up, and 2 in bits 6 and 7, which marks a
  // pointing device among the peripherals.
  const QList<BTDevice> list = BluetoothManager::scanPaired(cod, fixture("report-mixed.json"));
  const BTDevice* plain = find(list, "Plain Level");
  // Stops the test here when the device is missing, before the pointer is used.
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->batteryMain, 55);  // "55 %" under the plain key
  EXPECT_EQ(find(list, "Unreadable Main")->batteryMain, std::nullopt);  // "n/a" main shadows the plain key
  EXPECT_EQ(find(list, "Unreadable Main")->type, BTType::headphones);
  const BTDevice* buds = find(list, "Office AirPods Pro");
  EXPECT_EQ(buds->type, BTType::airpods);
  EXPECT_EQ(buds->batteryLeft, 70);
  EXPECT_EQ(buds->batteryRight, 60);
  EXPECT_EQ(buds->batteryCase, std::nullopt);
  EXPECT_TRUE(buds->connected);
  // "Mouse " is no minor type match: class of device (peripheral, 10) gives mouse.
  EXPECT_EQ(find(list, "keyboard a")->type, BTType::mouse);
  EXPECT_EQ(find(list, "Keyboard B")->type, BTType::keyboard);
  EXPECT_EQ(find(list, "Speaker CoD")->type, BTType::speaker);
  EXPECT_EQ(find(list, "Odd Class")->type, BTType::other);
  EXPECT_EQ(find(list, "Alpha")->type, BTType::other);
  EXPECT_FALSE(find(list, "Alpha")->connected);
  EXPECT_EQ(find(list, "No Address"), nullptr);
  EXPECT_EQ(find(list, "Number Address"), nullptr);
}

TEST(BluetoothReport, UnexpectedDocumentsGiveNothing) {
  // Each document breaks at another step: no key, an empty array, a number where an object
  // belongs, an object where the array belongs.
  for (const char* text : {"{}", R"({"SPBluetoothDataType": []})", R"({"SPBluetoothDataType": [3]})",
                           R"({"SPBluetoothDataType": {"device_connected": []}})"})
    EXPECT_TRUE(BluetoothManager::scanPaired({}, QJsonDocument::fromJson(text).object()).isEmpty()) << text;
}

TEST(BluetoothRules, Percentages) {
  // The accepted values are strings of ASCII digits with a percent sign, with or without a space
  // before it. The number 80 is refused for its type, the twenty digits do not fit an int, and
  // Arabic-Indic digits do not count. "0%" is a real level, distinct from none.
  const std::pair<QJsonValue, std::optional<int>> cases[] = {
      {QJsonValue("80%"), 80},   {QJsonValue("100 %"), 100}, {QJsonValue("-"), std::nullopt},
      {QJsonValue(""), std::nullopt}, {QJsonValue(80), std::nullopt}, {QJsonValue("n/a"), std::nullopt},
      {QJsonValue("99999999999999999999"), std::nullopt}, {QJsonValue(QString::fromUtf8("٣٠%")), std::nullopt},
      {QJsonValue("0%"), 0}};
  for (const auto& [in, out] : cases) EXPECT_EQ(BluetoothManager::pct(in), out) << in.toString().toStdString();
}

TEST(BluetoothRules, ClassOfDevice) {
  // The low part comes already shifted: 5 << 2 is minor class 5, while the two kind bits of a
  // peripheral start at bit 6. So 3 << 6 means keyboard and pointing device in one, expected as a
  // keyboard.
  auto cod = [](quint32 major, quint32 low) { return (major << 8) | low; };
  const std::pair<quint32, std::optional<BTType>> cases[] = {
      {0, std::nullopt},
      {cod(1, 0x0C), BTType::computer},
      {cod(2, 0), BTType::phone},
      {cod(4, 1 << 2), BTType::speaker},
      {cod(4, 5 << 2), BTType::speaker},
      {cod(4, 10 << 2), BTType::speaker},
      {cod(4, 6 << 2), BTType::headphones},
      {cod(5, 1 << 6), BTType::keyboard},
      {cod(5, 2 << 6), BTType::mouse},
      {cod(5, 3 << 6), BTType::keyboard},
      {cod(5, 0), BTType::other},
      {cod(6, 0), BTType::printer},
      {cod(7, 0), BTType::watch},
      {cod(3, 0), std::nullopt},
      {cod(0x1F, 0), std::nullopt}};
  for (const auto& [value, type] : cases) EXPECT_EQ(BluetoothManager::typeFromCoD(value), type) << value;
  // These five fix the order of the tests. A name with "airpods" in any case wins over the minor
  // type; a known minor type, also in any case, wins over the class; and "other" is left when
  // nothing matches. "Mouse " with its trailing space is unknown, so the class decides and gives a
  // keyboard.
  EXPECT_EQ(BluetoothManager::deviceType(std::nullopt, cod(3, 0), "x"), BTType::other);
  EXPECT_EQ(BluetoothManager::deviceType(QString("Headset"), 0, "x"), BTType::headphones);
  EXPECT_EQ(BluetoothManager::deviceType(QString("JOYSTICK"), 0, "x"), BTType::gamepad);
  EXPECT_EQ(BluetoothManager::deviceType(QString("Mouse "), cod(5, 1 << 6), "x"), BTType::keyboard);
  EXPECT_EQ(BluetoothManager::deviceType(QString("Keyboard"), 0, "my AIRPODS"), BTType::airpods);
}

TEST(BluetoothRules, LevelAndDetail) {
  BTDevice d;
  d.batteryLeft = 40;
  d.batteryRight = 35;
  // Without a main level the lower ear counts: 35 out of 40 and 35.
  EXPECT_EQ(d.level(), 35);
  d = {};
  d.batteryMain = 80;
  d.batteryLeft = 10;
  // A main level wins even when a part is lower.
  EXPECT_EQ(d.level(), 80);
  d = {};
  d.batteryMain = 80;
  EXPECT_EQ(d.levelDetail(), "80%");
  d = {};
  d.batteryLeft = 40;
  d.batteryCase = 90;
  EXPECT_EQ(d.levelDetail(), "L 40%  Case 90%");
  d = {};
  d.batteryCase = 90;
  EXPECT_EQ(d.levelDetail(), "");
  // The case alone is no level of the device: both the detail and the level stay empty at 90.
  EXPECT_EQ(d.level(), std::nullopt);
  d = {};
  d.batteryMain = 50;
  d.batteryLeft = 80;
  d.batteryRight = 75;
  d.batteryCase = 60;
  // Once an ear has a level, the main value of 50 is left out of the detail.
  EXPECT_EQ(d.levelDetail(), "L 80%  R 75%  Case 60%");
}

TEST(AccessoryBatteries, MergesPartsOfOneName) {
  // Seven sources give three entries. The three parts of "My Buds" merge under its lower-cased
  // name, "Broken" falls out for its maximum of 0, and the last one for a name that is no string.
  // A part that is a number is ignored, so 30 becomes a main level.
  const auto all = AccessoryBattery::fromSources({FakePower::accessory("My Buds", 45, 100, "Left"),
                                                  FakePower::accessory("My Buds", 51, 100, "Right"),
                                                  FakePower::accessory("My Buds", 99, 100, "Case"),
                                                  FakePower::accessory("Mouse", 99, 200),
                                                  FakePower::accessory("Broken", 50, 0),
                                                  FakePower::accessory("Number Part", 30, 100, 7),
                                                  {{"Name", 5}, {"Current Capacity", 1}, {"Max Capacity", 2}}});
  // The values are main, left, right and case, in that order.
  EXPECT_EQ(all.value("my buds"), (AccessoryBattery{std::nullopt, 45, 51, 99}));
  EXPECT_EQ(all.value("mouse").main, 50);  // 49.5 rounds away from zero
  EXPECT_FALSE(all.contains("broken"));
  EXPECT_EQ(all.value("number part").main, 30);
  EXPECT_EQ(all.size(), 3);
}

struct ManagerFixture : ::testing::Test {
  FakeBluetooth bt;
  FakePower power;
  // Declared after the fakes it points to, so that it is built after them and destroyed before
  // them.
  BluetoothManager manager{&bt, &power};
  void setReport(const QString& name) { bt.report.document = fixture(name); }
};

TEST_F(ManagerFixture, CacheKeepsLevelsUntilDisconnectedReport) {
  // With no power source, levels can come only from the reports.
  power.isAvailable = false;
  setReport("report-buds-levels.json");
  manager.refresh();
  setReport("report-buds-nolevels.json");
  // This report carries no levels, so the 70 and 60 expected below are those remembered from the
  // first one.
  manager.refresh();
  ASSERT_EQ(manager.devices().size(), 1);
  EXPECT_EQ(manager.devices()[0].batteryLeft, 70);
  EXPECT_EQ(manager.devices()[0].batteryRight, 60);
  setReport("report-buds-disconnected.json");
  // Seeing the device disconnected drops the remembered levels; the next report without levels
  // then has nothing to fall back on.
  manager.refresh();
  setReport("report-buds-nolevels.json");
  manager.refresh();
  EXPECT_EQ(manager.devices()[0].level(), std::nullopt);
}

TEST_F(ManagerFixture, PrecedenceOfSources) {
  // Accessory parts override the report; BLE fills only a missing main level.
  power.list = {FakePower::accessory("My Buds", 45, 100, "left")};
  setReport("report-buds-levels.json");
  bt.battery("my buds", 12);  // no reader before the first refresh: ignored
  manager.refresh();
  // Still empty, which shows that the value sent too early was not kept for later.
  EXPECT_EQ(manager.devices()[0].batteryMain, std::nullopt);
  bt.battery("my buds", 12);
  manager.refresh();
  const BTDevice& d = manager.devices()[0];
  // The accessory's 45 replaces the report's left level of 70. It has no right part, so the
  // report's 60 stays.
  EXPECT_EQ(d.batteryLeft, 45);
  EXPECT_EQ(d.batteryRight, 60);
  EXPECT_EQ(d.batteryMain, 12);
  EXPECT_EQ(d.level(), 12);
}

TEST_F(ManagerFixture, BleValueZeroAndAboveHundredPassThrough) {
  power.isAvailable = false;
  setReport("report-buds-nolevels.json");
  manager.refresh();
  // The name in capitals still finds the device, and the value arrives without another refresh.
  // Zero must count as a level, not as a missing one.
  bt.battery("MY BUDS", 0);
  EXPECT_EQ(manager.devices()[0].batteryMain, 0);
  // Cached by the fill: a later report without levels keeps it.
  manager.refresh();
  EXPECT_EQ(manager.devices()[0].batteryMain, 0);
}

TEST_F(ManagerFixture, SecondRefreshWhileLoadingIsDropped) {
  // The fake keeps its answers back until answerPending(), which holds the manager in its loading
  // state.
  bt.holdReports = true;
  manager.setScanAround(true);
  int first = 0, second = 0;
  manager.refresh([&] { ++first; });
  manager.refresh([&] { ++second; });
  EXPECT_EQ(bt.reportCalls, 1);
  EXPECT_EQ(bt.calls.count("inquiry 12"), 2);  // the inquiry restarts either way
  bt.answerPending();
  EXPECT_EQ(first, 1);
  // The callback of the dropped call never runs, not even when the held report arrives.
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(manager.loading());
}

TEST_F(ManagerFixture, ReportThatNeverComesEndsLoadingAtTheBound) {
  bt.holdReports = true;
  // The bound has to run out within the spy's wait below.
  manager.setReportBound(50);
  setReport("report-buds-levels.json");
  manager.refresh();
  bt.report = {};
  int loaded = 0;
  // Made after refresh(), so that it catches the end of loading and not its start.
  QSignalSpy spy(&manager, &BluetoothManager::loadingChanged);
  ASSERT_TRUE(manager.loading());
  EXPECT_TRUE(spy.wait(test::kPatienceMs));
  EXPECT_FALSE(manager.loading());
  EXPECT_TRUE(manager.devices().isEmpty());
  // A late answer changes nothing; the next refresh runs.
  bt.report.document = fixture("report-buds-levels.json");
  bt.answerPending();
  EXPECT_TRUE(manager.devices().isEmpty());
  bt.holdReports = false;
  manager.refresh([&] { ++loaded; });
  // With holdReports off the fake answers inside refresh(), so the callback has run by now.
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(manager.devices().size(), 1);
}

TEST_F(ManagerFixture, InquiryFindsOnlyNewNamedDevices) {
  setReport("report-buds-levels.json");
  manager.refresh();
  manager.setScanAround(true);
  manager.startScan();
  EXPECT_TRUE(manager.scanning());
  // Lower case and dashes are brought to the form "CC:00:00:00:00:01", so the later "Phone again"
  // is the same device and the first entry with its type stays.
  bt.found({"cc-00-00-00-00-01", "Phone", 2u << 8, false, false});
  bt.found({"BB:00:00:00:00:01", "My Buds", 0, false, true});  // already paired
  bt.found({"CC:00:00:00:00:01", "Phone again", 0, false, false});
  // With neither address nor name there is nothing to list.
  bt.found({"", "", 0, false, false});
  bt.found({"CC:00:00:00:00:02", "", 0, false, false});  // name falls back to the address
  // Of five finds two remain: one is paired, one repeats an address and one is blank.
  ASSERT_EQ(manager.nearby().size(), 2);
  EXPECT_EQ(manager.nearby()[0].address, "CC:00:00:00:00:01");
  EXPECT_EQ(manager.nearby()[0].type, BTType::phone);
  EXPECT_EQ(manager.nearby()[1].name, "CC:00:00:00:00:02");
  manager.setScanAround(false);
  bt.found({"CC:00:00:00:00:03", "Late", 0, false, false});
  // Switching the option off ignores new finds but keeps the list.
  EXPECT_EQ(manager.nearby().size(), 2);
  bt.complete();
  EXPECT_FALSE(manager.scanning());
  bt.inquiryStarts = false;
  // A start that fails still empties the list of the scan before.
  manager.startScan();
  EXPECT_FALSE(manager.scanning());
  EXPECT_TRUE(manager.nearby().isEmpty());
}

TEST_F(ManagerFixture, ToggleAndForget) {
  setReport("report-buds-levels.json");
  manager.refresh();
  manager.setToggleRefreshDelay(10);
  // A copy, because it is used again after refreshes and after forget() have changed the manager's
  // list.
  const BTDevice d = manager.devices()[0];
  manager.toggle(d);  // no device object: nothing
  EXPECT_TRUE(bt.calls.filter("open").isEmpty());
  bt.peers.insert(d.address, {d.address, d.name, 0, true, true});
  const int before = bt.reportCalls;
  manager.toggle(d);
  // The peer is connected, so the toggle closes it.
  EXPECT_EQ(bt.calls.filter("close").size(), 1);
  EXPECT_EQ(bt.reportCalls, before);  // the refresh comes later
  // The delayed refresh runs from the event loop, which this wait keeps turning.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bt.reportCalls == before + 1; }, test::kPatienceMs)) << "bt.reportCalls";
  manager.forget(d);
  // Gone at once, without waiting for a new report; the fake's document still lists the device.
  EXPECT_TRUE(manager.devices().isEmpty());
  EXPECT_TRUE(bt.calls.contains("remove " + d.address));
}

}  // namespace
}  // namespace pebra
