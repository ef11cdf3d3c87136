// The home board offscreen: the widget table, the slot menu and its
// choices, the board's layout, headers and actions, and the media,
// focus-timer and Bluetooth widgets on fake managers.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "alerts/BluetoothManager.h"
#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "home/BluetoothWidgetModel.h"
#include "home/HomeViewModel.h"
#include "home/HomeWidget.h"
#include "home/PanelSources.h"
#include "home/WidgetBody.h"
#include "media/NowPlayingManager.h"
#include "notch/NotchController.h"
#include "notch/NotchRootViewPopup.h"
#include "notch/blocks/LayoutMeasure.h"
#include "notch/blocks/PanelBlocks.h"
#include "notch/strips/ActionRunner.h"
#include "photos/PhotoDrive.h"
#include "platform/AdapterProcess.h"
#include "productivity/PomodoroManager.h"
#include "settings/AppSettings.h"
#include "settings/SettingsTab.h"
#include "settings/SettingsWindowController.h"
#include "support/FakeAdapterProcesses.h"
#include "support/FakeBluetooth.h"
#include "support/FakePower.h"
#include "support/FakeSounds.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using W = HomeWidget;

// The raw name is what menu ids are built from, as in "place." + raw(W::weather) for
// "place.weather", and it also labels failures.
QString raw(HomeWidget k) { return enumName::rawValue(k); }

// ---- The widget table -------------------------------------------------------

