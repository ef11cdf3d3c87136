// The Bluetooth widget against BlueZ as python3-dbusmock's bluez5 template
// plays it on a private system bus: the widget refreshes the device list on
// showing and picks its layout from what BlueZ reports.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QSignalSpy>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <memory>

#include "alerts/BluetoothManager.h"
#include "core/Qml.h"
#include "notch/blocks/PanelBlocks.h"
#include "platform/BlueZBluetooth.h"
#include "support/BlueZMock.h"
#include "support/FakePower.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::BlueZMock;
using test::DbusMock;

// Bluetooth class of device: the major class starts at bit 8, the minor class at bit 2. Major 4 is
// audio/video and minor 6 headphones, so this is 0x400 + 0x18 = 0x418.
constexpr quint32 kHeadphones = (4 << 8) | (6 << 2);
// Major 5 is a peripheral. Its kind sits in bits 6 and 7: 1 gives a keyboard (0x540), 2 on the
// next line a pointing device (0x580).
constexpr quint32 kKeyboard = (5 << 8) | (1 << 6);
constexpr quint32 kMouse = (5 << 8) | (2 << 6);

// A test calls add() for each device first and then show() once, which builds the backend, the
// manager and the view over what BlueZ already holds. The manager takes raw pointers to backend
// and power, so both must outlive it.
struct BlueZWidget : ::testing::Test {
  std::unique_ptr<BlueZMock> bluez;
  DbusMock* mock = nullptr;
  // QDBusConnection has no default constructor; this placeholder is replaced in SetUp by the
  // mock's bus.
  QDBusConnection conn{QString()};
  std::unique_ptr<platform::BlueZBluetooth> backend;
  test::FakePower power;
  std::unique_ptr<BluetoothManager> manager;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> view;
  // Numbers the devices of one test, so that each gets its own address.
  int devices = 0;

  void SetUp() override {
    if (!BlueZMock::available()) GTEST_SKIP() << "dbus-daemon or python3-dbusmock missing";
    bluez = std::make_unique<BlueZMock>();
    ASSERT_TRUE(bluez->ok());
    conn = bluez->connection();
    mock = &bluez->mock();
    // The manager also takes a power source. It is unavailable here, so the levels the tests
    // expect are the ones add() gave to BlueZ.
    power.isAvailable = false;
  }
  // Reverse of the order in show(): the view goes before its window and engine, the manager before
  // the backend it points to. GoogleTest runs this after a skip or failure too, when some pointers
  // are still null, and reset() accepts that.
  void TearDown() override {
    view.reset();
    window.reset();
    engine.reset();
    manager.reset();
    backend.reset();
  }

  // A paired device of that class and icon, connected or not, with a
  // battery level when one is given.
  void add(const QString& name, quint32 cod, const QString& icon, bool connected, std::optional<int> level = {}) {
    // Two decimal digits padded with zero: the first device ends in 01, and its object path in
    // dev_11_22_33_44_55_01.
    const QString address = QStringLiteral("11:22:33:44:55:%1").arg(++devices, 2, 10, QChar('0'));
    // A failed ASSERT returns from this helper only; the test body goes on, already marked as
    // failed.
    ASSERT_TRUE(bluez->addPaired(address, name, cod));
    bluez->setDeviceProperty(address, "Icon", icon);
    if (level) bluez->addBattery(address, *level);
    if (connected) bluez->connectDevice(address);
  }

  // The widget on screen, once its refresh on showing has come back.
  void show() {
    // Created here and not in SetUp, so the devices exist before the backend first looks.
    backend = std::make_unique<platform::BlueZBluetooth>(conn, 3000);
    manager = std::make_unique<BluetoothManager>(backend.get(), &power);
    // Attached before the view exists, so that neither change of the first refresh is missed:
    // loading on, then off, makes the two signals waited for below.
    QSignalSpy loads(manager.get(), &BluetoothManager::loadingChanged);
    engine = std::make_unique<QQmlEngine>();
    window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::black);
    QQmlComponent component(engine.get(), qmlFile("home", "BluetoothWidget"));
    view.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"bluetooth", QVariant::fromValue(manager.get())}})));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setParentItem(window->contentItem());
    view->setPosition({6, 6});
    view->setSize({182, 72});
    window->resize(194, 84);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::kPatienceMs));
    // The widget covers y 6 to 78, so y 80 is in the margin. A connected row under the pointer
    // shows a button in place of its level, which would change what rows() reads.
    QTest::mouseMove(window.get(), {2, 80});  // the pointer off the rows
    // The refresh on showing has come and gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.count() >= 2 && !manager->loading(); }, test::kPatienceMs))
        << "no refresh on showing";
  }
  QList<QQuickItem*> named(const QString& name, QQuickItem* under = nullptr) {
    return test::visibleNamed(under ? under : view.get(), name);
  }
  QQuickItem* one(const QString& name, QQuickItem* under = nullptr) { return test::onlyNamed(under ? under : view.get(), name); }
  QString text(const QString& name, QQuickItem* under = nullptr) {
    QQuickItem* i = one(name, under);
    return i ? i->property("text").toString() : QStringLiteral("<none>");
  }
  QStringList rows() {
    // Grabbing renders a frame, which forces pending layout, so the rows are current when they are
    // looked up.
    window->grabWindow();  // laid out
    QStringList out;
    // Each row becomes "name|button title" if its button is visible, otherwise "name|level":
    // "Studio Cans|Connect" or "Mouse A|20%".
    for (QQuickItem* r : named("btRow"))
      out << text("btRowName", r) + "|" + (one("btRowButton", r) ? r->property("title").toString() : text("btRowLevel", r));
    return out;
  }
  void shot(const QString& name) {
    EXPECT_TRUE(test::waitUntilStill(view.get()));
    EXPECT_TRUE(test::saveShot(window->grabWindow(), "home-bluez/" + name + ".png"));
  }
};

