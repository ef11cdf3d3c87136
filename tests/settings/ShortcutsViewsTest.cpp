/*
 * Drives the shortcuts widget and its options through a QML harness, with a real ShortcutsRunner
 * whose program is a shell script in a temporary directory. Tests steer the script with files
 * beside it: "listing" is what it prints, "holdlist" and "hold" keep it waiting while they exist,
 * and "runcode" is its exit code. The runner takes its time and queue from a fake clock, so delays
 * pass through clock.advance(), while the script is a real process and its results are awaited.
 * The chosen shortcuts live in the shared settings, which the views follow.
 */
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "SettingsWindowSupport.h"
#include "services/ShortcutsRunner.h"
#include "services/ShortcutsView.h"
#include "support/FakeClock.h"

namespace pebra {
namespace {

using test::kPatienceMs;

// The widget and the options on a black plate, over a runner whose tool is
// a script: it prints the listing file and holds a run while "hold" exists.
constexpr const char* kHarness = R"(
import QtQuick
import QtQuick.Layouts
import Pebra.Home
import Pebra.Settings

Rectangle {
    width: 640
    height: 360
    color: "black"
    property alias widget: widget
    ShortcutsWidget {
        id: widget
        objectName: "widget"
        x: 12
        y: 12
        width: 200
        height: 160
    }
    Rectangle {
        x: 240
        width: 400
        height: 360
        color: palette.window
        ColumnLayout {
            x: 10
            y: 10
            width: 380
            ShortcutsOptions { objectName: "options" }
        }
    }
}
)";

class ShortcutsViewsTest : public test::SettingsWindowFixture {
 protected:
  void SetUp() override {
    SettingsWindowFixture::SetUp();
    ASSERT_TRUE(dir.isValid());
    QFile tool(dir.filePath("shortcuts"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    // The script finds the control files through its own path, so the working directory doesn't
    // matter. Without a "runcode" file a run exits with 0.
    tool.write(
        "#!/bin/sh\nd=$(dirname \"$0\")\n"
        "case \"$1\" in\nlist) while [ -e \"$d/holdlist\" ]; do sleep 0.02; done; cat \"$d/listing\";;\n"
        "run) while [ -e \"$d/hold\" ]; do sleep 0.02; done; exit $(cat \"$d/runcode\" 2>/dev/null || echo 0);;\nesac\n");
    // Closed before any run, since Linux refuses to execute a file that is still open for writing.
    tool.close();
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ShortcutsRunner::Environment env;
    env.program = dir.filePath("shortcuts");
    env.now = [this] { return clock.now(); };
    env.queue = &clock;
    runner = std::make_unique<ShortcutsRunner>(env);
    // Kept as an optional, so that TearDown can restore "no stored choice" as distinct from an
    // empty list.
    saved = settings().shortcutIDs();
  }
  void TearDown() override {
    // The views go first, so restoring the saved list doesn't update a harness that is about to be
    // deleted.
    root.reset();
    settings().setShortcutIDs(saved);
    SettingsWindowFixture::TearDown();
  }
  // Opening for writing truncates, so empty content both clears a listing and creates a hold file,
  // where only existence counts. The file is closed on return, ready for the script to read.
  void write(const QString& name, const QByteArray& content) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  // The number is padded to twelve digits: uuid(3) ends in 000000000003. The same i thus names the
  // same shortcut in a listing and in the settings.
  static QString uuid(int i) { return QString("00000000-0000-4000-8000-%1").arg(i, 12, 10, QChar('0')); }
  void list(int n, const QString& prefix = "Shortcut") {
    QByteArray out;
    for (int i = 0; i < n; ++i) out += (prefix + " " + QString::number(i) + " (" + uuid(i) + ")\n").toUtf8();
    write("listing", out);
  }
  // The harness, with the runner handed to both views.
  bool show(bool waitForListing = true) {
    QQmlComponent component(&engine);
    component.setData(kHarness, QUrl("qrc:/shortcuts-harness.qml"));
    if (!component.isReady()) {
      ADD_FAILURE() << component.errorString().toStdString();
      return false;
    }
    // create() hands the object to its caller, so root owns the harness from here. Setting the
    // window's content item as parent item below places it in the scene but doesn't take
    // ownership.
    root.reset(qobject_cast<QQuickItem*>(component.create()));
    if (!root) return false;
    for (QObject* o : test::objectsUnder(root.get()))
      if (o->objectName() == "widget" || o->objectName() == "options") o->setProperty("runner", QVariant::fromValue(runner.get()));
    runner->refresh();  // as the views do when they show
    window.resize(640, 360);
    root->setParentItem(window.contentItem());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, kPatienceMs)) return false;
    // A test that holds the listing back passes false, because loaded() could not become true
    // before the wait ran out.
    return !waitForListing || QTest::qWaitFor([&] { return runner->loaded(); }, kPatienceMs);
  }
  // Matches the whole name, and isVisible() also takes hidden ancestors into account, so an item
  // inside a hidden parent is left out.
  QList<QQuickItem*> visible(const QString& name) {
    QList<QQuickItem*> out;
    for (QObject* o : test::objectsUnder(window.contentItem()))
      if (auto* i = qobject_cast<QQuickItem*>(o); i && o->objectName() == name && i->isVisible()) out << i;
    return out;
  }
  // The dot in the prefix keeps names such as "shortcutRow" and "shortcutsGrid" out of the result.
  QList<QQuickItem*> buttons() {
    QList<QQuickItem*> out;
    for (QObject* o : test::objectsUnder(window.contentItem()))
      if (auto* i = qobject_cast<QQuickItem*>(o); i && o->objectName().startsWith("shortcut.") && i->isVisible()) out << i;
    return out;
  }
  void shot(const QString& name) {
    test::waitUntilStill(window.contentItem());
    const QString path = test::shotsDir() + "/shortcuts/" + name + ".png";
    // Saving an image doesn't create missing directories.
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(window.grabWindow().save(path)) << path.toStdString();
  }

