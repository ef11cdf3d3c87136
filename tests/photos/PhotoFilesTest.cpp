// Downloads, their names and the private copies of videos, on fakes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>

#include "photos/PhotoDrive.h"
#include "photos/PhotoTask.h"
#include "support/PhotoDriveFakes.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using platform::HttpsResponse;
using Answer = test::FakeHttps::Answer;
using Kind = PhotoDrive::SaveError::Kind;
using Problem = PhotoDrive::Problem;

// Converts to an Answer that carries an HTTP reply; an Answer of std::nullopt stands for a
// transfer that fails without one.
Answer status(int code, QByteArray body = {}) { return HttpsResponse{code, std::move(body)}; }

const QString kLogin = "base/api/login";

DrivePhoto item(const QString& id, const QString& name, bool video = false) {
  DrivePhoto p;
  p.id = id;
  p.name = name;
  p.video = video;
  return p;
}

// n counts pieces, not code units: 200 times the accented letter used below makes 400 units.
QString repeat(const QString& piece, int n) {
  QString out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// Slashes, colons and control characters each turn into one "-", and dots and blanks at the front
// are dropped, so "../a:b/c.jpg" gives "-a-b-c.jpg". A name with nothing left becomes "photo.jpg".
TEST(SafeName, Table) {
  // 300 characters. The cut is made at the front, so 176 "x" and the extension remain.
  const QString longName = repeat("x", 296) + ".jpg";
  // 540 bytes in UTF-8. The 83 characters kept are 249 bytes, and one more would make 252.
  // Together with the 250 and 248 bytes kept in the next test, this puts the limit before the
  // suffix at 250 or 251 bytes.
  const QString cjk = repeat(QString::fromUtf8("漢"), 180);
  struct Case {
    QString in;
    QString out;
  } cases[] = {
      {"../a:b/c.jpg", "-a-b-c.jpg"},
      {"...", "photo.jpg"},
      {"   ", "photo.jpg"},
      {"", "photo.jpg"},
      {". .x.png", "x.png"},
      {longName, longName.right(180)},
      {QString("a") + QChar(0) + "b.jpg", "a-b.jpg"},
      {QString("tab\there\nand") + QChar(0x7f) + QChar(0x1f) + ".jpg", "tab-here-and--.jpg"},
      // 3 bytes each: 180 of them would not fit with a " NNN".
      {cjk, cjk.right(83)},
  };
  for (const Case& c : cases) EXPECT_EQ(PhotoDrive::safeName(c.in), c.out) << c.in.left(40).toStdString();
}

TEST(SafeName, CutsWholeUserPerceivedCharacters) {
  // "e" and a combining acute accent: one character, two code units.
  const QString accented = QString("e") + QChar(0x0301);
  // Each letter takes 3 bytes, one for "e" and two for the accent. 82 of them and ".jpg" are 250
  // bytes; an 83rd would make 253.
  const QString name = repeat(accented, 200) + ".jpg";
  const QString safe = PhotoDrive::safeName(name);
  // 180 kept, then cut to 3-byte characters that fit with a " NNN".
  EXPECT_EQ(safe, repeat(accented, 82) + ".jpg");

  // Four-byte emoji: cut to fit the bytes, never inside a pair.
  const QString emoji = QString::fromUtf8("😀");
  // 400 bytes go in and 62 emoji, 248 bytes, come out; a 63rd would make 252.
  const QString many = PhotoDrive::safeName(repeat(emoji, 100));
  EXPECT_LE(many.toUtf8().size() + PhotoDrive::kSuffixBytes, PhotoDrive::kNameBytes);
  EXPECT_EQ(many, repeat(emoji, 62));
}

// Gives each test a PhotoDrive that works on the fakes and on two folders below their directory.
// The fixture does not create the folders itself, so a test that puts files there before any
// download calls mkpath first.
struct FilesTest : ::testing::Test, test::PhotoDriveFakes {
  QString downloads = dir.path() + "/home/Downloads";
  QString videos = dir.path() + "/cache/Pebra";
  // Held by pointer so that signIn() can replace it. As a member of the derived class it is
  // destroyed before the fakes it was built on.
  std::unique_ptr<PhotoDrive> drive;

  void SetUp() override {
    PhotoDrive::Environment env = environment();
    env.downloads = downloads;
    env.videoFolder = videos;
    drive = std::make_unique<PhotoDrive>(env);
  }
  // The password and the flag are stored before the new PhotoDrive is built, so that it finds them
  // even if it reads them while being constructed.
  void signIn() {
    storePassword("pw");
    defaults->setValue("photosSignedIn", true);
    PhotoDrive::Environment env = environment();
    env.downloads = downloads;
    env.videoFolder = videos;
    drive = std::make_unique<PhotoDrive>(env);
    ASSERT_TRUE(drive->signedIn());
  }
  // Turns the asynchronous download into a plain call by running the event loop until the callback
  // has come. On a timeout the test fails and the caller gets a default Saved.
  PhotoDrive::Saved save(const DrivePhoto& p) {
    std::optional<PhotoDrive::Saved> got;
    drive->download(p, [&](PhotoDrive::Saved s) { got = s; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, test::kPatienceMs));
    return got.value_or(PhotoDrive::Saved{});
  }
  // Hidden and system entries are listed too, so a leftover temporary file shows up whatever its
  // name. A missing folder gives an empty list, just like an empty one.
  QStringList entries(const QString& folder) const {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
  // The marker tells a file that cannot be opened from one that is empty.
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  }
};

TEST_F(FilesTest, FreeNamesNeverTakeWhatExists) {
  QDir().mkpath(downloads);
  EXPECT_EQ(PhotoDrive::free("IMG_1.JPG", downloads), downloads + "/IMG_1.JPG");
  // Opening for writing creates the file, and the temporary QFile closes it at the end of the
  // statement.
  QFile(downloads + "/IMG_1.JPG").open(QIODevice::WriteOnly);
  QDir().mkpath(downloads + "/IMG_1 2.JPG");  // a folder counts too
  // Numbers start at 2 and go before the extension; with the plain name and 2 both taken, 3 is
  // next. A name without an extension gets the number at its end.
  EXPECT_EQ(PhotoDrive::free("IMG_1.JPG", downloads), downloads + "/IMG_1 3.JPG");
  QFile(downloads + "/notes").open(QIODevice::WriteOnly);
  EXPECT_EQ(PhotoDrive::free("notes", downloads), downloads + "/notes 2");
}

TEST_F(FilesTest, DownloadsKeepEveryEarlierFile) {
  const QString path = "base/api/files/i1/download";
  // The answers are used up in order, one for each request, so every saved file can be told by its
  // body.
  http.script(path, {status(200, "one"), status(200, "two"), status(200, "three")});
  const DrivePhoto p = item("i1", "IMG_1.JPG");
  EXPECT_EQ(save(p).path, downloads + "/IMG_1.JPG");
  EXPECT_EQ(save(p).path, downloads + "/IMG_1 2.JPG");
  EXPECT_EQ(save(p).path, downloads + "/IMG_1 3.JPG");
  EXPECT_EQ(read(downloads + "/IMG_1.JPG"), "one");
  EXPECT_EQ(read(downloads + "/IMG_1 2.JPG"), "two");
  EXPECT_EQ(read(downloads + "/IMG_1 3.JPG"), "three");
  // Exactly three entries also means that no temporary file stayed behind.
  EXPECT_EQ(entries(downloads).size(), 3);
  EXPECT_EQ(http.sent().first().timeoutMs, PhotoDrive::kTimeoutMs);

  http.script("base/api/files/n/download", {status(200, "a"), status(200, "b")});
  EXPECT_EQ(save(item("n", "README")).path, downloads + "/README");
  EXPECT_EQ(save(item("n", "README")).path, downloads + "/README 2");
}

TEST_F(FilesTest, TheNameIsTakenWhenTheBodyHasArrived) {
  // The temporary file is private while the body arrives; a file that takes
  // the name meanwhile is kept and the download goes to the next name.
  http.holding = true;
  http.script("base/api/files/i1/download", {status(200, "body")});
  std::optional<PhotoDrive::Saved> got;
  drive->download(item("i1", "a.jpg"), [&](PhotoDrive::Saved s) { got = s; });
  // No event loop has run since download() was called, so the temporary file must be created
  // within that call. Its name is not fixed here; the test takes it from the listing.
  ASSERT_EQ(entries(downloads).size(), 1);
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(downloads + "/" + entries(downloads).first()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  {
    // The inner scope closes this file, so its content is on disk before the held body is
    // released.
    QFile other(downloads + "/a.jpg");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("other");
  }
  http.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, test::kPatienceMs));
  EXPECT_EQ(got->path, downloads + "/a 2.jpg");
  EXPECT_EQ(read(downloads + "/a.jpg"), "other");
  EXPECT_EQ(read(downloads + "/a 2.jpg"), "body");
}

