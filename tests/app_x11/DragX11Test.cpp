// A real drag and drop of a file onto the notch, on an X server of the test's
// own: the delegate runs in a child copy of this program on that server, a
// second copy is the drag source (a QDrag of a text/uri-list), and the
// pointer is moved with XTest (xte) as a mouse would.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "app/AppDelegate.h"
#include "app/DragRouting.h"
#include "core/UserDefaults.h"
#include "notch/NotchController.h"
#include "notch/surface/NotchWindow.h"
#include "shelf/DropActionsController.h"
#include "shelf/NotchDropWindow.h"
#include "support/PebraUnderX.h"
#include "support/XDragHelpers.h"
#include "support/TestEnv.h"

using namespace pebra;
using namespace pebra::test;

namespace {

// Runs the scenario named `how` ("leave" or "lose-source") in a child on an
// X server of its own.
void runScenario(const QString& how) {
  if (QStandardPaths::findExecutable("xte").isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
    GTEST_SKIP() << "xte or Xvfb missing";
  auto x = OwnXServer::xvfb(QStringLiteral("1512x982"));
  ASSERT_TRUE(x->ok());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), x->display());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("PEBRA_DRAG_SCENARIO"), how);
  std::unique_ptr<QProcess> child(runSelf(QStringLiteral("DragX11Scenario.DISABLED_Run"), env));
  ASSERT_TRUE(child->waitForFinished(90000));
  const QString out = QString::fromLocal8Bit(child->readAll());
  EXPECT_EQ(child->exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

}  // namespace

TEST(DragX11, FileDraggedOntoTheClosedNotchOpensTheDropPageAndLeavingCloses) { runScenario("leave"); }

// The source dies mid-drag, so no leave and no drop ever come: once the
// button is up the panel closes as after an exit, and hovering works again.
TEST(DragX11, ADragWhoseSourceDiesStopsHoldingThePanel) { runScenario("lose-source"); }

// The drag source: drags the file named by PEBRA_DRAG_FILE while the button
// is held, until it is released.
TEST(DragSource, DISABLED_Perform) {
  const QString file = qEnvironmentVariable("PEBRA_DRAG_FILE");
  if (file.isEmpty()) GTEST_SKIP() << "run by the drag scenario only";
  performFileDrag({QUrl::fromLocalFile(file)});
}

