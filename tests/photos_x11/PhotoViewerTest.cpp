// The photo viewer inside the photos page under X against the test photo
// server: clicks, arrows, the chips, a video played by Qt's own player, and
// screenshots of a still and of a playing video.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoPageModel.h"
#include "photos/VideoModel.h"
#include "support/FakeSecretStore.h"
#include "support/PhotoServer.h"
#include "support/QuickSettle.h"
#include "support/TestClip.h"
#include "support/TestEnv.h"
#include "support/TestPictures.h"

namespace pebra {
namespace {

using test::PhotoServer;

// A landscape picture: a blue sky over a green field with a sun.
QByteArray landscape() {
  // The image's memory starts uninitialised, so the two fills have to cover it between them: rows
  // 0 to 519 are sky and rows 520 to 799 are field, 520 + 280 = 800.
  QImage image(1200, 800, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(0, 0, 1200, 520, QColor(90, 150, 230));
  p.fillRect(0, 520, 1200, 280, QColor(70, 160, 80));
  p.setBrush(QColor(250, 210, 60));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(900, 220), 90, 90);
  // Painting ends before the image is encoded, so the JPEG holds the finished drawing.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

// A signed-in drive with three items, shown by the real page in a real window. The drive keeps raw
// pointers to the keyring and the defaults, and the view keeps one to the drive, so the members
// are declared in that order and TearDown drops the view before the drive. Tests change the drive
// or click in the window, then read the outcome back from the drive, the QML items or the server's
// request counts.
struct ViewerTest : ::testing::Test {
  QTemporaryDir dir;
  std::unique_ptr<PhotoServer> server;
  test::FakeSecretStore keyring;
  std::unique_ptr<UserDefaults> defaults;
  std::unique_ptr<PhotoDrive> drive;
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> view;

  // A skip or a failed assertion leaves this method early and TearDown still runs, so the members
  // set further down may be null there.
  void SetUp() override {
    if (!PhotoServer::available()) GTEST_SKIP() << "needs /usr/bin/python3 and openssl";
    const QByteArray movie = test::testClip(3);
    if (movie.isEmpty()) GTEST_SKIP() << "needs ffmpeg with libx264";
    // The language lives in the process-wide defaults, not in this fixture's own file, so it is
    // pinned for the English texts compared below and removed again in TearDown.
    UserDefaults::standard().setValue("pebra.lang", "en");
    server = std::make_unique<PhotoServer>();
    ASSERT_TRUE(server->ok());
    const QByteArray still = landscape();
    const QByteArray thumb = test::solidJpeg(60, 40, QColor(90, 150, 230));
    const double when = double(QDateTime(QDate(2024, 5, 3), QTime(16, 20)).toMSecsSinceEpoch());
    QJsonArray items;
    for (int i = 0; i < 3; ++i) {
      // The video sits between two stills, so a single step reaches it from either side and one
      // more leaves it.
      const bool video = i == 1;
      items.append(QJsonObject{{"id", QString("i%1").arg(i)},
                               {"name", video ? "clip.mp4" : QString("IMG_%1.JPG").arg(i)},
                               {"mime", video ? "video/mp4" : "image/jpeg"},
                               {"taken_at", when - i * 86400e3},
                               {"content_b64", QString::fromLatin1((video ? movie : still).toBase64())},
                               {"thumb_b64", QString::fromLatin1(thumb.toBase64())}});
    }
    ASSERT_TRUE(server->setItems(items));
    defaults = std::make_unique<UserDefaults>(dir.path() + "/defaults.json");
    PhotoDrive::Environment env;
    env.address = server->base();
    env.secrets = &keyring;
    env.defaults = defaults.get();
    // Everything the drive writes goes below the temporary directory, including the downloads, so
    // a run leaves the user's own folders alone.
    env.folder = dir.path() + "/data/Pebra";
    env.cacheFolder = dir.path() + "/cache/Pebra/photos";
    env.authorities = server->authorities();
    env.downloads = dir.path() + "/Downloads";
    env.videoFolder = dir.path() + "/cache/Pebra";
    drive = std::make_unique<PhotoDrive>(env);
    drive->signIn("pw");
    // Signing in is asynchronous, and being signed in is not enough for the count below: the list
    // must have finished loading too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drive->signedIn() && !drive->loading(); }, test::kPatienceMs));
    ASSERT_EQ(drive->photoCount(), 3);

    QQmlComponent component(&engine, qmlFile("photos", "PhotosView"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The drive is handed over at creation, so the page's bindings find it from the start. It is
    // passed as a plain QObject pointer, which leaves its ownership here.
    view.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"drive", QVariant::fromValue(static_cast<QObject*>(drive.get()))}})));
    ASSERT_TRUE(view);
    // This sets the visual parent only; the unique_ptr still owns the item, which is why TearDown
    // detaches it before deleting it.
    view->setParentItem(window.contentItem());
    view->setSize({920, 436});
    view->setPosition({20, 20});
    window.setColor(Qt::black);
    // The view plus a 20 px margin on each side: 920 + 40 = 960 and 436 + 40 = 476.
    window.resize(960, 476);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  void TearDown() override {
    if (view) view->setParentItem(nullptr);
    view.reset();
    drive.reset();
    UserDefaults::standard().remove("pebra.lang");
  }

