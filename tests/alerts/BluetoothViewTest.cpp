/*
 * Checks the Bluetooth page on two levels: its static rules are called directly on hand-made
 * device lists and on a manager built over fakes, and the QML view is loaded into a real window
 * and examined through the object names of its items. In the view tests, data runs from the fake
 * report and the fake's found devices through the manager to the page, so the fake must be set up
 * before the page is loaded. Pictures are taken once the window is exposed and its items have come
 * to rest. A last test loads the alert view alone and checks its size and answer titles.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "alerts/BluetoothManager.h"
#include "alerts/BluetoothPage.h"
#include "alerts/NotchAlert.h"
#include "core/Qml.h"
#include "support/FakeBluetooth.h"
#include "support/FakePower.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra {

namespace {

using test::FakeBluetooth;
using test::FakePower;

// Addresses come from the position in the list, so two names get AA:0 and AA:1. The count restarts
// with each call, which means that joining two lists, as the search test does, repeats an address.
QVariantList named(const QStringList& names, bool connected = false) {
  QVariantList out;
  int i = 0;
  for (const QString& n : names) {
    BTDevice d;
    d.name = n;
    d.address = QString("AA:%1").arg(i++);
    d.connected = connected;
    out << QVariant::fromValue(d);
  }
  return out;
}

QStringList namesOf(const QVariantList& list) {
  QStringList out;
  for (const QVariant& v : list) out << v.value<BTDevice>().name;
  return out;
}

TEST(BluetoothPageRules, SearchTrimsAndIgnoresCase) {
  const QVariantList list = named({"My Buds", "EarBuds Pro", "Keyboard"});
  // The blanks are trimmed and case is ignored, so "  buds " finds both names, in the order of the
  // list.
  EXPECT_EQ(namesOf(BluetoothPage::match(list, "  buds ")), (QStringList{"My Buds", "EarBuds Pro"}));
  // A search made of blanks trims to nothing and filters nothing out.
  EXPECT_EQ(namesOf(BluetoothPage::match(list, "   ")), (QStringList{"My Buds", "EarBuds Pro", "Keyboard"}));
  EXPECT_TRUE(BluetoothPage::match(list, "AA:").isEmpty());  // addresses are not searched
  QVariantList mixed = named({"Connected Buds"}, true) + list;
  // "Connected Buds" matches the search as well, so its absence shows that connected devices are
  // left out whatever the search says.
  EXPECT_EQ(namesOf(BluetoothPage::pairedOf(mixed, "buds")), (QStringList{"My Buds", "EarBuds Pro"}));
  EXPECT_EQ(namesOf(BluetoothPage::connectedOf(mixed)), (QStringList{"Connected Buds"}));
  // The width is free when the connected part stands alone and fixed once the paired part is there
  // too.
  EXPECT_FALSE(BluetoothPage::connectedWidthFixed({"connected"}));
  EXPECT_TRUE(BluetoothPage::connectedWidthFixed({"paired", "connected"}));
}

TEST(BluetoothPageRules, ScanChipAndLeaving) {
  FakeBluetooth bt;
  FakePower power;
  BluetoothManager manager(&bt, &power);
  BluetoothPage::scanPressed(&manager);
  EXPECT_TRUE(manager.scanAround());
  EXPECT_TRUE(manager.scanning());
  bt.found({"CC:01", "Phone", 0, false, false});
  EXPECT_EQ(manager.nearby().size(), 1);
  BluetoothPage::hidden(&manager, true);  // in the layout editor: keeps scanning
  EXPECT_TRUE(manager.scanning());
  // Leaving stops the running scan but keeps both the found devices and the scanAround choice, so
  // the choice and scanning() can differ from here on.
  BluetoothPage::hidden(&manager, false);
  EXPECT_FALSE(manager.scanning());
  EXPECT_EQ(manager.nearby().size(), 1);  // survives leaving
  EXPECT_TRUE(manager.scanAround());
  // The same call that turned the choice on at the top now turns it off, because scanAround was
  // still set, and this time the found devices are dropped too.
  BluetoothPage::scanPressed(&manager);
  EXPECT_FALSE(manager.scanAround());
  EXPECT_TRUE(manager.nearby().isEmpty());
}

// Member order matters, since members are destroyed in reverse: the window and the engine go
// first, then the manager that the page was bound to, then the fakes that the manager was given.
struct PageFixture : ::testing::Test {
  static void SetUpTestSuite() {
  }
  FakeBluetooth bt;
  FakePower power;
  BluetoothManager manager{&bt, &power};
  QQmlEngine engine;
  QQuickWindow window;
  // Owned by the fixture. It stays null until load() has created the view, and deleting null in
  // TearDown() does nothing.
  QQuickItem* page = nullptr;

  void load(const QStringList& parts = {"connected", "paired"}) {
    QQmlComponent component(&engine, pebra::qmlFile("alerts", "BluetoothView"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // Initial properties are set before creation completes, so the page already has its manager
    // and its parts when its completion handlers run.
    QVariantMap init{{"manager", QVariant::fromValue(static_cast<QObject*>(&manager))}, {"parts", parts}};
    QObject* obj = component.createWithInitialProperties(init);
    ASSERT_TRUE(obj) << component.errorString().toStdString();
    page = qobject_cast<QQuickItem*>(obj);
    // This sets the visual parent only. It puts the page in the window's scene but does not hand
    // over ownership.
    page->setParentItem(window.contentItem());
    window.setColor(Qt::black);
    window.resize(760, 300);
    // The offsets are repeated on the far sides: 760 - 48 = 712 wide and 300 - 36 = 264 high
    // leaves 24 at left and right and 18 above and below.
    page->setPosition({24, 18});
    page->setSize({760 - 48, 300 - 36});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // Gives an empty string for a missing item, for one hidden by itself or by a parent, and for a
  // visible one without text. A comparison with "" therefore means that nothing can be read there,
  // not that the item exists.
  QString textOf(const char* name) {
    QQuickItem* i = page->findChild<QQuickItem*>(name);
    return i && i->isVisible() ? i->property("text").toString() : QString();
  }
  // Runs before the members are destroyed, so the page goes while its window, engine and manager
  // still exist.
  void TearDown() override { delete page; }
};

TEST_F(PageFixture, ShowsConnectedPairedAndNearby) {
  // The connected entries cover three battery cases: separate left, right and case levels, a
  // single main level, and no level at all.
  bt.report.document = QJsonDocument::fromJson(R"({"SPBluetoothDataType": [{
    "device_connected": [
      {"Office AirPods Pro": {"device_address": "AA:00:00:00:00:01", "device_batteryLevelLeft": "15%", "device_batteryLevelRight": "60%", "device_batteryLevelCase": "90%"}},
      {"Desk Keyboard": {"device_address": "AA:00:00:00:00:02", "device_minorType": "Keyboard", "device_batteryLevelMain": "80%"}},
      {"Travel Mouse": {"device_address": "AA:00:00:00:00:03", "device_minorType": "Mouse"}}],
    "device_not_connected": [
      {"Living Room Speaker": {"device_address": "AA:00:00:00:00:04", "device_minorType": "Speaker", "device_batteryLevelMain": "50%"}},
      {"Game Pad": {"device_address": "AA:00:00:00:00:05", "device_minorType": "Gamepad"}}]}]})")
                              .object();
  // Must be set before load(), because the page asks for the report as it comes on screen. Holding
  // the answer keeps the loading state in place long enough to be checked, until answerPending()
  // lets it through.
  bt.holdReports = true;
  load();
  EXPECT_TRUE(manager.loading());  // the page refreshed on coming on screen
  EXPECT_EQ(textOf("connectedNote"), "Loading devices…");
  bt.answerPending();
  EXPECT_EQ(textOf("connectedNote"), "");
  // Does in two calls what a press on the scan chip does in one: sets the choice, then starts the
  // scan.
  manager.setScanAround(true);
  manager.startScan();
  bt.found({"CC:00:00:00:00:01", "Pixel Phone", 2u << 8, false, false});
  bt.found({"CC:00:00:00:00:02", "Kitchen Printer", 6u << 8, false, false});
  // The heading is polled rather than read once, which gives the page time to take up the found
  // devices.
  EXPECT_TRUE(QTest::qWaitFor([&] { return textOf("nearbyTitle") == "Nearby"; }, test::kPatienceMs))
      << textOf("nearbyTitle").toStdString();
  // A picture taken during an animation would differ from run to run. On failure the message names
  // the items that were still moving.
  EXPECT_TRUE(test::waitUntilStill(page)) << test::movingUnder(page).join(", ").toStdString();
  const QImage shot = window.grabWindow();
  EXPECT_TRUE(test::saveShot(shot, "alerts-bt/bluetooth-page.png"));
  // While scanning the spinner stands in for the refresh button, and shows on black.
  QQuickItem* busy = page->findChild<QQuickItem*>("busy");
  QQuickItem* refresh = page->findChild<QQuickItem*>("refreshButton");
  ASSERT_TRUE(busy && refresh);
  EXPECT_TRUE(busy->isVisible());
  EXPECT_FALSE(refresh->isVisible());
  // isVisible() would also be true for a black spinner on the black page, so the pixels inside its
  // box are counted: more than ten must be brighter than mid grey.
  const QRect box = busy->mapRectToScene(busy->boundingRect()).toAlignedRect();
  int lit = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) lit += qGray(shot.pixel(x, y)) > 128;
  EXPECT_GT(lit, 10);

  // A search that matches nothing: the note shows, the heading goes.
  QObject* field = page->findChild<QObject*>("searchField");
  ASSERT_TRUE(field);
  // The search is set through the page's property instead of by typing. No paired or found name
  // contains "zzz".
  page->setProperty("search", "zzz");
  EXPECT_TRUE(QTest::qWaitFor([&] { return textOf("pairedNote") == "No other device"; }, test::kPatienceMs))
      << textOf("pairedNote").toStdString();
  // The scan is still on and both found devices are still known, so the heading goes because of
  // the search alone. It is read after the wait above, when the search has taken effect.
  EXPECT_EQ(textOf("nearbyTitle"), "");
  EXPECT_TRUE(test::waitUntilStill(page)) << test::movingUnder(page).join(", ").toStdString();
  const QImage empty = window.grabWindow();
  EXPECT_TRUE(test::saveShot(empty, "alerts-bt/bluetooth-page-search-none.png"));
}

TEST_F(PageFixture, NothingConnectedAfterLoading) {
  load({"connected"});
  // Reports are not held here, so loading is over when load() returns and the note speaks of an
  // empty list instead of loading.
  EXPECT_EQ(textOf("connectedNote"), "No device connected");
  // findChild() would also return a hidden item, so null means that a part which was not asked for
  // is not created at all.
  EXPECT_EQ(page->findChild<QQuickItem*>("pairedColumn"), nullptr);
}

}  // namespace
}  // namespace pebra

namespace pebra {
namespace {

TEST(NotchAlertViewLook, ReminderOnANotchedScreen) {
  QQmlEngine engine;
  QQmlComponent component(&engine, pebra::qmlFile("alerts", "NotchAlertView"));
  ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
  NotchAlert alert = NotchAlert::make("figure.stand", "Time to stand up and move", "", NotchAlert::Tint::green,
                                      NotchAlert::ReminderKind::stand);
  std::unique_ptr<QObject> obj(component.createWithInitialProperties(
      {{"alert", QVariant::fromValue(alert)}, {"notchWidth", 180}, {"hasNotch", true}, {"notchHeight", 32}}));
  ASSERT_TRUE(obj) << component.errorString().toStdString();
  auto* view = qobject_cast<QQuickItem*>(obj.get());
  // The view sizes itself from the notch it is given: 180 + 184 = 364 wide and 32 + 32 + 42 = 106
  // high. The window takes the same size below, so the picture shows the alert and nothing else.
  EXPECT_EQ(view->implicitWidth(), 180 + 184);
  EXPECT_EQ(view->implicitHeight(), 32 + 32 + 42);
  QQuickItem* done = view->findChild<QQuickItem*>("answerDone");
  ASSERT_TRUE(done);
  EXPECT_EQ(done->property("title").toString(), "I stood up");
  EXPECT_EQ(view->findChild<QQuickItem*>("answerLater")->property("title").toString(), "In 10 minutes");

  QQuickWindow window;
  window.setColor(Qt::black);
  window.resize(int(view->implicitWidth()), int(view->implicitHeight()));
  view->setParentItem(window.contentItem());
  view->setSize({view->implicitWidth(), view->implicitHeight()});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  EXPECT_TRUE(test::saveShot(window.grabWindow(), "alerts-bt/alert-reminder-notched.png"));
  // The view belongs to obj, while the window is declared later and so destroyed first. Taking the
  // view out of the scene here keeps the two lifetimes apart.
  view->setParentItem(nullptr);
}

}  // namespace
}  // namespace pebra
