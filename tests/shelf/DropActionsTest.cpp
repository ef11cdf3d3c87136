// The file work behind the drop actions, on real files in a temporary
// folder: free names, conversion, zipping and unzipping, what is shown and
// when it beeps.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <archive.h>
#include <archive_entry.h>

#include "platform/ZipArchiver.h"
#include "shelf/DropActions.h"
#include "shelf/FileWorker.h"
#include "shelf/ImageFiles.h"
#include "support/FakeBell.h"
#include "support/FakeReveal.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

using namespace pebra;
using test::kPatienceMs;

namespace {

// Names are raw bytes and go into the archive as they are, so an entry can be named in ways an
// ordinary zip tool would not write.
struct Entry {
  QByteArray name;
  QByteArray content;
  QByteArray symlinkTo;  // a symbolic link entry when set
};

// A zip archive with the given entries, whatever their names.
void makeZip(const QString& path, const QList<Entry>& entries) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
  for (const Entry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.constData());
    if (!e.symlinkTo.isEmpty()) {
      // A link has no content of its own; its target is part of the header.
      archive_entry_set_filetype(entry, AE_IFLNK);
      archive_entry_set_symlink(entry, e.symlinkTo.constData());
      archive_entry_set_perm(entry, 0777);
    } else {
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, 0644);
      // The size must be known before the header is written, since libarchive accepts no more data
      // than was announced.
      archive_entry_set_size(entry, e.content.size());
    }
    archive_write_header(a, entry);
    if (!e.content.isEmpty()) archive_write_data(a, e.content.constData(), size_t(e.content.size()));
    archive_entry_free(entry);
  }
  // Closing writes the central directory at the end of the file, which zip readers look for.
  archive_write_close(a);
  archive_write_free(a);
}

// The entry names of a zip archive.
QStringList namesIn(const QString& path) {
  QStringList out;
  archive* a = archive_read_new();
  archive_read_support_format_zip(a);
  // An archive that can't be opened gives an empty list, so the caller's comparison fails.
  if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 10240) == ARCHIVE_OK) {
    archive_entry* e = nullptr;
    while (archive_read_next_header(a, &e) == ARCHIVE_OK) out << QString::fromUtf8(archive_entry_pathname(e));
  }
  archive_read_free(a);
  out.sort();
  return out;
}

void writeFile(const QString& path, const QByteArray& data = "x") {
  // Creates missing folders, so a test can write "folder/inner/two.txt" in one call.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// The left half is red and the right half blue, so a turned picture can be told from an upright
// one. The transformation is stored as information about the image; the pixels are written
// unturned.
void writeImage(const QString& path, const char* format, QImageIOHandler::Transformations t = {}) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
  QImageWriter writer(path, format);
  writer.setTransformation(t);
  ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
}

// Everything in a folder, hidden names too, sorted.
QStringList listing(const QString& folder) {
  // Hidden and System are included so that leftover work files and links without a target show up
  // in the comparisons.
  QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  names.sort();
  return names;
}

// Gives each test an empty folder and replaces the bell and the file display with recorders. The
// file work runs in a shared worker, so a test calls settle() before it looks at the results.
class DropActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // install() takes ownership, so a plain pointer is kept for reading the counts. It is valid
    // until reset() in TearDown().
    auto b = std::make_unique<test::FakeBell>();
    bell = b.get();
    platform::SystemBell::install(std::move(b));
    auto r = std::make_unique<test::FakeReveal>();
    reveal = r.get();
    platform::Reveal::install(std::move(r));
    // With no Downloads folder an archive goes beside the first file. Tests that want it there
    // create the folder themselves.
    QDir(downloads()).removeRecursively();
  }
  void TearDown() override {
    // The worker must be idle before the recorders go, because work still running could beep or
    // show a file.
    settle();
    platform::SystemBell::reset();
    platform::Reveal::reset();
    // Undoes the archiver that one test installs, so later tests zip normally again.
    platform::Zipper::reset();
  }

  static QString downloads() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }
  QString path(const QString& name) const { return dir.filePath(name); }
  QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }
  // The actions return before their files are written. This waits until the worker has nothing
  // left to do.
  void settle() { ASSERT_TRUE(QTest::qWaitFor([] { return FileWorker::shared().idle(); }, kPatienceMs)); }

  QTemporaryDir dir{test::tempRoot() + "/drop-XXXXXX"};
  test::FakeBell* bell = nullptr;
  test::FakeReveal* reveal = nullptr;
};

}  // namespace

