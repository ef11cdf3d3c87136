/*
 * Checks how photo bytes become pictures and how the page and the widget present them, with
 * network answers scripted by fakes. The plain tests call the decoding, memory, grouping and badge
 * functions directly with fixed dates. The others share a fixture that signs a PhotoDrive in and
 * waits for its first list; the page and widget fixtures extend it. PhotoDrive holds the state
 * they have in common: the list, the opened photo, the problem and the picture cache. An answer is
 * scripted before the call that asks for it, and the event loop must run before it lands.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include "photos/PhotoDrive.h"
#include "photos/PhotoMemories.h"
#include "photos/PhotoTask.h"
#include "photos/PhotosPage.h"
#include "settings/AppSettings.h"
#include "notch/NotchController.h"
#include "notch/strips/ActionRunner.h"
#include "shelf/ImageFiles.h"
#include "support/PhotoDriveFakes.h"
#include "support/TestEnv.h"
#include "support/TestPictures.h"

namespace pebra {
namespace {

using platform::HttpsResponse;
using Filter = photoList::Filter;
using Answer = test::FakeHttps::Answer;

const QTimeZone kUtc = QTimeZone::utc();

QDateTime day(int y, int m, int d, int hour = 12) { return QDateTime(QDate(y, m, d), QTime(hour, 0), kUtc); }

DrivePhoto photo(const QString& id, const QDateTime& when, bool video = false, bool favorite = false) {
  DrivePhoto p;
  p.id = id;
  p.name = id + ".jpg";
  p.date = double(when.toSecsSinceEpoch()) + DrivePhoto::kSince1970;
  p.video = video;
  p.favorite = favorite;
  return p;
}

QStringList idsOf(const QList<DrivePhoto>& photos) {
  QStringList out;
  for (const auto& p : photos) out << p.id;
  return out;
}

// --- decoding ----------------------------------------------------------------

TEST(PhotoShrink, LongerSideAtMostThePixels) {
  struct Case {
    int w, h, pixels;
    QSize size;
  };
  // The longer side is brought down to the limit and the other follows: 800 × 400 at 240 is scaled
  // by 0.3 to 240 × 120, and 300 × 900 at 300 by a third to 100 × 300.
  const Case cases[] = {
      {800, 400, 240, {240, 120}},  // landscape
      {300, 900, 300, {100, 300}},  // portrait
      {200, 100, 600, {200, 100}},  // never enlarged
      {640, 480, 0, {640, 480}},    // no limit
  };
  for (const Case& c : cases) {
    const QImage image = PhotoDrive::shrink(test::solidJpeg(c.w, c.h, Qt::green), c.pixels);
    EXPECT_EQ(image.size(), c.size) << c.w << "x" << c.h << " at " << c.pixels;
  }
}

// The stored pixels are 400 × 200 but the expected result is upright, 50 × 100, so the turn is
// applied as well as the limit. Sampling near the top and the bottom tells the right quarter turn
// from the opposite one. The colours are checked against a threshold because JPEG is lossy.
TEST(PhotoShrink, TheStoredOrientationIsApplied) {
  const QImage image = PhotoDrive::shrink(test::turnedJpeg(400, 200), 100);
  ASSERT_EQ(image.size(), QSize(50, 100));
  EXPECT_GT(QColor(image.pixel(25, 10)).red(), 200);   // red on top
  EXPECT_GT(QColor(image.pixel(25, 90)).blue(), 200);  // blue below
}

TEST(PhotoShrink, HeifBytes) {
  QImage source(300, 150, QImage::Format_RGB32);
  source.fill(Qt::yellow);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Writing HEIC needs an HEVC encoder on the machine, so its absence skips the test and doesn't
  // fail it.
  if (!imageFiles::write(source, ConvertFormat::heic, buffer)) GTEST_SKIP() << "no HEVC encoder";
  EXPECT_EQ(PhotoDrive::shrink(bytes, 100).size(), QSize(100, 50));
}

// The inputs are no bytes, plain text, a JPEG cut after 20 bytes and a bare HEIF header. The
// header's length is given because its zero bytes would end a C string at once, and its literal is
// in two parts because the f would otherwise be read as another digit of the hex escape.
TEST(PhotoShrink, NotAnImageGivesNothing) {
  for (const QByteArray& bytes : {QByteArray(), QByteArray("raw:a1"), test::solidJpeg(40, 40, Qt::red).left(20),
                                  QByteArray("\0\0\0\x18" "ftypheic", 12)})
    EXPECT_TRUE(PhotoDrive::shrink(bytes, 240).isNull()) << bytes.toHex().toStdString();
}

// --- memories ----------------------------------------------------------------

TEST(PhotoMemoriesOrder, TheDaysShuffle) {
  const QDateTime now = day(2025, 3, 14);
  // Stills of other days, no favourite: all of them are the pool.
  auto pool = [](QStringList ids) {
    QList<DrivePhoto> out;
    for (const QString& id : ids) out << photo(id, day(2020, 6, 1));
    return out;
  };
  struct Case {
    QStringList in, out;
  };
  // The expected orders are written out in full, so a change to the shuffle, or to how the day
  // feeds it, shows up here.
  const Case cases[] = {
      {{"A", "B", "C"}, {"C", "A", "B"}},
      {{"A", "B", "C", "D", "E"}, {"E", "D", "B", "A", "C"}},
      {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, {"0", "6", "3", "5", "9", "2", "4", "8", "1", "7"}},
      {{"only"}, {"only"}},
      {{}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(idsOf(PhotoDrive::memories(pool(c.in), now, kUtc)), c.out) << c.in.join(",").toStdString();
}

// Candidates are tried in order: stills of this day in other years, then favourites, then, as
// TheDaysShuffle shows, all stills. The 2025 photo matches the day but is from the current year,
// so it drops out, while 23:00 on the day in 2010 still counts.
TEST(PhotoMemoriesOrder, PoolRules) {
  const QDateTime now = day(2025, 3, 14);
  const QList<DrivePhoto> photos = {
      photo("fav", day(2021, 5, 2), false, true),   photo("sameDay", day(2022, 3, 14)),
      photo("thisYear", day(2025, 3, 14)),          photo("video", day(2020, 3, 14), true),
      photo("other", day(2019, 1, 1)),              photo("sameDay2", day(2010, 3, 14, 23)),
  };
  // Same-day stills of other years win over favourites; videos never count.
  const QStringList sameDay = idsOf(PhotoDrive::memories(photos, now, kUtc));
  // Compared as sets, since the day's shuffle decides the order.
  EXPECT_EQ(QSet<QString>(sameDay.begin(), sameDay.end()), (QSet<QString>{"sameDay", "sameDay2"}));
  // Without them, the favourites.
  EXPECT_EQ(idsOf(PhotoDrive::memories({photos[0], photos[2], photos[4]}, now, kUtc)), QStringList{"fav"});
  // Videos only: nothing.
  EXPECT_TRUE(PhotoDrive::memories({photos[3]}, now, kUtc).isEmpty());
}

// All 200 are plain stills of another day, so the whole list is the pool and the cap of 60
// applies. The first and last seconds of March 14 give the same ids in the same order, and the
// next day gives others: the date feeds the shuffle, the time of day doesn't.
TEST(PhotoMemoriesOrder, TwoHundredGiveTheSameSixtyAllDay) {
  QList<DrivePhoto> photos;
  for (int i = 0; i < 200; ++i) photos << photo(QString::number(i), day(2020, 1, 1));
  const auto morning = PhotoDrive::memories(photos, QDateTime(QDate(2025, 3, 14), QTime(0, 0, 1), kUtc), kUtc);
  const auto night = PhotoDrive::memories(photos, QDateTime(QDate(2025, 3, 14), QTime(23, 59, 59), kUtc), kUtc);
  EXPECT_EQ(morning.size(), 60);
  EXPECT_EQ(idsOf(morning), idsOf(night));
  EXPECT_NE(idsOf(morning), idsOf(PhotoDrive::memories(photos, day(2025, 3, 15), kUtc)));
}

TEST(PhotoMemoryTitle, YearsAgoAndTheDate) {
  const QDateTime now = day(2025, 3, 14);
  struct Case {
    QDateTime date;
    std::optional<QString> title;
  };
  // The day and month must match and the year must be earlier: 2024 gives 1 and 2022 gives 3,
  // while the current year, a later one, March 13 and April 14 give nothing.
  const Case cases[] = {
      {day(2024, 3, 14), QString("1 year ago")}, {day(2022, 3, 14), QString("3 years ago")},
      {day(2025, 3, 14), std::nullopt},          {day(2026, 3, 14), std::nullopt},
      {day(2024, 3, 13), std::nullopt},          {day(2024, 4, 14), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(yearsAgo(c.date, now, kUtc), c.title) << c.date.toString().toStdString();
  // The locale sets the order and the separator, but in both the month has two digits and the day
  // isn't padded.
  EXPECT_EQ(memoryDate(day(2021, 3, 4), kUtc, QLocale("en_US")), "03/4/2021");
  EXPECT_EQ(memoryDate(day(2021, 3, 4), kUtc, QLocale("de_DE")), "4.03.2021");
}

// --- pictures through the client ---------------------------------------------

struct PicturesTest : ::testing::Test, test::PhotoDriveFakes {
  std::unique_ptr<PhotoDrive> drive = make();

  // Login and list are scripted before signIn, which leads to both requests. gtest runs this after
  // the members are built, so the page in PageTest exists before the sign-in.
  void SetUp() override {
    http.script("base/api/login", {HttpsResponse{200, {}}});
    http.script("base/api/list", {HttpsResponse{200, listOf({"a1"})}});
    drive->signIn("pw");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->loading(); }, test::kPatienceMs));
    ASSERT_TRUE(drive->signedIn());
    http.script("base/api/files/a1/thumbnail", {HttpsResponse{200, test::solidJpeg(400, 300, Qt::red)}});
    http.script("base/api/files/a1/raw", {HttpsResponse{200, test::solidJpeg(2000, 1500, Qt::blue)}});
    http.script("base/api/files/v1/thumbnail", {HttpsResponse{200, test::solidJpeg(400, 300, Qt::green)}});
    http.script("base/api/files/bad/thumbnail", {HttpsResponse{200, "not an image"}});
    http.script("base/api/files/gone/thumbnail", {HttpsResponse{404, {}}});
  }
  int asked(const QString& path) const {
    int n = 0;
    for (const auto& r : http.requests) n += test::FakeHttps::pathOf(r.request) == path ? 1 : 0;
    return n;
  }
  // Two outcomes are kept apart: an empty optional means no answer came in time, while a null
  // QImage inside it means the client answered that there is no picture.
  std::optional<QImage> picture(const DrivePhoto& p, int pixels) {
    std::optional<QImage> got;
    drive->image(p, pixels, [&](QImage i) { got = i; });
    if (!QTest::qWaitFor([&] { return got.has_value(); }, test::kPatienceMs)) return std::nullopt;
    return got;
  }
};

TEST_F(PicturesTest, ThumbnailOrRawAndWhatIsKept) {
  struct Case {
    const char* id;
    bool video;
    int pixels;
    const char* path;
    QSize size;
    bool kept;
  };
  // 600 pixels is the last size a still takes from the thumbnail, which stays 400 × 300 because
  // nothing is enlarged. At 601 it switches to the raw file, and 2000 × 1500 becomes 601 × 450,
  // with 450.75 cut down. A video stays with its thumbnail even at 1400. The two sizes above 600
  // aren't kept.
  const Case cases[] = {
      {"a1", false, 240, "base/api/files/a1/thumbnail", {240, 180}, true},
      {"a1", false, 320, "base/api/files/a1/thumbnail", {320, 240}, true},
      {"a1", false, 600, "base/api/files/a1/thumbnail", {400, 300}, true},
      {"a1", false, 601, "base/api/files/a1/raw", {601, 450}, false},
      {"v1", true, 1400, "base/api/files/v1/thumbnail", {400, 300}, false},
  };
  // The cases differ in id or size and so in cache key; none is answered from an earlier one, and
  // each adds exactly one request.
  for (const Case& c : cases) {
    DrivePhoto p = photo(c.id, day(2020, 1, 1), c.video);
    const int before = asked(c.path);
    const auto got = picture(p, c.pixels);
    ASSERT_TRUE(got) << c.id << " " << c.pixels;
    EXPECT_EQ(got->size(), c.size) << c.id << " " << c.pixels;
    EXPECT_EQ(asked(c.path), before + 1) << c.id << " " << c.pixels;
    EXPECT_EQ(drive->images().contains(PhotoDrive::imageKey(c.id, c.pixels)), c.kept) << c.id << " " << c.pixels;
  }
  // a1-240 and a1-320 are two entries, each costing w × h × 4.
  EXPECT_EQ(drive->images().totalCost(), 240 * 180 * 4 + 320 * 240 * 4 + 400 * 300 * 4);
  EXPECT_EQ(drive->images().maxCost(), 41943040);
  // A kept picture answers at once, without a request, even signed out.
  const int before = int(http.requests.size());
  drive->signOut();
  // Put in after signOut, which drops what was kept: a1-320 was cached above and is gone further
  // down. The 8 × 8 size tells this picture from a fetched one, its cost is 8 × 8 × 4 = 256, and
  // QCache takes ownership of it.
  drive->images().insert("a1-240", new QImage(8, 8, QImage::Format_RGB32), 256);
  std::optional<QImage> now;
  drive->image(photo("a1", day(2020, 1, 1)), 240, [&](QImage i) { now = i; });
  ASSERT_TRUE(now);
  EXPECT_EQ(now->size(), QSize(8, 8));
  EXPECT_EQ(int(http.requests.size()), before);
  // Signed out and not kept: nothing, no request.
  const auto none = picture(photo("a1", day(2020, 1, 1)), 320);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->isNull());
  EXPECT_EQ(int(http.requests.size()), before);
}

// One id gets a successful answer that can't be decoded, the other a 404. Both reach the caller as
// a null image and leave neither a cache entry nor a problem, so a single broken picture doesn't
// change the client's state.
TEST_F(PicturesTest, FailuresGiveNothingAndPublishNothing) {
  QSignalSpy problems(drive.get(), &PhotoDrive::problemChanged);
  for (const char* id : {"bad", "gone"}) {
    const auto got = picture(photo(id, day(2020, 1, 1)), 240);
    ASSERT_TRUE(got) << id;
    EXPECT_TRUE(got->isNull()) << id;
    EXPECT_FALSE(drive->images().contains(PhotoDrive::imageKey(id, 240))) << id;
  }
  EXPECT_EQ(problems.count(), 0);
  EXPECT_FALSE(drive->problem());
}

// The cancel comes before the event loop runs, so the first answer can't have been handled yet.
// Waiting for the second load gives the first one time to call back, which is what the last check
// rules out.
TEST_F(PicturesTest, ACancelledLoadGetsNoAnswer) {
  auto task = PhotoTask::make();
  bool answered = false;
  drive->image(photo("a1", day(2020, 1, 1)), 240, [&](QImage) { answered = true; }, task);
  task->cancel();
  // A later load of the same key still comes through.
  ASSERT_TRUE(picture(photo("a1", day(2020, 1, 1)), 240));
  EXPECT_FALSE(answered);
}

// --- the page ------------------------------------------------------------------

struct PageTest : PicturesTest {
  QDateTime now = day(2025, 3, 14);
  // The page refers to now and to the base fixture's drive, so both are built before it and
  // destroyed after it.
  PhotosPage page{*drive, [this] { return now; }, kUtc};
};

TEST(PhotosPageGroups, ByMonthOrYearAndOnlyConsecutive) {
  const QList<DrivePhoto> shown = {photo("a", day(2024, 3, 12)), photo("b", day(2024, 3, 3)),
                                   photo("c", day(2024, 2, 28)), photo("d", day(2024, 3, 1))};
  // d is a March photo after a February one, so it opens a third group instead of joining the
  // first. Groups follow the order given, with no sorting.
  const auto months = PhotosPage::groups(shown, Filter::all, kUtc);
  ASSERT_EQ(months.size(), 3);
  EXPECT_EQ(months[0].title, "3/2024");
  EXPECT_EQ(idsOf(months[0].photos), (QStringList{"a", "b"}));
  EXPECT_EQ(months[1].title, "2/2024");
  // The same month again after another: a group of its own.
  EXPECT_EQ(months[2].title, "3/2024");
  const auto years = PhotosPage::groups({photo("x", day(2023, 3, 14)), photo("y", day(2021, 3, 14))}, Filter::today,
                                        kUtc);
  ASSERT_EQ(years.size(), 2);
  EXPECT_EQ(years[0].title, "2023");
  EXPECT_EQ(years[1].title, "2021");

  // Flat rows: a header, then rows of eight; the two "3/2024" runs stay apart.
  QList<DrivePhoto> many;
  for (int i = 0; i < 17; ++i) many << photo(QString::number(i), day(2024, 3, 20));
  many << photo("feb", day(2024, 2, 1)) << photo("mar", day(2024, 3, 1));
  const auto rows = PhotoRows::layout(PhotosPage::groups(many, Filter::all, kUtc));
  QList<int> shape;
  // A header counts as -1 and a row as its number of cells: 17 photos give 8, 8 and 1, then the
  // single February and March photos each get a header and a row of one.
  for (const auto& r : rows) shape << (r.header ? -1 : int(r.cells.size()));
  EXPECT_EQ(shape, (QList<int>{-1, 8, 8, 1, -1, 1, -1, 1}));
}

TEST(PhotosPageCells, Badges) {
  EXPECT_EQ(PhotosPage::badges(photo("v", day(2020, 1, 1), true, true)), (QStringList{"heart.fill", "play.fill"}));
  EXPECT_EQ(PhotosPage::badges(photo("f", day(2020, 1, 1), false, true)), QStringList{"heart.fill"});
  EXPECT_EQ(PhotosPage::badges(photo("p", day(2020, 1, 1))), QStringList{});
}

TEST_F(PageTest, Texts) {
  page.appeared();
  // Signed in, "a1" listed.
  EXPECT_EQ(page.statusText(), "1 items");
  page.setFilter(Filter::favorites);
  EXPECT_EQ(page.statusText(), "0 items");
  EXPECT_EQ(page.emptyText(), "No photos here");
  page.setFilter(Filter::today);
  EXPECT_EQ(page.emptyText(), "No photos from this day in other years");

  // An upload with three waiting counts the one in flight, even with a problem.
  PhotoDrive::Upload upload;
  upload.waiting = {QUrl("file:///1"), QUrl("file:///2"), QUrl("file:///3")};
  drive->setUpload(upload);
  drive->setUploading(PhotoTask::make());
  http.script("base/api/list", {HttpsResponse{500, {}}});
  drive->refresh(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->loading(); }, test::kPatienceMs));
  ASSERT_EQ(drive->problem(), PhotoDrive::Problem::server);
  EXPECT_EQ(page.statusText(), "Uploading, 4 left");
  // The three URLs are still waiting, but with no task in flight the upload text gives way to the
  // problem.
  drive->setUploading(nullptr);
  EXPECT_EQ(page.statusText(), "Cannot reach Vistrel");
  // A failed refresh keeps the list.
  page.setFilter(Filter::all);
  EXPECT_EQ(page.shownCount(), 1);
}

TEST_F(PageTest, SignedOutTexts) {
  drive->signOut();
  EXPECT_EQ(page.signedOutText(), "See your Vistrel photos here");
  // A refused password leaves the password problem.
  http.script("base/api/login", {HttpsResponse{401, {}}});
  http.script("base/api/list", {HttpsResponse{200, listOf({"a1"})}});
  drive->signIn("pw");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->loading(); }, test::kPatienceMs));
  ASSERT_EQ(drive->problem(), PhotoDrive::Problem::password);
  EXPECT_EQ(page.signedOutText(), "The password has changed, sign in again");
}

TEST_F(PageTest, LoadingWithAnEmptyList) {
  drive->signOut();
  http.script("base/api/login", {HttpsResponse{200, {}}});
  // With the login answer held, loading stays true while the text is read.
  http.holding = true;
  drive->signIn("pw");
  ASSERT_TRUE(drive->loading());
  EXPECT_EQ(page.emptyText(), "Loading photos");
  http.holding = false;
  http.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->loading(); }, test::kPatienceMs));
}

TEST_F(PageTest, FilterChangesStartAtTheTopAndLeavingClosesTheViewer) {
  QSignalSpy resets(&page, &PhotosPage::scrollReset);
  page.setFilter(Filter::favorites);
  page.setFilter(Filter::all);
  EXPECT_EQ(resets.count(), 2);
  page.appeared();
  page.open(QVariant::fromValue(drive->photos().first()));
  EXPECT_TRUE(page.viewing());
  EXPECT_EQ(idsOf(page.viewerList()), QStringList{"a1"});
  // Gives left a cache entry to drop along with the opened photo, which it does only when the page
  // isn't being edited.
  drive->images().insert("a1-240", new QImage(4, 4, QImage::Format_RGB32), 64);

  // The layout editor's preview leaves both alone.
  page.setEditing(true);
  page.left();
  EXPECT_TRUE(page.viewing());
  EXPECT_EQ(drive->images().count(), 1);
  page.setEditing(false);
  page.left();
  EXPECT_FALSE(page.viewing());
  EXPECT_EQ(drive->images().count(), 0);
}

// Favourites show nothing here, as a1 isn't one, so the viewer falls back to the whole list and
// still finds the opened photo in it.
TEST_F(PageTest, TheViewerStepsThroughTheWholeListWhenTheOpenedPhotoIsNotShown) {
  page.setFilter(Filter::favorites);
  drive->setOpened(drive->photos().first());
  EXPECT_EQ(idsOf(page.viewerList()), QStringList{"a1"});
  EXPECT_TRUE(page.shown().isEmpty());
}

TEST_F(PageTest, ThePhotosButtonOnThePhotosPageClosesTheViewer) {
  // joinPhotoActions ties this drive to ActionRunner, whose hooks are static; clearing the hook at
  // the end keeps it from outliving the drive.
  joinPhotoActions(*drive);
  drive->setOpened(drive->photos().first());
  NotchController controller;
  controller.setActiveView("photos");
  ActionRunner::run(NotchAction::openView("photos"), controller);
  EXPECT_FALSE(drive->opened());
  ActionRunner::setReturnPhotosToGrid(nullptr);
}

TEST_F(PageTest, SignInOpensThePhotosOptions) {
  QStringList panels;
  // The page and the widget must name the same panel. The callback writes to a local list, so it
  // is taken out again before the function ends.
  ActionRunner::setOpenSettings([&](AppSettings&, const QString& panel) { panels << panel; });
  page.signIn();
  PhotosWidgetModel::Environment env;
  env.drive = drive.get();
  env.queue = &clock;
  PhotosWidgetModel widget(env);
  widget.signIn();
  ActionRunner::setOpenSettings(nullptr);
  EXPECT_EQ(panels, (QStringList{"photos", "photos"}));
}

// --- the widget ------------------------------------------------------------------

struct WidgetTest : PicturesTest {
  QDateTime now = day(2025, 3, 14);
  int start = 0;
  std::unique_ptr<PhotosWidgetModel> widget;

  void build(bool editing = false) {
    PhotosWidgetModel::Environment env;
    env.drive = drive.get();
    env.queue = &clock;
    env.now = [this] { return now; };
    // Replaces chance with a chosen first position, held within the list: start 2 with a single
    // photo gives min(2, 0) = 0.
    env.random = [this](int n) { return std::min(start, n - 1); };
    env.zone = kUtc;
    env.locale = QLocale("en_US");
    widget = std::make_unique<PhotosWidgetModel>(env);
    widget->setEditing(editing);
  }
  // Feeds the photos through the client's own parsing: they are written as the server's JSON and
  // fetched by a refresh. taken_at is in Unix milliseconds, so the kSince1970 added by photo comes
  // off again before the factor of 1000.
  void list(const QList<DrivePhoto>& photos) {
    QJsonArray files;
    for (const auto& p : photos)
      files.append(QJsonObject{{"id", p.id},
                               {"name", p.name},
                               {"taken_at", (p.date - DrivePhoto::kSince1970) * 1000},
                               {"mime", p.video ? "video/mp4" : "image/jpeg"},
                               {"favorite", p.favorite ? 1 : 0}});
    http.script("base/api/list", {HttpsResponse{200, QJsonDocument(QJsonObject{{"files", files}}).toJson()}});
    drive->refresh(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->loading(); }, test::kPatienceMs));
  }
};

// start is 2, so the positions run 2, 0, 1, 2: after the last picture the widget wraps to the
// first. Reading again at 11.9 s shows that the turn doesn't come early. Positions are looked up
// in the widget's own list because the shuffle decides its order.
TEST_F(WidgetTest, TurnsEveryTwelveSecondsOnlyWhileShown) {
  list({photo("x", day(2024, 3, 14)), photo("y", day(2022, 3, 14)), photo("z", day(2021, 3, 14))});
  start = 2;
  build();
  EXPECT_EQ(clock.pending(), 0);
  widget->setShown(true);
  ASSERT_EQ(widget->list().size(), 3);
  QList<int> positions;
  for (int i = 0; i < 4; ++i) {
    positions << int(widget->list().indexOf(*widget->current()));
    clock.advance(11.9);
    EXPECT_EQ(positions.last(), int(widget->list().indexOf(*widget->current())));
    clock.advance(0.1);
  }
  EXPECT_EQ(positions, (QList<int>{2, 0, 1, 2}));
  widget->setShown(false);
  EXPECT_EQ(clock.pending(), 0);
}

TEST_F(WidgetTest, TitlesAndNotes) {
  list({photo("one", day(2024, 3, 14)), photo("three", day(2022, 3, 14))});
  build();
  widget->setShown(true);
  QSet<QString> titles;
  for (int i = 0; i < 2; ++i) {
    titles << widget->title();
    clock.advance(12);
  }
  EXPECT_EQ(titles, (QSet<QString>{"1 year ago", "3 years ago"}));
  EXPECT_EQ(widget->mode(), "memory");
  EXPECT_FALSE(widget->dateText().isEmpty());

  // The same widget picks up each new list from the drive. This favourite isn't from March 14, so
  // the title falls back to the general word and the date tells when it was taken.
  list({photo("fav", day(2020, 7, 1), false, true)});
  EXPECT_EQ(widget->title(), "Memory");
  EXPECT_EQ(widget->dateText(), "07/1/2020");
  widget->choose();
  ASSERT_TRUE(drive->opened());
  EXPECT_EQ(drive->opened()->id, "fav");

  list({photo("v", day(2020, 7, 1), true)});
  EXPECT_EQ(widget->mode(), "note");
  EXPECT_EQ(widget->noteText(), "No photos here");
}

TEST_F(WidgetTest, LoadingOfflineAndSignedOut) {
  drive->signOut();
  build();
  widget->setShown(true);
  EXPECT_EQ(widget->mode(), "signedOut");
  EXPECT_EQ(widget->noteText(), "See your Vistrel photos here");
  http.script("base/api/login", {HttpsResponse{200, {}}});
  http.script("base/api/list", {});  // left open until failed below
  // SetUp has already asked for the list, so the wait below looks for one request more.
  const int lists = asked("base/api/list");
  drive->signIn("pw");
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked("base/api/list") > lists; }, test::kPatienceMs));
  EXPECT_EQ(widget->mode(), "note");
  EXPECT_EQ(widget->noteText(), "Loading photos");
  // The list request is the newest in the log, so its index is the size less one. Failing it ends
  // the loading, and the note changes with it.
  http.fail(int(http.requests.size()) - 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->loading(); }, test::kPatienceMs));
  EXPECT_EQ(widget->noteText(), "Cannot reach Vistrel");
}

TEST_F(WidgetTest, TheLayoutEditorsPreviewNeverFetches) {
  for (bool editing : {true, false}) {
    // Both rounds begin with a stale list; with a fresh one no request would be expected from
    // either, and the preview's silence would prove nothing.
    clock.advance(PhotoDrive::kListReuse + PhotoDrive::kRetryGap + 1);  // the list is stale
    build(editing);
    const int before = asked("base/api/list");
    widget->setShown(true);
    EXPECT_EQ(asked("base/api/list"), before + (editing ? 0 : 1)) << editing;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drive->loading(); }, test::kPatienceMs));
  }
}

}  // namespace
}  // namespace pebra