  QTemporaryDir dir{test::tempRoot() + "/shortcut-views-XXXXXX"};
  test::FakeClock clock;
  std::unique_ptr<ShortcutsRunner> runner;
  std::optional<QStringList> saved;
  QQmlEngine engine;
  QQuickWindow window;
  // Declared last and so destroyed first: the items go before the window, the engine and the
  // runner they refer to.
  std::unique_ptr<QQuickItem> root;
};

TEST_F(ShortcutsViewsTest, GridFollowsTheCount) {
  struct Case {
    int count;
    int columns;
    double height;
    int lines;
  };
  // Three buttons stack in one column, giving three rows. Four make two rows of two, with room for
  // 34 high buttons and two-line names. Five and six need three rows again, so the height returns
  // to 21 and names to one line.
  const Case cases[] = {{3, 1, 21, 1}, {4, 2, 34, 2}, {5, 2, 21, 1}, {6, 2, 21, 1}};
  settings().setShortcutIDs(std::nullopt);
  // Nine are listed so that the last check sees the list cut to six rather than simply running
  // out.
  list(9, "A rather long shortcut name");
  ASSERT_TRUE(show());
  QQuickItem* grid = visible("shortcutsGrid").value(0);
  ASSERT_TRUE(grid);
  for (const Case& c : cases) {
    QStringList ids;
    for (int i = 0; i < c.count; ++i) ids << uuid(i);
    settings().setShortcutIDs(ids);
    // Read with no wait after the setting changes, so the views have to follow the settings signal
    // directly.
    const QList<QQuickItem*> shown = buttons();
    ASSERT_EQ(shown.size(), c.count);
    EXPECT_EQ(grid->property("columns").toInt(), c.columns) << c.count;
    EXPECT_DOUBLE_EQ(shown.first()->height(), c.height) << c.count;
    EXPECT_EQ(visible("shortcutName").first()->property("maximumLineCount").toInt(), c.lines) << c.count;
    shot(QString("widget-%1").arg(c.count));
  }
  settings().setShortcutIDs(std::nullopt);
  EXPECT_EQ(buttons().size(), 6);  // no choice: the first six
}

TEST_F(ShortcutsViewsTest, BadgesOfARun) {
  settings().setShortcutIDs(std::nullopt);
  list(2);
  ASSERT_TRUE(show());
  QQuickItem* first = buttons().value(0);
  ASSERT_TRUE(first);
  // Written before the click; otherwise the run could finish before its running badge was seen.
  write("hold", "");
  click(first);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !visible("badge.running").isEmpty(); }, kPatienceMs));
  click(first);  // while running: nothing more
  shot("badge-running");
  QFile::remove(dir.filePath("hold"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !visible("badge.done").isEmpty(); }, kPatienceMs));
  shot("badge-done");
  clock.advance(2.5);
  // visible() compares whole names, so "badge." matches only a badge with nothing after the dot,
  // not "badge.done".
  EXPECT_TRUE(QTest::qWaitFor([&] { return !visible("badge.").isEmpty() && visible("badge.done").isEmpty(); }, kPatienceMs));
  write("runcode", "1");
  click(buttons().value(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !visible("badge.failed").isEmpty(); }, kPatienceMs));
  shot("badge-failed");
}

TEST_F(ShortcutsViewsTest, EmptyStates) {
  // Before the first listing: nothing at all.
  write("holdlist", "");
  // An empty list is a choice of no shortcuts. A missing choice would show the first ones instead.
  settings().setShortcutIDs(QStringList{});
  list(2);
  ASSERT_TRUE(show(false));
  EXPECT_TRUE(visible("shortcutsNote").isEmpty());
  EXPECT_TRUE(buttons().isEmpty());
  QFile::remove(dir.filePath("holdlist"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return runner->loaded(); }, kPatienceMs));

  // Shortcuts, none chosen: "None chosen" and "Choose", which opens the
  // settings on the home panel.
  ASSERT_EQ(visible("shortcutsNote").size(), 1);
  EXPECT_EQ(visible("shortcutsNote").first()->property("text").toString(), "None chosen");
  QQuickItem* pill = visible("shortcutsPill").value(0);
  ASSERT_TRUE(pill);
  EXPECT_EQ(pill->property("title").toString(), "Choose");
  shot("widget-none-chosen");
  QMetaObject::invokeMethod(pill, "clicked");
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller().window() != nullptr; }, kPatienceMs));
  EXPECT_EQ(controller().nav().panel(), "home");
  closeAndSettle();
}

