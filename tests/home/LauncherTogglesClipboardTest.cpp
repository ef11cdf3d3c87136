/*
 * Drives the launcher, toggles and clipboard widgets in a real window and checks some of their
 * models' functions directly. Each fixture builds the settings or manager its widget reads, loads
 * the view through HomeView::load and then sets the view's action as a property. Tests click or
 * point at items found by object name, and wait where a process, the layout or the clipboard
 * answers later. Replacements for platform services are installed for the whole process, so
 * TearDown resets them for the next test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "HomeView.h"
#include "core/UserDefaults.h"
#include "core/Uuids.h"
#include "home/ClipboardWidgetModel.h"
#include "home/LauncherWidgetModel.h"
#include "home/TogglesWidgetModel.h"
#include "notch/NotchController.h"
#include "notch/blocks/PanelBlocks.h"
#include "notch/strips/ActionRunner.h"
#include "platform/AppLauncher.h"
#include "platform/CaptureHiding.h"
#include "platform/ColorScheme.h"
#include "platform/DesktopEntries.h"
#include "platform/KeepAwake.h"
#include "support/FakeClock.h"
#include "support/FakeFrontmostApp.h"
#include "support/FakeLauncher.h"
#include "support/FakeToggles.h"

namespace pebra {
namespace {

// A full path counts only if the file lies directly in one of dirs and ends in .desktop; the id is
// then its file name. Doubled or trailing slashes do not matter. A path with \"..\" is refused
// even where it would lead back into the folder, and so is a subfolder. A bare id passes through
// as it is, with or without the suffix.
TEST(LauncherWidgetTest, WhatAnEntryStarts) {
  const QStringList dirs{"/home/u/.local/share/applications", "/usr/share/applications/"};
  struct Case {
    const char* entry;
    std::optional<QString> id;
  } cases[] = {
      {"/usr/share/applications/org.example.Mail.desktop", "org.example.Mail.desktop"},
      {"/usr/share/applications//org.example.Mail.desktop", "org.example.Mail.desktop"},
      {"/home/u/.local/share/applications/mine.desktop", "mine.desktop"},
      {"org.example.Mail", "org.example.Mail"},
      {"org.example.Mail.desktop", "org.example.Mail.desktop"},
      {"../x", std::nullopt},
      {"..", std::nullopt},
      {"/usr/share/applications/../applications/org.example.Mail.desktop", std::nullopt},
      {"/usr/share/applications/sub/org.example.Mail.desktop", std::nullopt},
      {"/tmp/evil.desktop", std::nullopt},
      {"/usr/share/applications/readme.txt", std::nullopt},
      {"applications/org.example.Mail.desktop", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LauncherWidgetModel::launchId(c.entry, dirs), c.id) << c.entry;
}

// Applications in the test's XDG data folder; each Exec touches its marker.
struct LauncherView : HomeView {
  QTemporaryDir markers;
  QString apps = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("applications");
  UserDefaults defaults{test::tempRoot() + "/launcher-defaults.json"};
  AppSettings settings{defaults};
  NotchController controller;
  QStringList opened;

  void SetUp() override {
    // Without the variable, apps would be a path relative to the working directory, so stop before
    // creating it.
    ASSERT_TRUE(qEnvironmentVariableIsSet("XDG_DATA_HOME"));
    ASSERT_TRUE(QDir().mkpath(apps));
    ActionRunner::setOpenSettings([this](AppSettings&, const QString& panel) { opened << panel; });
  }
  void TearDown() override {
    HomeView::TearDown();
    // The fixture's members are destroyed before those of HomeView, so a view left to the base
    // class would outlive the settings and controller it uses.
    view.reset();
    // The handler captured this fixture and must not outlive it.
    ActionRunner::setOpenSettings({});
    platform::Launcher::reset();
  }
  // Writes a desktop file and returns its full path, the form in which the tests put it into the
  // settings. The file is closed on return, so its text is on disk before a widget reads it. The
  // Vietnamese name differs, which shows if the wrong language is picked.
  QString entry(const QString& id, const QString& name) {
    const QString path = QDir(apps).filePath(id + ".desktop");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nName[vi]=%1 (vi)\nExec=touch %2\n")
                .arg(name, markers.filePath(id))
                .toUtf8());
    return path;
  }
  void show() {
    load("LauncherWidget", {{"settings", QVariant::fromValue(&settings)}}, QSize(264, 130));
    // The board's launched action: close unless pinned.
    QJSEngine::setObjectOwnership(&controller, QJSEngine::CppOwnership);
    // The outer function keeps the controller as c and returns the function without arguments that
    // the view calls. Ownership is set before newQObject because the engine may otherwise collect
    // an object without a parent, and this one is a member of the fixture.
    view->setProperty("launched", QVariant::fromValue(engine.evaluate("(function(c) { return function() { c.close() } })")
                                                          .call({engine.newQObject(&controller)})));
  }
};

TEST_F(LauncherView, EmptyNineAndLaunching) {
  settings.setLauncherApps({});
  show();
  EXPECT_TRUE(visible("launcherChoose"));
  EXPECT_FALSE(visible("launcherGrid"));
  EXPECT_TRUE(shot("launcher-empty.png"));
  click("launcherChoose");
  EXPECT_EQ(opened, QStringList{"home"});

  QStringList nine;
  for (int i = 0; i < 9; ++i) nine << entry(QStringLiteral("org.example.App%1").arg(i), QStringLiteral("App %1").arg(i));
  settings.setLauncherApps(nine);
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible("launcherApp.8"); }, test::kPatienceMs));
  EXPECT_FALSE(visible("launcherChoose"));
  // Cells can exist before the grid has placed them. Cell 8 lying below cell 4 shows that the
  // third row is laid out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return item("launcherApp.8")->y() > item("launcherApp.4")->y(); },
                              test::kPatienceMs));
  for (int i = 0; i < 9; ++i) {
    QQuickItem* cell = item(QStringLiteral("launcherApp.%1").arg(i));
    EXPECT_DOUBLE_EQ(cell->width(), 34);
    EXPECT_DOUBLE_EQ(cell->height(), 34);
    // Four columns, 34 wide with gaps of 10, and rows 34 high with gaps of 4: cell 6 is in column
    // 2 of row 1, at x 88 and y 38.
    EXPECT_DOUBLE_EQ(cell->x(), (i % 4) * 44) << i;
    EXPECT_DOUBLE_EQ(cell->y(), (i / 4) * 38) << i;
  }
  auto* model = qobject_cast<LauncherWidgetModel*>(view->property("model").value<QObject*>());
  EXPECT_EQ(model->apps()[2].toMap()["name"], "App 2");
  EXPECT_TRUE(shot("launcher-nine.png"));

  // A click starts the entry's command and closes the panel.
  controller.setIsOpen(true);
  click("launcherApp.3");
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(markers.filePath("org.example.App3")); }, test::kPatienceMs));
  EXPECT_FALSE(controller.isOpen());

  // Pinned: started, the panel stays.
  controller.setIsOpen(true);
  controller.setPinned(true);
  // A different app from before: the marker of App3 already exists and would end the wait at once.
  click("launcherApp.5");
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(markers.filePath("org.example.App5")); }, test::kPatienceMs));
  EXPECT_TRUE(controller.isOpen());
}

TEST_F(LauncherView, RefusedEntriesStartNothing) {
  auto fake = std::make_unique<test::FakeLauncher>();
  // install takes the fake over; this pointer is how the test still reads what was launched.
  test::FakeLauncher* launcher = fake.get();
  platform::Launcher::install(std::move(fake));
  const QString outside = markers.filePath("stray.desktop");
  {
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nName=Stray\nExec=touch /nonexistent\n");
  }
  // Refused entries keep their cells, so the good one is cell 2.
  settings.setLauncherApps({"../x", outside, entry("org.example.Fine", "Fine")});
  show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible("launcherApp.2"); }, test::kPatienceMs));
  click("launcherApp.0");
  click("launcherApp.1");
  EXPECT_TRUE(launcher->launched.isEmpty());
  // The good entry shows that clicks do reach the launcher, so the empty list above means a
  // refusal and not a missed click.
  click("launcherApp.2");
  EXPECT_EQ(launcher->launched, QStringList{"org.example.Fine.desktop"});
}

// The quick toggles on fakes: dark mode there or not, keeping awake, no
// capture hiding (as on X11).
struct TogglesView : HomeView {
  UserDefaults defaults{test::tempRoot() + "/toggles-widget-defaults.json"};
  AppSettings settings{defaults};
  test::FakeColorScheme* scheme = nullptr;
  test::FakeKeepAwake* awake = nullptr;
  std::unique_ptr<QuickTogglesManager> toggles;
  QObject locks;

  // `dark` says whether the desktop has a dark mode at all, not whether it is on; false leaves
  // only the awake and clean switches. The fakes go in before the manager and view are made, so
  // that these find them, and the raw pointers let tests read them after they are handed over.
  void make(bool dark) {
    auto s = std::make_unique<test::FakeColorScheme>(dark);
    scheme = s.get();
    platform::Appearance::install(std::move(s));
    auto a = std::make_unique<test::FakeKeepAwake>();
    awake = a.get();
    platform::Awake::install(std::move(a));
    platform::WindowCapture::reset();
    settings.setHideFromCapture(false);
    toggles = std::make_unique<QuickTogglesManager>(settings);
    load("TogglesWidget", {{"toggles", QVariant::fromValue(toggles.get())}}, QSize(264, 90));
    view->setProperty("lockKeyboard", counting(locks));
  }
  void TearDown() override {
    HomeView::TearDown();
    view.reset();
    platform::Appearance::reset();
    platform::Awake::reset();
    platform::WindowCapture::reset();
  }
  // The opacity tells a switch's state: about 0.1 at rest, 0.2 under the pointer and 1.0 when on,
  // which wins over the pointer. The toggle must exist, as the lookup's result is used unchecked.
  double fill(const char* toggle) {
    return itemIn(item(QStringLiteral("toggle.") + toggle), "toggleFill")->property("color").value<QColor>().alphaF();
  }
  QColor caption() { return item("togglesCaption")->property("color").value<QColor>(); }
};

TEST_F(TogglesView, SwitchesHoverAndPresses) {
  make(true);
  // The dot in the prefix keeps togglesCaption and the toggleFill items out of the count.
  EXPECT_EQ(countVisible("toggle."), 3);
  for (const char* t : {"dark", "awake", "clean"}) EXPECT_TRUE(visible(QStringLiteral("toggle.") + t)) << t;
  EXPECT_LT(item("toggle.dark")->x(), item("toggle.awake")->x());
  EXPECT_LT(item("toggle.awake")->x(), item("toggle.clean")->x());
  EXPECT_DOUBLE_EQ(item("toggle.awake")->width(), 27);
  EXPECT_DOUBLE_EQ(item("toggle.awake")->height(), 34);
  EXPECT_EQ(text("togglesCaption"), "Point at a switch");
  EXPECT_NEAR(caption().alphaF(), 0.35, 0.01);
  EXPECT_NEAR(fill("awake"), 0.1, 0.01);

  // Pointing at keep awake, then away.
  pointAt(item("toggle.awake"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return text("togglesCaption") == "Keep awake"; }, test::kPatienceMs));
  EXPECT_NEAR(caption().alphaF(), 0.75, 0.01);
  EXPECT_NEAR(fill("awake"), 0.2, 0.01);
  EXPECT_NEAR(fill("dark"), 0.1, 0.01);
  EXPECT_TRUE(shot("toggles-hover.png"));
  // The view ends at y 78 (12 + 90 - 24), so this point is in the window but below the view.
  QTest::mouseMove(&window, QPoint(250, 80));
  ASSERT_TRUE(QTest::qWaitFor([&] { return text("togglesCaption") == "Point at a switch"; }, test::kPatienceMs));
  EXPECT_NEAR(caption().alphaF(), 0.35, 0.01);
  EXPECT_NEAR(fill("awake"), 0.1, 0.01);

  // Dark mode: flipped in the system; the switch turns white.
  click("toggle.dark");
  EXPECT_EQ(scheme->writes, 1);
  EXPECT_TRUE(scheme->isDark);
  EXPECT_NEAR(fill("dark"), 1.0, 0.01);

  // The keyboard switch runs the lock action and never turns on.
  click("toggle.clean");
  EXPECT_EQ(locks.objectName(), "x");
  EXPECT_FALSE(toggles->on().contains(QuickToggle::clean));
  EXPECT_NEAR(fill("clean"), 0.2, 0.01);  // hovered, not on
  EXPECT_EQ(scheme->writes, 1);
  EXPECT_EQ(awake->requests, 0);
  EXPECT_TRUE(shot("toggles-dark-on.png"));

  // Turned off elsewhere: shown off the next time the widget shows.
  scheme->isDark = false;
  // Setting the fake's field tells nobody, so the switch stays white until showing the widget
  // again reads the state. The pointer is on clean by now, hence 0.1 afterwards and not 0.2.
  EXPECT_NEAR(fill("dark"), 1.0, 0.01);
  view->setVisible(false);
  view->setVisible(true);
  EXPECT_NEAR(fill("dark"), 0.1, 0.01);
}

TEST_F(TogglesView, WithoutDarkModeTwoSwitches) {
  make(false);
  EXPECT_EQ(countVisible("toggle."), 2);
  EXPECT_TRUE(visible("toggle.awake"));
  EXPECT_TRUE(visible("toggle.clean"));
}

// A leave counts only if it names the toggle that is still hovered. If any leave cleared the
// caption, moving from dark to awake would blank it, because dark's leave comes last.
TEST(TogglesWidgetTest, ANeighbourKeepsTheCaption) {
  TogglesWidgetModel m;
  m.hover("dark", true);
  m.hover("awake", true);  // entered before the first one's leave
  m.hover("dark", false);
  EXPECT_EQ(m.hovered(), "awake");
  EXPECT_EQ(m.caption(), "Keep awake");
  m.hover("awake", false);
  EXPECT_EQ(m.hovered(), "");
  EXPECT_EQ(m.caption(), "Point at a switch");
}

ClipItem clipText(const QString& t) { return ClipItem::make(ClipItem::Content::text(t), QDateTime::currentDateTime(), {}); }
ClipItem clipFiles(const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  return ClipItem::make(ClipItem::Content::files(urls), QDateTime::currentDateTime(), {});
}

// Runs of white space become one space, the text is cut at 200 characters, and a space left at the
// end is dropped: 199 a's, a space and b's give just the a's. Characters are counted as the reader
// sees them, so 199 accented e's and an x fit, though they take 399 code units. One file shows its
// name, any other number a count.
TEST(ClipboardWidgetTest, Titles) {
  const QString e = QStringLiteral("e\u0301");  // one character of two code units
  struct Case {
    ClipItem item;
    QString title;
  } cases[] = {
      {clipText("  two\n\n\t  words  "), "two words"},
      {clipText("one"), "one"},
      {clipText(" \n "), ""},
      {clipText(QString(199, 'a') + " " + QString(50, 'b')), QString(199, 'a')},
      {clipText(QString(198, 'a') + " b" + QString(50, 'c')), QString(198, 'a') + " b"},
      {clipText(e.repeated(199) + "xyz"), e.repeated(199) + "x"},
      {ClipItem::make(ClipItem::Content::image("png", "image/png"), QDateTime::currentDateTime(), {}), "Image"},
      {clipFiles({"/home/u/report.pdf"}), "report.pdf"},
      {clipFiles({"/home/u/folder/"}), "folder"},
      {clipFiles({"/a", "/b", "/c"}), "3 files"},
      {clipFiles({}), "0 files"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClipboardWidgetModel::title(c.item), c.title) << c.title.toStdString();
}

// The widget over a history on the offscreen clipboard.
struct ClipboardView : HomeView {
  // Declared before defaults, which needs the path when it is constructed and is destroyed before
  // the folder is removed.
  QTemporaryDir dir;
  UserDefaults defaults{dir.path() + "/defaults.json"};
  test::FakeFrontmostApp front;
  test::FakeClock clock;
  bool readable = true;
  // Declared after front and readable, so the manager goes before the things its environment
  // refers to.
  std::unique_ptr<ClipboardManager> history;
  QObject opened;

  void make(bool enabled) {
    defaults.setValue("clipboardHistory", enabled);
    front.front = test::FakeFrontmostApp::app("org.example.Editor", "Editor");
    ClipboardManager::Environment env;
    env.frontmost = &front;
    // Reads the member at each call, so a test can flip it after make().
    env.readable = [this] { return readable; };
    history = std::make_unique<ClipboardManager>(QGuiApplication::clipboard(), defaults, std::move(env));
    history->start();
    load("ClipboardWidget", {{"clipboard", QVariant::fromValue(history.get())}}, QSize(264, 110));
    view->setProperty("open", counting(opened));
    // The check mark's time runs on the fake clock, so it passes only through advance() and not
    // while a test waits for the view.
    qobject_cast<ClipboardWidgetModel*>(view->property("model").value<QObject*>())->queue = &clock;
  }
  void TearDown() override {
    HomeView::TearDown();
    view.reset();
  }
  QString icon(int row) { return itemIn(item(QStringLiteral("clipRow.%1").arg(row)), "clipIcon")->property("name").toString(); }
  QString title(int row) {
    return itemIn(item(QStringLiteral("clipRow.%1").arg(row)), "clipTitle")->property("text").toString();
  }
  // Takes a place in the history, not a row. Comparing ids tells an item that moved from a new one
  // with the same text.
  QString id(int i) { return uuidText(history->items()[i].id); }
  bool settled() { return test::waitUntilStill(view.get()); }
};

TEST_F(ClipboardView, OffEmptyAndBlocked) {
  make(false);
  EXPECT_EQ(text("clipboardNote"), "Keeps what you copied");
  EXPECT_TRUE(visible("clipboardSetUp"));
  EXPECT_EQ(countVisible("clipRow."), 0);
  EXPECT_TRUE(shot("clipboard-off.png"));
  click("clipboardSetUp");
  EXPECT_EQ(opened.objectName(), "x");

  history->setEnabled(true);
  EXPECT_EQ(text("clipboardNote"), "Nothing copied yet");
  EXPECT_FALSE(visible("clipboardSetUp"));
  readable = false;
  auto* data = new QMimeData;
  data->setText("unreadable");
  // The clipboard takes ownership of data, so the test does not delete it.
  QGuiApplication::clipboard()->setMimeData(data);
  ASSERT_TRUE(QTest::qWaitFor([&] { return history->blocked(); }, test::kPatienceMs));
  EXPECT_EQ(text("clipboardNote"), "Pebra cannot read the clipboard on this desktop.");
  EXPECT_TRUE(shot("clipboard-blocked.png"));
}

TEST_F(ClipboardView, ThreeNewestAndTheCheckMark) {
  make(true);
  for (const char* t : {"first", "second", "third", "fourth"}) history->add(ClipItem::Content::text(t), {});
  history->add(ClipItem::Content::files({QUrl::fromLocalFile("/home/u/a.txt"), QUrl::fromLocalFile("/home/u/b.txt"),
                                         QUrl::fromLocalFile("/home/u/c.txt")}),
               {});
  // Five items give three rows. Waiting until the view is still keeps the checks from reading rows
  // on the move.
  ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && countVisible("clipRow.") == 3; }, test::kPatienceMs));
  EXPECT_FALSE(visible("clipboardNote"));
  EXPECT_EQ(title(0), "3 files");
  EXPECT_EQ(icon(0), "doc");
  EXPECT_EQ(title(1), "fourth");
  EXPECT_EQ(icon(1), "text.alignleft");
  EXPECT_EQ(title(2), "third");
  EXPECT_DOUBLE_EQ(item("clipRow.1")->height(), 20);
  EXPECT_TRUE(shot("clipboard-three.png"));

  // A click copies "third" back: it goes on top with the mark for 1.2 s.
  const QString third = id(2);
  click("clipRow.2");
  EXPECT_EQ(id(0), third);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "third");
  // The history changes order at once, but the rows follow later.
  ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && title(0) == "third"; }, test::kPatienceMs));
  EXPECT_EQ(icon(0), "checkmark");
  // Compared as rgba() because == on QColor also looks at the colour spec and finer channel
  // values.
  EXPECT_EQ(itemIn(item("clipRow.0"), "clipIcon")->property("color").value<QColor>().rgba(), Meter::battery().rgba());
  EXPECT_EQ(icon(1), "doc");
  EXPECT_TRUE(shot("clipboard-copied.png"));

  // A second click within 1.2 s moves the mark; the first one's time
  // passing leaves it there.
  clock.advance(0.6);
  // The order is now third, files, fourth, second, first, so row 2 holds \"fourth\".
  const QString fourth = id(2);
  click("clipRow.2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && title(0) == "fourth"; }, test::kPatienceMs));
  EXPECT_EQ(icon(0), "checkmark");
  EXPECT_EQ(icon(1), "text.alignleft");
  // The clock reaches 1.2 s, when the first click's time is up, but the mark now belongs to
  // \"fourth\", clicked at 0.6 s. It goes at 1.8 s, with the next step.
  clock.advance(0.6);
  EXPECT_EQ(icon(0), "checkmark");
  clock.advance(0.6);
  EXPECT_EQ(icon(0), "text.alignleft");
  EXPECT_EQ(history->items().size(), 5);  // copying back records nothing new
  EXPECT_EQ(id(0), fourth);
}

}  // namespace
}  // namespace pebra