// The scenario, on the X server the parent started.
TEST(DragX11Scenario, DISABLED_Run) {
  const QString how = qEnvironmentVariable("PEBRA_DRAG_SCENARIO");
  if (how.isEmpty()) GTEST_SKIP() << "run by DragX11 only";
  UserDefaults::standard().setValue(QStringLiteral("welcomeSeen"), true);

  AppDelegate::Environment env;
  env.adapterProgram = QString();
  env.handleTerminateSignal = false;
  AppDelegate app(env);
  app.applicationDidFinishLaunching();
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(app.dropWindow());
  ASSERT_TRUE(waitUntil([&] { return app.window()->isExposed() && app.dropWindow()->isExposed(); }, kPatienceMs));
  app.controller().setActiveView(QStringLiteral("media"));
  EXPECT_TRUE(app.window()->ignoresMouseEvents());  // the closed notch lets the pointer pass

  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const int cx = screen.center().x() + 1;
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/pebra-drag-XXXXXX.txt"));
  ASSERT_TRUE(file.open());
  file.write("dragged");
  file.flush();

  // Press far from the notch, then start the drag there.
  const QPoint far(200, 500);
  ASSERT_TRUE(xte(QStringLiteral("mousemove %1 %2").arg(far.x()).arg(far.y())));
  ASSERT_TRUE(xte(QStringLiteral("mousedown 1")));
  QProcessEnvironment sourceEnv = QProcessEnvironment::systemEnvironment();
  sourceEnv.remove(QStringLiteral("PEBRA_DRAG_SCENARIO"));
  sourceEnv.insert(QStringLiteral("PEBRA_DRAG_FILE"), file.fileName());
  std::unique_ptr<QProcess> source(runSelf(QStringLiteral("DragSource.DISABLED_Perform"), sourceEnv));
  QByteArray said;
  ASSERT_TRUE(waitUntil(
      [&] {
        said += source->readAll();
        return said.contains("dragging\n");
      },
      10000))
      << said.toStdString();
  waitUntil([] { return false; }, 300);

  // Onto the closed notch: the drop window catches it and the drop page opens.
  const QPoint onNotch(cx, 10);
  glide(far, onNotch);
  ASSERT_TRUE(waitUntil(
      [&] { return app.controller().isOpen() && app.controller().activeView() == QLatin1String("dropActions"); },
      5000));
  EXPECT_EQ(app.dragRouting().viewBeforeDrop(), "media");

  // Along the open panel, past the drop window: the cell under the pointer
  // lights up. (The panel is as high as the drop page's content; the top
  // strip is in it whatever that content is.)
  const QPoint inPanel(cx + 300, 12);
  ASSERT_TRUE(waitUntil(
      [&] { return !app.window()->ignoresMouseEvents() && app.window()->drawnRegion().contains(inPanel); }, 5000))
      << "ignores " << app.window()->ignoresMouseEvents() << " drawn "
      << QString("%1,%2 %3x%4")
             .arg(app.window()->drawnRegion().boundingRect().x())
             .arg(app.window()->drawnRegion().boundingRect().y())
             .arg(app.window()->drawnRegion().boundingRect().width())
             .arg(app.window()->drawnRegion().boundingRect().height())
             .toStdString();
  glide(onNotch, inPanel);
  const qreal left = screen.width() * 0.5 - 490 + 36;
  const int expected = DropActionsController::cellIndex(inPanel.x() - left, 908);
  EXPECT_EQ(expected, int(DropAction::zip));
  // Drag positions come only with motion; a loaded machine may still be
  // handing the drag from the drop window to the panel when the glide ends,
  // so keep the pointer alive by a pixel the way a hand does.
  bool lit = false;
  for (int i = 0; i < 10 && !lit; ++i) {
    lit = waitUntil([&] { return app.dropActions().highlighted() == expected; }, 500);
    if (!lit) xte(QStringLiteral("mousemove %1 %2").arg(inPanel.x() + (i % 2 ? 0 : 1)).arg(inPanel.y()));
  }
  ASSERT_TRUE(lit) << "highlighted " << app.dropActions().highlightedOrNone();
  EXPECT_EQ(app.controller().activeView(), "dropActions");

  if (how == QLatin1String("lose-source")) {
    source->kill();
    ASSERT_TRUE(source->waitForFinished(kPatienceMs));
    xte(QStringLiteral("mouseup 1"));
    glide(inPanel, far);
    ASSERT_TRUE(waitUntil([&] { return !app.controller().isOpen(); }, kPatienceMs));
    EXPECT_EQ(app.controller().activeView(), "media");
    EXPECT_FALSE(app.dragRouting().fileDragActive());
    glide(far, onNotch);  // the hover policy sees the pointer again
    EXPECT_TRUE(waitUntil([&] { return app.controller().isOpen(); }, kPatienceMs));
    UserDefaults::standard().remove(QStringLiteral("welcomeSeen"));
    return;
  }

  // Away from the notch: 0.4 s later the page before, and closed (timed
  // from before the move, so a slow xte cannot shorten it).
  QElapsedTimer left_;
  left_.start();
  xte(QStringLiteral("mousemove %1 %2").arg(far.x()).arg(far.y()));
  ASSERT_TRUE(waitUntil([&] { return !app.controller().isOpen(); }, kPatienceMs));
  const qint64 after = left_.elapsed();
  EXPECT_GE(after, 350);
  EXPECT_EQ(app.controller().activeView(), "media");
  EXPECT_FALSE(app.dropActions().highlighted());

  xte(QStringLiteral("mouseup 1"));
  EXPECT_TRUE(source->waitForFinished(kPatienceMs));
  UserDefaults::standard().remove(QStringLiteral("welcomeSeen"));
}
