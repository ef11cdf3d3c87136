// Downloads and video playback against the test photo server, with Qt's
// own player on a clip ffmpeg makes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "core/UserDefaults.h"
#include "photos/PhotoDrive.h"
#include "photos/VideoModel.h"
#include "platform/VideoPlayer.h"
#include "support/FakeClock.h"
#include "support/FakeSecretStore.h"
#include "support/PhotoServer.h"
#include "support/TestClip.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::PhotoServer;
using Kind = PhotoDrive::SaveError::Kind;
using Problem = PhotoDrive::Problem;

// Fixture with one photo and two videos on the server and a signed-in client. Member order
// matters: downloads and videos are built from dir, and drive stands after the server, keyring,
// clock and defaults it is given, so it is destroyed before them.
struct FilesServerTest : ::testing::Test {
  QTemporaryDir dir;
  std::unique_ptr<PhotoServer> server;
  test::FakeSecretStore keyring;
  test::FakeClock clock;
  std::unique_ptr<UserDefaults> defaults;
  std::unique_ptr<PhotoDrive> drive;
  QByteArray movie;
  QString downloads = dir.path() + "/Downloads";
  QString videos = dir.path() + "/cache/Pebra";

  void SetUp() override {
    if (!PhotoServer::available()) GTEST_SKIP() << "needs /usr/bin/python3 and openssl";
    movie = test::testClip(3);
    if (movie.isEmpty()) GTEST_SKIP() << "needs ffmpeg with libx264";
    server = std::make_unique<PhotoServer>();
    ASSERT_TRUE(server->ok());
    // The tests pick items by place: photo(0) is the still, photo(1) the playable clip, photo(2) a
    // file named mp4 that holds 4096 letters x.
    ASSERT_TRUE(server->setItems(
        {QJsonObject{{"id", "p1"}, {"name", "IMG_1.JPG"}, {"mime", "image/jpeg"}, {"taken_at", 1.7e12},
                     {"content_b64", QString::fromLatin1(QByteArray("still bytes").toBase64())}},
         QJsonObject{{"id", "v1"}, {"name", "clip.mp4"}, {"mime", "video/mp4"}, {"taken_at", 1.7e12},
                     {"content_b64", QString::fromLatin1(movie.toBase64())}},
         QJsonObject{{"id", "v2"}, {"name", "broken.mp4"}, {"mime", "video/mp4"}, {"taken_at", 1.7e12},
                     {"content_b64", QString::fromLatin1(QByteArray(4096, 'x').toBase64())}}}));
    defaults = std::make_unique<UserDefaults>(dir.path() + "/defaults.json");
    relaunch();
    drive->signIn("pw");
    ASSERT_TRUE(QTest::qWaitFor([&] { return drive->signedIn() && !drive->loading(); }, test::kPatienceMs));
    ASSERT_EQ(drive->photoCount(), 3);
  }
  // GoogleTest also calls this after a skipped or failed SetUp, when drive may still be null;
  // reset() allows that.
  void TearDown() override { drive.reset(); }

