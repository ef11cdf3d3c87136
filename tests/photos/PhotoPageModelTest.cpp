// The photo viewer's model on a photo client on fakes.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/Localization.h"
#include "core/UserDefaults.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoPageModel.h"
#include "platform/UrlOpener.h"
#include "support/FakeUrlOpener.h"
#include "support/PhotoDriveFakes.h"
#include "support/TestEnv.h"
#include "support/TestPictures.h"

namespace pebra {
namespace {

using platform::HttpsResponse;

const QTimeZone kUtc = QTimeZone::utc();

// DrivePhoto dates count seconds from another starting point than Unix time, so kSince1970 is
// added to the Unix seconds. The name ends in .jpg even for a video, so only the flag sets the
// kind.
DrivePhoto item(const QString& id, const QDateTime& when, bool video = false) {
  DrivePhoto p;
  p.id = id;
  p.name = id + ".jpg";
  p.date = double(when.toSecsSinceEpoch()) + DrivePhoto::kSince1970;
  p.video = video;
  return p;
}

// The model keeps the raw drive pointer and callbacks into now and copied, so it is declared after
// them: members are destroyed in reverse order and the model goes first. Time comes from now and
// the fakes' clock, so notes and date lines don't depend on the real day.
struct ViewerTest : ::testing::Test, test::PhotoDriveFakes {
  QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(15, 0), kUtc);
  std::unique_ptr<PhotoDrive> drive;
  QList<QImage> copied;
  std::unique_ptr<PhotoPageModel> model;
  DrivePhoto a = item("a", QDateTime(QDate(2024, 3, 14), QTime(9, 5), kUtc));
  DrivePhoto b = item("b", QDateTime(QDate(2025, 7, 1), QTime(18, 30), kUtc));
  DrivePhoto v = item("v", QDateTime(QDate(2025, 7, 2), QTime(8, 0), kUtc), true);

  // The language is fixed before a text is asked for, as the tests compare English wording. The
  // password and the signed-in flag are stored before the client is built, because no test here
  // signs in itself.
  void SetUp() override {
    UserDefaults::standard().setValue("pebra.lang", "en");
    storePassword("pw");
    defaults->setValue("photosSignedIn", true);
    PhotoDrive::Environment env = environment();
    env.downloads = dir.path() + "/Downloads";
    drive = std::make_unique<PhotoDrive>(env);
    PhotoPageModel::Environment viewer;
    viewer.drive = drive.get();
    viewer.queue = &clock;
    viewer.now = [this] { return now; };
    viewer.zone = kUtc;
    viewer.copy = [this](const QImage& image) { copied.append(image); };
    model = std::make_unique<PhotoPageModel>(viewer);
  }
  void TearDown() override { UserDefaults::standard().remove("pebra.lang"); }
  void show(const DrivePhoto& p, QList<DrivePhoto> all) {
    model->setAll(all);
    model->setPhoto(p);
  }
  static QByteArray picture() { return test::solidJpeg(40, 30, Qt::red); }
};

TEST_F(ViewerTest, ArrowsStopAtTheEnds) {
  QSignalSpy go(model.get(), &PhotoPageModel::go);
  struct Case {
    const char* name;
    DrivePhoto shown;
    QList<DrivePhoto> all;
    bool previous, next;
  } cases[] = {
      {"first", a, {a, b, v}, false, true},
      {"middle", b, {a, b, v}, true, true},
      {"last", v, {a, b, v}, true, false},
      {"alone", a, {a}, false, false},
      {"not in the list", a, {b, v}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.shown, c.all);
    EXPECT_EQ(model->hasPrevious(), c.previous);
    EXPECT_EQ(model->hasNext(), c.next);
    go.clear();
    // step only asks through go and leaves the shown photo as it is, so both calls start from the
    // same one. For "middle" the spy holds a, then v, and target can still be read afterwards.
    model->step(-1);
    model->step(1);
    QList<DrivePhoto> asked;
    for (const auto& args : go) asked.append(args.at(0).value<DrivePhoto>());
    QList<DrivePhoto> expected;
    // target is read only where a neighbour is expected, since dereferencing an empty optional is
    // undefined.
    if (c.previous) expected.append(*model->target(-1));
    if (c.next) expected.append(*model->target(1));
    EXPECT_EQ(asked, expected);
  }
  // Found by every field: another item with the same id is not the one.
  DrivePhoto renamed = b;
  renamed.name = "other.jpg";
  show(renamed, {a, b, v});
  EXPECT_FALSE(model->hasPrevious());

  go.clear();
  model->back();
  // Going back sends an invalid variant, which a receiver can tell from a step that carries a
  // photo.
  ASSERT_EQ(go.size(), 1);
  EXPECT_FALSE(go.at(0).at(0).isValid());
}

TEST_F(ViewerTest, TheLargeImageIsKeyedByIdAndSizedByKind) {
  http.script("base/api/files/a/raw", {HttpsResponse{200, picture()}});
  http.script("base/api/files/v/thumbnail", {HttpsResponse{200, picture()}});
  show(a, {a, v});
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->hasLarge(); }, test::kPatienceMs));
  EXPECT_EQ(http.paths(), QStringList({"base/api/files/a/raw"}));

  // Copy puts exactly that image on the clipboard.
  model->copy();
  ASSERT_EQ(copied.size(), 1);
  EXPECT_EQ(copied.first(), model->large());
  EXPECT_EQ(model->note(), "Copied");

  // A video: the large image goes at once, the 480 px poster comes from the
  // thumbnail and is kept.
  model->setPhoto(v);
  // Checked before the event loop runs again, so the poster can't have arrived yet.
  EXPECT_FALSE(model->hasLarge());
  EXPECT_TRUE(model->video());
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->hasLarge(); }, test::kPatienceMs));
  EXPECT_EQ(http.paths().last(), "base/api/files/v/thumbnail");
  EXPECT_TRUE(drive->images().contains("v-480"));
  // No copy for a video.
  model->copy();
  EXPECT_EQ(copied.size(), 1);

  // The same id with other fields keeps the image.
  DrivePhoto liked = v;
  // Only the id decides whether the image stays, unlike the arrows, which compare every field.
  liked.favorite = true;
  model->setPhoto(liked);
  EXPECT_TRUE(model->hasLarge());
}