TEST_F(ShortcutsViewsTest, NoShortcutsAtAll) {
  // An empty listing still counts as loaded, which is what show() waits for here.
  write("listing", "");
  ASSERT_TRUE(show());
  ASSERT_EQ(visible("shortcutsNote").size(), 1);
  EXPECT_EQ(visible("shortcutsNote").first()->property("text").toString(), "No shortcuts yet");
  EXPECT_TRUE(visible("shortcutsPill").isEmpty());  // no Shortcuts application to open
  EXPECT_EQ(visible("shortcutsNone").size(), 1);
  EXPECT_TRUE(visible("addShortcut").isEmpty());
}

TEST_F(ShortcutsViewsTest, OptionsAddRemoveAndStore) {
  settings().setShortcutIDs(QStringList{uuid(0), uuid(1)});
  list(7);
  ASSERT_TRUE(show());
  QQuickItem* add = visible("addShortcut").value(0);
  ASSERT_TRUE(add);
  EXPECT_EQ(add->property("text").toString(), "Add shortcut (2/6)");
  EXPECT_EQ(visible("shortcutRow").size(), 2);
  shot("options");

  // Up to six, then no menu.
  for (int i = 2; i < 6; ++i) settings().setShortcutIDs(ShortcutsView::appending(*settings().shortcutIDs(), uuid(i)));
  // Ids 2 to 5 took the list from two to six, so the menu is gone although the listing still has a
  // seventh shortcut to offer.
  EXPECT_TRUE(visible("addShortcut").isEmpty());
  // Every shortcut chosen: no menu either.
  list(2);
  clock.advance(31);
  runner->refresh();
  // The wait ends when the second listing has cut the seven known shortcuts to two, both among the
  // six stored ids.
  ASSERT_TRUE(QTest::qWaitFor([&] { return runner->all().size() == 2; }, kPatienceMs));
  EXPECT_TRUE(visible("addShortcut").isEmpty());

  // Without a stored choice the first edit stores the visible list.
  settings().setShortcutIDs(std::nullopt);
  QList<QQuickItem*> removes = visible("remove");
  ASSERT_EQ(removes.size(), 2);
  // The order of the object tree need not be the order on screen. Sorted by height in the scene,
  // removes[0] belongs to uuid(0).
  std::sort(removes.begin(), removes.end(), [](QQuickItem* a, QQuickItem* b) {
    return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
  });
  click(removes[0]);
  EXPECT_EQ(settings().shortcutIDs(), QStringList{uuid(1)});
  // Removing the only one stores an empty list, not none.
  click(visible("remove").value(0));
  ASSERT_TRUE(settings().shortcutIDs().has_value());
  EXPECT_TRUE(settings().shortcutIDs()->isEmpty());
  EXPECT_EQ(UserDefaults::standard().value("shortcutIDs").toStringList(), QStringList{});
  // Needed beside the check above, because a missing key also reads as an empty string list.
  EXPECT_TRUE(UserDefaults::standard().contains("shortcutIDs"));
}

TEST_F(ShortcutsViewsTest, TheOptionsListReordersWithOneWritePerMove) {
  settings().setShortcutIDs(QStringList{uuid(0), uuid(1), uuid(2)});
  list(3);
  ASSERT_TRUE(show());
  // From here this local hides the fixture's list(), so the listing has to be written earlier.
  QQuickItem* list = visible("shortcutList").value(0);
  ASSERT_TRUE(list);
  QQuickItem* handles = nullptr;
  for (QObject* o : test::objectsUnder(list))
    if (o->objectName() == "handles") handles = qobject_cast<QQuickItem*>(o);
  ASSERT_TRUE(handles);
  // Created after the list is set up, so that only the drag's writes are counted.
  QSignalSpy writes(&settings(), &AppSettings::shortcutIDsChanged);
  const QPoint at = handles->mapToScene(QPointF(11, 10)).toPoint();
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, at);
  // One move of 57 pixels carries the first row below the other two, turning 0, 1, 2 into 1, 2, 0.
  QTest::mouseMove(&window, at + QPoint(0, 57));
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, at + QPoint(0, 57));
  EXPECT_EQ(writes.count(), 1);
  EXPECT_EQ(settings().shortcutIDs(), (QStringList{uuid(1), uuid(2), uuid(0)}));
}

}  // namespace
}  // namespace pebra