TEST_F(DropActionsTest, UniqueTakesTheFirstFreeNameByTheLastDot) {
  for (const char* taken : {"Archive.zip", "Archive 2.zip", "report.final", ".hidden", "a."}) writeFile(path(taken));
  QDir(dir.path()).mkdir("Photos");
  // The link's target doesn't exist, so a plain check for existence would call the name free,
  // although a file can't be created there without meeting the link.
  QFile::link(path("nowhere"), path("dangling.txt"));
  struct Case {
    const char* name;
    const char* unique;
  };
  // The number goes before the last dot, so report.final becomes "report 2.final". A dot at the
  // very start or end doesn't split the name, and Archive.zip goes to 3 because 2 is taken as
  // well.
  for (const Case& c : {Case{"Archive.zip", "Archive 3.zip"}, Case{"report.final", "report 2.final"},
                        Case{"Photos", "Photos 2"}, Case{".hidden", ".hidden 2"}, Case{"a.", "a. 2"},
                        Case{"dangling.txt", "dangling 2.txt"}, Case{"free.png", "free.png"}})
    EXPECT_EQ(DropActions::unique(url(c.name)), url(c.unique)) << c.name;
}

TEST_F(DropActionsTest, ConvertWritesBesideTheSourceUnderAFreeName) {
  writeImage(path("photo.jpeg"), "jpeg");
  DropActions::convert({url("photo.jpeg")}, ConvertFormat::png);
  settle();
  // The first conversion is finished and photo.png exists, so this one has to take another name
  // and leave the first result alone.
  DropActions::convert({url("photo.jpeg")}, ConvertFormat::png);
  settle();
  EXPECT_EQ(listing(dir.path()), (QStringList{"photo 2.png", "photo.jpeg", "photo.png"}));
  EXPECT_EQ(reveal->revealed, (QList<QUrl>{url("photo.png"), url("photo 2.png")}));
  QImage out(path("photo 2.png"));
  ASSERT_EQ(out.size(), QSize(40, 20));
  EXPECT_EQ(out.format() == QImage::Format_Invalid, false);
  EXPECT_EQ(bell->beeps, 0);
}

TEST_F(DropActionsTest, ConvertSkipsWhatHasTheFormatAndBeepsWhenNothingIsLeft) {
  writeImage(path("a.jpg"), "jpeg");
  writeImage(path("b.JPEG"), "jpeg");
  writeImage(path("c.png"), "png");
  writeFile(path("notes.txt"));
  // Two files already have the format under either spelling, and the third is no image. Nothing is
  // left to do, which gives one beep for the whole call.
  DropActions::convert({url("a.jpg"), url("b.JPEG"), url("notes.txt")}, ConvertFormat::jpg);
  settle();
  EXPECT_EQ(bell->beeps, 1);
  EXPECT_TRUE(reveal->revealed.isEmpty());

  // One file to convert is enough to avoid the beep. a.jpg is passed over without a second copy.
  DropActions::convert({url("c.png"), url("a.jpg")}, ConvertFormat::jpg);
  settle();
  EXPECT_EQ(listing(dir.path()), (QStringList{"a.jpg", "b.JPEG", "c.jpg", "c.png", "notes.txt"}));
  EXPECT_EQ(reveal->revealed, QList<QUrl>{url("c.jpg")});
}

TEST_F(DropActionsTest, AnUndecodableImageIsSkippedAndNothingIsShown) {
  writeFile(path("broken.png"), "not a png");
  // The name says PNG, so the file counts as work and there is no beep. It fails later, when it is
  // decoded, and must leave no half-made file.
  DropActions::convert({url("broken.png")}, ConvertFormat::jpg);
  settle();
  EXPECT_EQ(listing(dir.path()), QStringList{"broken.png"});
  EXPECT_TRUE(reveal->revealed.isEmpty());
  EXPECT_EQ(bell->beeps, 0);
}

TEST_F(DropActionsTest, GifToHeicMakesAFileHeifReadersAccept) {
  ASSERT_TRUE(QFile::copy(test::fixturePath("drop/anim.gif"), path("anim.gif")));  // 40 x 20, red then blue
  DropActions::convert({url("anim.gif")}, ConvertFormat::heic);
  settle();
  ASSERT_TRUE(QFileInfo(path("anim.heic")).isFile());
  // An outside check of the file, made only where the tool is installed.
  if (QFileInfo::exists("/usr/bin/heif-info")) {
    QProcess info;
    info.start("/usr/bin/heif-info", {path("anim.heic")});
    ASSERT_TRUE(info.waitForFinished(kPatienceMs));
    EXPECT_EQ(info.exitCode(), 0) << info.readAll().toStdString();
  }
  // And back: HEIC reads through the same library.
  const QImage back = imageFiles::read(path("anim.heic"));
  EXPECT_EQ(back.size(), QSize(40, 20));
  // HEIC is lossy here, so the colour is tested with wide limits and not for exact blue.
  const QRgb right = back.pixel(35, 10);
  EXPECT_GT(qBlue(right), 180);
  EXPECT_LT(qRed(right), 80);
}