TEST_F(ViewerTest, CopyBeforeTheLargeImageDoesNothing) {
  // Answers are held, so the large image is still missing when copy is called.
  http.holding = true;
  http.script("base/api/files/a/raw", {HttpsResponse{200, picture()}});
  show(a, {a});
  model->copy();
  EXPECT_TRUE(copied.isEmpty());
  EXPECT_EQ(model->note(), "");
}

TEST_F(ViewerTest, NotesClearAfterTwoAndAHalfSecondsUnlessReplaced) {
  http.script("base/api/files/a/raw", {HttpsResponse{200, picture()}});
  show(a, {a, b});
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->hasLarge(); }, test::kPatienceMs));
  // Holding starts only after the large image has come; set earlier, it would hold that answer too
  // and the wait above would time out.
  http.holding = true;
  http.script("base/api/files/a/download", {HttpsResponse{200, "file"}});

  model->copy();
  EXPECT_EQ(model->note(), "Copied");
  model->save();
  EXPECT_TRUE(model->saving());
  model->save();  // ignored while one runs
  clock.advance(1);
  // Stepping keeps the note and the download.
  model->setPhoto(b);
  EXPECT_TRUE(model->saving());
  http.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model->saving(); }, test::kPatienceMs));
  EXPECT_EQ(http.count("base/api/files/a/download"), 1);
  EXPECT_EQ(model->note(), "Saved in Downloads");
  // The copy was at 0 s and the save's note at 1 s. This step reaches 2.5 s, where the copy's
  // timer fires and leaves the newer text; the next two reach 3.0 and 3.5 s, when the save's own
  // 2.5 s are over.
  clock.advance(1.5);  // the copy's timer finds another text
  EXPECT_EQ(model->note(), "Saved in Downloads");
  clock.advance(0.5);
  EXPECT_EQ(model->note(), "Saved in Downloads");
  clock.advance(0.5);
  EXPECT_EQ(model->note(), "");

  // The same text twice: the first timer clears it.
  model->say("x");
  clock.advance(1);
  model->say("x");
  // This is 1 + 1.5 = 2.5 s after the first say but just 1.5 s after the second: a timer compares
  // the text, not which call set it.
  clock.advance(1.5);
  EXPECT_EQ(model->note(), "");
}

TEST_F(ViewerTest, AFailedDownloadSaysSo) {
  http.script("base/api/files/a/download", {HttpsResponse{404, {}}});
  show(a, {a});
  model->save();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model->saving(); }, test::kPatienceMs));
  EXPECT_EQ(model->note(), "Download failed");
}

TEST_F(ViewerTest, TheWebChipOpensTheServersAddress) {
  auto opener = std::make_unique<test::FakeUrlOpener>();
  auto* urls = opener.get();
  platform::Urls::install(std::move(opener));
  show(v, {v});
  model->openWeb();
  EXPECT_EQ(urls->opened, QList<QUrl>({QUrl("https://photos.test/base/")}));
  platform::Urls::reset();
}

TEST_F(ViewerTest, DateLine) {
  // On this day two years ago: the phrase first.
  EXPECT_EQ(PhotoPageModel::dateLine(a, now, kUtc), "2 years ago, March 14, 2024 9:05 AM");
  // b is at 18:30 UTC. Tokyo is nine hours ahead, so there the same photo falls at 3:30 on July 2.
  EXPECT_EQ(PhotoPageModel::dateLine(b, now, kUtc), "July 1, 2025 6:30 PM");
  // In the zone given.
  EXPECT_EQ(PhotoPageModel::dateLine(b, now, QTimeZone("Asia/Tokyo")), "July 2, 2025 3:30 AM");

  for (const char* lang : {"vi", "zh"}) {
    SCOPED_TRACE(lang);
    UserDefaults::standard().setValue("pebra.lang", QString::fromLatin1(lang));
    const QLocale locale{QString::fromLatin1(lang)};
    const QString line = PhotoPageModel::dateLine(b, now, kUtc);
    // The time is compared with what QLocale itself gives, so the check holds whatever short
    // format the Qt in use has for that language. Day 2 is Tuesday, the weekday of July 1, 2025.
    EXPECT_TRUE(line.contains(locale.toString(QTime(18, 30), QLocale::ShortFormat))) << line.toStdString();
    EXPECT_TRUE(line.contains("2025")) << line.toStdString();
    EXPECT_FALSE(line.contains(locale.dayName(2))) << line.toStdString();  // no weekday
    EXPECT_FALSE(line.contains("July"));
  }
  UserDefaults::standard().setValue("pebra.lang", "vi");
  EXPECT_TRUE(PhotoPageModel::dateLine(a, now, kUtc).startsWith(QString::fromUtf8("2 năm trước, ")));
}

}  // namespace
}  // namespace pebra