TEST(WidgetTable, ActionsAndSourcesByKind) {
  // Only these widgets get an open action, each bound to its fixed page.
  const QMap<HomeWidget, QString> pages = {
      {W::media, "media"}, {W::tasks, "tasks"}, {W::notes, "notes"}, {W::clipboard, "clipboard"}, {W::photos, "photos"}};
  // The loop runs over the whole enum, not just the map: a kind missing from pages yields an empty
  // QString, so it fails if such a kind ever gains an open page.
  for (HomeWidget k : enumName::allCases<HomeWidget>()) {
    SCOPED_TRACE(raw(k).toStdString());
    EXPECT_EQ(WidgetBody::openPage(k), pages.value(k));
  }

  // An input pairs a property of the widget with the place its value comes from: a plain name is
  // something the board itself holds, "sources.x" is a member of the panel's sources, and "page:x"
  // is an action that opens that page. So colors has its close property filled with the board's
  // launched action.
  struct Case {
    HomeWidget kind;
    QList<WidgetBody::Input> inputs;
  } cases[] = {
      {W::colors, {{"close", "launched"}}},
      {W::toggles, {{"lockKeyboard", "lockKeyboard"}}},
      {W::launcher, {{"settings", "settings"}, {"launched", "launched"}}},
      {W::calendar, {}},
      {W::lunar, {}},
      {W::system, {{"stats", "sources.stats"}}},
      {W::network, {{"stats", "sources.stats"}}},
      {W::bluetooth, {{"bluetooth", "sources.bluetooth"}}},
      {W::pomodoro, {{"pomodoro", "sources.pomodoro"}}},
      {W::media, {{"nowPlaying", "sources.nowPlaying"}, {"settings", "settings"}, {"open", "page:media"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(raw(c.kind).toStdString());
    // The lists are compared whole, so an extra input, a missing one or a changed order fails
    // here.
    EXPECT_EQ(WidgetBody::route(c.kind).inputs, c.inputs);
  }

  // `none` is an empty view; photos builds its widget without a server.
  ASSERT_FALSE(PhotoDrive::available());
  EXPECT_TRUE(WidgetBody::route(W::none).view.isEmpty());
  EXPECT_TRUE(WidgetBody::route(W::none).source.isEmpty());
  EXPECT_FALSE(WidgetBody::route(W::photos).source.isEmpty());
  for (HomeWidget k : {W::media, W::pomodoro, W::bluetooth, W::calendar, W::day, W::timer, W::lunar, W::colors})
    EXPECT_FALSE(WidgetBody::route(k).source.isEmpty()) << raw(k).toStdString();
  // Every other kind has a view name; an unbuilt one shows nothing yet.
  for (HomeWidget k : enumName::allCases<HomeWidget>())
    if (k != W::none) {
      // Only the name is required here, not a source, so a kind may be listed in the table before
      // its widget exists.
      EXPECT_FALSE(WidgetBody::route(k).view.isEmpty()) << raw(k).toStdString();
    }
}

TEST(WidgetTable, HeaderPages) {
  const QMap<HomeWidget, QString> pages = {{W::media, "media"},   {W::pomodoro, "pomodoro"}, {W::tasks, "tasks"},
                                           {W::notes, "notes"},   {W::screentime, "screentime"},
                                           {W::bluetooth, "bluetooth"}, {W::clipboard, "clipboard"},
                                           {W::photos, "photos"}, {W::system, "stats"},      {W::network, "stats"}};
  for (HomeWidget k : enumName::allCases<HomeWidget>()) {
    EXPECT_EQ(HomeViewModel::headerPage(k), pages.value(k)) << raw(k).toStdString();
    // The page can be reached by enum value and by raw name through the header map. Both must give
    // the same answer, and an empty page for kinds without one.
    EXPECT_EQ(HomeViewModel::header(raw(k)).value("page").toString(), pages.value(k));
  }
  EXPECT_EQ(HomeViewModel::header("weather").value("title").toString(), "Weather");
  EXPECT_EQ(HomeViewModel::header("weather").value("icon").toString(), "cloud.sun");
}

// ---- Settings on a file of the test's own ----------------------------------

struct Store {
  // The order of these members matters. The path needs the directory, the defaults need the path
  // and the settings refer to the defaults. They are destroyed in reverse, so the directory is
  // removed last, when nothing uses the file any more.
  QTemporaryDir dir;
  QString path = dir.path() + "/defaults.json";
  std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(path);
  std::unique_ptr<AppSettings> settings = std::make_unique<AppSettings>(*defaults);

  // What a fresh reader of the file finds under key.
  QVariant onDisk(const QString& key) {
    // A second UserDefaults on the same path sees only what has reached the file, not what the
    // first one still holds in memory. Callers therefore poll this instead of reading it once
    // after a change.
    UserDefaults fresh(path);
    return fresh.value(key);
  }
};

QStringList ids(const QVariantList& entries) {
  // Entries without an id, such as sections and dividers, add an empty string. They keep their
  // place in the list, so positions here match positions in the menu.
  QStringList out;
  for (const QVariant& e : entries) out << e.toMap().value("id").toString();
  return out;
}

// Looks at top-level entries only, not inside submenus. An empty map means the id is absent, which
// is how the tests check that an entry is not offered.
QVariantMap entryOf(const QVariantList& entries, const QString& id) {
  for (const QVariant& e : entries)
    if (e.toMap().value("id") == id) return e.toMap();
  return {};
}

TEST(SlotMenu, EntriesInOrder) {
  Store s;
  // Slot 1 shows media: Style and a divider come first.
  const QVariantList media = HomeViewModel::choices(s.settings.get(), 1);
  // Fatal on purpose: the checks below index the first three entries and must not run past a
  // shorter list.
  ASSERT_GE(media.size(), 3);
  EXPECT_EQ(media[0].toMap().value("kind"), "submenu");
  EXPECT_EQ(media[0].toMap().value("title"), "Style");
  QStringList styles;
  // A star is added to checked titles, so one comparison covers the order, the wording and which
  // option is ticked.
  for (const QVariant& o : media[0].toMap().value("entries").toList())
    styles << o.toMap().value("title").toString() + (o.toMap().value("checked").toBool() ? "*" : "");
  EXPECT_EQ(styles, (QStringList{"Classic*", "Vinyl record", "Cover backdrop", "Waveform"}));
  EXPECT_EQ(media[1].toMap().value("kind"), "divider");
  EXPECT_EQ(media[2].toMap().value("kind"), "section");
  EXPECT_EQ(media[2].toMap().value("title"), "Show in this slot");

  // No other kind's menu has them.
  for (int slot : {0, 2, 7}) {
    // With the default board these slots show events, pomodoro and system, so the menu must open
    // directly with the section heading.
    const QVariantList m = HomeViewModel::choices(s.settings.get(), slot);
    EXPECT_EQ(m[0].toMap().value("kind"), "section") << slot;
    EXPECT_TRUE(entryOf(m, "style").isEmpty());
  }

  // The change section: every offered kind, no Photos without a server, the
  // slot's own kind disabled, Empty with "minus".
  const QVariantList pomodoro = HomeViewModel::choices(s.settings.get(), 2);
  // The leading empty id is the section heading and the later one the divider. With 23 offered
  // kinds that makes 1 + 23 + 1 + 2 = 27 entries, which puts the divider at index 24, the third
  // from the end.
  QStringList expected{""};
  for (HomeWidget k : homeWidget::offered()) expected << "place." + raw(k);
  expected << "" << "rows" << "settings";
  EXPECT_EQ(ids(pomodoro), expected);
  // The expected ids above come from offered() itself, so they would follow any change to it. This
  // fixed count is what notices a kind added or dropped.
  EXPECT_EQ(homeWidget::offered().size(), 23);
  EXPECT_TRUE(entryOf(pomodoro, "place.photos").isEmpty());
  for (const QVariant& e : pomodoro) {
    const QVariantMap m = e.toMap();
    if (m.value("id").toString().startsWith("place.")) {
      // Only the kind already in the slot is disabled; all others stay selectable, including those
      // shown in another slot, since choosing one of those swaps the two.
      EXPECT_EQ(m.value("enabled").toBool(), m.value("id") != "place.pomodoro") << m.value("id").toString().toStdString();
    }
  }
  EXPECT_EQ(entryOf(pomodoro, "place.none").value("icon"), "minus");
  EXPECT_EQ(entryOf(pomodoro, "place.none").value("title"), "Empty");
  EXPECT_EQ(entryOf(pomodoro, "place.weather").value("icon"), "cloud.sun");
  EXPECT_EQ(entryOf(pomodoro, "place.weather").value("title"), "Weather");
  EXPECT_EQ(pomodoro[pomodoro.size() - 3].toMap().value("kind"), "divider");

  // Rows 1, 2, 3 with the current one checked; then the settings entry.
  const QVariantMap rows = entryOf(pomodoro, "rows");
  EXPECT_EQ(rows.value("title"), "Rows");
  QStringList labels;
  for (const QVariant& o : rows.value("entries").toList())
    labels << o.toMap().value("title").toString() + (o.toMap().value("checked").toBool() ? "*" : "");
  EXPECT_EQ(labels, (QStringList{"1", "2*", "3"}));
  EXPECT_EQ(entryOf(pomodoro, "settings").value("title"), "Pebra Settings…");

  // A slot that shows photos keeps them, and its menu still has no Photos.
  s.settings->setHomeWidgets(homeWidget::restore(QStringList{"photos"}));
  const QVariantList photos = HomeViewModel::choices(s.settings.get(), 0);
  EXPECT_TRUE(entryOf(photos, "place.photos").isEmpty());
  EXPECT_EQ(s.settings->homeWidgets()[0], W::photos);
}

TEST(SlotMenu, EachChoiceIsStoredAtOnce) {
  Store s;
  QString opened;
  // The hook is global and the lambda writes to a local, so it has to be cleared before this test
  // returns. Use EXPECT rather than ASSERT in this test: a fatal failure would leave early and
  // keep a callback that refers to a dead string.
  ActionRunner::setOpenSettings([&](AppSettings&, const QString& panel) { opened = panel; });
  // Reads the file afresh on each call, which is what lets the waits below poll it. The value(i)
  // lookups give an empty string while the list is still missing or short, so an early poll just
  // fails and is repeated.
  const auto stored = [&] { return s.onDisk("homeWidgets").toStringList(); };

  HomeViewModel::choose(s.settings.get(), 0, "place.weather");
  EXPECT_EQ(s.settings->homeWidgets()[0], W::weather);
  // Weather was in no slot before, so there is nothing to swap with and events leaves the board
  // altogether, the hidden slots included.
  EXPECT_FALSE(s.settings->homeWidgets().contains(W::events));
  EXPECT_TRUE(QTest::qWaitFor([&] { return stored().value(0) == "weather"; }, test::kPatienceMs));

  // tasks into the hidden slot 10 swaps with sound, which moves to slot 3.
  HomeViewModel::choose(s.settings.get(), 10, "place.tasks");
  EXPECT_EQ(s.settings->homeWidgets()[10], W::tasks);
  EXPECT_EQ(s.settings->homeWidgets()[3], W::sound);
  EXPECT_TRUE(QTest::qWaitFor([&] { return stored().value(10) == "tasks" && stored().value(3) == "sound"; },
                              test::kPatienceMs));

  // Two empty slots.
  HomeViewModel::choose(s.settings.get(), 2, "place.none");
  HomeViewModel::choose(s.settings.get(), 5, "place.none");
  // Empty is exempt from swapping. If it were treated like other kinds, emptying slot 5 would move
  // that slot's widget into slot 2 and only one slot could ever be empty.
  EXPECT_EQ(s.settings->homeWidgets()[2], W::none);
  EXPECT_EQ(s.settings->homeWidgets()[5], W::none);

  HomeViewModel::choose(s.settings.get(), 1, "style.vinyl");
  EXPECT_EQ(s.settings->mediaWidgetStyle(), MediaStyle::vinyl);
  HomeViewModel::choose(s.settings.get(), 1, "rows.3");
  EXPECT_EQ(s.settings->homeRows(), 3);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return s.onDisk("mediaWidgetStyle") == "vinyl" && s.onDisk("homeRows").toInt() == 3; },
      test::kPatienceMs));

  // Unknown entries change nothing.
  const QList<HomeWidget> before = s.settings->homeWidgets();
  // Each id breaks a different rule: wrong case, no kind, an unknown style, a row count above and
  // below 1 to 3, one that is not a number, and an id with no known form. Slot 0 is the target, so
  // a wrongly accepted kind would show in the list.
  for (const char* id : {"place.Weather", "place.", "style.neon", "rows.4", "rows.0", "rows.x", "bogus"})
    HomeViewModel::choose(s.settings.get(), 0, id);
  EXPECT_EQ(s.settings->homeWidgets(), before);
  EXPECT_EQ(s.settings->homeRows(), 3);
  EXPECT_EQ(s.settings->mediaWidgetStyle(), MediaStyle::vinyl);

  // None of the choices so far may have asked for the settings window; only the entry below does.
  EXPECT_TRUE(opened.isEmpty());
  HomeViewModel::choose(s.settings.get(), 4, "settings");
  EXPECT_EQ(opened, "home");
  ActionRunner::setOpenSettings({});
}