TEST_F(DropActionsTest, APhotoTakenSidewaysIsConvertedUpright) {
  // Stored 40 x 20 with the orientation "turn 90 degrees clockwise".
  writeImage(path("turned.jpg"), "jpeg", QImageIOHandler::TransformationRotate90);
  DropActions::convert({url("turned.jpg")}, ConvertFormat::png);
  settle();
  const QImage out(path("turned.png"));
  // The sides are swapped in the stored pixels: loading a QImage this way applies no orientation
  // by itself.
  ASSERT_EQ(out.size(), QSize(20, 40));
  EXPECT_GT(qRed(out.pixel(10, 5)), 180);   // red, once the left, now on top
  EXPECT_GT(qBlue(out.pixel(10, 35)), 180);
}

TEST_F(DropActionsTest, TwoConversionsAtOnceBothKeepTheirFile) {
  writeImage(path("photo.png"), "png");
  DropActions::convert({url("photo.png")}, ConvertFormat::jpg);
  // Started without waiting for the first, so both may be under way before either result exists.
  // The name therefore has to be claimed when the file is put in place, not when the work begins.
  DropActions::convert({url("photo.png")}, ConvertFormat::jpg);
  settle();
  EXPECT_EQ(listing(dir.path()), (QStringList{"photo 2.jpg", "photo.jpg", "photo.png"}));
  // Both must be complete images, not two names for one half-written file.
  for (const char* name : {"photo.jpg", "photo 2.jpg"}) EXPECT_EQ(QImage(path(name)).size(), QSize(40, 20)) << name;
}

TEST_F(DropActionsTest, ClaimNeverReplacesAFileMadeMeanwhile) {
  writeFile(path(".work"), "mine");
  writeFile(path("out.txt"), "theirs");
  // The finished work file gets the wanted name or the next free one, and the result says which.
  // Since out.txt exists, it becomes "out 2.txt".
  const auto taken = DropActions::claim(path(".work"), url("out.txt"));
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, path("out 2.txt"));
  QFile theirs(path("out.txt"));
  ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
  EXPECT_EQ(theirs.readAll(), "theirs");
  // Folders draw on the same names as files: out.txt and "out 2.txt" are both taken by now, so the
  // number is 3.
  EXPECT_EQ(DropActions::claimFolder(url("out.txt")), path("out 3.txt"));
}

