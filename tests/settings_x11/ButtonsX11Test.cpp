// The Tabs and buttons tab against the real notch, on an X server of the
// test's own with openbox: the whole delegate runs in a child copy of this
// program, the pointer is moved with XTest (xte) as a mouse would, and
// screenshots of the tab, the symbol grid and the kind menu are kept.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>

#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "notch/NotchController.h"
#include "notch/strips/Strips.h"
#include "notch/surface/NotchWindow.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "support/PebraUnderX.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"
#include "support/XDragHelpers.h"

namespace pebra {
namespace {

using test::kPatienceMs;
using test::waitUntil;
using test::glide;
using test::xte;

// Starts the server and window manager, runs the scene in a child process pointed at that display,
// and judges it by exit code and printed result. The last three checks carry the child's output,
// so a failure inside the scene can be read here.
TEST(ButtonsOnX, UnderOpenbox) {
  for (const char* tool : {"Xvfb", "openbox", "xte", "xdotool", "import"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
  // The variable is added for the child alone, so a child that came upon this test would stop here
  // instead of starting a further server and child.
  if (qEnvironmentVariableIsSet("PEBRA_BUTTONS_SCENE")) GTEST_SKIP() << "the scene itself";
  const auto x = test::OwnXServer::xvfb("1512x982");
  ASSERT_TRUE(x->ok());
  test::Openbox wm(*x, false);
  ASSERT_TRUE(wm.running());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", x->display());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("PEBRA_BUTTONS_SCENE", "1");
  std::unique_ptr<QProcess> child(test::runSelf("ButtonsScene.DISABLED_Run", env));
  // The output is read before the kill, so a scene still running after 200 seconds shows how far
  // it got. The kill precedes the ASSERT because a failed ASSERT leaves the test at once.
  const bool finished = child->waitForFinished(200000);
  const QString out = QString::fromLocal8Bit(child->readAll());
  if (!finished) child->kill();
  ASSERT_TRUE(finished) << out.toStdString();
  EXPECT_EQ(child->exitCode(), 0) << out.toStdString();
  // A skipped scene also exits with 0, so the exit code alone would not show that it ran; gtest
  // does not count a skipped test as passed.
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

// ---- The scene ----------------------------------------------------------------

QList<QQuickItem*> named(QQuickWindow* w, const QString& name) {
  // Hidden items are left out, so an empty list can mean "not shown yet" or "closed again", and
  // the scene waits on both. Where one item is wanted, value(0) turns an empty list into null.
  QList<QQuickItem*> out;
  for (QObject* o : test::objectsUnder(w->contentItem()))
    if (auto* item = qobject_cast<QQuickItem*>(o); item && o->objectName() == name && item->isVisible()) out << item;
  return out;
}

// The topmost visible item of that name under root.
QQuickItem* under(QQuickItem* root, const QString& name) {
  // The strict comparison keeps the first item found when two lie at the same height; null comes
  // back when none matches.
  QQuickItem* found = nullptr;
  for (QObject* o : test::objectsUnder(root))
    if (auto* item = qobject_cast<QQuickItem*>(o); item && o->objectName() == name && item->isVisible())
      if (!found || item->mapToScene({0, 0}).y() < found->mapToScene({0, 0}).y()) found = item;
  return found;
}

// Local to scene to screen coordinates, since xte moves the pointer on the whole screen. The item
// must already be in a window, which does the last step.
QPoint global(QQuickItem* item, QPointF local) {
  return item->window()->mapToGlobal(item->mapToScene(local).toPoint());
}
QPoint centre(QQuickItem* item) { return global(item, QPointF(item->width() / 2, item->height() / 2)); }

bool moveTo(QPoint p) { return xte(QStringLiteral("mousemove %1 %2").arg(p.x()).arg(p.y())); }
bool clickAt(QPoint p) {
  if (!moveTo(p)) return false;
  // qWait runs the event loop, so this process, which owns the windows being clicked, can handle
  // the move before the press arrives.
  QTest::qWait(50);
  return xte("mouseclick 1");
}

void shot(const QString& name) {
  const QString path = test::shotsDir() + "/settings-buttons-x11/" + name + ".png";
  QDir().mkpath(QFileInfo(path).path());
  QProcess p;
  // Captures the root window, so notch and settings window appear together as on screen. EXPECT
  // records a failed capture and lets the scene go on.
  p.start("import", {"-window", "root", path});
  EXPECT_TRUE(p.waitForFinished(kPatienceMs) && p.exitCode() == 0) << path.toStdString();
}

// The symbols the open notch shows down its right column, top to bottom.
QStringList rightColumn(QQuickWindow* notch) {
  QList<QQuickItem*> buttons;
  for (QObject* o : test::objectsUnder(notch->contentItem())) {
    // The class name is matched by its start because QML adds a suffix to the names of the classes
    // it generates. Buttons with a true circle property are left out.
    auto* item = qobject_cast<QQuickItem*>(o);
    if (item && item->isVisible() && QByteArray(o->metaObject()->className()).startsWith("NotchIconButton") &&
        !o->property("circle").toBool())
      buttons << item;
  }
  // Tree order need not be screen order, and the buttons may have different parents, so scene
  // positions are compared rather than each item's own y.
  std::sort(buttons.begin(), buttons.end(),
            [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
  QStringList out;
  for (QQuickItem* b : buttons) out << Strips::symbol(b->property("button"));
  return out;
}

// The labels under the open notch's bottom tabs, left to right.
QStringList bottomRow(QQuickWindow* notch) {
  QList<QQuickItem*> tabs;
  for (QObject* o : test::objectsUnder(notch->contentItem())) {
    // The underscore closes the type's name: a class called BottomTabBar_1, say, would not match.
    auto* item = qobject_cast<QQuickItem*>(o);
    if (item && item->isVisible() && QByteArray(o->metaObject()->className()).startsWith("BottomTab_")) tabs << item;
  }
  std::sort(tabs.begin(), tabs.end(),
            [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).x() < b->mapToScene({0, 0}).x(); });
  QStringList out;
  for (QQuickItem* t : tabs) out << t->property("label").toString();
  return out;
}

QStringList symbols(const NotchStrip& strip) {
  QStringList out;
  for (const NotchButton& b : strip) out << b.symbol;
  return out;
}

// The DISABLED_ prefix keeps gtest from running this by default; the variable check covers a run
// with disabled tests switched on, where no private X server would be there.
TEST(ButtonsScene, DISABLED_Run) {
  if (!qEnvironmentVariableIsSet("PEBRA_BUTTONS_SCENE")) GTEST_SKIP() << "run by ButtonsOnX only";
  // Both are stored before the delegate is made, so start-up finds them. English matters further
  // down, where a menu entry is found by its text.
  UserDefaults::standard().setValue("welcomeSeen", true);
  UserDefaults::standard().setValue("pebra.lang", "en");
  AppSettings& settings = AppSettings::shared();
  settings.setRightButtons(defaultRight());
  settings.setBottomButtons(defaultBottom());

  AppDelegate::Environment env;
  env.adapterProgram = QString();
  env.handleTerminateSignal = false;
  AppDelegate app(env);
  app.applicationDidFinishLaunching();
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(waitUntil([&] { return app.window()->isExposed(); }, kPatienceMs));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // On the 1512x982 screen this is (755, 6), just under the top edge, and the resting point below
  // is (755, 961).
  const QPoint notchPoint(screen.center().x(), 6);
  const QPoint away(screen.center().x(), screen.bottom() - 20);
  // Hovering alone opens the notch. The wait for stillness comes second, so that positions read
  // afterwards are those of the finished layout and not of the opening animation.
  auto openNotch = [&] {
    glide(away, notchPoint);
    return waitUntil([&] { return app.controller().isOpen(); }, kPatienceMs) &&
           test::waitUntilStill(app.window()->contentItem());
  };
  // Ends with the pointer where openNotch starts its next glide.
  auto closeNotch = [&] {
    glide(notchPoint, away);
    return waitUntil([&] { return !app.controller().isOpen(); }, kPatienceMs);
  };

  auto& c = SettingsWindowController::shared();
  c.show(settings, std::nullopt, SettingsTab::buttons);
  auto* w = qobject_cast<QQuickWindow*>(c.window());
  ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w, kPatienceMs));
  QQuickItem* right = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (right = named(w, "editor.right").value(0)) != nullptr; }, kPatienceMs));
  ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
  QTest::qWait(300);
  shot("tab");

