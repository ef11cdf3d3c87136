// The home page of the built program on an X server of the test's own, with
// mpv and its MPRIS plugin playing on the test's session bus: one row, the
// slot menu opened by a secondary click, its Rows picker used for two and
// three rows, each stored at once; then the board's keyboard lock taking
// the X keyboard. Read from screenshots of the root window.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QFile>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "alerts/KeyboardLockController.h"
#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "home/PanelSources.h"
#include "notch/NotchController.h"
#include "settings/AppSettings.h"
#include "support/MpvPlayer.h"
#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

using namespace pebra::test;

namespace {

constexpr int kCentre = 756;  // of the 1512-pixel screen
// The open panel: 920 wide, its board 814 wide from 34 in, below the
// 28-pixel header and its 10-pixel gap, 10 from the top.
constexpr int kBoardLeft = kCentre - 460 + 34;
constexpr int kBoardTop = 10 + 28 + 10;
constexpr double kCell = (814.0 - 87) / 4;

bool isDark(const QImage& img, int x, int y) {
  if (img.isNull() || !img.rect().contains(x, y)) return false;
  const QColor c = img.pixelColor(x, y);
  return c.red() < 45 && c.green() < 45 && c.blue() < 45;
}
// The panel's lowest dark row along the centre line, from the top.
int panelBottom(const QImage& img) {
  int y = 0;
  while (isDark(img, kCentre - 200, y + 1)) ++y;
  return y;
}

class HomeX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(PebraProcess::binary())) GTEST_SKIP() << "pebra is not built";
    if (!MpvPlayer::available()) GTEST_SKIP() << "mpv or its MPRIS plugin is missing";
    for (const char* tool : {"Xvfb", "xte", "xdotool", "import", "xlogo"})
      if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is missing";
    if (!PrivateDbus::available()) GTEST_SKIP() << "no dbus-daemon";
    bus = std::make_unique<PrivateDbus>();
    ASSERT_TRUE(bus->ok());
  }
  void TearDown() override {
    pebra.reset();
  }
  QString defaultsPath() const { return home.path() + "/config/Pebra/defaults.json"; }
  void setDefault(const QString& key, const QVariant& value) {
    pebra::UserDefaults d(defaultsPath());
    d.setValue(key, value);
    d.flush();
  }
  QVariant storedDefault(const QString& key) const {
    pebra::UserDefaults d(defaultsPath());
    return d.value(key);
  }
  void startPlayer() {
    ASSERT_TRUE(mpv.start(bus->address(), home.path(), "Night Drive", 120)) << "mpv did not appear on the bus";
  }
  // Clicks with a button at a point, as a mouse would.
  bool clickAt(OwnXServer& x, int px, int py, int button) {
    return x.moveMouse(px, py) && x.run("xdotool", {"click", QString::number(button)});
  }
  // The cell of slot i on a board of `rows` rows in the panel's page.
  QRect cell(int i, int rows) const {
    const int pageHeight = (rows == 1 ? 180 : 292 + 113 * (rows - 2)) - 10 - 34 - 28 - 10;
    const int boardHeight = 94 * rows + 19 * (rows - 1);
    const int top = kBoardTop + (pageHeight - boardHeight) / 2 + (i / 4) * 113;
    const int left = kBoardLeft + int((i % 4) * (kCell + 29));
    return QRect(left, top, int(kCell), 94);
  }
  // Opens slot i's menu with a secondary click, picks Rows, then n; true
  // once the stored value says n.
  bool chooseRows(OwnXServer& x, int slot, int rowsNow, int n, QImage* menuShot = nullptr) {
    const QRect c = cell(slot, rowsNow);
    const QPoint at(c.left() + 40, c.top() + 50);
    if (!clickAt(x, at.x(), at.y(), 3)) return false;
    // The menu hangs from the pointer over the desktop below the panel.
    QImage shot;
    if (!waitUntil([&] { return isDark(shot = x.screenshot(), at.x() + 150, 600); }, kPatienceMs)) return false;
    if (menuShot) *menuShot = shot;
    // section 22, 23 kinds of 24, a divider of 9, then Rows; 6 of padding.
    const int rowsY = at.y() + 6 + 22 + 23 * 24 + 9 + 12;
    if (!clickAt(x, at.x() + 60, rowsY, 1)) return false;
    const int subX = at.x() + 230 + 4;
    const int subY = rowsY - 12 - 6;
    if (!waitUntil([&] { return isDark(x.screenshot(), subX + 150, subY + 40); }, kPatienceMs)) return false;
    if (!clickAt(x, subX + 60, subY + 6 + (n - 1) * 24 + 12, 1)) return false;
    // Back onto the panel before its leave delay runs out.
    x.moveMouse(kCentre - 200, 30);
    return waitUntil([&] { return storedDefault("homeRows").toInt() == n; }, kPatienceMs);
  }

  QTemporaryDir home;
  std::unique_ptr<PrivateDbus> bus;
  MpvPlayer mpv;
  std::unique_ptr<PebraProcess> pebra;
};

}  // namespace