// The real settings window: the entry selects Layout with the home page,
// also when the window is open on another tab already.
TEST(SlotMenu, SettingsEntryOpensTheLayoutTabOnHome) {
  Store s;
  // The controller is shared by the whole process, so its tab, panel and window survive from one
  // round to the next. The second round relies on this: its window is the one the first round
  // opened.
  auto& c = SettingsWindowController::shared();
  for (bool openBefore : {false, true}) {
    SCOPED_TRACE(openBefore);
    // Tab and panel are both set to something other than the expected result, so the entry has to
    // change each of them in both rounds.
    c.nav().setTab(SettingsTab::general);
    c.nav().setPanel("media");
    if (openBefore) {
      ASSERT_TRUE(c.window());
    }
    HomeViewModel::choose(s.settings.get(), 3, "settings");
    ASSERT_TRUE(c.window());
    EXPECT_EQ(c.nav().tab(), SettingsTab::home);
    EXPECT_EQ(c.nav().panel(), "home");
  }
  QWindow* first = c.window();
  HomeViewModel::choose(s.settings.get(), 3, "settings");
  EXPECT_EQ(c.window(), first);  // the same window, to the front
  // The spy exists before the close, so a signal sent during performClose() is counted too.
  // Waiting for it keeps the window from outliving this test's settings and leaking into later
  // tests.
  QSignalSpy tail(&c, &SettingsWindowController::windowChanged);
  c.performClose();
  EXPECT_TRUE(QTest::qWaitFor([&] { return tail.count() > 0; }, test::kPatienceMs));
}

// ---- The board on screen -----------------------------------------------------

struct Board : ::testing::Test {
  // Declared first because settings refers into it and the managers below are built on settings
  // and the fakes. Members die in reverse order, so whatever a manager refers to outlives it.
  Store store;
  AppSettings& settings = *store.settings;
  NotchController controller;
  test::FakeSounds sounds;
  test::FakeBluetooth bt;
  test::FakePower power;
  // Not owned: platform::Processes takes the fake over in SetUp, and this pointer is good only
  // until TearDown resets it.
  test::FakeAdapterProcesses* processes = nullptr;
  std::unique_ptr<PomodoroManager> pomodoro;
  std::unique_ptr<BluetoothManager> bluetooth;
  std::unique_ptr<NowPlayingManager> nowPlaying;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> view;
  QList<QQmlError> warnings;