  // A new client, as after a relaunch: no cookies.
  void relaunch() {
    // The old client has to go first, or make_unique would build the new one while the old still
    // works on the same folders and defaults. Keyring and defaults outlive both, so the sign-in
    // carries over.
    drive.reset();
    PhotoDrive::Environment env;
    env.address = server->base();
    env.secrets = &keyring;
    env.queue = &clock;
    env.defaults = defaults.get();
    env.folder = dir.path() + "/data/Pebra";
    env.cacheFolder = dir.path() + "/cache/Pebra/photos";
    env.authorities = server->authorities();
    env.downloads = downloads;
    env.videoFolder = videos;
    drive = std::make_unique<PhotoDrive>(env);
  }
  const DrivePhoto& photo(int i) const { return drive->photos().at(i); }
  // Runs the event loop until the download's callback delivers. On a timeout the check fails and a
  // default Saved comes back, so callers assert the path before they use it.
  PhotoDrive::Saved save(const DrivePhoto& p) {
    std::optional<PhotoDrive::Saved> got;
    drive->download(p, [&](PhotoDrive::Saved s) { got = s; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, test::kPatienceMs));
    return got.value_or(PhotoDrive::Saved{});
  }
  // Hidden files are listed too, so a leftover under a dotted name would show up in the
  // comparison.
  QStringList inDownloads() const {
    return QDir(downloads).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(FilesServerTest, Downloads) {
  // 200: the server's bytes, streamed into a file of their own.
  const auto first = save(photo(0));
  ASSERT_TRUE(first.path) << first.error.text.toStdString();
  EXPECT_EQ(*first.path, downloads + "/IMG_1.JPG");
  EXPECT_EQ(read(*first.path), "still bytes");
  const auto clip = save(photo(1));
  ASSERT_TRUE(clip.path);
  EXPECT_EQ(read(*clip.path), movie);

  // The session expired: 401, one login, then saved.
  ASSERT_TRUE(server->expire());
  const int logins = server->count("POST /api/login");
  const auto again = save(photo(0));
  ASSERT_TRUE(again.path);
  // The first save already took IMG_1.JPG, so the number goes in before the extension and the
  // older file stays as it was.
  EXPECT_EQ(*again.path, downloads + "/IMG_1 2.JPG");
  EXPECT_EQ(server->count("POST /api/login"), logins + 1);

  // 404: server, and no temporary file left.
  DrivePhoto gone = photo(0);
  // Only the id changes. The name is still IMG_1.JPG, so a wrongly kept file would appear in the
  // listing at the end.
  gone.id = "nope";
  const auto missing = save(gone);
  EXPECT_FALSE(missing.path);
  EXPECT_EQ(missing.error.kind, Kind::problem);
  EXPECT_EQ(missing.error.problem, Problem::server);

  // The connection drops (again on the network layer's own retry): the
  // transfer's own failure.
  QJsonArray drops;
  // Ten scripted drops outlast the retries; with a single one, the retry would get the real bytes
  // and the download would succeed.
  for (int i = 0; i < 10; ++i) drops.append(QJsonObject{{"drop", true}});
  ASSERT_TRUE(server->script("/api/files/p1/download", drops));
  const auto dropped = save(photo(0));
  EXPECT_FALSE(dropped.path);
  EXPECT_EQ(dropped.error.kind, Kind::transfer);
  EXPECT_FALSE(dropped.error.text.isEmpty());

  EXPECT_EQ(inDownloads(), QStringList({"IMG_1 2.JPG", "IMG_1.JPG", "clip.mp4"}));
}

struct RealPlayerTest : FilesServerTest {
  std::unique_ptr<VideoModel> model;

  void makeModel(const DrivePhoto& video) {
    // The model gets a bare pointer to the current drive, so a test that calls relaunch() must do
    // so before this.
    model = std::make_unique<VideoModel>(platform::Players::get().make(), drive.get());
    model->setPhotoValue(QVariant::fromValue(video));
  }
  void TearDown() override {
    // The model points into the drive, which the base TearDown destroys, so it goes first.
    model.reset();
    FilesServerTest::TearDown();
  }
  ::testing::AssertionResult readyAndPlaying() {
    // Waits for the end of loading, not for ready, so that a failed clip is reported at once by
    // its phase name. Playing may start later than ready and gets a wait of its own.
    if (!QTest::qWaitFor([&] { return model->phase() != VideoModel::Phase::loading; }, test::kPatienceMs))
      return ::testing::AssertionFailure() << "still loading";
    if (model->phase() != VideoModel::Phase::ready) return ::testing::AssertionFailure() << model->phaseRaw().toStdString();
    if (!QTest::qWaitFor([&] { return model->playing(); }, test::kPatienceMs))
      return ::testing::AssertionFailure() << "not playing";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(RealPlayerTest, TheClipPlaysToItsEndAndRewinds) {
  makeModel(photo(1));
  model->tap();
  EXPECT_EQ(model->phase(), VideoModel::Phase::loading);
  ASSERT_TRUE(readyAndPlaying());
  EXPECT_NEAR(model->length(), 3, 0.1);
  EXPECT_EQ(model->lengthText(), "0:03");
  EXPECT_EQ(model->badge(), "");
  // The time moves on the player's ticks, then the end rewinds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->time() > 1; }, test::kPatienceMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model->playing(); }, test::kPatienceMs));
  EXPECT_EQ(model->phase(), VideoModel::Phase::ready);
  EXPECT_EQ(model->time(), 0);
  EXPECT_EQ(model->badge(), "play");
  // Kept now, because the path is needed after stop() to see that the file is gone.
  const QString file = model->file();
  EXPECT_TRUE(file.startsWith(videos + "/"));

  // Played again from the start; stop deletes the copy.
  model->tap();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->playing(); }, test::kPatienceMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->time() > 0.3; }, test::kPatienceMs));
  // The wait above would also be met by a player still standing at the end, near 3 s; a time below
  // 2.9 shows that it began again from 0.
  EXPECT_LT(model->time(), 2.9);
  model->stop();
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_EQ(QDir(videos).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(RealPlayerTest, AFileNoDecoderTakesFails) {
  makeModel(photo(2));
  model->tap();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->phase() != VideoModel::Phase::loading; }, test::kPatienceMs));
  EXPECT_EQ(model->phaseRaw(), "failed");
  EXPECT_EQ(model->badge(), "failed");
}

TEST_F(RealPlayerTest, AfterARelaunchOpeningLogsInOnceThenPlays) {
  // A copy, since photo() returns a reference and relaunch() destroys the drive behind it.
  const DrivePhoto video = photo(1);
  relaunch();
  ASSERT_TRUE(drive->signedIn());
  const int logins = server->count("POST /api/login");
  makeModel(video);
  model->tap();
  ASSERT_TRUE(readyAndPlaying());
  EXPECT_EQ(server->count("POST /api/login"), logins + 1);
  // The new client has no cookie, yet one raw request is enough to play: the login came before it,
  // not after a refusal.
  EXPECT_EQ(server->count("GET /api/files/v1/raw"), 1);
  EXPECT_TRUE(server->requests().last().value("session").toBool());
}

}  // namespace
}  // namespace pebra
