// The video model on a fake player and a photo client on fakes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

#include "photos/PhotoDrive.h"
#include "photos/VideoModel.h"
#include "support/FakeVideoPlayer.h"
#include "support/PhotoDriveFakes.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using platform::HttpsResponse;
using test::FakeVideoPlayer;
using Phase = VideoModel::Phase;

DrivePhoto clip(const QString& id) {
  DrivePhoto p;
  p.id = id;
  p.name = id + ".mp4";
  p.video = true;
  return p;
}

TEST(VideoClock, Table) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Fractions are cut off, not rounded, so 75.9 gives 1:15, and hours appear from 3600 on.
  // Negative and non-finite input reads 0:00. Huge values are capped: 277777777777:46:40 is
  // exactly 1e15 seconds.
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{0, "0:00"},       {59.99, "0:59"},  {75.9, "1:15"},      {3599.9, "59:59"}, {3600, "1:00:00"},
               {3725, "1:02:05"}, {-1, "0:00"},     {nan, "0:00"},       {inf, "0:00"},     {-inf, "0:00"},
               {36000, "10:00:00"}, {1e300, "277777777777:46:40"}};
  for (const Case& c : cases) EXPECT_EQ(VideoModel::clock(c.seconds), c.text) << c.seconds;
}

// The fakes are a base class and so exist before the members, which lets videos use dir. The model
// is declared last and destroyed first, while the drive it points to is still alive.
struct VideoModelTest : ::testing::Test, test::PhotoDriveFakes {
  QString videos = dir.path() + "/cache/Pebra";
  std::unique_ptr<PhotoDrive> drive;
  // Not owned: the model owns the player, so this pointer is dead once the model is gone.
  FakeVideoPlayer* player = nullptr;
  std::unique_ptr<VideoModel> model;

  void SetUp() override {
    storePassword("pw");
    defaults->setValue("photosSignedIn", true);
    PhotoDrive::Environment env = environment();
    // The folder has to be set before the drive is made from env. It lies in the temporary folder
    // of the test, so files() sees only what the test downloads.
    env.videoFolder = videos;
    drive = std::make_unique<PhotoDrive>(env);
    http.cookies = {QNetworkCookie("session", "s")};
    auto p = std::make_unique<FakeVideoPlayer>();
    // Taken before the move, which leaves p empty.
    player = p.get();
    model = std::make_unique<VideoModel>(std::move(p), drive.get());
    model->setPhotoValue(QVariant::fromValue(clip("v1")));
  }
  void serve(const QString& id, int code = 200) {
    http.script("base/api/files/" + id + "/raw", {HttpsResponse{code, "movie " + id.toUtf8()}});
  }
  bool phaseIs(Phase p) {
    return QTest::qWaitFor([&] { return model->phase() == p; }, test::kPatienceMs);
  }
  // Hidden files count too, so a leftover under a dot name would be noticed.
  QStringList files() const { return QDir(videos).entryList(QDir::Files | QDir::Hidden); }
  // Tapped and ready at `length` seconds, playing.
  void playing(double length) {
    // The reply has to be scripted before the tap that asks for it. The item reaches the player
    // only after the download, and the ready report that starts the playing is given by hand.
    serve("v1");
    model->tap();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player->item.isEmpty(); }, test::kPatienceMs));
    player->ready(length);
    ASSERT_EQ(model->phase(), Phase::ready);
    ASSERT_TRUE(model->playing());
  }
};

TEST_F(VideoModelTest, TapLoadsThenPlaysWithoutABadge) {
  EXPECT_EQ(model->badge(), "play");
  serve("v1");
  model->tap();
  EXPECT_EQ(model->phase(), Phase::loading);
  EXPECT_EQ(model->badge(), "loading");
  model->tap();  // nothing while loading
  ASSERT_TRUE(QTest::qWaitFor([&] { return !player->item.isEmpty(); }, test::kPatienceMs));
  // One request after two taps shows that the second tap did not start another download.
  EXPECT_EQ(http.count("base/api/files/v1/raw"), 1);
  EXPECT_EQ(player->item, QUrl::fromLocalFile(model->file()));
  EXPECT_EQ(files().size(), 1);
  EXPECT_EQ(player->tickMs, VideoModel::kTickMs);
  // Having an item is not enough; the phase changes only when the player reports that it is ready.
  EXPECT_EQ(model->phase(), Phase::loading);
  player->ready(120);
  EXPECT_EQ(model->phase(), Phase::ready);
  EXPECT_EQ(model->length(), 120);
  EXPECT_EQ(model->lengthText(), "2:00");
  EXPECT_TRUE(model->playing());
  EXPECT_EQ(model->badge(), "");

  player->tick(30.4);
  EXPECT_EQ(model->time(), 30.4);
  EXPECT_EQ(model->timeText(), "0:30");
  EXPECT_DOUBLE_EQ(model->fraction(), 30.4 / 120);

  // A tap pauses, the play badge shows; another plays.
  model->tap();
  EXPECT_FALSE(model->playing());
  EXPECT_EQ(model->badge(), "play");
  model->tap();
  EXPECT_TRUE(model->playing());
  model->toggle();
  EXPECT_FALSE(model->playing());
}

TEST_F(VideoModelTest, TheEndRewindsAndShowsTheBadge) {
  playing(3);
  player->tick(2.8);
  player->reachEnd();
  EXPECT_EQ(model->phase(), Phase::ready);
  EXPECT_FALSE(model->playing());
  EXPECT_EQ(model->time(), 0);
  EXPECT_EQ(model->timeText(), "0:00");
  // The rewind has to reach the player as well, not only the time that the model shows.
  EXPECT_EQ(player->seeks, QList<double>({0}));
  EXPECT_EQ(model->badge(), "play");
}