  void SetUp() override {
    auto f = std::make_unique<test::FakeAdapterProcesses>();
    // The pointer is kept before the move. The fake is installed before NowPlayingManager is made,
    // so that the adapter process the manager starts is a fake one which tests can feed.
    processes = f.get();
    platform::Processes::install(std::move(f));
    pomodoro = std::make_unique<PomodoroManager>(settings, sounds);
    bluetooth = std::make_unique<BluetoothManager>(&bt, &power);
    bluetooth->setToggleRefreshDelay(0);
    nowPlaying = std::make_unique<NowPlayingManager>(test::fixturePath("adapter/fake-adapter.sh"));
    engine = std::make_unique<QQmlEngine>();
    // Warnings are only collected here. TearDown turns each of them into a failure, so a broken
    // binding fails a test even if no check looks at it.
    QObject::connect(engine.get(), &QQmlEngine::warnings, [this](const QList<QQmlError>& w) { warnings += w; });
    window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::black);
  }
  void TearDown() override {
    // Slot menus are top-level windows of their own, so dropping the view does not stand in for
    // closing them. A test may end with its menu still open.
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (qobject_cast<NotchRootViewPopup*>(w)) w->close();
    // The view goes before the window that shows it and the engine that created it, and the media
    // manager before the process layer it uses. Warnings are reported last, so those raised while
    // the view is torn down count as well.
    view.reset();
    window.reset();
    engine.reset();
    nowPlaying.reset();
    platform::Processes::reset();
    for (const QQmlError& e : warnings) ADD_FAILURE() << e.toString().toStdString();
  }

  // The pointers are borrowed from the fixture. Sources not set here, such as the stats that the
  // system and network widgets read, stay as PanelSources starts them.
  PanelSources sources() const {
    PanelSources s;
    s.nowPlaying = nowPlaying.get();
    s.pomodoro = pomodoro.get();
    s.bluetooth = bluetooth.get();
    return s;
  }

  // A view of the home folder in the window, at (0, 0) and that size.
  void load(const char* name, const QVariantMap& props, QSizeF size) {
    // A failed ASSERT in here ends only load(), not the test that called it; the test goes on with
    // view possibly null.
    QQmlComponent component(engine.get(), qmlFile("home", name));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(props)));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    // This sets only the visual parent. The unique_ptr still owns the item, which is why TearDown
    // resets the view before the window.
    view->setParentItem(window->contentItem());
    view->setSize(size);
    window->resize(size.toSize());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::kPatienceMs));
    QTest::mouseMove(window.get(), {1, int(size.height()) - 1});  // the pointer at rest, off the views' parts
  }
  // The board 814 wide, as the panel gives it, and tall enough for its rows.
  void loadBoard() {
    // Three rows are 320 high, so a height of 330 leaves a free strip at the bottom where the
    // pointer can rest without hovering over a cell.
    load("HomeView",
         {{"settings", QVariant::fromValue(&settings)},
          {"sources", QVariant::fromValue(sources())},
          {"controller", QVariant::fromValue(&controller)},
          {"gap", 9}},
         {814, 330});
  }

  QList<QQuickItem*> named(const QString& name, QQuickItem* under = nullptr) {
    return test::visibleNamed(under ? under : view.get(), name);
  }
  QQuickItem* one(const QString& name, QQuickItem* under = nullptr) { return test::onlyNamed(under ? under : view.get(), name); }
  // Walks the slot numbers in order and skips cells that are not shown, so the list has four
  // entries per visible row. Rows fill from slot 0, so an index into the result is also the slot
  // number.
  QStringList identities() {
    QStringList out;
    for (int i = 0; i < 12; ++i)
      if (QQuickItem* c = one("slot" + QString::number(i))) out << c->property("identity").toString();
    return out;
  }
  QPoint centre(QQuickItem* i) { return i->mapToScene({i->width() / 2, i->height() / 2}).toPoint(); }
  void click(QQuickItem* i, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_TRUE(i);
    // The click goes through the window at the item's centre rather than straight to the item, so
    // it also fails to arrive if something else lies on top or the item is out of view.
    QTest::mouseClick(window.get(), button, {}, centre(i));
  }
  void hover(QQuickItem* i) {
    ASSERT_TRUE(i);
    QTest::mouseMove(window.get(), centre(i));
  }
  // The one slot menu shown, or null.
  QWindow* shownMenu() {
    QWindow* found = nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (qobject_cast<NotchRootViewPopup*>(w) && w->isVisible() && w->objectName() == "slotMenu") {
        // Two visible menus give null as well as none, so a test that asserts a menu also asserts
        // that no earlier one was left open. It also means a test must wait for one menu to go
        // before it opens the next.
        if (found) return nullptr;
        found = w;
      }
    return found;
  }
  bool shot(const QString& name) {
    // The picture is taken only once the view has stopped changing; otherwise an animation could
    // be caught halfway. If it never settles, nothing is saved and the result is false.
    return test::waitUntilStill(view.get()) && test::saveShot(window->grabWindow(), "home/" + name + ".png");
  }
};

TEST_F(Board, RowsHairlinesAndCells) {
  loadBoard();
  // No "homeWidgets": the defaults, two rows.
  EXPECT_EQ(identities(), (QStringList{"0-events", "1-media", "2-pomodoro", "3-tasks", "4-launcher", "5-toggles",
                                       "6-day", "7-system"}));
  struct Case {
    int rows, height, horizontal;
  } cases[] = {{2, 207, 1}, {1, 94, 0}, {3, 320, 2}};
  // The order 2, 1, 3 makes the live board both shrink and grow, rather than building a new board
  // for each count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    settings.setHomeRows(c.rows);
    QQuickItem* board = one("homeBoard");
    ASSERT_TRUE(board);
    // Each row is 94 high with 19 between two rows: 94 for one, 2 * 94 + 19 = 207 for two and 3 *
    // 94 + 2 * 19 = 320 for three.
    EXPECT_TRUE(QTest::qWaitFor([&] { return board->height() == c.height; }, test::kPatienceMs)) << board->height();
    EXPECT_EQ(named("hairlineH").size(), c.horizontal);
    // Vertical lines are drawn per row, three between its four cells, and do not run through the
    // gap between rows. Three rows therefore have nine, each as high as a cell.
    EXPECT_EQ(named("hairlineV").size(), 3 * c.rows);
    EXPECT_EQ(identities().size(), 4 * c.rows);
    for (QQuickItem* h : named("hairlineV")) EXPECT_DOUBLE_EQ(h->height(), 94);
    QQuickItem* last = one("slot" + QString::number(4 * c.rows - 1));
    ASSERT_TRUE(last);
    // Between the four cells 87 is taken up, 29 for each of the three gaps. That leaves 727 / 4 =
    // 181.75 for a cell, and 4 * 181.75 + 87 gives back the full 814.
    EXPECT_DOUBLE_EQ(last->width(), (814.0 - 87) / 4);
    EXPECT_DOUBLE_EQ(last->height(), 94);
    // The last cell ends at the board's right edge.
    EXPECT_NEAR(last->mapToItem(board, {last->width(), 0}).x(), 814, 0.01);
  }
  // Hidden rows keep their kinds.
  settings.setHomeRows(1);
  // Fewer rows only hide slots. The stored list keeps all its kinds, so the second row returns
  // unchanged when the count goes up again.
  EXPECT_EQ(settings.homeWidgets(), homeWidget::defaults());
  settings.setHomeRows(2);
  EXPECT_EQ(identities().mid(4), (QStringList{"4-launcher", "5-toggles", "6-day", "7-system"}));
  settings.setHomeRows(3);
  EXPECT_TRUE(shot("board-3-rows"));
  settings.setHomeRows(1);
  EXPECT_TRUE(shot("board-1-row"));
}

TEST_F(Board, ANewKindMakesANewWidgetOnlyInItsSlot) {
  loadBoard();
  QQuickItem* mediaBefore = one("widgetBody", one("slot1"));
  QQuickItem* pomodoroBefore = one("widgetBody", one("slot2"));
  ASSERT_TRUE(mediaBefore && pomodoroBefore);
  settings.setHomeWidgets(homeWidget::placing(W::weather, 1, settings.homeWidgets()));
  EXPECT_EQ(identities().value(1), "1-weather");
  // The old body may be gone by now, so its pointer is only compared and must not be followed.
  EXPECT_NE(one("widgetBody", one("slot1")), mediaBefore);
  // The neighbour has to be the very same item. If every change rebuilt the whole board, the other
  // widgets would lose whatever state they hold.
  EXPECT_EQ(one("widgetBody", one("slot2")), pomodoroBefore);
}

