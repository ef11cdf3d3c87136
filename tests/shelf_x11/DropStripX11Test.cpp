// Real drags of files onto the notch, on an X server of the test's own with
// openbox: the delegate runs in a child copy of this program, a second copy
// is the drag source, and the pointer moves by XTest. Screenshots of the
// strip, the format chips, a running cell and the upload's alerts on the
// closed notch go to the shots folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QScreen>
#include <QSslConfiguration>
#include <QStandardPaths>

#include "alerts/NotchAlertCenter.h"
#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "notch/NotchController.h"
#include "notch/surface/NotchWindow.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoPassword.h"
#include "platform/Bell.h"
#include "platform/FileReveal.h"
#include "platform/SecretStore.h"
#include "shelf/DropActionsController.h"
#include "shelf/FileWorker.h"
#include "shelf/NotchDropWindow.h"
#include "support/FakeBell.h"
#include "support/FakeReveal.h"
#include "support/FakeSecretStore.h"
#include "support/PebraUnderX.h"
#include "support/PhotoServer.h"
#include "support/TestPictures.h"
#include "support/XDragHelpers.h"

using namespace pebra;
using namespace pebra::test;

namespace {

// A 1512-wide screen: the strip starts at 756 - 490 + 36 = 302, and the five
// cells are 908 / 5 = 181.6 wide.
// With a photo server there are six, 908 / 6 wide.
constexpr int kStripLeft = 302;
constexpr int kRowY = 90;  // inside the row of cells
QPoint inCell(int k, double frac = 0.5, int cells = 5) {
  return {int(kStripLeft + (k + frac) * (908.0 / cells)), kRowY};
}

// The whole screen, as the user sees it, into the shots folder.
void shoot(const QString& name) {
  QProcess import;
  import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shotsDir() + "/" + name});
  import.waitForFinished(kPatienceMs);
}

// Starts a drag of `files` from `far`, with the button held there.
std::unique_ptr<QProcess> startDrag(const QStringList& files, QPoint far) {
  xte(QStringLiteral("mousemove %1 %2").arg(far.x()).arg(far.y()));
  xte(QStringLiteral("mousedown 1"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("PEBRA_DROP_SCENARIO"));
  env.insert(QStringLiteral("PEBRA_DRAG_FILES"), files.join('\n'));
  std::unique_ptr<QProcess> source(runSelf(QStringLiteral("DropDragSource.DISABLED_Perform"), env));
  env.remove(QStringLiteral("PEBRA_UPLOAD_SCENARIO"));
  QByteArray said;
  waitUntil(
      [&] {
        said += source->readAll();
        return said.contains("dragging\n");
      },
      10000);
  waitUntil([] { return false; }, 300);
  return source;
}

// Keeps the pointer alive by a pixel until pred holds (drag positions come
// only with motion).
bool nudgeUntil(QPoint at, const std::function<bool()>& pred) {
  for (int i = 0; i < 20; ++i) {
    if (waitUntil(pred, 400)) return true;
    xte(QStringLiteral("mousemove %1 %2").arg(at.x() + (i % 2 ? 0 : 1)).arg(at.y()));
  }
  return pred();
}

// The delegate launched, its notch and drop windows on screen, the panel on
// the media page; none when the windows do not show.
std::unique_ptr<AppDelegate> launch() {
  AppDelegate::Environment appEnv;
  appEnv.adapterProgram = QString();
  appEnv.handleTerminateSignal = false;
  auto app = std::make_unique<AppDelegate>(appEnv);
  app->applicationDidFinishLaunching();
  if (!app->window() || !app->dropWindow() ||
      !waitUntil([&] { return app->window()->isExposed() && app->dropWindow()->isExposed(); }, kPatienceMs))
    return nullptr;
  app->controller().setActiveView(QStringLiteral("media"));
  return app;
}

}  // namespace

