/*
 * Runs MenuBarMonitor and its MonitorPanel against fakes for the tray, pointer, screens, windows,
 * apps and launcher. A change of settings or tray is taken up on a later event pass, so tests
 * change something, call settle() and then look at the items, the popover and what the stats
 * service was told. Clicks go in through the fake tray item and presses through the fake pointer;
 * the two can arrive in either order, and the hand-moved clock in now decides how they are paired.
 * The fakes must be installed before make() and outlive the monitor.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QCoreApplication>
#include <QQuickItem>
#include <QTest>

#include "core/UserDefaults.h"
#include "monitor/MenuBarMonitor.h"
#include "monitor/MonitorPanel.h"
#include "notch/surface/ClickThroughHostingView.h"
#include "platform/AppLauncher.h"
#include "platform/CaptureHiding.h"
#include "platform/DesktopApps.h"
#include "platform/X11WindowShaper.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "support/FakeCapture.h"
#include "support/FakeDesktopApps.h"
#include "support/FakeLauncher.h"
#include "support/FakePointer.h"
#include "support/FakeScreens.h"
#include "support/FakeStatusTray.h"
#include "support/FakeWindowShaper.h"
#include "support/StatsHarness.h"
#include "support/TestEnv.h"

using namespace pebra;
using Kind = platform::StatusTray::Kind;

namespace {

// The item of a view's tree with that object name; none when absent.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  // This walks the visual children, which needn't match the QObject tree that findChild()
  // searches.
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

// A 1512 x 982 screen whose top panel reserves 24 pt.
platform::ScreenInfo mainScreen(int bottomPanel = 0) {
  platform::ScreenInfo s = test::fakeScreen("A", QRect(0, 0, 1512, 982), bottomPanel ? 0 : 24);
  // The panel is at the top or at the bottom, not both: with 30 the usable area is y 0 to 952 and
  // nothing is reserved above.
  if (bottomPanel) s.availableGeometry = QRect(0, 0, 1512, 982 - bottomPanel);
  return s;
}

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SystemScreens::install(std::make_unique<test::FakeScreens>(QList<platform::ScreenInfo>{mainScreen()}));
    platform::WindowShaping::install(std::make_unique<test::FakeWindowShaper>());
    auto capture = std::make_unique<test::FakeCapture>();
    // The raw pointer is taken before the move, as the platform slot owns the fake from then on.
    // It stays valid until TearDown resets that slot; the same goes for apps and launcher.
    this->capture = capture.get();
    platform::WindowCapture::install(std::move(capture));
    auto apps = std::make_unique<test::FakeDesktopApps>();
    this->apps = apps.get();
    platform::Apps::install(std::move(apps));
    auto launcher = std::make_unique<test::FakeLauncher>();
    this->launcher = launcher.get();
    platform::Launcher::install(std::move(launcher));
  }
  void TearDown() override {
    // The monitor goes first, while the fakes it works with are still installed.
    monitor.reset();
    // Deletes what was handed to deleteLater() before the fakes go. The event type has to be
    // named, as Qt otherwise holds such deletions back while no event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::SystemScreens::reset();
    platform::WindowShaping::reset();
    platform::WindowCapture::reset();
    platform::Apps::reset();
    platform::Launcher::reset();
  }

  MenuBarMonitor& make() {
    MenuBarMonitor::Environment env;
    env.tray = &tray;
    // The lambda reads the member at each call, so a test moves time by changing now, even after
    // the monitor is built.
    env.panel.now = [this] { return now; };
    env.panel.pointer = [this]() -> platform::PointerMonitor* { return &pointer; };
    env.panel.tray = &tray;
    env.panel.showSettings = [this] { ++settingsShown; };
    monitor = std::make_unique<MenuBarMonitor>(settings, *h.stats, std::move(env));
    // The constructor makes no items yet; this pass does, so that item() finds them afterwards.
    settle();
    return *monitor;
  }
  static void settle() { QCoreApplication::sendPostedEvents(); }
  // The tray's side of an item, null once the item is gone. The monitor's own record of title and
  // length is m.item(r) instead.
  test::FakeTrayItem* item(Reading r) const { return tray.item(MenuBarMonitor::autosaveName(r)); }
  // A click on the item of r, the pointer on it.
  void click(Reading r) {
    test::FakeTrayItem* i = item(r);
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
    // checks.
    ASSERT_TRUE(i);
    i->click();
    settle();
  }

  QTemporaryDir dir{test::tempRoot() + "/menubar-monitor-XXXXXX"};
  UserDefaults defaults{dir.path() + "/defaults.json"};
  AppSettings settings{defaults};
  test::StatsHarness h;
  test::FakeStatusTray tray;
  test::FakePointer pointer;
  test::FakeCapture* capture = nullptr;
  test::FakeDesktopApps* apps = nullptr;
  test::FakeLauncher* launcher = nullptr;
  // An arbitrary start; the tests use only differences, in seconds.
  double now = 100;
  int settingsShown = 0;
  std::unique_ptr<MenuBarMonitor> monitor;
};

TEST_F(MenuBarTest, NoReadingsNoItemsAndNoInterval) {
  settings.setMenuBarReadings({});
  // Stale wants must be cleared even when there is nothing to show, or the service would go on
  // sampling for a menu bar without items.
  h.stats->setMenuBar({Reading::cpu}, 1);  // as an earlier arrangement left it
  MenuBarMonitor& m = make();
  EXPECT_TRUE(m.shown().isEmpty());
  EXPECT_TRUE(tray.made.isEmpty());
  EXPECT_TRUE(h.stats->menuBarWants().isEmpty());
  EXPECT_FALSE(h.stats->menuBarInterval());
  // The tray is started even without readings, so that it is ready when one is switched on.
  EXPECT_EQ(tray.starts, 1);
}

TEST_F(MenuBarTest, ItemsAreMadeOnTheNextPassInReverseDeclarationOrder) {
  settings.setMenuBarReadings({Reading::network, Reading::gpu, Reading::cpu});
  settings.setMenuBarInterval(1);
  // Built by hand, because make() settles at once and would hide the moment before the items
  // exist.
  MenuBarMonitor::Environment env;
  env.tray = &tray;
  monitor = std::make_unique<MenuBarMonitor>(settings, *h.stats, std::move(env));
  EXPECT_TRUE(tray.made.isEmpty());  // not inside the constructor
  settle();
  EXPECT_EQ(monitor->madeOrder(), QList<Reading>({Reading::network, Reading::gpu, Reading::cpu}));
  EXPECT_EQ(tray.liveIds(), QStringList({"pebra.monitor.network", "pebra.monitor.gpu", "pebra.monitor.cpu"}));
  EXPECT_EQ(item(Reading::cpu)->title, "CPU");
  EXPECT_EQ(item(Reading::network)->title, "Network");
  EXPECT_EQ(h.stats->menuBarWants(), QSet<Reading>({Reading::network, Reading::gpu, Reading::cpu}));
  EXPECT_EQ(h.stats->menuBarInterval(), 1.0);
  // Every item has a picture right after the pass, though no sample has been delivered yet.
  for (Reading r : monitor->shown()) EXPECT_FALSE(item(r)->at2.isNull()) << enumName::rawValue(r).toStdString();

  // Adding battery to the running ones makes only battery.
  settings.setMenuBarReadings({Reading::network, Reading::gpu, Reading::cpu, Reading::battery});
  settle();
  // Four made in all means the first three were kept and not made again.
  EXPECT_EQ(tray.made.size(), 4);
  EXPECT_EQ(monitor->madeOrder().last(), Reading::battery);
}

TEST_F(MenuBarTest, DroppingAReadingRemovesItsItemAndClosesItsPopover) {
  settings.setMenuBarReadings({Reading::cpu, Reading::network});
  MenuBarMonitor& m = make();
  // Kept to compare by address later: an equal but newly made item would not pass.
  test::FakeTrayItem* network = item(Reading::network);
  click(Reading::cpu);
  ASSERT_EQ(m.panel().shown(), Reading::cpu);
  EXPECT_TRUE(h.stats->panelOpen());

  settings.setMenuBarReadings({Reading::network});
  settle();
  EXPECT_EQ(m.shown(), QList<Reading>{Reading::network});
  EXPECT_FALSE(item(Reading::cpu));
  EXPECT_EQ(item(Reading::network), network);  // the same item, where it was
  EXPECT_FALSE(m.panel().shown());
  EXPECT_FALSE(h.stats->panelOpen());
}

TEST_F(MenuBarTest, RedrawsOnlyChangedDescriptionsAndTheNumberSwitchAtOnce) {
  settings.setMenuBarReadings({Reading::cpu, Reading::temp});
  h.source->snapshot.cores = {0.5, 0.5};
  h.source->snapshot.heat.cpu = 72;
  MenuBarMonitor& m = make();
  // Start first, then deliver: the first sample brings in the two cores and the 72 degrees set
  // above. What it draws is the baseline that the picture counts below are compared with.
  h.stats->start();
  h.deliver();
  settle();
  test::FakeTrayItem* cpu = item(Reading::cpu);
  const int drawn = cpu->pictures;
  EXPECT_TRUE(m.item(Reading::cpu)->title.isEmpty());

  // The same machine again: nothing is drawn.
  h.run(2.5);
  settle();
  EXPECT_EQ(cpu->pictures, drawn);

  // The number switch redraws every item now, not at the next sample.
  settings.setMenuBarNumber(true);
  settle();
  EXPECT_EQ(cpu->pictures, drawn + 1);
  EXPECT_FALSE(m.item(Reading::cpu)->title.isEmpty());

  // 72° and 100° keep one length, the one reserved for " 100°".
  const int length = m.item(Reading::temp)->length;
  EXPECT_EQ(m.item(Reading::temp)->title, " 72°");
  h.source->snapshot.heat.cpu = 100;
  h.run(2.5);
  settle();
  EXPECT_EQ(m.item(Reading::temp)->title, " 100°");
  EXPECT_EQ(m.item(Reading::temp)->length, length);
  // The drawn picture must be as wide as the length claimed for the item.
  EXPECT_EQ(item(Reading::temp)->at1.width(), length);

  // A darker bar is a new description.
  const int before = cpu->pictures;
  tray.setDark(false);
  settle();
  EXPECT_EQ(cpu->pictures, before + 1);
}

TEST_F(MenuBarTest, AnEmptyTitleShrinksTheItemToThePicture) {
  settings.setMenuBarReadings({Reading::cpu});
  settings.setMenuBarNumber(true);
  h.source->snapshot.cores = {0.5, 0.5, 0.5};
  MenuBarMonitor& m = make();
  h.stats->start();
  h.deliver();
  settle();
  // Three columns take 4 * 3 + 12 = 24 pt. Then come the width reserved for the widest text and 4
  // pt at the end; the width of the present text plays no part.
  EXPECT_EQ(m.item(Reading::cpu)->length, 4 * 3 + 12 + MenuBarArt::width(Reading::cpu) + 4);
  settings.setMenuBarNumber(false);
  settle();
  EXPECT_EQ(m.item(Reading::cpu)->length, 4 * 3 + 12 + 4);
}

TEST_F(MenuBarTest, WithoutATrayNothingShowsAndTheServiceHearsSo) {
  settings.setMenuBarReadings({Reading::cpu});
  // Set before make(), so the monitor meets a session without a tray from the beginning.
  tray.setKind(Kind::none);
  MenuBarMonitor& m = make();
  EXPECT_TRUE(m.shown().isEmpty());
  // With nowhere to show them, the wanted readings are withheld from the service, so no sampling
  // is done for them. The setting itself stays and is used once a tray appears.
  EXPECT_TRUE(h.stats->menuBarWants().isEmpty());
  EXPECT_FALSE(h.stats->menuBarInterval());

  // A tray that turns up later gets the items.
  tray.setKind(Kind::notifierItems);
  settle();
  EXPECT_EQ(m.shown(), QList<Reading>{Reading::cpu});
  EXPECT_EQ(h.stats->menuBarInterval(), 2.0);

  // Another kind of tray: the items are made anew in it.
  QPointer<test::FakeTrayItem> first = item(Reading::cpu);
  tray.setKind(Kind::embedded);
  settle();
  EXPECT_FALSE(first);
  EXPECT_TRUE(item(Reading::cpu));
}

TEST_F(MenuBarTest, TheAnchorIsTheItemUnlessThePointerIsAway) {
  const QList<platform::ScreenInfo> top{mainScreen()};
  const QList<platform::ScreenInfo> bottom{mainScreen(30)};
  const QRect item(700, 0, 60, 24);
  const struct {
    const char* name;
    std::optional<QRect> item;
    QPoint pointer;
    QList<platform::ScreenInfo> screens;
    QRectF anchor;
  } cases[] = {
      {"on the item", item, {730, 12}, top, QRectF(item)},
      {"2 pt beside it", item, {698, 12}, top, QRectF(item)},
      {"4 pt below it", item, {730, 28}, top, QRectF(item)},
      {"3 pt beside it", item, {697, 12}, top, {677, 0, 40, 24}},
      {"far away", item, {300, 500}, top, {280, 0, 40, 24}},
      {"no rectangle", std::nullopt, {300, 10}, top, {280, 0, 40, 24}},
      {"a bottom panel", std::nullopt, {300, 970}, bottom, {280, 952, 40, 30}},
      {"no screen under the pointer", item, {3000, 10}, top, QRectF(item)},
      {"neither", std::nullopt, {3000, 10}, top, {2980, 10, 40, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(MenuBarMonitor::anchor(c.item, c.pointer, c.screens), c.anchor) << c.name;
}

TEST_F(MenuBarTest, ThePopoverGoesBelowTheAnchorInsideTheScreen) {
  const QList<platform::ScreenInfo> top{mainScreen()};
  const QList<platform::ScreenInfo> bottom{mainScreen(30)};
  const QSizeF size(290, 400);
  const struct {
    const char* name;
    QRectF anchor;
    QList<platform::ScreenInfo> screens;
    QRectF frame;
  } cases[] = {
      {"centred below", {700, 0, 60, 24}, top, {585, 29, 290, 400}},
      {"8 pt inside the right edge", {1480, 0, 30, 24}, top, {1512 - 290 - 8, 29, 290, 400}},
      {"8 pt inside the left edge", {0, 0, 30, 24}, top, {8, 29, 290, 400}},
      {"above a bottom panel", {280, 952, 40, 30}, bottom, {155, 952 - 400 - 5, 290, 400}},
  };
  for (const auto& c : cases) EXPECT_EQ(MonitorPanel::place(size, c.anchor, c.screens), c.frame) << c.name;
  // Wider than the screen: the right-hand limit wins.
  EXPECT_EQ(MonitorPanel::place({2000, 100}, {700, 0, 60, 24}, top).x(), 1512 - 2000 - 8);
}

TEST_F(MenuBarTest, ClicksOpenCloseAndSwitchThePopover) {
  settings.setMenuBarReadings({Reading::cpu, Reading::network});
  MenuBarMonitor& m = make();
  // The rectangles are set after make(), since there are no items before it. They differ so that
  // the window's place tells which item it belongs to.
  item(Reading::cpu)->rect = QRect(700, 0, 60, 24);
  item(Reading::network)->rect = QRect(800, 0, 60, 24);

  click(Reading::cpu);
  ASSERT_EQ(m.panel().shown(), Reading::cpu);
  ClickThroughHostingView* window = m.panel().window();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->width(), 290);
  EXPECT_EQ(window->y(), 24 + 5);
  EXPECT_EQ(window->x() + window->width() / 2, 730);
  // The popover must not take the keyboard from the window in use.
  EXPECT_TRUE(window->flags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(window->flags() & Qt::WindowStaysOnTopHint);
  ASSERT_TRUE(window->rootItem());
  EXPECT_TRUE(findItem(window->rootItem(), "detail"));

  // Another item: this one closes and that one opens under its item.
  now += 1;
  click(Reading::network);
  EXPECT_EQ(m.panel().shown(), Reading::network);
  ASSERT_TRUE(m.panel().window());
  // 145 is half the popover's width of 290, so this is its middle, under the item at 800 to 860.
  EXPECT_EQ(m.panel().window()->x() + 145, 830);
  // Switching closes one popover and opens another; the service must still end up with an open
  // panel.
  EXPECT_TRUE(h.stats->panelOpen());

  // The same item again closes it.
  click(Reading::network);
  EXPECT_FALSE(m.panel().shown());
  EXPECT_FALSE(m.panel().window());
  EXPECT_FALSE(h.stats->panelOpen());
  EXPECT_FALSE(m.panel().closed());  // a closing toggle clears the record
}

TEST_F(MenuBarTest, APopoverClosedByAPressIsNotReopenedByItsOwnClick) {
  settings.setMenuBarReadings({Reading::cpu});
  MenuBarMonitor& m = make();
  item(Reading::cpu)->rect = QRect(700, 0, 60, 24);
  const struct {
    // The two values lie on either side of a limit of about a quarter of a second between the
    // closing press and the click. In the first round the press comes at 101 and the click at
    // 101.24, which is taken as part of the same click and opens nothing.
    double after;
    bool opens;
  } cases[] = {{0.24, false}, {0.26, true}};
  for (const auto& c : cases) {
    click(Reading::cpu);
    ASSERT_EQ(m.panel().shown(), Reading::cpu);
    // A second click, a while later: its press on the host-drawn icon
    // reaches the popover first...
    now += 1;
    pointer.press(QPointF(730, 12));
    ASSERT_FALSE(m.panel().shown());
    ASSERT_TRUE(m.panel().closed());
    // The record names the reading, since only a click on that same item is to be swallowed.
    EXPECT_EQ(m.panel().closed()->reading, Reading::cpu);
    // ...then the host's activation.
    now += c.after;
    click(Reading::cpu);
    EXPECT_EQ(m.panel().shown().has_value(), c.opens) << c.after;
    EXPECT_EQ(h.stats->panelOpen(), c.opens) << c.after;
    // Each round has to begin with a closed popover, or its first click would close instead of
    // open.
    if (m.panel().shown()) m.panel().close();
    // Moves well past the limit, so that the record of this round can't swallow the next opening
    // click.
    now += 10;
  }
}

TEST_F(MenuBarTest, TheOpeningClicksOwnPressToldLateKeepsThePopover) {
  settings.setMenuBarReadings({Reading::cpu, Reading::network});
  MenuBarMonitor& m = make();
  item(Reading::cpu)->rect = QRect(700, 0, 60, 24);
  item(Reading::network)->rect = QRect(800, 0, 60, 24);
  click(Reading::cpu);
  ASSERT_EQ(m.panel().shown(), Reading::cpu);
  now += 1;
  // The host tells of the click on network before its press is seen.
  click(Reading::network);
  ASSERT_EQ(m.panel().shown(), Reading::network);
  now += 0.1;
  // The press is on the item and 0.1 s after the opening, so it is taken as the late half of the
  // click that opened the popover.
  pointer.press(QPointF(830, 12));
  EXPECT_EQ(m.panel().shown(), Reading::network);
  // A press elsewhere, or on the item once the opening is past, closes it.
  pointer.press(QPointF(300, 500));
  EXPECT_FALSE(m.panel().shown());
  now += 1;
  click(Reading::network);
  ASSERT_EQ(m.panel().shown(), Reading::network);
  // 0.3 s is past the grace, so the same spot that was spared before now closes the popover.
  now += 0.3;
  pointer.press(QPointF(830, 12));
  EXPECT_FALSE(m.panel().shown());
}

TEST_F(MenuBarTest, PressesInsideOrOnOwnIconsKeepItOpenOthersCloseIt) {
  settings.setMenuBarReadings({Reading::cpu});
  // The kind decides how a press on the icon is read: with host-drawn icons it closes the popover,
  // with embedded ones it doesn't.
  tray.setKind(Kind::embedded);
  MenuBarMonitor& m = make();
  item(Reading::cpu)->rect = QRect(700, 0, 24, 24);
  click(Reading::cpu);
  ASSERT_TRUE(m.panel().window());
  // Taken from the real window, so the press inside holds wherever the popover was placed.
  const QRect frame = m.panel().window()->geometry();

  pointer.press(frame.center());  // inside
  EXPECT_EQ(m.panel().shown(), Reading::cpu);
  pointer.press(QPointF(710, 10));  // on Pebra's own embedded icon
  EXPECT_EQ(m.panel().shown(), Reading::cpu);
  pointer.press(QPointF(100, 600));  // the desktop
  EXPECT_FALSE(m.panel().shown());
  EXPECT_FALSE(h.stats->panelOpen());
  // A closed popover leaves the presses alone.
  pointer.press(QPointF(100, 600));
  EXPECT_FALSE(m.panel().shown());
}

TEST_F(MenuBarTest, AClickAwayFromTheItemAnchorsUnderThePointer) {
  settings.setMenuBarReadings({Reading::cpu});
  MenuBarMonitor& m = make();
  item(Reading::cpu)->rect = QRect(700, 0, 60, 24);
  // The click reports a point far from the item's rectangle, so that rectangle isn't used. The
  // anchor is then 380 to 420 in the top strip, and the popover is centred on 400 while still
  // hanging below the panel, not at y 300.
  item(Reading::cpu)->click(QPoint(400, 300));
  settle();
  ASSERT_TRUE(m.panel().window());
  EXPECT_EQ(m.panel().window()->x() + 145, 400);
  EXPECT_EQ(m.panel().window()->y(), 24 + 5);
}

TEST_F(MenuBarTest, TheLaunchRowHoldsTheToolsFoundAndTheSettingsButton) {
  apps->apps.insert("htop", {"Htop", "htop"});
  apps->apps.insert("debian-xterm", {"XTerm", "xterm"});
  apps->apps.insert("org.kde.konsole", {"Konsole", "utilities-terminal"});
  // The tools are looked up among the desktop entries and the installed programs, so both fakes
  // are filled before the popover opens.
  launcher->installed = {"htop"};
  settings.setMenuBarReadings({Reading::memory});
  settings.setHideFromCapture(true);
  MenuBarMonitor& m = make();
  click(Reading::memory);
  ASSERT_TRUE(m.panel().window());
  // Of the two terminals known to the fake only one gets into the row: Konsole is taken and XTerm
  // left out. The names shown are those of the desktop entries.
  EXPECT_EQ(m.panel().tools(), QList<MonitorPanel::Tool>({{"htop", "Htop"}, {"org.kde.konsole", "Konsole"}}));
  QQuickItem* root = m.panel().window()->rootItem();
  ASSERT_TRUE(root);
  EXPECT_TRUE(findItem(root, "tool_htop"));
  EXPECT_TRUE(findItem(root, "tool_org.kde.konsole"));
  EXPECT_FALSE(findItem(root, "tool_debian-xterm"));
  EXPECT_TRUE(findItem(root, "settingsButton"));
  // Hiding from capture was switched on before the window existed, so it must be applied when the
  // popover is made.
  EXPECT_TRUE(capture->hidden.value(m.panel().window()));

  m.panel().launch("htop");
  // An id outside the row is ignored, so launch() can't start just anything it is given.
  m.panel().launch("gnome-system-monitor");  // not in the row
  EXPECT_EQ(launcher->launched, QStringList{"htop"});

  // The settings button closes the popover first.
  QMetaObject::invokeMethod(findItem(root, "settingsButton"), "clicked");
  settle();
  EXPECT_EQ(settingsShown, 1);
  EXPECT_FALSE(m.panel().shown());
  EXPECT_FALSE(h.stats->panelOpen());
}

TEST_F(MenuBarTest, TheSettingsButtonOpensTheMenuBarTab) {
  // A panel without an environment, so the request goes to the shared settings window and not to a
  // counter as in the fixture.
  MonitorPanel panel(settings, *h.stats);
  panel.toggle(Reading::cpu, QRectF(700, 0, 60, 24));
  ASSERT_TRUE(panel.shown());
  panel.openSettings();
  EXPECT_FALSE(panel.shown());
  EXPECT_FALSE(h.stats->panelOpen());
  ASSERT_TRUE(SettingsWindowController::shared().window());
  EXPECT_EQ(SettingsWindowController::shared().nav().tab(), SettingsTab::menuBar);
  // The settings window is shared by the whole process, so it is closed here and doesn't stay open
  // into the next test.
  SettingsWindowController::shared().performClose();
  settle();
}

}  // namespace