  // Returns the first item with this name, or null. Chips and arrows come and go with the opened
  // photo, so tests look them up afresh each time and use null to mean "not there".
  QQuickItem* find(const QString& name) const {
    for (QObject* o : test::objectsUnder(view.get()))
      if (o->objectName() == name)
        if (auto* item = qobject_cast<QQuickItem*>(o)) return item;
    return nullptr;
  }
  // The model is read from the toolbar's parent item, so the result is null as long as no toolbar
  // exists. Waiting conditions rely on that while the viewer is being built.
  PhotoPageModel* viewer() const {
    QQuickItem* bar = find("viewerToolbar");
    return bar ? bar->parentItem()->property("model").value<PhotoPageModel*>() : nullptr;
  }
  VideoModel* video() const {
    QQuickItem* stage = find("videoStage");
    return stage ? stage->property("model").value<VideoModel*>() : nullptr;
  }
  void click(QQuickItem* item) {
    // A fatal assertion in a helper returns from the helper alone; the calling test records the
    // failure and carries on.
    ASSERT_TRUE(item);
    // Where the layouts have placed it.
    ASSERT_TRUE(test::waitUntilStill(view.get()));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
  }
  void open(int i) {
    // Opens through the drive rather than by a click on the grid. The index must be within the
    // list, here 0 to 2.
    drive->setOpened(drive->photos().at(i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer() && viewer()->hasLarge(); }, test::kPatienceMs));
  }
  void shoot(const QString& name) {
    ASSERT_TRUE(test::waitUntilStill(view.get()));
    window.update();
    QTest::qWait(50);  // a frame
    EXPECT_TRUE(test::saveShot(window.grabWindow(), "photos/" + name + ".png"));
  }
};

TEST_F(ViewerTest, AStillClosesOnAClickAndStepsToAVideo) {
  open(0);
  EXPECT_TRUE(find("copyChip"));
  // i0 is the newest item, so nothing precedes it and its previous arrow is dimmed.
  EXPECT_EQ(find("previousArrow")->opacity(), 0.2);
  EXPECT_EQ(find("nextArrow")->opacity(), 1);
  EXPECT_EQ(server->count("GET /api/files/i0/raw"), 1);  // the 1400 px picture
  shoot("viewer-still");

  // The dimmed arrow does nothing; a click on the still closes the viewer.
  click(find("previousArrow"));
  EXPECT_EQ(drive->opened()->id, "i0");
  click(find("stillPicture"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->opened(); }, test::kPatienceMs));

  // The next arrow steps to the video: the web chip and its 480 px poster.
  open(0);
  click(find("nextArrow"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return drive->opened() && drive->opened()->id == "i1"; }, test::kPatienceMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return find("webChip") && viewer()->hasLarge(); }, test::kPatienceMs));
  EXPECT_FALSE(find("copyChip"));
  EXPECT_TRUE(drive->images().contains("i1-480"));
  // The poster came without a request for the movie file itself.
  EXPECT_EQ(server->count("GET /api/files/i1/raw"), 0);
  EXPECT_TRUE(find("videoStage")->isVisible());
  EXPECT_EQ(video()->badge(), "play");
  shoot("viewer-video-poster");

  // A click on the stage plays, and leaves the viewer open.
  click(find("stageArea"));
  // Loading ends on failure as well as on success, so the wait covers both and the next line tells
  // them apart without running into the timeout.
  ASSERT_TRUE(QTest::qWaitFor([&] { return video()->phase() != VideoModel::Phase::loading; }, test::kPatienceMs));
  ASSERT_EQ(video()->phaseRaw(), "ready");
  // A moving clock shows that frames are really being played, which the ready phase alone does
  // not.
  ASSERT_TRUE(QTest::qWaitFor([&] { return video()->time() > 0.8; }, test::kPatienceMs));
  EXPECT_EQ(drive->opened()->id, "i1");
  EXPECT_TRUE(find("controlRow")->isVisible());
  EXPECT_EQ(video()->badge(), "");
  shoot("viewer-video-playing");
  video()->toggle();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !video()->playing(); }, test::kPatienceMs));
  // The picture takes the stage above the control row.
  EXPECT_EQ(find("controlRow")->height(), 24);
  EXPECT_GT(find("stageArea")->height(), 300);
  shoot("viewer-video-paused");

  // Stepping on stops it at once; the mute stays.
  video()->setMuted(true);
  click(find("nextArrow"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return drive->opened()->id == "i2"; }, test::kPatienceMs));
  EXPECT_EQ(video()->phase(), VideoModel::Phase::idle);
  EXPECT_TRUE(video()->muted());
  // i2 is the last of the three, so there is nothing to step to.
  EXPECT_EQ(find("nextArrow")->opacity(), 0.2);
}

TEST_F(ViewerTest, DownloadChip) {
  open(2);
  click(find("saveChip"));
  // Checked without waiting: the click itself must start the saving and disable the chip, which
  // keeps a second click from starting another download.
  EXPECT_TRUE(viewer()->saving());
  EXPECT_FALSE(find("saveChip")->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer()->saving(); }, test::kPatienceMs));
  EXPECT_EQ(viewer()->note(), "Saved in Downloads");
  EXPECT_TRUE(QFileInfo::exists(dir.path() + "/Downloads/IMG_2.JPG"));
  EXPECT_TRUE(find("saveChip")->isEnabled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return find("viewerNote")->isVisible(); }, test::kPatienceMs));
}

}  // namespace
}  // namespace pebra