TEST(DropStripX11, ThreePngsConvertToJpgAndTheNearbyCellBeeps) {
  if (const auto tool = missingXTool()) GTEST_SKIP() << tool->toStdString() << " missing";
  const auto [code, out] =
      runUnderOpenbox(QStringLiteral("DropStripScenario.DISABLED_Run"), QStringLiteral("PEBRA_DROP_SCENARIO"));
  EXPECT_EQ(code, 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

TEST(DropStripX11, APhotoDroppedOnTheUploadCellIsSavedWithItsAlerts) {
  if (const auto tool = missingXTool()) GTEST_SKIP() << tool->toStdString() << " missing";
  if (!PhotoServer::available()) GTEST_SKIP() << "needs /usr/bin/python3 and openssl";
  const auto [code, out] =
      runUnderOpenbox(QStringLiteral("UploadDropScenario.DISABLED_Run"), QStringLiteral("PEBRA_UPLOAD_SCENARIO"));
  EXPECT_EQ(code, 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

// The drag source: drags the files of PEBRA_DRAG_FILES (one per line).
TEST(DropDragSource, DISABLED_Perform) {
  const QString files = qEnvironmentVariable("PEBRA_DRAG_FILES");
  if (files.isEmpty()) GTEST_SKIP() << "run by the drop scenario only";
  QList<QUrl> urls;
  for (const QString& f : files.split('\n')) urls.append(QUrl::fromLocalFile(f));
  performFileDrag(urls);
}

// The scenario, on the X server the parent started.
TEST(DropStripScenario, DISABLED_Run) {
  if (qEnvironmentVariable("PEBRA_DROP_SCENARIO").isEmpty()) GTEST_SKIP() << "run by DropStripX11 only";
  UserDefaults::standard().setValue(QStringLiteral("welcomeSeen"), true);
  auto bellOwned = std::make_unique<FakeBell>();
  FakeBell* bell = bellOwned.get();
  platform::SystemBell::install(std::move(bellOwned));
  auto revealOwned = std::make_unique<FakeReveal>();
  FakeReveal* reveal = revealOwned.get();
  platform::Reveal::install(std::move(revealOwned));

  const QString folder = tempRoot() + "/pictures";
  QDir().mkpath(folder);
  QStringList pngs;
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    pngs << folder + "/" + name;
    ASSERT_TRUE(image.save(pngs.last()));
  }

  const std::unique_ptr<AppDelegate> app = launch();
  ASSERT_TRUE(app);
  DropActionsController& drop = app->dropActions();
  ASSERT_EQ(drop.shown().size(), 5);  // no photo server

  const QPoint far(200, 600);
  const QPoint onNotch(QGuiApplication::primaryScreen()->geometry().center().x() + 1, 10);
  {
    auto source = startDrag(pngs, far);
    glide(far, onNotch);
    ASSERT_TRUE(waitUntil([&] { return app->controller().activeView() == QLatin1String("dropActions"); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return app->window()->drawnRegion().contains(inCell(1)); }, 5000));

    // The strip, the shelf cell lit.
    glide(onNotch, inCell(1));
    ASSERT_TRUE(nudgeUntil(inCell(1), [&] { return drop.highlighted() == int(DropAction::shelf); }));
    EXPECT_EQ(drop.disabled(), (QSet<int>{int(DropAction::airdrop)}));
    waitUntil([] { return false; }, 400);
    shoot("drop-strip.png");

    // Resting on convert: after 0.35 s its chips, JPG and HEIC.
    glide(inCell(1), inCell(3, 0.25), 4);
    ASSERT_TRUE(nudgeUntil(inCell(3, 0.25), [&] { return drop.highlighted() == int(DropAction::convert); }));
    ASSERT_TRUE(waitUntil([&] { return drop.convertExpanded(); }, 5000));
    EXPECT_EQ(drop.convertFormatNames(), (QStringList{"JPG", "HEIC"}));
    waitUntil([] { return false; }, 400);
    shoot("drop-chips.png");

    // Dropped on the JPG chip: the running cell, then three JPGs beside.
    xte(QStringLiteral("mouseup 1"));
    ASSERT_TRUE(waitUntil([&] { return drop.processing() == DropAction::convert; }, 5000))
        << "beeps " << bell->beeps << " open " << app->controller().isOpen() << " view "
        << app->controller().activeView().toStdString() << " highlighted " << drop.highlightedOrNone()
        << " files " << QDir(folder).entryList(QDir::Files).join(',').toStdString() << " source "
        << source->readAll().right(3000).toStdString();
    waitUntil([] { return false; }, 250);  // the spinner's fade-in; the run starts 0.6 s after the drop
    shoot("drop-running.png");
    EXPECT_EQ(drop.convertFormat(), ConvertFormat::jpg);
    ASSERT_TRUE(waitUntil(
        [&] { return !drop.processing() && FileWorker::shared().idle() && !reveal->revealed.isEmpty(); }, kPatienceMs));
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
      EXPECT_EQ(QImage(folder + "/" + name).size(), QSize(64, 48)) << name;
    EXPECT_EQ(reveal->revealed, QList<QUrl>{QUrl::fromLocalFile(folder + "/a.jpg")});
    EXPECT_EQ(bell->beeps, 0);
    // The event loop turns meanwhile: the source waits for the drop to be finished.
    EXPECT_TRUE(waitUntil([&] { return source->state() == QProcess::NotRunning; }, kPatienceMs));
    ASSERT_TRUE(waitUntil([&] { return !app->controller().isOpen(); }, kPatienceMs));
  }
  {
    // Dropped on the cell that sends to nearby devices: a beep, nothing else.
    auto source = startDrag(pngs, far);
    glide(far, onNotch);
    ASSERT_TRUE(waitUntil([&] { return app->controller().activeView() == QLatin1String("dropActions"); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return app->window()->drawnRegion().contains(inCell(0)); }, 5000));
    glide(onNotch, inCell(0));
    ASSERT_TRUE(nudgeUntil(inCell(0), [&] { return drop.highlighted() == int(DropAction::airdrop); }));
    xte(QStringLiteral("mouseup 1"));
    ASSERT_TRUE(waitUntil([&] { return bell->beeps == 1; }, 5000));
    EXPECT_FALSE(drop.processing());
    // The event loop turns meanwhile: the source waits for the drop to be finished.
    EXPECT_TRUE(waitUntil([&] { return source->state() == QProcess::NotRunning; }, kPatienceMs));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 6);
  }
  UserDefaults::standard().remove(QStringLiteral("welcomeSeen"));
  platform::SystemBell::reset();
  platform::Reveal::reset();
}

// The upload scenario: a signed-in client of the test server (its
// certificate trusted by default, the password in a keyring in memory), a
// JPEG dragged onto the Vistrel cell and dropped.
TEST(UploadDropScenario, DISABLED_Run) {
  if (qEnvironmentVariable("PEBRA_UPLOAD_SCENARIO").isEmpty()) GTEST_SKIP() << "run by DropStripX11 only";
  PhotoServer server;
  ASSERT_TRUE(server.ok());
  // The start alert stays in view a while before the file is stored.
  ASSERT_TRUE(server.script("/api/files/init", {QJsonObject{{"delay", 1.5}}}));
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  ssl.setCaCertificates(server.authorities());
  QSslConfiguration::setDefaultConfiguration(ssl);
  auto keyringOwned = std::make_unique<FakeSecretStore>();
  keyringOwned->items.insert(FakeSecretStore::name(PhotoPassword::item()), QStringLiteral("pw"));
  platform::Secrets::install(std::move(keyringOwned));
  UserDefaults::standard().setValue(QStringLiteral("welcomeSeen"), true);
  UserDefaults::standard().setValue(QStringLiteral("photosServer"), server.base().toString());
  UserDefaults::standard().setValue(QStringLiteral("photosSignedIn"), true);

  const QString folder = tempRoot() + "/upload";
  QDir().mkpath(folder);
  const QString photo = folder + "/IMG_0042.JPG";
  {
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(solidJpeg(640, 480, Qt::darkGreen));
  }

  const std::unique_ptr<AppDelegate> app = launch();
  ASSERT_TRUE(app);
  DropActionsController& drop = app->dropActions();
  ASSERT_EQ(drop.shown().size(), 6);
  ASSERT_TRUE(PhotoDrive::shared().signedIn());
  NotchAlertCenter& alerts = app->alerts();
  QStringList seen;
  QObject::connect(&alerts, &NotchAlertCenter::currentChanged, [&] {
    if (alerts.current()) seen << alerts.current()->text + " " + alerts.current()->detail;
  });

  const QPoint far(200, 600);
  const QPoint onNotch(QGuiApplication::primaryScreen()->geometry().center().x() + 1, 10);
  auto source = startDrag({photo}, far);
  glide(far, onNotch);
  ASSERT_TRUE(waitUntil([&] { return app->controller().activeView() == QLatin1String("dropActions"); }, 5000));
  ASSERT_TRUE(waitUntil([&] { return app->window()->drawnRegion().contains(inCell(1, 0.5, 6)); }, 5000));
  glide(onNotch, inCell(1, 0.5, 6));
  ASSERT_TRUE(nudgeUntil(inCell(1, 0.5, 6), [&] { return drop.highlighted() == int(DropAction::vistrel); }));
  EXPECT_FALSE(drop.disabled().contains(int(DropAction::vistrel)));
  waitUntil([] { return false; }, 400);
  shoot("upload-cell.png");
  xte(QStringLiteral("mouseup 1"));
  ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }, kPatienceMs));
  EXPECT_EQ(seen.first(), "Uploading to Vistrel 1");
  waitUntil([] { return false; }, 400);
  shoot("upload-started.png");
  ASSERT_TRUE(waitUntil([&] { return !PhotoDrive::shared().uploadRunning() && seen.size() == 2; }, kPatienceMs));
  EXPECT_EQ(seen, (QStringList{"Uploading to Vistrel 1", "Saved on Vistrel 1"}));
  ASSERT_TRUE(waitUntil([&] { return !app->controller().isOpen(); }, kPatienceMs));
  waitUntil([] { return false; }, 600);
  shoot("upload-saved.png");
  // What the closed notch shows is the alert that replaced the first one.
  QStringList shown;
  std::function<void(QQuickItem*)> texts = [&](QQuickItem* item) {
    if (item->isVisible() && item->property("text").toString().contains("Vistrel"))
      shown << item->property("text").toString();
    for (QQuickItem* child : item->childItems()) texts(child);
  };
  texts(app->window()->contentItem());
  EXPECT_EQ(shown, QStringList{"Saved on Vistrel"});
  // Signed in from an earlier launch: the first request renews the session.
  EXPECT_EQ(server.count("POST /api/login"), 1);
  EXPECT_EQ(server.count("POST /api/files/u1/complete"), 1);
  EXPECT_TRUE(waitUntil([&] { return source->state() == QProcess::NotRunning; }, kPatienceMs));
  UserDefaults::standard().remove(QStringLiteral("welcomeSeen"));
  UserDefaults::standard().remove(QStringLiteral("photosServer"));
  UserDefaults::standard().remove(QStringLiteral("photosSignedIn"));
  platform::Secrets::reset();
}
