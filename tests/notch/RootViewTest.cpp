/*
 * Tests the notch's root view in three layers. RootFixture builds the settings, the controller and
 * the managers on fakes and hands them by raw pointer to a NotchRootView; its tests change a model
 * and read view->form() or spy on the view's signals. The plain tests in the middle check the
 * tables that route a panel to its QML file and inputs, and the slot that binds those inputs over
 * a scope. ScreenFixture puts the QML root in a 1200 × 520 window on top of RootFixture and
 * compares pixels and item frames with the form. There, settle() has to run before a measured
 * picture, because the outline springs towards its form over several frames.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "alerts/BluetoothManager.h"
#include "alerts/ManualClock.h"
#include "alerts/NotchAlertCenter.h"
#include "alerts/SystemHUDManager.h"
#include "core/Localization.h"
#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "home/QuickTimer.h"
#include "platform/ClockChanges.h"
#include "platform/SleepWake.h"
#include "media/NowPlayingManager.h"
#include "notch/NotchController.h"
#include "notch/NotchRootView.h"
#include "notch/NotchRootViewPopup.h"
#include "notch/panel/PanelBody.h"
#include "notch/panel/ViewInputs.h"
#include "notch/sides/SidesActivity.h"
#include "productivity/PomodoroManager.h"
#include "settings/AppSettings.h"
#include "shelf/TrayManager.h"
#include "shelf/TrayPage.h"
#include "support/FakeAdapterProcesses.h"
#include "support/FakeAudio.h"
#include "support/FakeSounds.h"
#include "support/FakeBluetooth.h"
#include "support/FakePower.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra {

namespace {

using test::FakeAdapterProcesses;

// Wraps a payload as one record of the adapter's stream. The closing newline ends the record, so a
// feed without it would leave an unfinished line.
QByteArray line(const QByteArray& payload) { return R"({"type":"data","payload":)" + payload + "}\n"; }

// Every model the root view reads, on fakes.
struct RootFixture : ::testing::Test {
  // Members are destroyed in reverse order, so these fakes, declared first, outlive the managers
  // below that keep pointers or references to them. Keep new fakes above their users.
  test::FakeBluetooth bt;
  test::FakePower power;
  test::FakeAudioOutput audio;
  test::FakeBacklight backlight;
  test::FakeMediaKeys keys;
  std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
  // Borrowed. SetUp moves the owning pointer into platform::Processes and keeps this one to feed
  // output and to count runs.
  FakeAdapterProcesses* processes = nullptr;
  std::unique_ptr<AppSettings> settings;
  std::unique_ptr<NotchController> controller;
  test::FakeSounds sounds;
  std::unique_ptr<PomodoroManager> pomodoro;
  platform::SleepWake sleep;
  platform::WallClock wallClock;
  std::unique_ptr<QuickTimer> timer;
  std::unique_ptr<NowPlayingManager> nowPlaying;
  std::unique_ptr<BluetoothManager> bluetooth;
  std::unique_ptr<NotchAlertCenter> alerts;
  std::unique_ptr<SystemHUDManager> hud;
  std::unique_ptr<NotchRootView> view;

  void SetUp() override {
    // The defaults are shared by the whole process, so they are emptied before AppSettings is
    // built on them. Otherwise the widths expected below would depend on which test ran earlier.
    for (const QString& k : UserDefaults::standard().keys()) UserDefaults::standard().remove(k);
    auto f = std::make_unique<FakeAdapterProcesses>();
    processes = f.get();
    // Installed before NowPlayingManager is made, so the adapter process that play() feeds is a
    // fake one.
    platform::Processes::install(std::move(f));
    settings = std::make_unique<AppSettings>(UserDefaults::standard());
    // With both sides emptied the starting form is "bare", as wide as the notch itself; tests add
    // the sides they need.
    settings->setSideLeft(SideItem::none);
    settings->setSideRight(SideItem::none);
    controller = std::make_unique<NotchController>();
    controller->setActiveView(QStringLiteral("home"));
    pomodoro = std::make_unique<PomodoroManager>(*settings, sounds);
    timer = std::make_unique<QuickTimer>(
        QuickTimer::Environment{nullptr, {}, nullptr, &sounds, &sleep, &wallClock});
    nowPlaying = std::make_unique<NowPlayingManager>(test::fixturePath("adapter/fake-adapter.sh"));
    bluetooth = std::make_unique<BluetoothManager>(&bt, &power);
    // Set before the alert center is made, so the center meets this reading at construction and
    // not as a change that arrives later.
    power.setBattery(80, true, false);
    alerts = std::make_unique<NotchAlertCenter>(*settings, *bluetooth, &power, &bt, clock);
    hud = std::make_unique<SystemHUDManager>(audio, backlight, keys);
    NotchRootView::Models m;
    m.controller = controller.get();
    m.settings = settings.get();
    m.sources.nowPlaying = nowPlaying.get();
    m.sources.pomodoro = pomodoro.get();
    m.sources.bluetooth = bluetooth.get();
    m.hud = hud.get();
    m.alerts = alerts.get();
    m.timer = timer.get();
    // The notch measures 180 × 24, the base of the closed widths expected in the tests. Media, for
    // example, is 280 = 180 + 2 × 50 and the countdown 328 = 180 + 2 × 74.
    view = std::make_unique<NotchRootView>(m, QSizeF(180, 24));
  }
  void TearDown() override {
    // The view goes first because it was given raw pointers to the models. The now-playing manager
    // goes before the process fakes are uninstalled, since it runs on them.
    view.reset();
    hud.reset();
    alerts.reset();
    nowPlaying.reset();
    platform::Processes::reset();
  }

  // Feeds one now-playing update as the adapter would print it. play("One", "X") sends a payload
  // of {"title":"One","artist":"X","playing":true}. The texts are spliced in unescaped, so a quote
  // or backslash in them would break the JSON.
  void play(const QByteArray& title, const QByteArray& artist = "A", bool playing = true) {
    processes->latest()->feed(line(R"({"title":")" + title + R"(","artist":")" + artist + R"(","playing":)" +
                                   (playing ? "true" : "false") + "}"));
  }
  // Starts the HUD manager and then plays the part of a volume key, which brings the HUD up.
  void showHUD() {
    hud->start();
    hud->performMediaAction(SystemHUDManager::soundUp);
  }
  // With a reminder kind the alert asks for an answer and takes the taller form, 66 high where a
  // plain one is 24. Both branches of the conditional name the optional type because its two
  // results need a common one.
  void postAlert(bool reminder) {
    alerts->post(NotchAlert::make(QStringLiteral("bolt.fill"), QStringLiteral("Charging"), QStringLiteral("80%"),
                                  NotchAlert::Tint::green,
                                  reminder ? std::optional<AlertReminderKind>(AlertReminderKind::water)
                                           : std::optional<AlertReminderKind>()),
                 30);
  }
};

// Models are switched on and left on, so each new content also proves that it outranks those
// before it: bare, sides, media, countdown, focus timer, alert, HUD, open panel.
TEST_F(RootFixture, FollowsTheModelsInPriorityOrder) {
  EXPECT_EQ(view->form()->content(), QStringLiteral("bare"));
  EXPECT_DOUBLE_EQ(view->form()->panelWidth(), 180);

  settings->setSideLeft(SideItem::clock);
  EXPECT_EQ(view->form()->content(), QStringLiteral("sides"));
  // 336 = 180 + 2 × 78. One filled side gives the same width as two (see the "02-sides" picture),
  // so the form stays centred on the notch.
  EXPECT_DOUBLE_EQ(view->form()->panelWidth(), 336);
  play("Song");
  EXPECT_EQ(view->form()->content(), QStringLiteral("media"));
  EXPECT_DOUBLE_EQ(view->form()->panelWidth(), 280);
  timer->start(5);
  EXPECT_EQ(view->form()->content(), QStringLiteral("countdown"));
  EXPECT_DOUBLE_EQ(view->form()->panelWidth(), 328);
  pomodoro->start();
  EXPECT_EQ(view->form()->content(), QStringLiteral("focusTimer"));
  EXPECT_DOUBLE_EQ(view->form()->panelWidth(), 484);
  settings->setShowPomodoroControls(false);
  // Without the controls the form is 180 + 2 × 72 = 324 wide, 160 less than the 484 with them. The
  // next line checks the 72 by itself.
  EXPECT_DOUBLE_EQ(view->form()->panelWidth(), 324);
  EXPECT_DOUBLE_EQ(view->form()->pomodoroSideWidth(), 72);
  postAlert(true);
  EXPECT_EQ(view->form()->content(), QStringLiteral("alert"));
  EXPECT_TRUE(view->form()->isAsking());
  EXPECT_DOUBLE_EQ(view->form()->panelWidth(), 340);
  EXPECT_DOUBLE_EQ(view->form()->outlineHeight(), 66);
  EXPECT_DOUBLE_EQ(view->form()->panelBottomRadius(), 22);
  showHUD();
  ASSERT_TRUE(hud->active());
  EXPECT_EQ(view->form()->content(), QStringLiteral("hud"));
  EXPECT_DOUBLE_EQ(view->form()->panelWidth(), 290);
  EXPECT_DOUBLE_EQ(view->form()->outlineHeight(), 47);

  // The HUD has not been dismissed here. isHUD() is false because it tells what the form shows,
  // not what the manager is doing.
  controller->setIsOpen(true);
  EXPECT_EQ(view->form()->content(), QStringLiteral("openPanel"));
  EXPECT_FALSE(view->form()->isHUD());
  EXPECT_DOUBLE_EQ(view->form()->panelWidth(), 920);
  // A panel of 292 for the default rows plus 32 for the tab of the bottom bar. With three rows the
  // panel part grows to 405, and with no bottom buttons the 32 goes away.
  EXPECT_DOUBLE_EQ(view->form()->outlineHeight(), 292 + 32);
  EXPECT_TRUE(view->form()->hasBar());
  settings->setHomeRows(3);
  EXPECT_DOUBLE_EQ(view->form()->outlineHeight(), 405 + 32);
  settings->setBottomButtons({});
  EXPECT_FALSE(view->form()->hasBar());
  EXPECT_DOUBLE_EQ(view->form()->outlineHeight(), 405);
}

TEST_F(RootFixture, SpringIsSetBeforeTheFormItAnimates) {
  // One entry per change of the form: the spring's response and its damping, with -1 in place of
  // the damping when the change is not animated.
  std::vector<std::pair<double, double>> seen;
  // The spring is read inside the signal. Were it updated after the form, each entry would show
  // the values of the step before.
  QObject::connect(view->form(), &NotchFormModel::changed, [&] {
    seen.push_back({view->form()->springResponse(), view->form()->animated() ? view->form()->springDamping() : -1});
  });
  controller->setIsOpen(true);
  controller->setActiveView(QStringLiteral("media"));
  settings->setHomeRows(1);
  controller->setIsOpen(false);
  settings->setBottomButtons({});  // changes the form without a watched value
  // In step order: opening, switching the view, changing the rows, closing, removing the buttons.
  // The last one jumps, hence the -1, and still reports the 0.46 left by closing. Comparing the
  // whole list also proves that each step emits exactly one change.
  const std::vector<std::pair<double, double>> expected = {
      {0.46, 0.8}, {0.4, 1.0}, {0.4, 1.0}, {0.46, 1.0}, {0.46, -1}};
  EXPECT_EQ(seen, expected);
}

TEST_F(RootFixture, MeasuredPagesResizeOnlyBeyondTheThreshold) {
  controller->setIsOpen(true);
  controller->setActiveView(QStringLiteral("dropActions"));
  // Until the page reports a height the form falls back to 256. Once it has, the outline is
  // exactly the measured height, without the 32 that home adds for its bar.
  EXPECT_DOUBLE_EQ(view->form()->outlineHeight(), 256);  // before any measurement
  EXPECT_DOUBLE_EQ(view->form()->panelWidth(), 980);
  view->contentMeasured(150);
  // The controller's stored height and the outline differ here: a measured 150 is stored as 200
  // while the outline shrinks to 150. Larger values such as 260 and 436 are stored as measured.
  EXPECT_DOUBLE_EQ(controller->openPanelHeight(), 200);
  EXPECT_DOUBLE_EQ(view->form()->outlineHeight(), 150);
  // Made after the first measurement, so it counts just the later ones.
  QSignalSpy spy(view->form(), &NotchFormModel::changed);
  // 0.4 away from the current 150 is under the threshold. Ignoring such steps stops a page and its
  // form from nudging each other by fractions of a pixel.
  view->contentMeasured(150.4);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_DOUBLE_EQ(view->form()->outlineHeight(), 150);
  // A negative height is no measurement and leaves the form as it is.
  view->contentMeasured(-1);
  EXPECT_EQ(spy.count(), 0);
  view->contentMeasured(260);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_DOUBLE_EQ(controller->openPanelHeight(), 260);
  controller->setActiveView(QStringLiteral("notes"));
  // The notes page reports its height by the same call, and the stored value follows the page now
  // active.
  view->contentMeasured(436);
  EXPECT_DOUBLE_EQ(controller->openPanelHeight(), 436);
  // Closed, nothing is written.
  controller->setIsOpen(false);
  view->contentMeasured(100);
  EXPECT_DOUBLE_EQ(controller->openPanelHeight(), 436);
}

TEST_F(RootFixture, AlertTapOpensAndAnswerHidesThenReports) {
  std::vector<std::pair<AlertReminderKind, bool>> answers;
  // Starts as true so that a handler that never ran could not satisfy the expectation below.
  bool shownWhenAnswered = true;
  // Samples showing() at the moment of the callback, which is how the test sees that the alert is
  // hidden before the answer is reported and not after it.
  alerts->onAnswer = [&](AlertReminderKind kind, bool done) {
    shownWhenAnswered = alerts->showing();
    answers.push_back({kind, done});
  };
  postAlert(true);
  // QML passes the reminder kind as a string; "water" has to arrive at the handler as
  // AlertReminderKind::water.
  view->answer(QStringLiteral("water"), true);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(AlertReminderKind::water, true));
  EXPECT_FALSE(shownWhenAnswered);
  EXPECT_FALSE(alerts->showing());

  // An alert without a reminder has nothing to answer, so a tap on it simply opens the panel.
  postAlert(false);
  view->openFromActivity();
  EXPECT_TRUE(controller->isOpen());
}

TEST_F(RootFixture, ContextMenu) {
  QVariantList menu = view->menu();
  // The entries are checked by position, so adding or moving one means renumbering the indexes
  // below.
  ASSERT_EQ(menu.size(), 8);
  EXPECT_EQ(menu[0].toMap().value("title").toString(), QStringLiteral("Pin panel"));
  EXPECT_EQ(menu[1].toMap().value("title").toString(), QStringLiteral("Lock keyboard"));
  EXPECT_EQ(menu[2].toMap().value("title").toString(), QStringLiteral("Reload music"));
  const QVariantMap windows = menu[3].toMap();
  EXPECT_EQ(windows.value("kind").toString(), QStringLiteral("submenu"));
  EXPECT_EQ(windows.value("title").toString(), QStringLiteral("Windows"));
  // The six groups of layouts, a divider between two groups.
  const QVariantList layouts = windows.value("entries").toList();
  QStringList kinds;
  for (const QVariant& e : layouts) kinds << e.toMap().value("kind").toString();
  // Five dividers for six groups, a button at both ends and no two dividers in a row together mean
  // that no group is empty.
  EXPECT_EQ(kinds.count("divider"), 5);
  EXPECT_EQ(kinds.first(), QStringLiteral("button"));
  EXPECT_EQ(kinds.last(), QStringLiteral("button"));
  EXPECT_FALSE(kinds.join(',').contains("divider,divider"));
  EXPECT_EQ(layouts.first().toMap().value("title").toString(), QStringLiteral("Left half"));
  EXPECT_EQ(layouts.last().toMap().value("id").toString(), QStringLiteral("snap.previousDisplay"));
  EXPECT_EQ(menu[4].toMap().value("kind").toString(), QStringLiteral("divider"));
  EXPECT_EQ(menu[5].toMap().value("title").toString(), QStringLiteral("Pebra Settings…"));
  EXPECT_EQ(menu[6].toMap().value("title").toString(), L(QStringLiteral("menu.support")));
  EXPECT_EQ(menu[7].toMap().value("title").toString(), QStringLiteral("Quit Pebra"));

  QSignalSpy menuSpy(view.get(), &NotchRootView::menuChanged);
  // Pinning a closed panel opens it too, and the menu is rebuilt so that its first entry offers
  // the reverse.
  view->triggerMenu(QStringLiteral("pin"));
  EXPECT_TRUE(controller->pinned());
  EXPECT_TRUE(controller->isOpen());
  // At least one, since pinning and opening may each announce a changed menu.
  EXPECT_GE(menuSpy.count(), 1);
  EXPECT_EQ(view->menu()[0].toMap().value("title").toString(), QStringLiteral("Unpin panel"));

  // Lock closes first (a pinned panel stays open), then locks.
  QSignalSpy lock(view.get(), &NotchRootView::lockKeyboardRequested);
  view->triggerMenu(QStringLiteral("lock"));
  EXPECT_EQ(lock.count(), 1);
  EXPECT_TRUE(controller->isOpen());

  QSignalSpy snap(view.get(), &NotchRootView::snapRequested);
  // The part after "snap." names the layout. "leftThird" is passed on without its prefix, while an
  // unknown name sends no signal, which leaves a single one to count.
  view->triggerMenu(QStringLiteral("snap.leftThird"));
  view->triggerMenu(QStringLiteral("snap.bogus"));
  ASSERT_EQ(snap.count(), 1);
  EXPECT_EQ(snap[0][0].toString(), QStringLiteral("leftThird"));

  QSignalSpy settingsSpy(view.get(), &NotchRootView::settingsRequested);
  controller->setActiveView(QStringLiteral("notes"));
  view->triggerMenu(QStringLiteral("settings"));
  view->triggerMenu(QStringLiteral("support"));
  ASSERT_EQ(settingsSpy.count(), 2);
  // The signal carries two strings: the view to start from and the section to show. Settings
  // passes the active view, "notes", and no section; support passes no view and the section
  // "about".
  EXPECT_EQ(settingsSpy[0], (QVariantList{QStringLiteral("notes"), QString()}));
  EXPECT_EQ(settingsSpy[1], (QVariantList{QString(), QStringLiteral("about")}));

  // Reload music asks the live now-playing service for a snapshot.
  const size_t runs = processes->runs.size();
  view->triggerMenu(QStringLiteral("refresh"));
  EXPECT_EQ(processes->runs.size(), runs + 1);
}

TEST_F(RootFixture, HeaderButtonSelection) {
  controller->setActiveView(QStringLiteral("media"));
  // The static form is given the active view and the pinned state. An action that opens a view is
  // selected when that view is active, togglePin when the panel is pinned, and openSettings is not
  // selected even with the panel pinned.
  EXPECT_TRUE(NotchRootView::isSelected(NotchAction::openView("media"), "media", false));
  EXPECT_FALSE(NotchRootView::isSelected(NotchAction::openView("tray"), "media", false));
  EXPECT_TRUE(NotchRootView::isSelected(NotchAction::make(NotchAction::Kind::togglePin), "media", true));
  EXPECT_FALSE(NotchRootView::isSelected(NotchAction::make(NotchAction::Kind::togglePin), "media", false));
  EXPECT_FALSE(NotchRootView::isSelected(NotchAction::make(NotchAction::Kind::openSettings), "media", true));
  // The QML form: a button as stored, or a bare action.
  const QVariant button = NotchButton::make("music.note", NotchAction::openView("media")).toJson().toVariantMap();
  // The member form takes the view and the pin from the controller, here "media" as set at the
  // top. A stored button holds its action as a nested map, a bare action is that map itself, and
  // both must be understood.
  EXPECT_TRUE(view->isSelected(button));
  EXPECT_TRUE(view->isSelected(NotchAction::openView("media").toJson().toVariantMap()));

  QSignalSpy actions(view.get(), &NotchRootView::actionRequested);
  view->runAction(NotchAction::openView("tray").toJson().toVariantMap());
  // A map that holds no known action is dropped without a signal, so the spy still counts one.
  view->runAction(QVariantMap{{"bogus", 1}});
  ASSERT_EQ(actions.count(), 1);
  EXPECT_EQ(actions[0][0].value<NotchAction>(), NotchAction::openView("tray"));
}

TEST_F(RootFixture, ArtworkFollowsTitleChanges) {
  QSignalSpy spy(view.get(), &NotchRootView::artworkChanged);
  play("One", "X");
  ASSERT_EQ(spy.count(), 1);
  // The third argument joins title and artist. As the trigger is the title alone, "OneY" is never
  // announced; the new artist first appears together with the title "Two".
  EXPECT_EQ(spy[0][2].toString(), QStringLiteral("OneX"));
  play("One", "Y");  // the artist alone does not trigger it
  EXPECT_EQ(spy.count(), 1);
  play("Two", "Y");
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy[1][2].toString(), QStringLiteral("TwoY"));
  // An explicit request announces the artwork again even though the title is unchanged.
  view->updateColor();  // the view being shown
  EXPECT_EQ(spy.count(), 3);
}

TEST(PanelBodyTest, RoutingTable) {
  struct Row {
    const char* panel;
    const char* view;
  };
  // Names are matched by case, so "Media" is not "media". Home and snap are not pages of this
  // table and fall to PanelEmpty like the empty name.
  const Row rows[] = {
      {"media", "MediaView"},         {"pomodoro", "PomodoroView"},   {"tray", "TrayView"},
      {"bluetooth", "BluetoothView"}, {"stats", "SystemStatsView"},   {"screentime", "ScreenTimeView"},
      {"notes", "NotesView"},         {"tasks", "TodoView"},          {"clipboard", "ClipboardView"},
      {"photos", "PhotosView"},       {"translate", "TranslateView"}, {"Media", "PanelEmpty"},
      {"home", "PanelEmpty"},         {"snap", "PanelEmpty"},         {"", "PanelEmpty"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.panel);
    EXPECT_EQ(PanelBody::pageView(QString::fromLatin1(r.panel), true), QString::fromLatin1(r.view));
  }
  // The second argument tells whether translation is available. Without it the page falls back to
  // the empty panel.
  EXPECT_EQ(PanelBody::pageView(QStringLiteral("translate"), false), QStringLiteral("PanelEmpty"));

  // Translation runs on this machine: the page is always there.
  EXPECT_EQ(PanelBody::route(QStringLiteral("translate")),
            (PanelBody::Route{"TranslateView",
                              pebra::qmlFile("translate", "TranslateView"),
                              {},
                              {},
                              {{"model", "sources.translate"}, {"parts", "parts"}}}));
  // The fallback route has no source file, just the icon and the key of the title that the empty
  // panel shows.
  const PanelBody::Route empty{"PanelEmpty", {}, "square.grid.2x2", "view.empty"};
  EXPECT_EQ(PanelBody::route(QStringLiteral("Media")), empty);
  EXPECT_EQ(PanelBody::route(QStringLiteral("whatever")), empty);
  // A page whose view is built routes to its file.
  for (const Row& r : rows) {
    const PanelBody::Route route = PanelBody::route(QString::fromLatin1(r.panel), true);
    // pageView() names a page's view whether or not it is built, but route() falls back to the
    // empty panel for one that is not. The branch keeps this test true while views are still being
    // added.
    if (PanelBody::isBuilt(QString::fromLatin1(r.view)))
      EXPECT_EQ(route.source, PanelBody::sourceOf(QString::fromLatin1(r.view))) << r.panel;
    else
      EXPECT_EQ(route, empty) << r.panel;
  }
  EXPECT_EQ(PanelBody::sourceOf(QStringLiteral("MediaView")), pebra::qmlFile("media", "MediaView"));
}

// What each page is handed, where a value is more than a manager and the parts.
TEST(PanelBodyTest, PageInputs) {
  // An input either reads a path, as in {"settings", "settings"}, or has an empty path and a fixed
  // value, as in {"colCount", "", 8}.
  struct Case {
    const char* panel;
    QList<ViewInput> inputs;
  } cases[] = {
      {"media",
       {{"nowPlaying", "sources.nowPlaying"}, {"settings", "settings"}, {"parts", "parts"},
        {"style", "settings.mediaStyle"}}},
      {"tray",
       {{"tray", "tray"}, {"colCount", "", 8}, {"rowHeight", "", 87}, {"rowSpacing", "", 12}, {"gridPad", "", 12},
        {"maxGridHeight", "", 300}}},
      {"bluetooth", {{"manager", "sources.bluetooth"}, {"parts", "parts"}, {"editing", "editing"}}},
      {"tasks",
       {{"todo", "sources.todo"}, {"parts", "parts"}, {"start", "settings.tasksStart"},
        {"byDue", "settings.tasksByDue"}}},
      {"clipboard", {{"clipboard", "sources.clipboard"}, {"columns", "settings.clipboardColumns"}}},
      {"photos", {{"settings", "settings"}}},
      {"whatever", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    // ViewInput lists are compared in order, so reordering a table also changes this test.
    EXPECT_EQ(PanelBody::route(QString::fromLatin1(c.panel), true).inputs, c.inputs);
  }
  // The shelf's tray goes to QML as a fixed value.
  const QVariantList tray = PanelRoutes::route("tray", {}).value("inputs").toList();
  ASSERT_FALSE(tray.isEmpty());
  const QVariantMap first = tray.first().toMap();
  EXPECT_EQ(first.value("from").toString(), QString());
  EXPECT_EQ(first.value("value").value<QObject*>(), static_cast<QObject*>(TrayPage::tray()));
}

// The pieces' tables, on a few rows whose inputs are more than paths.
TEST(PanelBodyTest, PieceInputs) {
  const QList<ViewInput> timer = PanelBody::piece("TimerActivityView").inputs;
  ASSERT_GE(timer.size(), 2);
  // The fields are the name, the path, the fallback and the condition. The timer's end falls back
  // to undefined (an invalid QVariant) and its info to null, the latter being handed over only
  // while isPlaying holds.
  EXPECT_EQ(timer[0], ViewInput("end", "view.timer.end", QVariant()));
  EXPECT_EQ(timer[1], ViewInput("info", "view.nowPlaying.info", QVariant::fromValue(nullptr), "isPlaying"));
  EXPECT_TRUE(PanelBody::piece("SidesActivityView").inputs.contains(ViewInput("powerPercent", "view.alerts.powerPercent", 0)));
  EXPECT_TRUE(PanelBody::piece("RightStrip").inputs.contains(ViewInput("buttons", "settings.rightButtons", QVariantList())));
  EXPECT_TRUE(PanelBody::piece("NotchIconButton").inputs.contains(ViewInput("circle", "", true)));
  // A piece without inputs or with a source other than its view's own file fails here by name, so
  // a new piece is covered without being listed.
  for (const QString& view : PanelBody::pieces()) {
    SCOPED_TRACE(view.toStdString());
    EXPECT_EQ(PanelBody::piece(view).source, PanelBody::sourceOf(view));
    EXPECT_FALSE(PanelBody::piece(view).inputs.isEmpty());
  }
  EXPECT_EQ(PanelBody::piece("MediaView").source, QUrl());  // a page, not a piece
  EXPECT_TRUE(PanelBody::piece("Nothing").inputs.isEmpty());
}

TEST(ViewInputsTest, TableForms) {
  // JavaScript's null. It differs from QVariant(), which stands for undefined, and the table keeps
  // the two apart.
  const QVariant null = QVariant::fromValue(nullptr);
  // One text per form of the table, with the inputs it has to give. "a=b.c?d|false" reads path b.c
  // while its d holds and gives false otherwise. A number, true, false, null, undefined or []
  // becomes a fixed value with an empty path, and a path without a fallback gets null.
  struct Case {
    const char* pairs;
    QList<ViewInput> inputs;
  } cases[] = {
      {"a=b.c", {{"a", "b.c", null}}},
      {"a=8 b=1.5 c=-2", {{"a", "", 8}, {"b", "", 1.5}, {"c", "", -2}}},
      {"a=true b=false", {{"a", "", true}, {"b", "", false}}},
      {"a=null b=undefined c=[]", {{"a", "", null}, {"b", "", QVariant()}, {"c", "", QVariantList()}}},
      {"a=b.c|0 d=e|false f=g|undefined", {{"a", "b.c", 0}, {"d", "e", false}, {"f", "g", QVariant()}}},
      {"a=b.c?d", {{"a", "b.c", null, "d"}}},
      {"a=b.c?d|false", {{"a", "b.c", false, "d"}}},
      {"  open=page:media   x=launched ", {{"open", "page:media"}, {"x", "launched"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairs);
    // Extra blanks before, between and after the pairs are skipped, and an empty text gives an
    // empty list. "page:media" stays one path, colon included.
    EXPECT_EQ(viewInputs::parse(c.pairs), c.inputs);
  }
}

// A view file in dir: an Item with the given properties.
QString viewFile(const QTemporaryDir& dir, const char* properties) {
  // The name is fixed, so a second call with the same directory replaces the first view. The file
  // is closed as the function returns, which puts its content on disk before a slot loads it.
  const QString file = dir.filePath(QStringLiteral("View.qml"));
  QFile view(file);
  // ASSERT_TRUE needs a function returning void, so a file that cannot be opened is reported here
  // without stopping the test.
  EXPECT_TRUE(view.open(QIODevice::WriteOnly));
  view.write(QByteArray("import QtQuick\nItem { ") + properties + " }\n");
  return file;
}

// A view slot hands the view the inputs it declares and names the others.
TEST(ViewSlot, NamesTheInputsAViewDoesNotDeclare) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = viewFile(dir, "property int level; property string name");
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData("import QtQuick\nimport Pebra.Notch.Panel\nNotchRootViewSlot {}\n", QUrl());
  // "lvl" plays a misspelt "level": the slot must still hand over the other two inputs and list
  // the odd one in undeclared, where it would otherwise go unnoticed.
  std::unique_ptr<QObject> slot(component.createWithInitialProperties(
      {{"source", QUrl::fromLocalFile(file)}, {"inputs", QVariantMap{{"level", 3}, {"lvl", 4}, {"name", "a"}}}}));
  ASSERT_TRUE(slot) << component.errorString().toStdString();
  // Read straight after creation without running the event loop, so the slot has to load its view
  // synchronously.
  auto* item = slot->property("item").value<QQuickItem*>();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->property("level").toInt(), 3);
  EXPECT_EQ(item->property("name").toString(), QStringLiteral("a"));
  EXPECT_EQ(slot->property("undeclared").toStringList(), QStringList{"lvl"});

  // The same item is read again after this, so new inputs must reach the loaded view in place. The
  // list of undeclared names is worked out anew and is empty now.
  slot->setProperty("inputs", QVariantMap{{"level", 5}});
  EXPECT_EQ(item->property("level").toInt(), 5);
  EXPECT_EQ(slot->property("undeclared").toStringList(), QStringList());
}

// A slot with a table reads each input over its scope and follows it.
TEST(ViewSlot, ReadsItsTableOverItsScope) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = viewFile(dir,
                                "property int level; property int fixed; property var title; property var gone;"
                                " property var nothing; property var track; property var kept");
  QQmlEngine engine;
  QQmlComponent scopeComponent(&engine);
  // The scope offers a plain value, an object that is null and an object with a property to use as
  // a condition, which covers the ways a path can resolve or break off.
  scopeComponent.setData("import QtQuick\nQtObject { property int level: 3; property QtObject missing: null;"
                         " property QtObject track: QtObject { property bool playing: false; property string title: \"A\" } }\n",
                         QUrl());
  // Declared before the slot, so it is destroyed after it; the slot's bindings read from this
  // object as long as they live.
  std::unique_ptr<QObject> scope(scopeComponent.create());
  ASSERT_TRUE(scope) << scopeComponent.errorString().toStdString();
  QQmlComponent component(&engine);
  component.setData("import QtQuick\nimport Pebra.Notch.Panel\nNotchRootViewSlot {}\n", QUrl());
  // With this scope, level gives 3, fixed 8 and title "A". A path through the null object gives
  // its fallback, false for gone and null for nothing. While playing is false, track gives null
  // and kept gives 7. The view does not declare stray.
  const QVariantList table = viewInputs::toVariant(viewInputs::parse(
      "level=level fixed=8 title=track.title gone=missing.title|false nothing=missing.title track=track?playing "
      "kept=track?playing|7 stray=level"));
  std::unique_ptr<QObject> slot(component.createWithInitialProperties(
      {{"source", QUrl::fromLocalFile(file)}, {"table", table}, {"scope", QVariant::fromValue(scope.get())}}));
  ASSERT_TRUE(slot) << component.errorString().toStdString();
  auto* item = slot->property("item").value<QQuickItem*>();
  ASSERT_TRUE(item);
  QObject* track = scope->property("track").value<QObject*>();
  // A QML null can come back from a var property either as a nullptr value or as an object pointer
  // that is null, so both count.
  const auto isNull = [&](const char* name) {
    const QVariant v = item->property(name);
    return v.metaType().id() == QMetaType::Nullptr || (v.canConvert<QObject*>() && !v.value<QObject*>());
  };
  EXPECT_EQ(item->property("level").toInt(), 3);
  EXPECT_EQ(item->property("fixed").toInt(), 8);
  EXPECT_EQ(item->property("title").toString(), "A");
  // Compared as a variant because toBool() would also turn null into false and hide a missing
  // fallback.
  EXPECT_EQ(item->property("gone"), QVariant(false));
  EXPECT_TRUE(isNull("nothing"));
  EXPECT_TRUE(isNull("track"));  // not playing
  EXPECT_EQ(item->property("kept").toInt(), 7);
  EXPECT_EQ(slot->property("undeclared").toStringList(), QStringList{"stray"});

  // Changes along the paths reach the view.
  scope->setProperty("level", 5);
  track->setProperty("title", "B");
  // Turning the condition on replaces the fallbacks: track and kept now both give the object
  // itself. These checks run without an event loop, so the bindings have to update at once.
  track->setProperty("playing", true);
  EXPECT_EQ(item->property("level").toInt(), 5);
  EXPECT_EQ(item->property("title").toString(), "B");
  EXPECT_EQ(item->property("track").value<QObject*>(), track);
  EXPECT_EQ(item->property("kept").value<QObject*>(), track);
  // Cutting the path in the middle is followed as well: title goes from "B" to null and kept
  // returns to 7.
  scope->setProperty("track", QVariant::fromValue<QObject*>(nullptr));
  EXPECT_TRUE(isNull("title"));
  EXPECT_EQ(item->property("kept").toInt(), 7);
}

TEST(PanelBodyTest, QmlRouteCleansTheStoredParts) {
  // One stored list holds a known part and the other just an unknown name.
  const QVariantMap stored{{"media", QStringList{"player"}}, {"stats", QStringList{"bogus"}}};
  EXPECT_EQ(PanelRoutes::route("media", stored).value("parts").toStringList(), QStringList{"player"});
  // "bogus" is dropped, and a list with nothing left counts as no choice, so the page gets its
  // full set of 8 parts. The same default serves notes and translate, which have nothing stored.
  EXPECT_EQ(PanelRoutes::route("stats", stored).value("parts").toStringList().size(), 8);
  EXPECT_EQ(PanelRoutes::route("notes", {}).value("parts").toStringList(), (QStringList{"list", "editor"}));
  const QVariantMap t = PanelRoutes::route("translate", {});
  EXPECT_EQ(t.value("emptyTitle").toString(), QString());
  EXPECT_EQ(t.value("parts").toStringList(), (QStringList{"source", "target"}));
}

// --- The drawn notch, offscreen.

// The window is grey; the outline is the black (and white-on-black) part.
const QColor kBackdrop(128, 128, 128);

// The distances of the three channels from 128 are added up and must stay under 40. (138, 138,
// 138) gives 30 and counts as background, (142, 142, 142) gives 42 and counts as drawn, so faint
// edge blending is left out.
bool isBackdrop(QRgb c) { return qAbs(qRed(c) - 128) + qAbs(qGreen(c) - 128) + qAbs(qBlue(c) - 128) < 40; }

struct Drawn {
  QRect box;  // bounding box of the drawn outline
  QImage image;
};

Drawn drawnBox(const QImage& img) {
  // Starts null, and uniting a null rectangle with another gives the other. A picture that is all
  // background therefore returns a null box.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (!isBackdrop(img.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return {box, img};
}

struct ScreenFixture : RootFixture {
  // Raw on purpose of order: TearDown deletes the engine by hand after the items it created and
  // before the models they read.
  QQmlEngine* engine = nullptr;
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* rootItem = nullptr;

  void SetUp() override {
    RootFixture::SetUp();
    engine = new QQmlEngine;
    window = std::make_unique<QQuickWindow>();
    window->setColor(kBackdrop);
    // The centre column is 600, a number that the checks on outlines and frames rely on.
    window->resize(1200, 520);
    QQmlComponent component(engine, pebra::qmlFile("notch", "NotchRootView"));
    QObject* obj = component.createWithInitialProperties({{"view", QVariant::fromValue<QObject*>(view.get())}});
    // A fatal failure in SetUp skips the test body but still runs TearDown, which copes with a
    // null rootItem.
    ASSERT_TRUE(obj) << component.errorString().toStdString();
    rootItem = qobject_cast<QQuickItem*>(obj);
    // This makes the window the visual parent but not the owner, which is why TearDown deletes the
    // item itself.
    rootItem->setParentItem(window->contentItem());
    rootItem->setSize(QSizeF(1200, 520));
    window->show();
    // Pictures and frame-driven animation need a window that is really shown, so the wait comes
    // before the first settle().
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::kPatienceMs));
    settle();
  }
  void TearDown() override {
    // The QML items read from the view, so they go first, then the window and the engine, and
    // RootFixture::TearDown removes the view and its models last.
    delete rootItem;
    window.reset();
    delete engine;
    RootFixture::TearDown();
  }
  // Waits until the outline has reached the form the model gives and
  // nothing in the view moves any more.
  void settle() {
    const auto atForm = [&] {
      const auto at = [&](const char* animated, double target) {
        // qFuzzyCompare is relative and useless against 0. Adding 1 to both sides lets a target of
        // 0 be met.
        return qFuzzyCompare(1 + rootItem->property(animated).toDouble(), 1 + target);
      };
      return at("formWidth", view->form()->panelWidth()) && at("formHeight", view->form()->outlineHeight()) &&
             at("formTopRadius", view->form()->topRadius()) && at("formBottomRadius", view->form()->panelBottomRadius()) &&
             at("formBarWidth", view->form()->barWidth()) && at("formBarHeight", view->form()->barHeight());
    };
    EXPECT_TRUE(QTest::qWaitFor(atForm, test::kPatienceMs)) << "the outline did not reach its form";
    // A second wait, since the contents may still fade or scale after the outline has arrived. On
    // a timeout the message names the items that still move.
    EXPECT_TRUE(test::waitUntilStill(rootItem)) << test::movingUnder(rootItem).join(", ").toStdString();
    expectDeclaredInputs(rootItem);
  }
  // Every view shown got only inputs it declares.
  static void expectDeclaredInputs(QQuickItem* item) {
    // A type defined in QML has a generated suffix on its class name, so the name is compared by
    // its beginning.
    if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("NotchRootViewSlot")))
      EXPECT_EQ(item->property("undeclared").toStringList().join(", ").toStdString(), "")
          << item->property("source").toUrl().toString().toStdString();
    // Walks the visual children without asking whether they are visible, so hidden slots are
    // checked too.
    for (QQuickItem* c : item->childItems()) expectDeclaredInputs(c);
  }

  // Grabs the settled window and saves the picture (on grey, cropped around
  // the notch).
  Drawn shot(const char* name) {
    settle();
    return grab(name);
  }
  // Takes the picture as it is, without waiting. hudShot() uses it directly because it has to
  // settle first and then grab quickly.
  Drawn grab(const char* name) {
    const QImage img = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
    Drawn d = drawnBox(img);
    const QString file = QStringLiteral("root-view/") + QString::fromLatin1(name);
    // Keeps 40 rows below the outline, or fewer where the window ends.
    const QImage out = img.copy(0, 0, img.width(), std::min(img.height(), d.box.bottom() + 40));
    EXPECT_TRUE(test::saveShot(out, file + ".png"));
    // The closed forms are at most 484 wide and get an enlarged copy; the open panel, at 920, does
    // not.
    if (d.box.width() < 600) {  // small forms also at three times the size
      const QRect around = d.box.adjusted(-20, 0, 20, 20);
      EXPECT_TRUE(test::saveShot(
          img.copy(around).scaled(around.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation), file + "-x3.png"));
    }
    return d;
  }
  // The HUD hides a while after the last key press; a machine too busy to
  // settle and grab within that while presses again.
  Drawn hudShot(const char* name) {
    // Every round presses the key again, which renews the HUD's stay, and tries for a picture
    // before it hides.
    for (int attempt = 0; attempt < 5; ++attempt) {
      hud->performMediaAction(SystemHUDManager::soundUp);
      settle();
      Drawn d = grab(name);
      // Checked after the grab: a HUD still up now was up when the picture was taken. If it has
      // gone, the picture may show the form beneath and is thrown away.
      if (hud->active()) return d;
    }
    ADD_FAILURE() << "the HUD never stayed up long enough to be drawn";
    return {};
  }
  // The outline spans w at its top edge (its flared corners thin out to
  // nothing there) and w − 2 × topRadius below the shoulders.
  void expectOutline(const Drawn& d, qreal w, qreal h) {
    // The width gets a margin of 5 because the flared corners fade into the background at their
    // tips. Pixels are compared directly with units of the form, which holds at a device pixel
    // ratio of 1.
    EXPECT_NEAR(d.box.width(), w, 5);
    EXPECT_NEAR(d.box.height(), h, 1.5);
    const qreal t = view->form()->topRadius();
    // Two rows below the shoulders, where the body has its straight width, but at least 3 above
    // the bottom for low forms. For a height of 24 the row is never below 21.
    const int y = int(std::min(t + 2, h - 3));
    int left = -1, right = -1;
    for (int x = 0; x < d.image.width(); ++x) {
      if (!isBackdrop(d.image.pixel(x, y))) {
        if (left < 0) left = x;
        right = x;
      }
    }
    // The leftmost and rightmost drawn pixels are both included, hence the + 1. With a top radius
    // of t the body is 2 × t narrower than the outline.
    EXPECT_NEAR(right - left + 1, w - 2 * t, 1.5) << "body width at y " << y;
    EXPECT_EQ(d.box.top(), 0);
    EXPECT_NEAR(d.box.center().x(), 600, 1.5);
    // Black inside.
    const QRgb mid = d.image.pixel(600, 1);
    EXPECT_EQ(qRed(mid) + qGreen(mid) + qBlue(mid), 0);
  }
};

// The pages sized by their content report their height to the model,
// which changes the form the height is read from.
TEST_F(ScreenFixture, MeasuredPagesOpenWithoutABindingLoop) {
  // Qt reports a binding loop as a warning and carries on, so a loop would not fail anything by
  // itself. The warnings are gathered here and turned into failures at the end.
  QList<QQmlError> warnings;
  QObject::connect(engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
  for (const char* page : {"snap", "dropActions"}) {
    controller->setActiveView(QString::fromLatin1(page));
    controller->setIsOpen(true);
    settle();
    // Comparing with a string_view compares the characters; two const char* would compare
    // addresses.
    if (page == std::string_view("snap")) {
      EXPECT_GT(view->form()->outlineHeight(), 100);  // title row and tiles
    }
    // Closes between the pages so that each one is measured while opening from the closed form,
    // and the way back is watched for warnings as well.
    controller->close();
    settle();
  }
  for (const QQmlError& e : warnings) ADD_FAILURE() << e.toString().toStdString();
}

// Every page, built or not yet, opens with only inputs its view declares
// (settle() checks each slot, the header buttons' too); every other piece of
// the root view loads with its table's inputs over the root and declares them.
TEST_F(ScreenFixture, EveryPageGetsOnlyTheInputsItsViewDeclares) {
  QStringList pages = NotchAction::panelIDs(true);
  // These three are open views as well but are not in the list of panel pages, so they are added
  // by hand.
  pages << QStringLiteral("home") << QStringLiteral("dropActions") << QStringLiteral("snap");
  controller->setIsOpen(true);
  for (const QString& page : pages) {
    SCOPED_TRACE(page.toStdString());
    controller->setActiveView(page);
    settle();
    // The views loaded now, by file.
    QStringList loaded;
    // Slots are recognised by their "piece" property and counted only when they hold a loaded
    // item. The source tells which view that is.
    for (QObject* o : test::objectsUnder(rootItem))
      if (o->property("piece").isValid() && o->property("item").value<QQuickItem*>())
        loaded << o->property("source").toUrl().toString();
    // Without this check a page that loads nothing would pass, as settle() finds no undeclared
    // inputs in an empty slot. Pages routed to the empty panel have no file to look for.
    if (PanelBody::pages().contains(page) && PanelBody::route(page).view != QLatin1String("PanelEmpty"))
      EXPECT_TRUE(loaded.contains(PanelBody::route(page).source.toString())) << loaded.join(", ").toStdString();
    if (page == QLatin1String("home"))
      EXPECT_TRUE(loaded.contains(PanelBody::piece("NotchIconButton").source.toString())) << loaded.join(", ").toStdString();
  }

  // The second half loads the pieces one by one in slots of their own, with the real root as
  // scope, so pieces that no page above happened to show are covered too.
  QQmlComponent component(engine);
  component.setData("import QtQuick\nimport Pebra.Notch.Panel\nNotchRootViewSlot {}\n", QUrl());
  for (const QString& piece : PanelBody::pieces()) {
    if (piece == QLatin1String("NotchIconButton")) continue;  // its host is the header row
    SCOPED_TRACE(piece.toStdString());
    std::unique_ptr<QObject> slot(component.createWithInitialProperties(
        {{"piece", piece}, {"scope", QVariant::fromValue<QObject*>(rootItem)}}));
    ASSERT_TRUE(slot) << component.errorString().toStdString();
    EXPECT_TRUE(slot->property("item").value<QQuickItem*>());
    EXPECT_EQ(slot->property("undeclared").toStringList().join(", ").toStdString(), "");
    QStringList names;
    for (const ViewInput& i : PanelBody::piece(piece).inputs) names << i.name;
    QStringList given = slot->property("inputs").toMap().keys();
    names.sort();
    given.sort();
    // Both lists are sorted first, because the table keeps its written order while a map returns
    // its keys in key order. A name missing from the slot's inputs would show up here.
    EXPECT_EQ(given, names);
  }
}

// The open panel is built when it first opens and kept while closed: hidden,
// so nothing in it samples, and shown again without being built anew.
TEST_F(ScreenFixture, TheOpenPanelIsBuiltOnceAndHiddenWhileClosed) {
  // Looked up anew on each call, so a board that was rebuilt would be found as a different item.
  const auto board = [&] { return rootItem->findChild<QQuickItem*>(QStringLiteral("homeBoard")); };
  // Every item under the root that `pick` takes, shown or not.
  const auto items = [&](const std::function<bool(QQuickItem*)>& pick) {
    QList<QQuickItem*> out;
    // Uses the whole object tree, so items inside a hidden panel are still found; that is what
    // lets the test check that they are hidden.
    for (QObject* o : test::objectsUnder(rootItem))
      if (auto* i = qobject_cast<QQuickItem*>(o); i && pick(i)) out << i;
    return out;
  };
  const auto widgets = [&] {
    return items([](QQuickItem* i) { return i->objectName() == QLatin1String("widgetBody"); });
  };
  settings->setHomeWidgets({HomeWidget::day, HomeWidget::system, HomeWidget::clocks});
  EXPECT_FALSE(board()) << "built before the panel ever opened";
  controller->setIsOpen(true);
  settle();
  // A QPointer turns null when its object is deleted. Being non-null after the panel has closed
  // proves that the board was kept.
  QPointer<QQuickItem> first = board();
  ASSERT_TRUE(first);
  ASSERT_FALSE(widgets().isEmpty());
  for (QQuickItem* w : widgets()) EXPECT_TRUE(w->isVisible());

  controller->close();
  settle();
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->isVisible());
  for (QQuickItem* w : widgets()) EXPECT_FALSE(w->isVisible()) << "a hidden widget still shows";

  controller->setIsOpen(true);
  settle();
  EXPECT_EQ(board(), first.data()) << "the board was built again";
  EXPECT_TRUE(first->isVisible());

  // A text field that has the keyboard gives it up as the panel closes: no
  // key typed after that reaches a field nobody sees.
  QQuickItem* field = nullptr;
  // Takes the first page that offers a visible text field, so the test does not depend on the
  // layout of one page.
  for (const char* page : {"notes", "bluetooth", "translate"}) {
    controller->setActiveView(QString::fromLatin1(page));
    settle();
    const QList<QQuickItem*> fields =
        items([](QQuickItem* i) { return i->isVisible() && (i->flags() & QQuickItem::ItemAcceptsInputMethod); });
    if (!fields.isEmpty()) {
      field = fields.first();
      break;
    }
  }
  ASSERT_TRUE(field) << "no text field on the pages tried";
  // An item has active focus only in an active window, so the window is activated before the field
  // asks for it.
  window->requestActivate();
  field->forceActiveFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, test::kPatienceMs));
  controller->close();
  settle();
  EXPECT_FALSE(field->hasActiveFocus()) << "the hidden field keeps the keyboard";
}

// A secondary click on a home slot opens that slot's menu, not the panel's;
// elsewhere on the panel the panel's menu opens.
TEST_F(ScreenFixture, SecondaryClickOnAHomeSlotOpensItsOwnMenu) {
  controller->setIsOpen(true);
  settle();
  // Menus are top-level windows of their own and are not found under the root item. The panel's
  // menu has no object name and is listed as "panel"; the slot's calls itself "slotMenu".
  const auto menus = [] {
    QStringList out;
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (qobject_cast<NotchRootViewPopup*>(w) && w->isVisible()) out << (w->objectName().isEmpty() ? "panel" : w->objectName());
    return out;
  };
  const auto closeMenus = [] {
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (qobject_cast<NotchRootViewPopup*>(w)) w->close();
  };
  QQuickItem* slot = test::onlyNamed(rootItem, QStringLiteral("slot1"));
  ASSERT_TRUE(slot);
  // The point is 60 below the slot's top edge, inside the slot. The second click, at -25, lands
  // above it in the header row.
  QTest::mouseClick(window.get(), Qt::RightButton, {}, slot->mapToScene({slot->width() / 2, 60}).toPoint());
  EXPECT_TRUE(QTest::qWaitFor([&] { return menus() == QStringList{"slotMenu"}; }, test::kPatienceMs))
      << menus().join(", ").toStdString();
  closeMenus();
  // Waits for the first menu to go, so the next check cannot be met or spoilt by it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return menus().isEmpty(); }, test::kPatienceMs));

  // The header row beside the title belongs to the panel.
  QTest::mouseClick(window.get(), Qt::RightButton, {}, slot->mapToScene({slot->width() / 2, -25}).toPoint());
  EXPECT_TRUE(QTest::qWaitFor([&] { return menus() == QStringList{"panel"}; }, test::kPatienceMs))
      << menus().join(", ").toStdString();
  closeMenus();
}

TEST_F(ScreenFixture, ClosedFormsAndOpenPanel) {
  // As in the priority test, the models stay on from step to step, so each picture is of the form
  // that wins over the earlier ones.
  expectOutline(shot("01-closed"), 180, 24);

  settings->setSideLeft(SideItem::clock);
  settings->setSideRight(SideItem::battery);
  expectOutline(shot("02-sides"), 336, 24);

  play("Song");
  expectOutline(shot("03-media"), 280, 24);

  timer->start(5);
  expectOutline(shot("04-countdown"), 328, 24);

  pomodoro->start();
  expectOutline(shot("05-focus"), 484, 24);

  postAlert(false);
  expectOutline(shot("06-alert"), 340, 24);
  // The plain alert has not been dismissed; the asking one takes its place and the form grows from
  // 24 to 66.
  postAlert(true);
  expectOutline(shot("07-reminder-alert"), 340, 66);

  hud->start();
  // hudShot() presses the key itself, so starting the manager is enough beforehand.
  expectOutline(hudShot("08-hud"), 290, 47);

  controller->setIsOpen(true);
  Drawn home = shot("09-open-home");
  expectOutline(home, 920, 324);
  // The tab hangs 32 below the panel, as wide as the shape says at that row.
  const QPainterPath path = view->form()->value().outline.path(QRectF(0, 0, 920, 324));
  int expected = 0;
  // Counts the pixel centres that the outline's own path covers in row 318, which lies in the tab
  // between 292 and 324. The expected width thus comes from the shape and not from a copied
  // number.
  for (int x = 0; x < 920; ++x) expected += path.contains(QPointF(x + 0.5, 318.5)) ? 1 : 0;
  int left = -1, right = -1;
  for (int x = 0; x < home.image.width(); ++x) {
    if (!isBackdrop(home.image.pixel(x, 318))) {
      if (left < 0) left = x;
      right = x;
    }
  }
  // Guards the comparison below, which would mean nothing if the path did not reach that row.
  EXPECT_GT(expected, 500);
  EXPECT_NEAR(right - left + 1, expected, 2);
  EXPECT_NEAR((left + right) / 2.0, 600, 1.5);
  // Beside the tab, below the panel, nothing.
  EXPECT_TRUE(isBackdrop(home.image.pixel(600 - 400, 310)));

  // A part-built page.
  settings->setPanelParts({{QStringLiteral("stats"), {QStringLiteral("cpu"), QStringLiteral("memory")}}});
  // The bar adds its 32 here as well: 292 + 32 = 324 for stats and 436 + 32 for notes, whose page
  // is taller.
  controller->setActiveView(QStringLiteral("stats"));
  expectOutline(shot("10-open-stats"), 920, 324);
  controller->setActiveView(QStringLiteral("notes"));
  expectOutline(shot("11-open-notes"), 920, 436 + 32);
  controller->setActiveView(QStringLiteral("translate"));
  expectOutline(shot("12-open-translate"), 920, 324);

  settings->setBottomButtons({});
  expectOutline(shot("13-open-no-bar"), 920, 292);

  controller->setIsOpen(false);
  // The HUD runs on real time and leaves by itself. The alert center runs on the manual clock,
  // which is not advanced here, so the alert is still there to return to.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !hud->active(); }, test::kPatienceMs));
  expectOutline(shot("14-closed-alert-again"), 340, 66);  // the HUD has gone
}

// --- What the views follow while shown.

void keepShot(const QImage& image, const QString& name) {
  EXPECT_TRUE(test::saveShot(image, QStringLiteral("root-view/") + name + QStringLiteral(".png")));
}

void writeFile(const QString& path, const QByteArray& data) {
  // The folder is made first because opening a file does not create its path. A failed ASSERT_TRUE
  // leaves just this helper; the caller goes on.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

QList<QQuickItem*> itemsOf(QQuickItem* item, const char* classPrefix, bool visibleOnly = true) {
  QList<QQuickItem*> out;
  // An item's visibility already includes its parents', so a hidden item can be skipped with
  // everything under it.
  if (visibleOnly && !item->isVisible()) return out;
  if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(classPrefix))) out << item;
  for (QQuickItem* c : item->childItems()) out += itemsOf(c, classPrefix, visibleOnly);
  return out;
}

QRect sceneRect(QQuickItem* item) {
  // Rounds outwards, so an item at a fractional position is covered by whole pixels.
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// Pixels in r whose colour is mostly the given channel (0 red, 1 green, 2 blue).
int pixelsOf(const QImage& img, const QRect& r, int channel) {
  int n = 0;
  // The rectangle is clipped to the picture, so a margin that reaches past the edge is harmless.
  for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) {
      const QRgb c = img.pixel(x, y);
      const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
      // The chosen channel must exceed 120 and the other two stay under 60. (200, 30, 30) counts
      // as red; white and grey count for no channel.
      if (v[channel] > 120 && v[(channel + 1) % 3] < 60 && v[(channel + 2) % 3] < 60) ++n;
    }
  return n;
}

// The notch's forms: the slots that host a view, with their placement.
QList<QQuickItem*> formsOf(QQuickItem* root) {
  QList<QQuickItem*> out;
  const QMetaObject* m = root->metaObject();
  // Recognised by having both properties, so no type name is needed. Hidden forms are included,
  // which lets the test find the panel's form before it has opened.
  if (m->indexOfProperty("shown") >= 0 && m->indexOfProperty("placement") >= 0) out << root;
  for (QQuickItem* c : root->childItems()) out += formsOf(c);
  return out;
}

// The views are laid out once, at the size of their form: while the
// outline springs open or shut they stay still on the screen, a form that
// fades out keeps the size it had, and the bottom bar comes and goes at
// its own edge.
TEST_F(ScreenFixture, ViewsStayStillWhileTheOutlineMoves) {
  settings->setSideLeft(SideItem::clock);
  settle();
  // Where a form is laid out on the screen (its own grow-in scale aside).
  const auto frame = [](QQuickItem* f) {
    // Mapped through the parent, because mapping from the form itself would include its scale and
    // make a still form seem to move while it grows in.
    return f->parentItem()->mapRectToScene(QRectF(f->position(), f->size())).toAlignedRect();
  };
  const QList<QQuickItem*> forms = formsOf(rootItem);
  const auto shown = [&](bool bar) -> QQuickItem* {
    // The bar is the form placed at "center". Asking for bar == false therefore gives the main
    // form now shown, first the sides and later the panel.
    for (QQuickItem* f : forms)
      if (f->property("shown").toBool() && (f->property("placement").toString() == "center") == bar) return f;
    return nullptr;
  };
  QQuickItem* sides = shown(false);
  ASSERT_TRUE(sides);
  // 336 wide around column 600 puts the left edge at 600 - 168 = 432.
  EXPECT_EQ(frame(sides), QRect(600 - 168, 0, 336, 24));
  // Grown in exactly, once its spring has ended.
  EXPECT_TRUE(QTest::qWaitFor([&] { return sides->scale() == 1 && sides->opacity() == 1; }, test::kPatienceMs))
      << sides->scale() << " " << sides->opacity();

  struct Seen {
    // Sets keep distinct values, so a form that never moves leaves exactly one frame however often
    // it is sampled.
    QSet<QRect> panel, sides, bar;
    QSet<double> widths;
  };
  const auto watch = [&, frame](Seen& seen, QQuickItem* panel, QQuickItem* bar, double width, double height) {
    // The predicate does two jobs: each poll records where the visible forms are, then tells
    // whether the movement has ended.
    return QTest::qWaitFor(
        [&] {
          if (panel->opacity() > 0) seen.panel << frame(panel);
          if (sides->opacity() > 0) seen.sides << frame(sides);
          if (bar->opacity() > 0) seen.bar << frame(bar);
          seen.widths << rootItem->property("formWidth").toDouble();
          // The comparisons with width yield 1 or 0, the opacity expected at the end: the panel
          // ends at 1 when opening to 920 and at 0 when closing to 336, and the sides the other
          // way round.
          return rootItem->property("formWidth").toDouble() == width &&
                 rootItem->property("formHeight").toDouble() == height && panel->opacity() == (width > 900) &&
                 sides->opacity() == (width < 900);
        },
        test::kPatienceMs);
  };

  controller->setIsOpen(true);
  QQuickItem* panel = shown(false);
  QQuickItem* bar = shown(true);
  ASSERT_TRUE(panel && bar && panel != sides);
  Seen opening;
  ASSERT_TRUE(watch(opening, panel, bar, 920, 324));
  // If the outline had jumped, the single frames below would prove nothing. More than 5 different
  // widths show that the forms were sampled during the movement.
  EXPECT_GT(opening.widths.size(), 5) << "the outline did not move over several frames";
  // The panel's 920 are centred in 1200 from the first visible frame: (1200 - 920) / 2 = 140.
  EXPECT_EQ(opening.panel, QSet<QRect>{QRect(140, 0, 920, 324)});
  EXPECT_EQ(opening.sides, QSet<QRect>{QRect(432, 0, 336, 24)});
  // The bar is as wide as the window and 64 high, with its lower edge at the outline's final 324,
  // so its top is at 260.
  EXPECT_EQ(opening.bar, QSet<QRect>{QRect(0, 324 - 64, 1200, 64)});

  controller->close();
  Seen closing;
  ASSERT_TRUE(watch(closing, panel, bar, 336, 24));
  EXPECT_GT(closing.widths.size(), 5);
  // While fading out the panel keeps its full frame although the form has already gone back to 336
  // × 24.
  EXPECT_EQ(closing.panel, QSet<QRect>{QRect(140, 0, 920, 324)});
  EXPECT_EQ(closing.sides, QSet<QRect>{QRect(432, 0, 336, 24)});
  EXPECT_EQ(closing.bar, QSet<QRect>{QRect(0, 324 - 64, 1200, 64)});
  EXPECT_TRUE(QTest::qWaitFor([&] { return sides->scale() == 1 && sides->opacity() == 1; }, test::kPatienceMs))
      << sides->scale() << " " << sides->opacity();
  settle();
}

TEST_F(ScreenFixture, MediaHeaderShowsThePlayingApplication) {
  // An installed player whose icon comes from the base icon theme, found the
  // way the program finds it: its desktop entry, then the theme.
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // Stops the test before it writes anything unless the data folder lies in the test's temporary
  // folder, so a user's own applications and icons are not touched.
  ASSERT_TRUE(data.startsWith(test::tempRoot()));
  // The file's base name is the bundleIdentifier fed below, and its Icon is the name of the
  // picture saved under the theme.
  writeFile(data + "/applications/org.example.Tune.desktop",
            "[Desktop Entry]\nType=Application\nName=Tune Player\nIcon=pebra-example-tune\nExec=true\n");
  writeFile(data + "/icons/hicolor/index.theme",
            "[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nContext=Applications\n"
            "Type=Threshold\n");
  QImage icon(32, 32, QImage::Format_ARGB32);
  // Plain red, so that pixelsOf() can count the icon apart from the black and white around it.
  icon.fill(QColor(255, 0, 0));
  QDir().mkpath(data + "/icons/hicolor/32x32/apps");
  ASSERT_TRUE(icon.save(data + "/icons/hicolor/32x32/apps/pebra-example-tune.png"));

  processes->latest()->feed(
      line(R"({"title":"Song","artist":"A","playing":true,"bundleIdentifier":"org.example.Tune"})"));
  controller->setActiveView(QStringLiteral("media"));
  controller->setIsOpen(true);
  QQuickItem* badge = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    const auto found = itemsOf(rootItem, "SourceBadge");
    badge = found.isEmpty() ? nullptr : found.first();
    return badge && badge->width() > 0;
  }, test::kPatienceMs));
  const auto texts = itemsOf(badge, "QQuickText");
  ASSERT_EQ(texts.size(), 1);
  EXPECT_EQ(texts.first()->property("text").toString(), "Tune Player");
  const auto images = itemsOf(badge, "QQuickImage");
  ASSERT_EQ(images.size(), 1);
  EXPECT_EQ(images.first()->width(), 16);
  ASSERT_TRUE(QTest::qWaitFor([&] { return images.first()->property("status").toInt() == 1; }, test::kPatienceMs));  // Ready

  // The icon is drawn, 16 × 16, inside the badge.
  QImage img;
  // A full icon is 16 × 16 = 256 pixels; 220 leaves room for edges blended when the 32 pixel
  // picture is scaled down.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    img = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
    return pixelsOf(img, sceneRect(images.first()), 0) >= 220;
  }, test::kPatienceMs));
  // Looks 4 pixels further out on each side. More than 276 red pixels there would mean that the
  // icon is drawn larger than its place.
  EXPECT_LE(pixelsOf(img, sceneRect(images.first()).adjusted(-4, -4, 4, 4), 0), 256 + 20);
  keepShot(img.copy(0, 0, img.width(), 200), QStringLiteral("media-header-source"));

  // Nothing playing: no badge.
  processes->latest()->feed(line(R"({"title":""})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !badge->isVisible(); }, test::kPatienceMs));
}

TEST_F(ScreenFixture, WaveformTakesTheNewColourWhileShown) {
  // In custom mode the hex value decides the colour, so the test can choose ones that are easy to
  // count.
  settings->setWaveformColorModeRaw(QStringLiteral("custom"));
  settings->setWaveformColorHex(QStringLiteral("#FF0000"));
  play("Song");
  QQuickItem* wave = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    wave = rootItem->findChild<QQuickItem*>(QStringLiteral("activityWaveform"));
    return wave && wave->isVisible() && wave->width() > 0;
  }, test::kPatienceMs));
  auto grab = [&] { return window->grabWindow().convertToFormat(QImage::Format_ARGB32); };
  QImage img;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    img = grab();
    // The bars move and may be low in a single frame, so the test waits for a frame with enough of
    // the colour.
    return pixelsOf(img, sceneRect(wave), 0) > 20;
  }, test::kPatienceMs));
  auto closedCrop = [&] {
    // Reaches 290 to the left of the waveform, enough to hold the whole closed form of 280.
    const QRect around = sceneRect(wave).adjusted(-290, -10, 30, 10);
    return img.copy(around).scaled(around.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  };
  keepShot(closedCrop(), QStringLiteral("waveform-closed-red"));

  settings->setWaveformColorHex(QStringLiteral("#0000FF"));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    img = grab();
    return pixelsOf(img, sceneRect(wave), 2) > 20;
  }, test::kPatienceMs));
  // Uses the frame in which blue was found, so the old colour must have gone completely and not
  // just from some bars.
  EXPECT_EQ(pixelsOf(img, sceneRect(wave), 0), 0);
  keepShot(closedCrop(), QStringLiteral("waveform-closed-blue"));

  // The media page's waveform follows too, and so does the artwork mode.
  controller->setActiveView(QStringLiteral("media"));
  controller->setIsOpen(true);
  QQuickItem* page = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    page = rootItem->findChild<QQuickItem*>(QStringLiteral("pageWaveform"));
    return page && page->isVisible() && page->width() > 0;
  }, test::kPatienceMs));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    img = grab();
    return pixelsOf(img, sceneRect(page), 2) > 50;
  }, test::kPatienceMs));
  // Lets the panel finish opening, so the kept picture is not taken halfway.
  settle();
  keepShot(grab().copy(0, 0, img.width(), 330), QStringLiteral("waveform-page-blue"));
  settings->setWaveformColorHex(QStringLiteral("#FF0000"));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    img = grab();
    // Both conditions are asked of the same frame: the new colour is there and the old one has
    // left the page.
    return pixelsOf(img, sceneRect(page), 0) > 50 && pixelsOf(img, sceneRect(page), 2) == 0;
  }, test::kPatienceMs));
  settle();
  keepShot(grab().copy(0, 0, img.width(), 330), QStringLiteral("waveform-page-red"));
  // Artwork mode without artwork: the fallback grey, neither red nor blue.
  settings->setWaveformColorModeRaw(QStringLiteral("artwork"));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    img = grab();
    return pixelsOf(img, sceneRect(page), 0) == 0 && pixelsOf(img, sceneRect(page), 2) == 0;
  }, test::kPatienceMs));
}

TEST_F(ScreenFixture, EveryTextFollowsAChangeOfLanguage) {
  settings->setLanguageOverride(QStringLiteral("en"));
  // English texts of the table whose Vietnamese differs, and every
  // Vietnamese text.
  QMultiHash<QString, QString> english;
  // Needed because a word can be the English text of one key and the Vietnamese text of another;
  // seeing it on screen then proves nothing.
  QSet<QString> vietnamese;
  for (const QString& key : l10n::keys()) {
    const QStringList row = l10n::row(key);
    vietnamese.insert(row[1]);
    // Texts that are the same in both languages cannot show whether a change was followed, so they
    // are not looked for.
    if (row[1] != row[0]) english.insert(row[0], key);
  }
  // Lists the visible texts that can only be English. An empty list after the switch means that no
  // such text was left behind.
  auto englishShown = [&] {
    QStringList out;
    for (QQuickItem* t : itemsOf(rootItem, "QQuickText")) {
      const QString text = t->property("text").toString();
      if (english.contains(text) && !vietnamese.contains(text)) out << text;
    }
    return out;
  };

  // Closed, with the date beside the notch.
  settings->setSideLeft(SideItem::date);
  auto sideTexts = [&] {
    QStringList out;
    for (QQuickItem* t : itemsOf(rootItem, "QQuickText")) out << t->property("text").toString();
    return out;
  };
  // The expected day is worked out on each poll, in the language set at that time. The same
  // condition therefore asks for the Vietnamese text after the switch, and a date change during
  // the wait does not matter.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sideTexts().contains(SidesActivity::day(QDate::currentDate())); }, test::kPatienceMs));
  settings->setLanguageOverride(QStringLiteral("vi"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return sideTexts().contains(SidesActivity::day(QDate::currentDate())); }, test::kPatienceMs))
      << sideTexts().join(" | ").toStdString();
  settings->setLanguageOverride(QStringLiteral("en"));
  // Clears the side again, so that its date is not among the texts of the pages below.
  settings->setSideLeft(SideItem::none);

  for (const char* page : {"home", "media", "bluetooth", "translate", "notes"}) {
    SCOPED_TRACE(page);
    controller->setActiveView(QString::fromLatin1(page));
    controller->setIsOpen(true);
    // The title and the tabs at least.
    ASSERT_TRUE(QTest::qWaitFor([&] { return englishShown().size() >= 2; }, test::kPatienceMs));
    // Kept for the failure message, to show what was on screen before the switch.
    const QStringList before = englishShown();
    settings->setLanguageOverride(QStringLiteral("vi"));
    // Waits out the title's cross-fade.
    EXPECT_TRUE(QTest::qWaitFor([&] { return englishShown().isEmpty(); }, test::kPatienceMs))
        << "still in English: " << englishShown().join(" | ").toStdString()
        << "; before: " << before.join(" | ").toStdString();
    keepShot(window->grabWindow(), QStringLiteral("language-vi-") + QLatin1String(page));
    settings->setLanguageOverride(QStringLiteral("en"));
    // Waits for English to return, so the next page does not start with texts still changing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return englishShown().size() >= 2; }, test::kPatienceMs));
  }
}

}  // namespace
}  // namespace pebra