TEST_F(Board, EmptySlotPlusAndSecondaryClickOpenTheSlotMenu) {
  settings.setHomeWidgets(homeWidget::placing(W::none, 2, settings.homeWidgets()));
  loadBoard();
  QQuickItem* cell = one("slot2");
  ASSERT_TRUE(cell);
  EXPECT_TRUE(one("slotPlus", cell));
  EXPECT_FALSE(one("widgetBody", cell));  // no widget for an empty slot
  EXPECT_FALSE(one("widgetTitle", cell));
  EXPECT_TRUE(shot("board-empty-slot"));

  click(one("slotPlus", cell));
  QWindow* menu = shownMenu();
  ASSERT_TRUE(menu);
  // The menu must offer exactly what the view model gives for this slot, so the entry tests on
  // choices() hold for the real menu too.
  EXPECT_EQ(menu->property("entries").toList(), HomeViewModel::choices(&settings, 2));
  // The plus pulls the menu down below the cell.
  const QPointF below = cell->mapToGlobal({0, cell->height()});
  // A tolerance of one pixel, because a window sits at whole coordinates while the mapped point
  // may have a fraction: cells are 181.75 wide.
  EXPECT_NEAR(menu->x(), below.x(), 1);
  EXPECT_NEAR(menu->y(), below.y(), 1);
  menu->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shownMenu(); }, test::kPatienceMs));

  // A secondary click on the media cell: its menu, at the pointer.
  QQuickItem* media = one("slot1");
  click(media, Qt::RightButton);
  menu = shownMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->property("entries").toList().value(0).toMap().value("id"), "style");
  const QPointF pointer = media->mapToGlobal({media->width() / 2, media->height() / 2});
  EXPECT_NEAR(menu->x(), pointer.x(), 1);
  EXPECT_NEAR(menu->y(), pointer.y(), 1);

  // Choosing Weather there puts it in slot 1.
  QQuickItem* weather = nullptr;
  auto* content = qobject_cast<QQuickWindow*>(menu)->contentItem();
  // The menu's entries live in a window of their own, so the fixture's lookups, which start at the
  // board's view, cannot find them. The search starts at the menu's content item.
  for (QObject* o : test::objectsUnder(content))
    if (auto* i = qobject_cast<QQuickItem*>(o); i && i->objectName() == "menuEntry" &&
                                                i->property("modelData").toMap().value("id") == "place.weather")
      weather = i;
  ASSERT_TRUE(weather);
  // Sent to the menu window, with the point in that window's own scene. It lies 20 in from the
  // entry's left edge, halfway down.
  QTest::mouseClick(menu, Qt::LeftButton, {}, weather->mapToScene({20, weather->height() / 2}).toPoint());
  EXPECT_EQ(settings.homeWidgets()[1], W::weather);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shownMenu(); }, test::kPatienceMs));
  // A secondary click on the empty cell opens its menu too.
  click(cell, Qt::RightButton);
  ASSERT_TRUE(shownMenu());
  EXPECT_EQ(shownMenu()->property("entries").toList(), HomeViewModel::choices(&settings, 2));
}