TEST_F(DropActionsTest, ZipTwiceMakesTwoArchivesInDownloads) {
  ASSERT_TRUE(QDir().mkpath(downloads()));
  writeFile(path("one.txt"));
  writeFile(path("folder/inner/two.txt"));
  DropActions::zip({url("one.txt"), url("folder")});
  settle();
  // The archive name is fixed, so a second zip has to move on to "Archive 2.zip" and not add to
  // the first one.
  DropActions::zip({url("one.txt")});
  settle();
  const QString first = QDir(downloads()).filePath("Archive.zip");
  const QString second = QDir(downloads()).filePath("Archive 2.zip");
  EXPECT_EQ(listing(downloads()), (QStringList{"Archive 2.zip", "Archive.zip"}));
  // Folders are taken recursively, names kept without their folders.
  EXPECT_EQ(namesIn(first), (QStringList{"one.txt", "two.txt"}));
  EXPECT_EQ(namesIn(second), QStringList{"one.txt"});
  EXPECT_EQ(reveal->revealed, (QList<QUrl>{QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));
  EXPECT_EQ(bell->beeps, 0);
  QDir(downloads()).removeRecursively();
}

TEST_F(DropActionsTest, WithoutDownloadsTheArchiveGoesBesideTheFirstFile) {
  writeFile(path("one.txt"));
  DropActions::zip({url("one.txt")});
  settle();
  EXPECT_EQ(listing(dir.path()), (QStringList{"Archive.zip", "one.txt"}));
  // An empty list makes no archive and isn't treated as a failure, so there is no beep.
  DropActions::zip({});
  settle();
  EXPECT_EQ(bell->beeps, 0);
}

TEST_F(DropActionsTest, AFailedZipBeepsAndLeavesNoArchive) {
  writeFile(path("a/f.txt"));
  writeFile(path("b/f.txt"));
  // Two files of one name cannot both be stored without their folders.
  DropActions::zip({url("a/f.txt"), url("b/f.txt")});
  settle();
  EXPECT_EQ(bell->beeps, 1);
  EXPECT_TRUE(reveal->revealed.isEmpty());
  EXPECT_EQ(listing(dir.path()), (QStringList{"a", "b"}));

  // An archiver that cannot be started.
  platform::Zipper::install(std::make_unique<platform::InfoZipArchiver>(path("no-such-zip")));
  DropActions::zip({url("a/f.txt")});
  settle();
  // The count runs on from the first failure, so two means one more beep.
  EXPECT_EQ(bell->beeps, 2);
  EXPECT_EQ(listing(dir.path()), (QStringList{"a", "b"}));
  EXPECT_TRUE(reveal->revealed.isEmpty());
}

TEST_F(DropActionsTest, UnzipTakesTheArchiveByItsExactName) {
  makeZip(path("Photos [2023].zip"), {{"right.txt", "2023", {}}});
  // A decoy: read as a wildcard, "[2023]" matches a single 2, so a tool that expands patterns
  // would pick this archive instead.
  makeZip(path("Photos 2.zip"), {{"wrong.txt", "2", {}}});
  DropActions::unzip({url("Photos [2023].zip")});
  settle();
  EXPECT_EQ(listing(path("Photos [2023]")), QStringList{"right.txt"});
  EXPECT_FALSE(QFileInfo::exists(path("Photos 2")));
  EXPECT_EQ(reveal->revealed, QList<QUrl>{url("Photos [2023]")});
}

TEST_F(DropActionsTest, UnzipMakesANewFolderNamedByTheLastDot) {
  makeZip(path("report.final.zip"), {{"a.txt", "a", {}}, {"sub/b.txt", "b", {}}});
  // Takes the folder name the archive would normally get. The last dot is then the one in
  // "report.final", which makes the new folder "report 2.final".
  QDir(dir.path()).mkdir("report.final");
  writeFile(path("notes.txt"));
  // The text file is passed over silently because there is an archive beside it; alone, as further
  // down, it causes the beep.
  DropActions::unzip({url("notes.txt"), url("report.final.zip")});
  settle();
  EXPECT_EQ(listing(path("report 2.final")), (QStringList{"a.txt", "sub"}));
  EXPECT_TRUE(QFileInfo(path("report 2.final/sub/b.txt")).isFile());
  // The folder that was there before must stay empty: unpacking never mixes into an existing one.
  EXPECT_TRUE(listing(path("report.final")).isEmpty());
  EXPECT_EQ(reveal->revealed, QList<QUrl>{url("report 2.final")});

  DropActions::unzip({url("notes.txt")});  // no archive at all
  settle();
  EXPECT_EQ(bell->beeps, 1);
}

TEST_F(DropActionsTest, EntriesThatClimbOutWriteNothingOutside) {
  const QString outside = path("outside");
  QDir().mkpath(outside);
  // The entries try a parent folder, a parent reached through a subfolder, an absolute path and a
  // link. The link stands before the file that goes through it, so it could already be in place
  // when that file is written.
  makeZip(path("evil.zip"), {{"../x.txt", "dotdot", {}},
                             {"inner/../../y.txt", "dotdot", {}},
                             {QFile::encodeName(outside) + "/abs.txt", "absolute", {}},
                             {"link", {}, QFile::encodeName(outside)},
                             {"link/through.txt", "through the link", {}},
                             {"fine.txt", "fine", {}}});
  DropActions::unzip({url("evil.zip")});
  settle();
  EXPECT_TRUE(listing(outside).isEmpty());
  // The two climbing names would land right here as x.txt and y.txt, so this listing covers them
  // and the one above covers the other two.
  EXPECT_EQ(listing(dir.path()), (QStringList{"evil", "evil.zip", "outside"}));
  // Refused entries don't stop the rest of the archive from being unpacked.
  EXPECT_TRUE(QFileInfo(path("evil/fine.txt")).isFile());
  EXPECT_TRUE(reveal->revealed.isEmpty());  // not every entry was written
}

TEST_F(DropActionsTest, ACorruptArchiveLeavesAnEmptyFolderAndShowsNothing) {
  // The file begins with the signature of a zip entry but has no valid content after it, so it
  // fails during unpacking.
  writeFile(path("broken.zip"), "PK\x03\x04 this is not really an archive");
  DropActions::unzip({url("broken.zip")});
  settle();
  // The folder is claimed before the archive is read, so it remains even though nothing could be
  // written into it.
  EXPECT_TRUE(QFileInfo(path("broken")).isDir());
  EXPECT_TRUE(listing(path("broken")).isEmpty());
  EXPECT_TRUE(reveal->revealed.isEmpty());
  // The beep is for a call with no archive among its files. Here there was one by name, so the
  // failure stays silent.
  EXPECT_EQ(bell->beeps, 0);
}