  // The second row's handle, dragged below the third row.
  const NotchStrip before = settings.rightButtons();
  ASSERT_EQ(symbols(before), (QStringList{"music.note", "timer", "house"}));
  QList<QStringList> writes;
  // Records the strip at each change signal, so a repeated write during the drag would show up as
  // an extra entry. With w as context the connection ends with the settings window.
  QObject::connect(&settings, &AppSettings::rightButtonsChanged, w,
                   [&] { writes << symbols(settings.rightButtons()); });
  QQuickItem* handles = under(right, "handles");
  ASSERT_TRUE(handles);
  // Rows are 38 high, so y = 38 + 19 = 57 is the middle of the second row (38 to 76). The target y
  // = 3 * 38 + 12 = 126 lies 12 below the third row's end at 114.
  const QPoint grab = global(handles, QPointF(11, 38 + 19));
  const QPoint below = global(handles, QPointF(11, 3 * 38 + 12));
  ASSERT_TRUE(moveTo(grab));
  QTest::qWait(100);
  ASSERT_TRUE(xte("mousedown 1"));
  glide(grab, below, 16);
  // Waited for with the button still down: the new order is written as soon as the row changes
  // place, not on release.
  ASSERT_TRUE(waitUntil([&] { return !writes.isEmpty(); }, kPatienceMs));
  ASSERT_TRUE(xte("mouseup 1"));
  // Only once the list has left its dragging state are the writes compared, so one made on release
  // is counted too.
  ASSERT_TRUE(waitUntil([&] { return !under(right, "buttonList")->property("dragging").toBool(); }, kPatienceMs));
  const QStringList order{"music.note", "house", "timer"};
  EXPECT_EQ(writes, QList<QStringList>{order});  // one index change, one write
  // Stored data that cannot be decoded becomes an empty strip and fails the comparison.
  EXPECT_EQ(decodeStrip(UserDefaults::standard().dataValue("rightButtonsJSON")).value_or(NotchStrip()),
            settings.rightButtons());
  ASSERT_TRUE(openNotch());
  EXPECT_EQ(rightColumn(app.window()), order);
  shot("notch-right-column");
  ASSERT_TRUE(closeNotch());