TEST_F(Board, HeadersOpenTheirPagesAndBrightenOnlyThen) {
  QList<HomeWidget> board = homeWidget::defaults();
  board[0] = W::weather;
  board[1] = W::network;
  settings.setHomeWidgets(board);
  loadBoard();
  // The starting view is set explicitly so that a header without a page can be seen to leave it
  // alone.
  controller.setActiveView("home");

  struct Case {
    int slot;
    QString page;
  } cases[] = {{0, ""}, {1, "stats"}, {7, "stats"}, {2, "pomodoro"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    QQuickItem* title = one("widgetTitle", one("slot" + QString::number(c.slot)));
    ASSERT_TRUE(title);
    hover(title);
    EXPECT_TRUE(QTest::qWaitFor([&] { return title->property("header").toMap().value("page") == c.page; }, 100));
    EXPECT_EQ(title->property("lit").toBool(), !c.page.isEmpty());
    // View and open state are put back before each click. Slots 1 and 7 both lead to "stats", so a
    // result left over from the first would otherwise hide a dead header in the second.
    controller.setActiveView("home");
    controller.setIsOpen(false);
    click(title);
    EXPECT_EQ(controller.activeView(), c.page.isEmpty() ? "home" : c.page);
    EXPECT_EQ(controller.isOpen(), !c.page.isEmpty());
    // The default two rows end at 207, so y = 320 is below the board and no header stays under the
    // pointer.
    QTest::mouseMove(window.get(), {5, 320});
    EXPECT_FALSE(title->property("lit").toBool());
  }
}

// The board's launched and lockKeyboard, as a widget gets them; in layout
// editing both do nothing.
TEST_F(Board, PanelActionsAndLayoutEditing) {
  QList<HomeWidget> board = homeWidget::defaults();
  board[0] = W::colors;  // gets `launched` as its close action
  settings.setHomeWidgets(board);
  loadBoard();
  QQuickItem* body = one("widgetBody", one("slot0"));
  ASSERT_TRUE(body && body->property("item").value<QQuickItem*>());
  QQuickItem* colors = body->property("item").value<QQuickItem*>();
  // Captures the colors pointer by reference, so when that variable is read again below, the later
  // calls go to the new item.
  const auto callClose = [&] { colors->property("close").value<QJSValue>().call(); };

  controller.setIsOpen(true);
  // The pin is a toggle: this call pins the panel and the next one releases it, after which the
  // same close action takes effect.
  controller.togglePin();
  callClose();
  EXPECT_TRUE(controller.isOpen());  // pinned stays open
  controller.togglePin();
  callClose();
  EXPECT_FALSE(controller.isOpen());

  // The media widget's open goes to "media".
  QQuickItem* media = one("widgetBody", one("slot1"))->property("item").value<QQuickItem*>();
  ASSERT_TRUE(media);
  media->property("open").value<QJSValue>().call();
  EXPECT_EQ(controller.activeView(), "media");
  // The panel was closed by the call above, so this shows that opening a page also opens the panel
  // and does not just switch the view.
  EXPECT_TRUE(controller.isOpen());

  // Editing: the same calls change nothing.
  QObject* attached = qmlAttachedPropertiesObject<LayoutMeasure>(view.get(), true);
  // The editing flag is attached to the board's view, not passed to each widget. The check after
  // it is set makes sure it has reached the widget body before any action is tried.
  ASSERT_TRUE(attached);
  attached->setProperty("editing", true);
  ASSERT_TRUE(body->property("editing").toBool());
  // Read again instead of trusting the earlier pointer, as the body may hold a different item once
  // editing has started. The media item is fetched anew for the same reason.
  colors = body->property("item").value<QQuickItem*>();
  // The earlier open left the view on "media". Without this reset, a media action that still
  // worked during editing would go unnoticed.
  controller.setActiveView("home");
  callClose();
  media = one("widgetBody", one("slot1"))->property("item").value<QQuickItem*>();
  media->property("open").value<QJSValue>().call();
  // The keyboard lock as the table hands it to a widget: it would close first.
  QVariant lock;
  ASSERT_TRUE(QMetaObject::invokeMethod(body, "value", Q_RETURN_ARG(QVariant, lock), Q_ARG(QVariant, "lockKeyboard")));
  lock.value<QJSValue>().call();
  // The panel is still open from the media action before editing began, so a close or keyboard
  // lock that got through would show here.
  EXPECT_TRUE(controller.isOpen());
  EXPECT_EQ(controller.activeView(), "home");
}

// Every built widget gets only inputs it declares.
TEST_F(Board, EveryBuiltWidgetDeclaresItsInputs) {
  settings.setHomeRows(3);
  const QList<HomeWidget> all = enumName::allCases<HomeWidget>();
  // A board holds 12 slots, so two rounds reach the enum's indexes 0 to 23. Places past the end
  // are filled with none; an enum of more than 24 kinds would need a further round.
  for (int first : {0, 12}) {
    QList<HomeWidget> board;
    for (int i = first; i < first + 12; ++i) board << all.value(i, W::none);
    settings.setHomeWidgets(board);
    // The board is loaded once. The second round swaps all kinds on the live board, so widgets are
    // also created by a change of settings.
    if (!view) loadBoard();
    ASSERT_TRUE(test::waitUntilStill(view.get()));
    // The search goes by class name because QML appends a generated suffix to a type's name; only
    // the start of it is stable.
    for (QObject* o : test::objectsUnder(view.get()))
      if (QString::fromLatin1(o->metaObject()->className()).startsWith("NotchRootViewSlot")) {
        // The names are joined into one string so that a failure prints the offending inputs,
        // followed by the source of the widget that lacks them.
        EXPECT_EQ(o->property("undeclared").toStringList().join(", ").toStdString(), "")
            << o->property("source").toUrl().toString().toStdString();
      }
  }
}

// ---- Media ------------------------------------------------------------------

QByteArray line(const QByteArray& payload) { return R"({"type":"data","payload":)" + payload + "}\n"; }

TEST_F(Board, MediaWidgetCaptionFaceAndButtons) {
  load("MediaWidget",
       {{"nowPlaying", QVariant::fromValue(nowPlaying.get())}, {"settings", QVariant::fromValue(&settings)}},
       {182, 72});
  // An empty title is nothing playing, whatever else the item has, in every style.
  processes->latest()->feed(line(R"({"title":"","artist":"Someone","bundleIdentifier":"org.mpris.vlc","playing":true})"));
  // Changing the style must not bring up a face while nothing is playing, so each style is tried
  // on the same empty report.
  for (MediaStyle style : enumName::allCases<MediaStyle>()) {
    settings.setMediaWidgetStyle(style);
    ASSERT_TRUE(one("mediaNote"));
    EXPECT_EQ(one("mediaNote")->property("text").toString(), "Nothing playing");
    EXPECT_FALSE(one("mediaFace"));
  }

  processes->latest()->feed(line(R"({"title":"Night Drive","artist":"A","playing":false})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return one("mediaFace") != nullptr; }, test::kPatienceMs));
  EXPECT_FALSE(one("mediaNote"));
  QQuickItem* face = one("mediaFace");
  // The style is the one the loop above set last, so this depends on wave being the last case of
  // the enum.
  EXPECT_EQ(face->property("style").toString(), "wave");
  settings.setMediaWidgetStyle(MediaStyle::classic);
  // The same face item has to follow the setting; it is not looked up again after the change.
  EXPECT_EQ(face->property("style").toString(), "classic");

  // The three buttons send their argument lists and change nothing else.
  const size_t before = processes->runs.size();
  // invokeMethod takes a bare name, so the last two characters are cut off: "previous()" becomes
  // "previous".
  for (const char* signal : {"previous()", "playPause()", "next()"})
    QMetaObject::invokeMethod(face, QByteArray(signal).chopped(2).constData());
  const auto runs = processes->runArgs();
  // Counted from before, because starting the manager may already have recorded runs. A fatal
  // check, since the three entries after that index are read next.
  ASSERT_EQ(runs.size(), before + 3);
  EXPECT_EQ(runs[before], (QStringList{"send", "5"}));
  EXPECT_EQ(runs[before + 1], (QStringList{"send", "2"}));
  EXPECT_EQ(runs[before + 2], (QStringList{"send", "4"}));
  EXPECT_FALSE(nowPlaying->info().isPlaying);  // follows the next report only
  EXPECT_TRUE(shot("media-widget"));
}

// ---- Focus timer ---------------------------------------------------------------

TEST_F(Board, PomodoroWidget) {
  load("PomodoroWidget", {{"pomodoro", QVariant::fromValue(pomodoro.get())}}, {182, 72});
  ASSERT_EQ(pomodoro->modeRaw(), "focus");
  // Fatal, because the later numbers build on a full period of 1500 seconds.
  ASSERT_EQ(pomodoro->remaining(), 25 * 60);
  EXPECT_EQ(one("pomodoroTime")->property("text").toString(), "25:00");
  EXPECT_EQ(one("pomodoroPhase")->property("text").toString(), "Focus");
  // Compared as 8-bit RGB, so that small differences in how the two colours store their fractions
  // do not matter.
  EXPECT_EQ(one("pomodoroPhase")->property("color").value<QColor>().rgb(), QColor::fromRgbF(1.0f, 0.42f, 0.28f).rgb());
  EXPECT_FALSE(one("barFill"));  // an empty bar: the track only
  EXPECT_EQ(one("pomodoroPlay")->property("symbol").toString(), "play.fill");
  EXPECT_TRUE(shot("pomodoro-widget"));

  click(one("pomodoroPlay"));
  EXPECT_TRUE(pomodoro->running());
  EXPECT_EQ(one("pomodoroPlay")->property("symbol").toString(), "pause.fill");
  // The tick is called by hand, so the test need not wait a real second: 1500 becomes 1499, shown
  // as 24:59.
  pomodoro->tick();  // a second goes by
  const int left = pomodoro->remaining();
  EXPECT_EQ(left, 25 * 60 - 1);
  click(one("pomodoroPlay"));
  EXPECT_FALSE(pomodoro->running());
  // Pausing has to stop the timer itself, not merely clear the running flag, and it must keep the
  // remaining time and the mode.
  EXPECT_FALSE(pomodoro->hasTimer());
  EXPECT_EQ(pomodoro->remaining(), left);
  EXPECT_EQ(pomodoro->modeRaw(), "focus");
  EXPECT_EQ(one("pomodoroTime")->property("text").toString(), "24:59");
  EXPECT_EQ(one("pomodoroPlay")->property("symbol").toString(), "play.fill");
  // One second of 1500 has passed, which is already enough for the bar to draw its fill.
  EXPECT_TRUE(one("barFill"));

  click(one("pomodoroReset"));
  EXPECT_EQ(pomodoro->remaining(), 25 * 60);
  EXPECT_FALSE(pomodoro->running());

  struct Case {
    const char* from;
    const char* to;
    const char* title;
  } cases[] = {{"custom", "shortBreak", "Short Break"}, {"longBreak", "focus", "Focus"}, {"focus", "shortBreak", "Short Break"}};
  for (const Case& c : cases) {
    // The starting mode is selected afresh for each case, so no case depends on where the previous
    // skip ended.
    pomodoro->select(c.from);
    click(one("pomodoroSkip"));
    EXPECT_EQ(pomodoro->modeRaw(), c.to) << c.from;
    EXPECT_EQ(one("pomodoroPhase")->property("text").toString(), c.title);
  }
}

// ---- Bluetooth ---------------------------------------------------------------

// A report of connected and not connected devices: {name, address, props}.
struct Dev {
  QString name;
  QString minor;
  QString levels;  // extra JSON members, e.g. "\"device_batteryLevelMain\": \"15%\""
};
// Each device of every report has an address of its own (the manager keeps
// the levels it saw per address).
QJsonObject report(const QList<Dev>& connected, const QList<Dev>& other) {
  // Static, so the numbering goes on across reports and a device never inherits the battery level
  // of one from an earlier report. The count is split into two hex bytes: 1 ends in 00:01 and 256
  // in 01:00.
  static int n = 0;
  const auto list = [](const QList<Dev>& devs) {
    QStringList out;
    for (const Dev& d : devs) {
      ++n;
      QString props = QString::asprintf("\"device_address\": \"AA:00:00:00:%02X:%02X\"", n / 256, n % 256);
      // An empty type is left out of the report altogether rather than written as an empty string;
      // the same goes for the levels.
      if (!d.minor.isEmpty()) props += ", \"device_minorType\": \"" + d.minor + "\"";
      if (!d.levels.isEmpty()) props += ", " + d.levels;
      out << "{\"" + d.name + "\": {" + props + "}}";
    }
    return out.join(", ");
  };
  // The text is put together without escaping, so names and levels must already be valid inside
  // JSON. A mistake would not raise an error: the parse would yield an empty object, which reads
  // like a report without devices.
  const QString text = "{\"SPBluetoothDataType\": [{\"device_connected\": [" + list(connected) +
                       "], \"device_not_connected\": [" + list(other) + "]}]}";
  return QJsonDocument::fromJson(text.toUtf8()).object();
}
// An ordinary helper inside the namespace, not the program's entry point. The second percent sign
// is not followed by a digit, so arg() leaves it in place: main(15) gives "15%" as the level.
QString main(int level) { return QString("\"device_batteryLevelMain\": \"%1%\"").arg(level); }

struct BluetoothBoard : Board {
  // The document is put in place first, because loading the view already asks for a report. Later
  // calls keep the same view and refresh the manager, so the tests also cover going from one
  // layout to another.
  void show(const QJsonObject& doc) {
    bt.report.document = doc;
    if (!view) {
      load("BluetoothWidget", {{"bluetooth", QVariant::fromValue(bluetooth.get())}}, {182, 72});
    } else {
      bluetooth->refresh();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bluetooth->loading(); }, test::kPatienceMs));
  }
  QStringList rowTexts() {
    // Grabbing the window forces a layout and render pass, so the rows reflect the latest report
    // before they are read.
    window->grabWindow();  // laid out
    QStringList out;
    for (QQuickItem* r : named("btRow")) {
      QQuickItem* level = one("btRowLevel", r);
      QQuickItem* button = one("btRowButton", r);
      // One string per row, as name|level|button, with an empty part for whatever is not shown:
      // "Bike Mouse|20%|" has no button and "Desk Keyboard||Disconnect" has no level.
      out << one("btRowName", r)->property("text").toString() + "|" +
                 (level ? level->property("text").toString() : QString()) + "|" +
                 (button ? r->property("title").toString() : QString());
    }
    return out;
  }
  QColor colour(const char* name) { return one(name)->property("color").value<QColor>(); }
  // The system knows the device of that address; true when a toggle of it
  // then reaches the system as `call`.
  bool toggles(const QString& address, bool connected, QQuickItem* button) {
    bt.peers.insert(address, {address, "", 0, connected, true});
    // Cleared after the peer is added and before the click, so only calls caused by this click can
    // match.
    bt.calls.clear();
    click(button);
    return bt.calls.contains((connected ? "close " : "open ") + address);
  }
  // The index must be that of a visible row; past the end value(i) is null and would be
  // dereferenced. Addresses are generated by report(), so tests read them back from the row.
  QString rowAddress(int i) { return named("btRow").value(i)->property("device").toMap().value("address").toString(); }
};

TEST_F(BluetoothBoard, LayoutsByConnectedCount) {
  // Nothing connected: the paired headphones are offered, not the keyboard.
  show(report({}, {{"Studio Cans", "Headphones", ""}, {"Desk Keyboard", "Keyboard", ""}, {"Run Buds", "Headset", ""}}));
  EXPECT_EQ(bt.reportCalls, 1);  // asked for on showing
  // The report lists Studio Cans first, so this also checks that the offers are sorted by name.
  EXPECT_EQ(rowTexts(), (QStringList{"Run Buds||Connect", "Studio Cans||Connect"}));
  EXPECT_FALSE(one("btNote"));
  EXPECT_TRUE(shot("bluetooth-offers"));
  // Connect reaches the manager's toggle for that device.
  EXPECT_TRUE(toggles(rowAddress(0), false, one("btRowButton", named("btRow").first())));

  // No audio device: the note, "Loading" while the list loads.
  bt.holdReports = true;
  bt.report.document = report({}, {{"Desk Keyboard", "Keyboard", ""}});
  bluetooth->refresh();
  // With reports held back the manager stays in its loading state until answerPending(), which
  // lets the test look at the widget on both sides of the answer.
  ASSERT_TRUE(bluetooth->loading());
  bt.answerPending();
  EXPECT_EQ(one("btNote")->property("text").toString(), "No device connected");
  // The manager already has a list here, but without anything to show, so a new refresh puts
  // "Loading" in place of the note.
  bluetooth->refresh();
  EXPECT_EQ(one("btNote")->property("text").toString(), "Loading");
  bt.answerPending();
  // Must be switched off again: the later show() calls wait for loading to end and nobody would
  // answer a held report.
  bt.holdReports = false;
  EXPECT_EQ(one("btNote")->property("text").toString(), "No device connected");
  EXPECT_TRUE(named("btRow").isEmpty());

  // One mouse at 15 %: the detail layout, orange text and warning bar, no detail line.
  show(report({{"Travel Mouse", "Mouse", main(15)}}, {}));
  ASSERT_TRUE(one("btSingle"));
  EXPECT_EQ(one("btSingleName")->property("text").toString(), "Travel Mouse");
  EXPECT_EQ(one("btSingleLevel")->property("text").toString(), "15%");
  EXPECT_EQ(colour("btSingleLevel"), Meter::warning());
  EXPECT_EQ(one("btSingleBar")->property("color").value<QColor>(), Meter::warning());
  // The bar takes a fraction from 0 to 1, so a level of 15 percent arrives as 0.15.
  EXPECT_DOUBLE_EQ(one("btSingleBar")->property("fraction").toDouble(), 0.15);
  EXPECT_FALSE(one("btSingleDetail"));
  EXPECT_TRUE(named("btRow").isEmpty());
  EXPECT_TRUE(shot("bluetooth-single-low"));

  // The threshold: 20 is low, 21 is not.
  show(report({{"Travel Mouse", "Mouse", main(20)}}, {}));
  EXPECT_EQ(colour("btSingleLevel"), Meter::warning());
  show(report({{"Travel Mouse", "Mouse", main(21)}}, {}));
  EXPECT_EQ(colour("btSingleLevel"), QColor(Qt::white));
  EXPECT_EQ(one("btSingleBar")->property("color").value<QColor>(), Meter::battery());

  // Earbuds: the main level is the lower side; the detail joins L, R and case by two blanks.
  show(report({{"Office AirPods Pro", "",
                "\"device_batteryLevelLeft\": \"40%\", \"device_batteryLevelRight\": \"35%\", "
                "\"device_batteryLevelCase\": \"90%\""}},
              {}));
  // The lower of 40 and 35 wins. The case's 90 percent appears in the detail line but has no part
  // in the main level.
  EXPECT_EQ(one("btSingleLevel")->property("text").toString(), "35%");
  ASSERT_TRUE(one("btSingleDetail"));
  EXPECT_EQ(one("btSingleDetail")->property("text").toString(), "L 40%  R 35%  Case 90%");
  EXPECT_TRUE(shot("bluetooth-single-buds"));
  // Disconnect in the detail layout.
  EXPECT_TRUE(toggles(view->property("single").toMap().value("address").toString(), true, one("btDisconnect")));

  // No level: no text, no bar.
  show(report({{"Old Mouse", "Mouse", ""}}, {}));
  // Either form is accepted: no level item at all, or one with empty text. The bar, however, must
  // be absent, as an empty one would look like a flat battery.
  EXPECT_FALSE(one("btSingleLevel") && !one("btSingleLevel")->property("text").toString().isEmpty());
  EXPECT_FALSE(one("btSingleBar"));

  // Four connected: three rows with their levels, Disconnect under the pointer.
  show(report({{"Desk Keyboard", "Keyboard", main(80)},
               {"Bike Mouse", "Mouse", main(20)},
               {"Pad", "Trackpad", ""},
               {"Studio Cans", "Headphones", main(50)}},
              {}));
  // The manager's order (connected, then by name); the fourth is not shown.
  EXPECT_EQ(rowTexts(), (QStringList{"Bike Mouse|20%|", "Desk Keyboard|80%|", "Pad||"}));
  QList<QQuickItem*> rows = named("btRow");
  ASSERT_EQ(rows.size(), 3);
  // Rows use the same threshold as the single layout, so 20 percent is in the warning colour,
  // while 80 percent is white at 0.7 opacity.
  EXPECT_EQ(one("btRowLevel", rows[0])->property("color").value<QColor>(), Meter::warning());
  EXPECT_EQ(one("btRowLevel", rows[1])->property("color").value<QColor>().rgba(), QColor::fromRgbF(1, 1, 1, 0.7f).rgba());
  EXPECT_TRUE(shot("bluetooth-rows"));
  hover(rows[1]);
  // Waited for because the button exists only while the pointer is over the row. It then takes the
  // place of the level, so the row's text has an empty middle part.
  ASSERT_TRUE(QTest::qWaitFor([&] { return one("btRowButton", rows[1]) != nullptr; }, test::kPatienceMs));
  EXPECT_EQ(rowTexts().value(1), "Desk Keyboard||Disconnect");
  // The alpha is compared with a small tolerance, as a colour's channels are stored with limited
  // precision and 0.24 need not come back exactly.
  EXPECT_NEAR(one("btRowCapsule", rows[1])->property("color").value<QColor>().alphaF(), 0.24, 0.005);
  EXPECT_TRUE(shot("bluetooth-rows-hover"));
  EXPECT_TRUE(toggles(rowAddress(1), true, one("btRowButton", rows[1])));
}

}  // namespace
}  // namespace pebra
