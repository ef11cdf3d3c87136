// The tray page on an X server of the test's own with openbox: the delegate
// runs in a child copy of this program, a second copy shows a drop target
// (a window whose drop area records the files and the action), and the
// pointer moves by XTest. Screenshots of the empty page and of nine cards
// with a selection go to the shots folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QRegularExpression>
#include <cstdio>

#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "notch/NotchController.h"
#include "notch/surface/NotchWindow.h"
#include "shelf/TrayCardInteraction.h"
#include "shelf/TrayManager.h"
#include "support/PebraUnderX.h"
#include "support/QuickSettle.h"
#include "support/XDragHelpers.h"

using namespace pebra;
using namespace pebra::test;

namespace {

void shoot(const QString& name) {
  QProcess import;
  import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shotsDir() + "/" + name});
  import.waitForFinished(kPatienceMs);
}

// What the drop target prints: "target x y w h" once shown, then
// "drop <action> <url> <url>…" per drop.
class Target {
 public:
  Target() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PEBRA_TRAY_SCENARIO"));
    env.insert(QStringLiteral("PEBRA_TRAY_TARGET"), QStringLiteral("1"));
    m_process.reset(runSelf(QStringLiteral("TrayDropTarget.DISABLED_Show"), env));
  }
  ~Target() {
    m_process->kill();
    m_process->waitForFinished(kPatienceMs);
  }
  QStringList lines() {
    m_said += m_process->readAll();
    return QString::fromUtf8(m_said).split('\n', Qt::SkipEmptyParts);
  }
  QStringList drops() { return lines().filter(QRegularExpression("^drop ")); }
  std::optional<QRect> frame() {
    for (const QString& l : lines())
      if (l.startsWith("target ")) {
        const QStringList p = l.split(' ');
        return QRect(p[1].toInt(), p[2].toInt(), p[3].toInt(), p[4].toInt());
      }
    return std::nullopt;
  }

 private:
  std::unique_ptr<QProcess> m_process;
  QByteArray m_said;
};

// Prints each drop of the target.
class Sink : public QObject {
  Q_OBJECT

 public:
  Q_INVOKABLE void dropped(const QStringList& urls, int action) {
    QString line = QStringLiteral("drop ") +
                   (action == Qt::MoveAction ? "move" : action == Qt::CopyAction ? "copy" : "other");
    for (const QString& u : urls) line += ' ' + QUrl(u).toString(QUrl::FullyEncoded);
    std::fputs(qPrintable(line + '\n'), stdout);
    std::fflush(stdout);
  }
};

}  // namespace

TEST(TrayDragX11, CardsDragOutCopyOrMoveAndTheRestStays) {
  if (const auto tool = missingXTool()) GTEST_SKIP() << tool->toStdString() << " missing";
  const auto [code, out] =
      runUnderOpenbox(QStringLiteral("TrayDragScenario.DISABLED_Run"), QStringLiteral("PEBRA_TRAY_SCENARIO"));
  EXPECT_EQ(code, 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

// The drop target: a plain window with a drop area over it that takes the
// offered action.
TEST(TrayDropTarget, DISABLED_Show) {
  if (qEnvironmentVariable("PEBRA_TRAY_TARGET").isEmpty()) GTEST_SKIP() << "run by the tray scenario only";
  QQmlEngine engine;
  Sink sink;
  engine.rootContext()->setContextProperty("sink", &sink);
  QQmlComponent c(&engine);
  c.setData(R"(
    import QtQuick
    import QtQuick.Window
    Window {
      x: 80; y: 560; width: 360; height: 260; visible: true; color: "#30a050"; title: "target"
      DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: (drop) => { sink.dropped(drop.urls.map(u => String(u)), drop.proposedAction); drop.accept(drop.proposedAction) }
      }
    })",
            QUrl("qrc:/target.qml"));
  std::unique_ptr<QObject> window(c.create());
  ASSERT_TRUE(window) << c.errorString().toStdString();
  auto* w = qobject_cast<QQuickWindow*>(window.get());
  ASSERT_TRUE(waitUntil([&] { return w->isExposed(); }, kPatienceMs));
  waitUntil([] { return false; }, 500);  // placed by the window manager
  const QRect f = w->geometry();
  std::fputs(qPrintable(QStringLiteral("target %1 %2 %3 %4\n").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())),
             stdout);
  std::fflush(stdout);
  waitUntil([] { return false; }, 170000);
}