TEST_F(BlueZWidget, TwoHeadphonesAndAKeyboardNoneConnected) {
  add("Studio Cans", kHeadphones, "audio-headphones", false);
  add("Desk Keyboard", kKeyboard, "input-keyboard", false);
  add("Run Buds", kHeadphones, "audio-headset", false);
  show();
  // The unconnected keyboard is not offered, and the headphones come by name, not in the order
  // they were added.
  EXPECT_EQ(rows(), (QStringList{"Run Buds|Connect", "Studio Cans|Connect"}));
  EXPECT_FALSE(one("btNote"));
  shot("offers");
}

TEST_F(BlueZWidget, NothingToOffer) {
  add("Desk Keyboard", kKeyboard, "input-keyboard", false);
  show();
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(text("btNote"), "No device connected");
  // While a reload runs the note says Loading.
  manager->refresh();
  // Read before the event loop runs again, so the reload cannot have finished yet: refresh() has
  // to set loading before it returns.
  ASSERT_TRUE(manager->loading());
  EXPECT_EQ(text("btNote"), "Loading");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->loading(); }, test::kPatienceMs));
  EXPECT_EQ(text("btNote"), "No device connected");
}

TEST_F(BlueZWidget, OneMouseAtFifteenPercent) {
  add("Travel Mouse", kMouse, "input-mouse", true, 15);
  show();
  // The level is polled because it may arrive after the device list.
  ASSERT_TRUE(QTest::qWaitFor([&] { return text("btSingleLevel") == "15%"; }, test::kPatienceMs))
      << text("btSingleLevel").toStdString();
  EXPECT_EQ(text("btSingleName"), "Travel Mouse");
  EXPECT_EQ(one("btSingleLevel")->property("color").value<QColor>(), Meter::warning());
  EXPECT_EQ(one("btSingleBar")->property("color").value<QColor>(), Meter::warning());
  EXPECT_FALSE(one("btSingleDetail"));
  shot("single-low");
}

TEST_F(BlueZWidget, ThresholdOfTwentyPercent) {
  add("Mouse A", kMouse, "input-mouse", true, 20);
  add("Mouse B", kMouse, "input-mouse", true, 21);
  show();
  // The warning limit includes 20: Mouse A at 20% is coloured, Mouse B at 21% keeps white at 70%
  // opacity.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == QStringList{"Mouse A|20%", "Mouse B|21%"}; }, test::kPatienceMs))
      << rows().join(", ").toStdString();
  const QList<QQuickItem*> r = named("btRow");
  EXPECT_EQ(one("btRowLevel", r[0])->property("color").value<QColor>(), Meter::warning());
  // Compared as 8-bit rgba, so a finer difference in how the alpha is stored does not matter.
  EXPECT_EQ(one("btRowLevel", r[1])->property("color").value<QColor>().rgba(), QColor::fromRgbF(1, 1, 1, 0.7f).rgba());
}

TEST_F(BlueZWidget, FourConnectedShowThreeAndDisconnectUnderThePointer) {
  add("Desk Keyboard", kKeyboard, "input-keyboard", true, 80);
  add("Travel Mouse", kMouse, "input-mouse", true, 60);
  add("Studio Cans", kHeadphones, "audio-headphones", true, 45);
  add("Run Buds", kHeadphones, "audio-headset", true);
  show();
  // value(2) gives an empty string while there are fewer than three rows, where an index would
  // assert.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rows().value(2) == "Studio Cans|45%"; }, test::kPatienceMs))
      << rows().join(", ").toStdString();
  // The manager's order: connected first, then by name; the fourth is not shown.
  EXPECT_EQ(rows(), (QStringList{"Desk Keyboard|80%", "Run Buds|<none>", "Studio Cans|45%"}));
  shot("rows");

  QQuickItem* first = named("btRow").first();
  QTest::mouseMove(window.get(), first->mapToScene({first->width() / 2, first->height() / 2}).toPoint());
  ASSERT_TRUE(QTest::qWaitFor([&] { return one("btRowButton", first) != nullptr; }, test::kPatienceMs));
  EXPECT_EQ(first->property("title").toString(), "Disconnect");
  EXPECT_NEAR(one("btRowCapsule", first)->property("color").value<QColor>().alphaF(), 0.24, 0.005);
  shot("rows-hover");

  // Desk Keyboard was added first, so it has address 01, and it is also the first row. Clearing
  // the log leaves only calls made from here on.
  mock->clearCalls("/org/bluez/hci0/dev_11_22_33_44_55_01");
  QQuickItem* button = one("btRowButton", first);
  QTest::mouseClick(window.get(), Qt::LeftButton, {},
                    button->mapToScene({button->width() / 2, button->height() / 2}).toPoint());
  // The click only starts the call; the mock logs it in its own process, so the log is polled.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return mock->callsOf("/org/bluez/hci0/dev_11_22_33_44_55_01").contains("Disconnect"); },
      test::kPatienceMs));
}

}  // namespace
}  // namespace pebra