  // The symbol grid of the bottom row's first button.
  QQuickItem* bottom = named(w, "editor.bottom").value(0);
  ASSERT_TRUE(bottom);
  ASSERT_TRUE(test::scrollIntoView(under(bottom, "iconPicker")));
  // A click goes to a fixed screen point, so scrolling has to be over before the picker's centre
  // is worked out.
  ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
  QQuickItem* picker = under(bottom, "iconPicker");
  ASSERT_TRUE(picker);
  ASSERT_TRUE(clickAt(centre(picker)));
  ASSERT_TRUE(waitUntil([&] { return !named(w, "symbol.pin.fill").isEmpty(); }, kPatienceMs));
  ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
  QTest::qWait(200);
  shot("symbol-grid");
  ASSERT_TRUE(clickAt(centre(named(w, "symbol.pin.fill").first())));
  ASSERT_TRUE(waitUntil([&] { return settings.bottomButtons().first().symbol == "pin.fill"; }, kPatienceMs));
  // The grid has to be gone before the next click, which could otherwise land on it instead of the
  // kind menu.
  EXPECT_TRUE(waitUntil([&] { return named(w, "symbol.pin.fill").isEmpty(); }, kPatienceMs));

  // Its kind menu, and "Pin panel" chosen from it.
  QQuickItem* kindMenu = under(bottom, "kindMenu");
  ASSERT_TRUE(kindMenu);
  ASSERT_TRUE(clickAt(centre(kindMenu)));
  QQuickItem* pin = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        // The entry is picked by control type and text, searching the whole window because an open
        // menu is not a child of the button that opened it.
        for (QObject* o : test::objectsUnder(w->contentItem()))
          if (auto* item = qobject_cast<QQuickItem*>(o);
              item && item->isVisible() && o->inherits("QQuickItemDelegate") && o->property("text") == "Pin panel")
            pin = item;
        return pin != nullptr;
      },
      kPatienceMs));
  ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
  QTest::qWait(200);
  shot("kind-menu");
  ASSERT_TRUE(clickAt(centre(pin)));
  ASSERT_TRUE(waitUntil(
      [&] { return settings.bottomButtons().first().action.kind() == NotchAction::Kind::togglePin; }, kPatienceMs));
  ASSERT_TRUE(openNotch());
  const QStringList labels = bottomRow(app.window());
  ASSERT_FALSE(labels.isEmpty());
  // The expected label comes from the same function for the action, so the test does not fix its
  // wording.
  EXPECT_EQ(labels.first(), Strips::tabLabel(NotchAction::make(NotchAction::Kind::togglePin)));
  shot("notch-bottom-pin");
  ASSERT_TRUE(closeNotch());

  // Item pointers taken from w must not be used past this point, as the controller gives up its
  // window on closing.
  c.performClose();
  EXPECT_TRUE(waitUntil([&] { return !c.window(); }, kPatienceMs));
}

}  // namespace
}  // namespace pebra