TEST_F(HomeX11, BoardOfOneToThreeRowsAndTheSlotMenu) {
  auto x = OwnXServer::xvfb("1512x982");
  ASSERT_TRUE(x->ok());
  ASSERT_TRUE(x->whiteDesktop({1512, 982}));
  x->moveMouse(kCentre, 700);
  setDefault("homeRows", 1);
  setDefault("sideLeft", QStringLiteral("none"));
  setDefault("sideRight", QStringLiteral("none"));
  startPlayer();
  pebra = std::make_unique<PebraProcess>(*x, home.path(), bus->address());
  ASSERT_TRUE(pebra->start());
  ASSERT_TRUE(waitUntil([&] { return isDark(x->screenshot(), kCentre, 12); }, kPatienceMs)) << "no notch";

  // Open on home: one row, the playing title in the media slot (slot 1).
  ASSERT_TRUE(x->moveMouse(kCentre, 40));
  ASSERT_TRUE(x->moveMouse(kCentre, 10));
  QImage shot;
  ASSERT_TRUE(waitUntil([&] { return isDark(shot = x->screenshot(), kCentre, 120); }, kPatienceMs))
      << "the panel did not open";
  const auto mediaShows = [&](int rows) {
    return waitUntil([&] { return brightIn(shot = x->screenshot(), cell(1, rows).adjusted(0, 20, 0, 0)) > 60; },
                     15000);
  };
  EXPECT_TRUE(mediaShows(1)) << "no title in the media slot";
  EXPECT_NEAR(panelBottom(shot), 180 + 32, 40);
  ASSERT_TRUE(saveShot(shot, "home-x11/01-one-row.png"));

  // The slot menu from a secondary click on the focus-timer slot; Rows → 2.
  QImage menu;
  ASSERT_TRUE(chooseRows(*x, 2, 1, 2, &menu)) << "rows 2 were not stored";
  ASSERT_TRUE(saveShot(menu, "home-x11/02-slot-menu.png"));
  EXPECT_TRUE(mediaShows(2));
  ASSERT_TRUE(waitUntil([&] { return isDark(shot = x->screenshot(), kCentre - 200, 280); }, kPatienceMs));
  ASSERT_TRUE(saveShot(shot, "home-x11/03-two-rows.png"));

  ASSERT_TRUE(chooseRows(*x, 6, 2, 3)) << "rows 3 were not stored";
  ASSERT_TRUE(waitUntil([&] { return isDark(shot = x->screenshot(), kCentre - 200, 390); }, kPatienceMs));
  EXPECT_TRUE(mediaShows(3));
  ASSERT_TRUE(saveShot(shot, "home-x11/04-three-rows.png"));
  // The panel stayed open through both menus.
  EXPECT_TRUE(isDark(x->screenshot(), kCentre, 120));
}

// The board's lockKeyboard on a real X server: the panel closes, then the
// keyboard is taken (another client's grab is refused) until unlocked.
TEST(HomeKeyboardLock, ClosesThePanelThenTakesTheKeyboard) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "not on X";
  QTemporaryDir dir;
  pebra::UserDefaults store(dir.path() + "/defaults.json");
  pebra::AppSettings settings(store);
  QList<pebra::HomeWidget> board = pebra::homeWidget::defaults();
  board[0] = pebra::HomeWidget::colors;
  settings.setHomeWidgets(board);
  pebra::NotchController controller;
  controller.setIsOpen(true);
  QQmlEngine engine;
  QQmlComponent component(&engine, pebra::qmlFile("home", "HomeView"));
  std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
      {{"settings", QVariant::fromValue(&settings)},
       {"sources", QVariant::fromValue(pebra::PanelSources{})},
       {"controller", QVariant::fromValue(&controller)}})));
  ASSERT_TRUE(view) << component.errorString().toStdString();
  QQuickWindow window;
  view->setParentItem(window.contentItem());
  view->setSize({814, 210});
  window.resize(814, 210);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kPatienceMs));
  QQuickItem* body = nullptr;
  for (QObject* o : objectsUnder(view.get()))
    if (auto* i = qobject_cast<QQuickItem*>(o); i && i->objectName() == "widgetBody") body = i;
  ASSERT_TRUE(body);

  auto& lock = pebra::KeyboardLockController::shared();
  QObject::connect(&lock, &pebra::KeyboardLockController::isLockedChanged, &controller,
                   [&] { EXPECT_FALSE(controller.isOpen()) << "locked before the panel closed"; });
  body->property("lockKeyboard").value<QJSValue>().call();
  EXPECT_FALSE(controller.isOpen());
  ASSERT_TRUE(lock.isLocked());

  // Another client cannot take the keyboard now.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto grabStatus = [&] {
    auto* r = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const int status = r ? r->status : -1;
    free(r);
    if (status == XCB_GRAB_STATUS_SUCCESS) {
      xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
      xcb_flush(c);
    }
    return status;
  };
  EXPECT_EQ(grabStatus(), XCB_GRAB_STATUS_ALREADY_GRABBED);
  lock.unlock();
  EXPECT_TRUE(waitUntil([&] { return grabStatus() == XCB_GRAB_STATUS_SUCCESS; }, kPatienceMs));
  xcb_disconnect(c);
}