TEST_F(FilesTest, ALongCjkNameSaves) {
  // 180 characters and ".jpg" are 544 bytes, more than common file systems allow for a name. The
  // second save shows that the shortened name still has room for its number.
  const QString name = repeat(QString::fromUtf8("写真"), 90) + ".jpg";
  http.script("base/api/files/c/download", {status(200, "x"), status(200, "y")});
  const auto first = save(item("c", name));
  ASSERT_TRUE(first.path) << first.error.text.toStdString();
  const auto second = save(item("c", name));
  ASSERT_TRUE(second.path) << second.error.text.toStdString();
  EXPECT_TRUE(second.path->endsWith(" 2.jpg"));
  EXPECT_EQ(read(*second.path), "y");
}

TEST_F(FilesTest, FailuresLeaveNothingBehind) {
  struct Case {
    const char* name;
    QList<Answer> answers;
    bool password;
    Kind kind;
    Problem problem;
  } cases[] = {
      {"404", {status(404, "gone")}, true, Kind::problem, Problem::server},
      {"401 after renewal", {status(401), status(401)}, true, Kind::problem, Problem::server},
      {"401, renewal refused", {status(401)}, false, Kind::problem, Problem::password},
      {"transfer failure", {std::nullopt}, true, Kind::transfer, Problem::server},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one drive and one set of fakes, so requests, scripts and the password of the
    // row before must go first.
    http.reset();
    keyring.items.clear();
    if (c.password) storePassword("pw");
    // Login would succeed in every row. In the row without a password the renewal fails because
    // the keyring is empty, which is why the problem there is the password and not the server.
    http.script(kLogin, {status(200)});
    http.script("base/api/files/i/download", c.answers);
    const auto saved = save(item("i", "a.jpg"));
    EXPECT_FALSE(saved.path);
    EXPECT_EQ(saved.error.kind, c.kind);
    // The problem has a meaning only for this kind, so the value in the transfer row is just a
    // filler.
    if (c.kind == Kind::problem) {
      EXPECT_EQ(saved.error.problem, c.problem);
    }
    if (c.kind == Kind::transfer) {
      EXPECT_FALSE(saved.error.text.isEmpty());
    }
    EXPECT_EQ(entries(downloads), QStringList());
  }
}

