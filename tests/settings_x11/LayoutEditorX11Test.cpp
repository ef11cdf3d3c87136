// The Layout tab's editor against the real notch, on an X server of the
// test's own with openbox: the whole delegate runs in a child copy of this
// program, drags are made with XTest (xte) as a mouse would, and screenshots
// of the home page, a drag with its ghost, a full zone and the tasks page
// are kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "notch/NotchController.h"
#include "notch/surface/NotchWindow.h"
#include "settings/AppSettings.h"
#include "settings/LayoutEditor.h"
#include "settings/SettingsNav.h"
#include "settings/SettingsWindowController.h"
#include "support/PebraUnderX.h"
#include "support/QuickSettle.h"
#include "support/SceneRun.h"
#include "support/TestEnv.h"
#include "support/XDragHelpers.h"

namespace pebra {
namespace {

using test::kPatienceMs;
using test::waitUntil;
using test::glide;
using test::xte;

// Prepares the display and leaves the child process to runScene, which gets the variable that lets
// LayoutScene.Run go ahead.
TEST(LayoutEditorOnX, UnderOpenbox) {
  for (const char* tool : {"Xvfb", "openbox", "xte", "xdotool", "import"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
  // Holds in the child, where the variable is set: without this check a child running all tests
  // would start another server.
  if (qEnvironmentVariableIsSet("PEBRA_LAYOUT_SCENE")) GTEST_SKIP() << "the scene itself";
  const auto x = test::OwnXServer::xvfb("1512x982");
  ASSERT_TRUE(x->ok());
  test::Openbox wm(*x, false);
  ASSERT_TRUE(wm.running());
  test::runScene(*x, {{"PEBRA_LAYOUT_SCENE", "1"}}, "LayoutScene.Run", 1);
}

// ---- The scene ----------------------------------------------------------------

QQuickItem* named(QQuickWindow* w, const QString& name) {
  // Returns the first visible match, or null. The null serves both ways in the scene: polled until
  // an item appears, and polled until the ghost card has gone.
  for (QObject* o : test::objectsUnder(w->contentItem()))
    if (auto* item = qobject_cast<QQuickItem*>(o); item && o->objectName() == name && item->isVisible()) return item;
  return nullptr;
}

// The scene position is rounded to whole pixels before the window's place on the screen is added,
// as xte takes integers.
QPoint global(QQuickItem* item, QPointF local) {
  return item->window()->mapToGlobal(item->mapToScene(local).toPoint());
}
QPoint centre(QQuickItem* item) { return global(item, QPointF(item->width() / 2, item->height() / 2)); }

bool moveTo(QPoint p) { return xte(QStringLiteral("mousemove %1 %2").arg(p.x()).arg(p.y())); }

void shot(const QString& name) {
  // Kept in a folder of its own; mkpath below creates it, since import is only given the file to
  // write.
  const QString path = test::shotsDir() + "/settings-layout-x11/" + name + ".png";
  QDir().mkpath(QFileInfo(path).path());
  QProcess p;
  p.start("import", {"-window", "root", path});
  EXPECT_TRUE(p.waitForFinished(kPatienceMs) && p.exitCode() == 0) << path.toStdString();
}

QStringList symbols(const NotchStrip& strip) {
  QStringList out;
  for (const NotchButton& b : strip) out << b.symbol;
  return out;
}

// Presses at `from`, moves the pointer in steps to `to` and, after `during`
// ran with the button still down, lets go.
void dragWith(QPoint from, QPoint to, const std::function<void()>& during = {}) {
  // A failed ASSERT here returns from this helper only, not from the calling test, so each caller
  // checks the outcome of its drag afterwards.
  ASSERT_TRUE(moveTo(from));
  QTest::qWait(80);
  ASSERT_TRUE(xte("mousedown 1"));
  glide(from, to, 16);
  // Gives the event loop time to deliver the last moves, so that `during` and the release see the
  // pointer at `to`.
  QTest::qWait(120);
  // An ASSERT failing inside the callback leaves just the callback, so the button is still
  // released and the next drag does not begin with it held.
  if (during) during();
  ASSERT_TRUE(xte("mouseup 1"));
}

TEST(LayoutScene, Run) {
  // This scene has no DISABLED_ prefix, so an ordinary run reaches it and must skip here, before
  // any settings are touched.
  if (!qEnvironmentVariableIsSet("PEBRA_LAYOUT_SCENE")) GTEST_SKIP() << "run by LayoutEditorOnX only";
  UserDefaults::standard().setValue("welcomeSeen", true);
  UserDefaults::standard().setValue("pebra.lang", "en");
  AppSettings& settings = AppSettings::shared();
  // The scene names buttons by position and expects exact symbol lists, so strips, rows, widgets
  // and media style are all set before the delegate starts.
  settings.setHeaderButtons(defaultHeader());
  settings.setRightButtons(defaultRight());
  settings.setBottomButtons(defaultBottom());
  settings.setHomeRows(2);
  settings.setHomeWidgets(homeWidget::defaults());
  settings.setMediaStyle(MediaStyle::classic);

  AppDelegate::Environment env;
  env.adapterProgram = QString();
  env.handleTerminateSignal = false;
  AppDelegate app(env);
  app.applicationDidFinishLaunching();
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(waitUntil([&] { return app.window()->isExposed(); }, kPatienceMs));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QPoint notchPoint(screen.center().x(), 6);
  const QPoint away(screen.center().x(), screen.bottom() - 20);
  auto openNotch = [&] {
    // The glide crosses the screen from the resting point to the top edge, so the notch opens by
    // hover as it would for a user.
    glide(away, notchPoint);
    return waitUntil([&] { return app.controller().isOpen(); }, kPatienceMs) &&
           test::waitUntilStill(app.window()->contentItem());
  };
  auto closeNotch = [&] {
    glide(notchPoint, away);
    return waitUntil([&] { return !app.controller().isOpen(); }, kPatienceMs);
  };

  auto& c = SettingsWindowController::shared();
  c.show(settings, QStringLiteral("home"), SettingsTab::home);
  auto* w = qobject_cast<QQuickWindow*>(c.window());
  ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w, kPatienceMs));
  QQuickItem* view = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (view = named(w, "layoutEditor")) != nullptr; }, kPatienceMs));
  // The editor object is used to read state and to switch pages; the drags themselves go through
  // the real pointer.
  auto* editor = view->property("editor").value<LayoutEditor*>();
  ASSERT_TRUE(editor);
  // Frames arrive after the view is shown, so the last slot used here and the right zone are
  // awaited before anything is measured or dragged.
  ASSERT_TRUE(waitUntil([&] { return editor->frames().contains("slot7") && editor->frames().contains("right"); },
                        kPatienceMs));
  ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
  QTest::qWait(300);
  shot("home");

  // The frames are the displayed ones: slot 3's frame, mapped to the
  // screen, lies on slot 3 as drawn.
  QQuickItem* slot3 = named(w, "slot3");
  ASSERT_TRUE(slot3);
  const QRectF frame3 = editor->frames().value("slot3");
  // mapToItem puts the slot's corner into the view's coordinates, scaling included, so it can be
  // compared with the frame directly.
  const QPointF drawn = slot3->mapToItem(view, QPointF(0, 0));
  EXPECT_NEAR(frame3.x(), drawn.x(), 0.5);
  // The miniature is drawn at 0.7 while width() stays unscaled: a slot 200 wide has a frame 140
  // wide. Half a pixel is allowed for rounding.
  EXPECT_NEAR(frame3.width(), slot3->width() * 0.7, 0.5);

  // The "Weather" chip onto slot 3, with a look at the ghost on the way.
  QQuickItem* weather = named(w, "chip.widget.weather");
  ASSERT_TRUE(weather);
  QQuickItem* ghostCard = nullptr;
  dragWith(centre(weather), centre(slot3), [&] {
    // The slot lights up while the button is still down, which shows that the target is found
    // during the drag and not just on release.
    EXPECT_TRUE(waitUntil([&] { return editor->litSlot() == 3; }, kPatienceMs));
    ghostCard = named(w, "ghostCard");
    EXPECT_TRUE(ghostCard);
    shot("drag-weather");
  });
  ASSERT_TRUE(waitUntil([&] { return settings.homeWidgets().at(3) == HomeWidget::weather; }, kPatienceMs));
  EXPECT_EQ(UserDefaults::standard().value("homeWidgets").toStringList().value(3), "weather");
  // The drag has to be finished and its ghost removed before the pointer goes off to open the
  // notch.
  EXPECT_TRUE(waitUntil([&] { return !editor->dragging() && !named(w, "ghostCard"); }, kPatienceMs));
  ASSERT_TRUE(openNotch());
  // The open notch's home page holds the weather widget in slot 3.
  EXPECT_TRUE(waitUntil(
      [&] {
        // The notch uses the same object name as the editor's miniature; searching its own window
        // keeps the two apart.
        QQuickItem* cell = named(app.window(), "slot3");
        return cell && cell->property("kind").toString() == "weather";
      },
      kPatienceMs));
  shot("notch-home");
  ASSERT_TRUE(closeNotch());

  // A header button onto the right column: both strips stored.
  ASSERT_EQ(symbols(settings.headerButtons()), (QStringList{"pin", "keyboard", "arrow.clockwise", "eye", "gearshape"}));
  const NotchButton eye = settings.headerButtons().at(3);
  QQuickItem* eyeItem = nullptr;
  // Buttons are told apart by the id in their "button" map. An object without that property yields
  // an empty map and does not match.
  for (QObject* o : test::objectsUnder(view))
    if (o->property("button").toMap().value("id") == eye.id) eyeItem = qobject_cast<QQuickItem*>(o);
  ASSERT_TRUE(eyeItem);
  QQuickItem* right = named(w, "zone.right");
  ASSERT_TRUE(right);
  // Dropped 4 above the zone's lower edge, below the three buttons already there, so the eye is
  // expected last in the column.
  dragWith(centre(eyeItem), global(right, QPointF(right->width() / 2, right->height() - 4)));
  ASSERT_TRUE(waitUntil([&] { return settings.rightButtons().size() == 4; }, kPatienceMs));
  EXPECT_EQ(symbols(settings.headerButtons()), (QStringList{"pin", "keyboard", "arrow.clockwise", "gearshape"}));
  EXPECT_EQ(symbols(settings.rightButtons()), (QStringList{"music.note", "timer", "house", "eye"}));
  // Moving between zones changes two strips, and each is stored under its own key, so both are
  // read back.
  EXPECT_EQ(symbols(decodeStrip(UserDefaults::standard().dataValue("headerButtonsJSON")).value_or(NotchStrip())),
            symbols(settings.headerButtons()));
  EXPECT_EQ(symbols(decodeStrip(UserDefaults::standard().dataValue("rightButtonsJSON")).value_or(NotchStrip())),
            symbols(settings.rightButtons()));

  // A seventh header button: the zone shows itself full while the button is
  // over it, and the release changes nothing.
  NotchStrip six = settings.headerButtons();
  // The header is down to four after the last drag, so these two bring it to six, the number at
  // which the zone takes no more.
  six << NotchButton::make("link", NotchAction::openURL("https://example.org/a"))
      << NotchButton::make("app", NotchAction::launchApp("org.example.A"));
  settings.setHeaderButtons(six);
  const NotchStrip bottomBefore = settings.bottomButtons();
  // The new buttons were set directly, so the editor must first report a frame for the last one; a
  // drag begun earlier would meet the old layout.
  ASSERT_TRUE(waitUntil([&] { return editor->frames().contains("button" + six.last().id); }, kPatienceMs));
  ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
  QQuickItem* tasksTab = nullptr;
  // The fifth bottom button, looked up by id like the eye above.
  for (QObject* o : test::objectsUnder(view))
    if (o->property("button").toMap().value("id") == bottomBefore.at(4).id) tasksTab = qobject_cast<QQuickItem*>(o);
  ASSERT_TRUE(tasksTab);
  QQuickItem* header = named(w, "zone.header");
  ASSERT_TRUE(header);
  dragWith(centre(tasksTab), centre(header), [&] {
    // Checked with the button held, because the full state is tied to the drag being over the
    // zone.
    EXPECT_TRUE(waitUntil([&] { return editor->fullZoneName() == "header"; }, kPatienceMs));
    ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
    shot("header-full");
  });
  // Nothing is meant to change, so there is no new value to wait for; without this wait the
  // comparisons could pass before the release was handled.
  ASSERT_TRUE(waitUntil([&] { return !editor->dragging(); }, kPatienceMs));
  EXPECT_EQ(settings.headerButtons(), six);
  EXPECT_EQ(settings.bottomButtons(), bottomBefore);

  // The media page: its cover part dragged off the miniature is hidden.
  editor->setPanel("media");
  QQuickItem* cover = nullptr;
  // A handle can exist before it has a size, and its centre would then be its corner, so a width
  // above zero is awaited as well.
  ASSERT_TRUE(waitUntil([&] { return (cover = named(w, "handle.cover")) != nullptr && cover->width() > 0; },
                        kPatienceMs));
  ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
  QQuickItem* help = named(w, "layoutHelp");
  ASSERT_TRUE(help);
  // The drop point is 30 below the help text's lower edge and 20 in from its left, which is off
  // the miniature.
  dragWith(centre(cover), global(help, QPointF(20, help->height() + 30)), [&] {
    EXPECT_TRUE(named(w, "ghostTag"));
    shot("drag-cover");
  });
  // Hiding shows as absence: the page's list of parts is left with the player alone.
  ASSERT_TRUE(waitUntil([&] { return settings.panelParts().value("media") == QStringList{"player"}; }, kPatienceMs));
  EXPECT_EQ(UserDefaults::standard().value("panelParts").toMap().value("media").toStringList(), QStringList{"player"});

  // The tasks page, with its part handles.
  editor->setPanel("tasks");
  // The lookup is repeated inside the condition, and the null check comes first so that the width
  // is read only from an item that exists.
  ASSERT_TRUE(waitUntil([&] { return named(w, "handle.All") && named(w, "handle.All")->width() > 0; }, kPatienceMs));
  ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
  QTest::qWait(300);
  shot("tasks");

  // Closed while the delegate is still alive; the wait lets the event loop finish the closing
  // before the scene ends.
  c.performClose();
  EXPECT_TRUE(waitUntil([&] { return !c.window(); }, kPatienceMs));
}

}  // namespace
}  // namespace pebra