TEST_F(VideoModelTest, SeekingSetsTheTimeAtOnce) {
  playing(120);
  // 150 of 300 is half the bar, and half of 120 seconds is 60. No tick follows, so the new time
  // comes from the seek itself.
  model->seekAt(150, 300);
  EXPECT_EQ(model->timeText(), "1:00");
  EXPECT_EQ(player->seeks, QList<double>({60}));
  EXPECT_DOUBLE_EQ(model->fraction(), 0.5);
  // Outside the bar: clamped.
  model->seekAt(-20, 300);
  model->seekAt(900, 300);
  // A bar without width gives position 0 instead of a division by zero.
  model->seekAt(10, 0);
  EXPECT_EQ(player->seeks, QList<double>({60, 0, 120, 0}));
}

TEST_F(VideoModelTest, ALengthThatIsNotFiniteReadsZero) {
  playing(std::numeric_limits<double>::infinity());
  EXPECT_EQ(model->length(), 0);
  EXPECT_EQ(model->lengthText(), "0:00");
  player->tick(5);
  // The length was stored as 0, so the fraction needs its own guard: 5 / 0 must not reach the bar.
  EXPECT_EQ(model->fraction(), 0);
}

TEST_F(VideoModelTest, StopDuringTheFetchStaysIdle) {
  // The fake keeps the reply back until release, so the stop falls between the request and its
  // answer.
  http.holding = true;
  serve("v1");
  model->tap();
  ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, test::kPatienceMs));
  model->stop();
  EXPECT_EQ(model->phase(), Phase::idle);
  http.release();
  // Gives the late reply its chance to arrive; it must neither start the player nor leave a file.
  QCoreApplication::processEvents();
  EXPECT_EQ(model->phase(), Phase::idle);
  EXPECT_TRUE(player->item.isEmpty());
  EXPECT_EQ(player->plays, 0);
  EXPECT_EQ(files(), QStringList());
}

TEST_F(VideoModelTest, NoFileFailsAndATapRetriesWithOneSetOfObservers) {
  serve("v1", 500);
  model->tap();
  ASSERT_TRUE(phaseIs(Phase::failed));
  EXPECT_EQ(model->badge(), "failed");

  // Now the item exists and then fails to play.
  serve("v1");
  model->tap();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !player->item.isEmpty(); }, test::kPatienceMs));
  const QString first = model->file();
  player->fail();
  EXPECT_EQ(model->phase(), Phase::failed);

  // The retry replaces the earlier attempt: its file, item and observers.
  model->tap();
  // The player may still hold the item of the failed attempt, so the wait also asks for a new file
  // name.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !player->item.isEmpty() && model->file() != first; }, test::kPatienceMs));
  EXPECT_FALSE(QFileInfo::exists(first));
  EXPECT_EQ(player->tickObservers(), 1);
  EXPECT_EQ(player->endObservers(), 1);
  EXPECT_EQ(player->statusObservers(), 1);
  player->ready(10);
  player->tick(4);
  // Created after the tick, so it counts only the time change caused by the end. A second end
  // observer would show up as a second seek.
  QSignalSpy times(model.get(), &VideoModel::timeChanged);
  player->reachEnd();
  EXPECT_EQ(player->seeks.size(), 1);
  EXPECT_EQ(times.size(), 1);

  model->stop();
  EXPECT_EQ(player->tickObservers(), 0);
  EXPECT_EQ(player->endObservers(), 0);
  EXPECT_EQ(player->statusObservers(), 0);
  EXPECT_EQ(player->tickMs, 0);
  EXPECT_EQ(files(), QStringList());
}

TEST_F(VideoModelTest, AnotherItemStopsAndMuteCarriesOver) {
  playing(60);
  model->setMuted(true);
  EXPECT_TRUE(player->muted);
  player->tick(12);
  const QString file = model->file();

  model->setPhotoValue(QVariant::fromValue(clip("v2")));
  EXPECT_EQ(model->phase(), Phase::idle);
  EXPECT_FALSE(model->playing());
  EXPECT_EQ(model->time(), 0);
  EXPECT_EQ(model->length(), 0);
  EXPECT_EQ(model->badge(), "play");
  EXPECT_TRUE(player->item.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(file));
  // Mute belongs to the model, not to the item, so it survives the change that resets phase, time
  // and length.
  EXPECT_TRUE(model->muted());

  // The new item does not start by itself; a tap plays it, still muted.
  EXPECT_EQ(http.count("base/api/files/v2/raw"), 0);
  serve("v2");
  model->tap();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !player->item.isEmpty(); }, test::kPatienceMs));
  EXPECT_EQ(http.count("base/api/files/v2/raw"), 1);
  EXPECT_TRUE(player->muted);

  // Status reports after a stop change nothing.
  model->stop();
  // The fake can still report after the stop, and the model has to stay idle.
  player->ready(5);
  EXPECT_EQ(model->phase(), Phase::idle);
}

TEST_F(VideoModelTest, TheModelGoingAwayDeletesItsFile) {
  playing(5);
  const QString file = model->file();
  ASSERT_TRUE(QFileInfo::exists(file));
  // Deleted without a stop() first, so the model has to clean up its file by itself.
  model.reset();
  EXPECT_FALSE(QFileInfo::exists(file));
}

}  // namespace
}  // namespace pebra