TEST_F(FilesTest, ARenewalAfter401SavesOnTheSecondTry) {
  storePassword("pw");
  http.script(kLogin, {status(200)});
  http.script("base/api/files/i/download", {status(401), status(200, "fresh")});
  const auto saved = save(item("i", "a.jpg"));
  ASSERT_TRUE(saved.path);
  EXPECT_EQ(read(*saved.path), "fresh");
  // Exactly one login lies between the two tries, and the second try asks for the same path.
  EXPECT_EQ(http.paths(), QStringList({"base/api/files/i/download", kLogin, "base/api/files/i/download"}));
}

TEST_F(FilesTest, VideoCopies) {
  const QString raw = "base/api/files/v/raw";
  const DrivePhoto v = item("v", "v.mp4", true);
  auto fetch = [&](std::shared_ptr<PhotoTask> task = nullptr) {
    // The outer optional says whether the callback ran, the inner one whether it brought a file.
    // Without the outer one, an answer of "no file" would look like no answer yet.
    std::optional<std::optional<QString>> got;
    drive->video(v, [&](std::optional<QString> f) { got = f; }, task);
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, test::kPatienceMs));
    return got.value_or(std::nullopt);
  };

  // Signed out: nothing asked.
  EXPECT_EQ(fetch(), std::nullopt);
  EXPECT_TRUE(http.requests.isEmpty());

  // signIn() replaces the drive. fetch reads the member at each call, so it uses the new one from
  // here on.
  signIn();
  // No cookie, and none after the one renewal either.
  http.script(kLogin, {status(200)});
  EXPECT_EQ(fetch(), std::nullopt);
  // The raw file is never requested without a cookie, not even after the login succeeded.
  EXPECT_EQ(http.paths(), QStringList({kLogin}));

  // With a cookie: the raw file, one renewal after a 401.
  http.reset();
  http.cookies = {QNetworkCookie("session", "s")};
  http.script(kLogin, {status(200)});
  http.script(raw, {status(401), status(200, "movie")});
  const std::optional<QString> file = fetch();
  ASSERT_TRUE(file);
  EXPECT_EQ(http.paths(), QStringList({raw, kLogin, raw}));
  EXPECT_TRUE(file->startsWith(videos + "/"));
  EXPECT_EQ(read(*file), "movie");
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(*file).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The copy stays until the caller gives it back by its path; no PhotoDrive object is needed for
  // that.
  PhotoDrive::discardVideo(*file);
  EXPECT_FALSE(QFileInfo::exists(*file));

  // A failed fetch gives nothing and leaves nothing.
  http.script(raw, {status(500)});
  EXPECT_EQ(fetch(), std::nullopt);
  EXPECT_EQ(entries(videos), QStringList());

  // Cancelled while the body comes: no answer, no file.
  http.reset();
  http.cookies = {QNetworkCookie("session", "s")};
  http.holding = true;
  http.script(raw, {status(200, "late")});
  auto task = PhotoTask::make();
  bool answered = false;
  drive->video(v, [&](std::optional<QString>) { answered = true; }, task);
  // Waits until the request is out, so that cancel() meets a running transfer. The one entry seen
  // next proves that there was a file to remove.
  ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, test::kPatienceMs));
  EXPECT_EQ(entries(videos).size(), 1);
  task->cancel();
  http.release();
  // Gives a callback that is already queued the chance to run; without this, the check that none
  // came could pass too early.
  QCoreApplication::processEvents();
  EXPECT_FALSE(answered);
  EXPECT_EQ(entries(videos), QStringList());
}

}  // namespace
}  // namespace pebra

namespace pebra {
namespace {

// Deletion at exit can be observed only from outside, so a helper process makes the copy, prints
// its path and ends. The folder belongs to this test and still exists at the last check, so its
// own cleanup cannot be what removed the file.
TEST(VideoCopies, WhatIsLeftIsDeletedAtExit) {
  QTemporaryDir folder;
  QProcess helper;
  helper.start(PEBRA_BINARY_DIR "/tests/pebra-video-leftover", {folder.path()});
  ASSERT_TRUE(helper.waitForFinished(test::kPatienceMs));
  ASSERT_EQ(helper.exitCode(), 0);
  const QString left = QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed();
  EXPECT_TRUE(left.startsWith(folder.path() + "/")) << left.toStdString();
  EXPECT_FALSE(QFileInfo::exists(left));
}

}  // namespace
}  // namespace pebra