// The scenario, on the X server the parent started.
TEST(TrayDragScenario, DISABLED_Run) {
  if (qEnvironmentVariable("PEBRA_TRAY_SCENARIO").isEmpty()) GTEST_SKIP() << "run by TrayDragX11 only";
  UserDefaults::standard().setValue(QStringLiteral("welcomeSeen"), true);
  const QString folder = tempRoot() + "/shelf";
  QDir().mkpath(folder);
  QList<QUrl> files;
  for (const char* name : {"report.pdf", "photo.png", "notes.txt", "archive.zip", "song.mp3", "movie.mp4",
                           "slides.odp", "data.csv", "a rather long file name.txt"}) {
    const QString path = folder + "/" + name;
    if (QString(name).endsWith(".png")) {
      QImage image(320, 200, QImage::Format_RGB32);
      image.fill(QColor(240, 160, 40));
      ASSERT_TRUE(image.save(path));
    } else {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("x");
    }
    files << QUrl::fromLocalFile(path);
  }

  AppDelegate::Environment appEnv;
  appEnv.adapterProgram = QString();
  appEnv.handleTerminateSignal = false;
  AppDelegate app(appEnv);
  app.applicationDidFinishLaunching();
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(waitUntil([&] { return app.window()->isExposed(); }, kPatienceMs));
  TrayManager& tray = app.tray();
  NotchController& notch = app.controller();
  const int mid = QGuiApplication::primaryScreen()->geometry().center().x();
  const QPoint inPanel(mid, 60);

  auto open = [&] {
    xte(QStringLiteral("mousemove %1 %2").arg(inPanel.x()).arg(inPanel.y()));
    notch.setActiveView(QStringLiteral("tray"));
    if (!notch.isOpen()) notch.setIsOpen(true);
    // Open, taking the pointer, and the opening's spring at rest, so that
    // the cards are where they will be pressed.
    return waitUntil([&] { return notch.isOpen() && app.window()->drawnRegion().contains(inPanel); }, kPatienceMs) &&
           waitUntil([&] { return !app.window()->ignoresMouseEvents(); }, kPatienceMs) &&
           waitUntilStill(app.window()->contentItem());
  };
  auto cards = [&] {
    QList<TrayCardInteraction*> out;
    for (QObject* o : objectsUnder(app.window()->contentItem()))
      if (auto* c = qobject_cast<TrayCardInteraction*>(o); c && c->isVisible()) out << c;
    std::sort(out.begin(), out.end(), [&](auto* a, auto* b) { return a->mapToScene({}).x() < b->mapToScene({}).x(); });
    return out;
  };
  auto cardAt = [&](int i) -> QPoint {
    for (TrayCardInteraction* c : cards())
      if (c->itemId() == tray.items()[i].id) return c->mapToGlobal({c->width() / 2, 30}).toPoint();
    return {};
  };
  auto still = [&] { waitUntil([] { return false; }, 600); };

  // The empty page: the hint in the dashed frame.
  ASSERT_TRUE(open());
  still();
  shoot("tray-empty.png");

  tray.add(files);
  ASSERT_TRUE(waitUntil([&] { return cards().size() == 9; }, kPatienceMs));
  ASSERT_TRUE(open());
  still();

  // A press that moves 4 points is a click.
  {
    const QPoint at = cardAt(1);
    xte(QStringLiteral("mousemove %1 %2").arg(at.x()).arg(at.y()));
    xte("mousedown 1");
    xte(QStringLiteral("mousemove %1 %2").arg(at.x() + 4).arg(at.y()));
    xte("mouseup 1");
    ASSERT_TRUE(waitUntil([&] { return tray.selectedCount() == 1; }, 5000));
    EXPECT_TRUE(tray.selected().contains(tray.items()[1].id));
  }
  // Shift-click on card 4: cards 2 to 4 (1 to 3 from zero).
  {
    const QPoint at = cardAt(3);
    xte(QStringLiteral("mousemove %1 %2").arg(at.x()).arg(at.y()));
    xte("keydown Shift_L");
    xte("mouseclick 1");
    xte("keyup Shift_L");
    ASSERT_TRUE(waitUntil([&] { return tray.selectedCount() == 3; }, 5000));
  }
  xte(QStringLiteral("mousemove %1 %2").arg(inPanel.x()).arg(inPanel.y()));
  still();
  shoot("tray-nine-selected.png");

  Target target;
  ASSERT_TRUE(waitUntil([&] { return target.frame().has_value(); }, kPatienceMs)) << target.lines().join('\n').toStdString();
  const QPoint onTarget = target.frame()->center();

  // The drag runs inside the card's press handling until the button goes
  // up, so the pointer is moved by an xte of its own, started in the
  // background, while the event loop turns here.
  bool closedWhileHeld = false;
  QObject::connect(&notch, &NotchController::isOpenChanged, [&] {
    if (!notch.isOpen() && TrayPanelHold::shared().active()) closedWhileHeld = true;
  });
  int drags = 0;
  QObject::connect(&TrayPanelHold::shared(), &TrayPanelHold::activeChanged, [&] {
    if (TrayPanelHold::shared().active()) ++drags;
  });
  auto dragTo = [&](int card, QPoint to, bool cancel) {
    const QPoint at = cardAt(card);
    QStringList script{QStringLiteral("mousemove %1 %2").arg(at.x()).arg(at.y()), "usleep 100000", "mousedown 1"};
    const QPoint start = at + QPoint(12, 12);
    for (int i = 1; i <= 3; ++i) {
      const QPoint p = at + (start - at) * i / 3;
      script << QStringLiteral("mousemove %1 %2").arg(p.x()).arg(p.y()) << "usleep 40000";
    }
    for (int i = 1; i <= 12; ++i) {
      const QPoint p = start + (to - start) * i / 12;
      script << QStringLiteral("mousemove %1 %2").arg(p.x()).arg(p.y()) << "usleep 40000";
    }
    // Dwelling outside the panel: longer than its close delay.
    script << "usleep 600000" << QStringLiteral("mousemove %1 %2").arg(to.x() + 1).arg(to.y()) << "usleep 300000";
    if (cancel) script << "key Escape" << "usleep 200000";
    script << "mouseup 1";
    const int before = drags;
    QProcess xteRun;
    xteRun.start(QStringLiteral("xte"), script);
    EXPECT_TRUE(waitUntil([&] { return xteRun.state() == QProcess::NotRunning; }, kPatienceMs));
    EXPECT_EQ(drags, before + 1) << "no drag began";
    EXPECT_TRUE(waitUntil([&] { return !TrayPanelHold::shared().active(); }, kPatienceMs));
    // The panel stayed open while the drag ran outside it.
    EXPECT_FALSE(closedWhileHeld);
  };

  // Copy mode: an unselected card alone, with copying; the tray stays.
  dragTo(0, onTarget, false);
  ASSERT_TRUE(waitUntil([&] { return target.drops().size() == 1; }, kPatienceMs)) << target.lines().join('\n').toStdString();
  EXPECT_EQ(target.drops()[0], "drop copy " + files[0].toString(QUrl::FullyEncoded));
  EXPECT_EQ(tray.count(), 9);
  EXPECT_EQ(tray.selectedCount(), 3);

  // A cancelled drag, let go over the desktop, keeps everything.
  ASSERT_TRUE(open());
  dragTo(2, QPoint(1300, 800), true);
  waitUntil([] { return false; }, 1500);
  EXPECT_EQ(target.drops().size(), 1);
  EXPECT_EQ(tray.count(), 9);
  EXPECT_EQ(tray.selectedCount(), 3);

  // Move mode: one of the three selected carries all three; the target
  // gets a move, the items leave the tray and the selection empties.
  tray.setTransferMode(TransferMode::move);
  ASSERT_TRUE(open());
  dragTo(2, onTarget, false);
  ASSERT_TRUE(waitUntil([&] { return target.drops().size() == 2; }, kPatienceMs)) << target.lines().join('\n').toStdString();
  EXPECT_EQ(target.drops()[1], "drop move " + files[1].toString(QUrl::FullyEncoded) + ' ' +
                                   files[2].toString(QUrl::FullyEncoded) + ' ' + files[3].toString(QUrl::FullyEncoded));
  ASSERT_TRUE(waitUntil([&] { return tray.count() == 6; }, 5000));
  EXPECT_EQ(tray.selectedCount(), 0);
  EXPECT_EQ(tray.items()[1].url, files[4]);

  // Once the drag has ended outside the panel, it closes as usual.
  EXPECT_TRUE(waitUntil([&] { return !notch.isOpen(); }, kPatienceMs));
  UserDefaults::standard().remove(QStringLiteral("welcomeSeen"));
}

#include "TrayDragX11Test.moc"
