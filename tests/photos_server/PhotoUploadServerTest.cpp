// Uploads of dropped files against the test photo server over loopback
// HTTPS: the run's alerts and counts, the requests of each file (pieces,
// thumbnail, completion, HEIC copies with their original), failures, a
// sign-out during a run, and logind's idle inhibitor held while it lasts.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "alerts/BluetoothManager.h"
#include "alerts/ManualClock.h"
#include "alerts/NotchAlertCenter.h"
#include "core/UserDefaults.h"
#include "photos/PhotoDrive.h"
#include "platform/IdleBlock.h"
#include "platform/VideoTools.h"
#include "settings/AppSettings.h"
#include "support/DbusMock.h"
#include "support/FakeBluetooth.h"
#include "support/FakeClock.h"
#include "support/FakePower.h"
#include "support/FakeSecretStore.h"
#include "support/PhotoServer.h"
#include "support/PrivateDbus.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/UploadFiles.h"

namespace pebra {
namespace {

using test::PhotoServer;

// Counts the holds that live.
struct FakeIdleBlocker : platform::IdleBlocker {
  // Raises the shared count while it lives and lowers it in its destructor. It keeps a pointer
  // into the blocker, so the blocker must outlive its holds; the fixture declares idle before
  // drive for that.
  struct CountedHold : Hold {
    int* held;
    explicit CountedHold(int* h) : held(h) { ++*held; }
    ~CountedHold() override { --*held; }
  };
  int held = 0;
  // One entry for each hold asked for, so a single entry after a run of several files shows that
  // they shared one hold.
  QStringList reasons;
  std::unique_ptr<Hold> hold(const QString& reason) override {
    reasons << reason;
    return std::make_unique<CountedHold>(&held);
  }
};

// Remembers the delay of every hide it is asked for.
struct RecordingClock : test::ManualClock {
  QList<double> delays;
  // Notes the delay, then leaves the work to ManualClock, so an alert hides only when a test
  // advances the clock. shown() pairs the delays with the alerts by position, which needs one hide
  // for each alert shown.
  Handle after(double seconds, std::function<void()> work) override {
    delays << seconds;
    return ManualClock::after(seconds, std::move(work));
  }
};

// One shown alert: "icon|text|detail|tint|seconds".
QString describe(const NotchAlert& alert, double seconds) {
  // The tint is written as its enum number and whole seconds without decimals, so 3.0 ends the
  // line as "|3", the form the expected texts below use.
  return QStringList{alert.icon, alert.text, alert.detail, QString::number(int(alert.tint)), QString::number(seconds)}
      .join('|');
}

QString sha256(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString tint(NotchAlert::Tint t) { return QString::number(int(t)); }

// Fixture that wires a real drive to a real alert center, with fakes for power, Bluetooth, keyring
// and clocks. Later members are built from earlier ones (defaults, then settings, then alerts), so
// their order must stay.
struct UploadTest : ::testing::Test {
  QTemporaryDir dir;
  std::unique_ptr<PhotoServer> server;
  test::FakeSecretStore keyring;
  std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(dir.path() + "/defaults.json");
  test::FakeClock clock;
  FakeIdleBlocker idle;
  platform::FfmpegVideoTools videos;
  AppSettings settings{*defaults};
  test::FakeBluetooth bt;
  test::FakePower power;
  BluetoothManager manager{&bt, &power};
  std::shared_ptr<RecordingClock> alertClock = std::make_shared<RecordingClock>();
  NotchAlertCenter alerts{settings, manager, &power, &bt, alertClock};
  std::unique_ptr<PhotoDrive> drive;
  QList<NotchAlert> posted;
  // Read by start() when it fills the environment; a test that wants another blocker sets this
  // before calling start().
  platform::IdleBlocker* blocker = &idle;

  void SetUp() override {
    if (!PhotoServer::available()) GTEST_SKIP() << "needs /usr/bin/python3 and openssl";
    server = std::make_unique<PhotoServer>();
    ASSERT_TRUE(server->ok());
    QObject::connect(&alerts, &NotchAlertCenter::currentChanged, [this] {
      // A change to no alert, as when one hides, is left out, so posted holds just the alerts that
      // were shown.
      if (alerts.current()) posted << *alerts.current();
    });
    // HEIC copies go to a temporary folder of this test's own: the copies of
    // test programs running beside it are not counted.
    hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    // qgetenv gives an empty value both for an unset and for an empty variable, which is why
    // hadTmp is kept beside it.
    oldTmp = qgetenv("TMPDIR");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("tmp")));
    qputenv("TMPDIR", QFile::encodeName(dir.filePath("tmp")));
  }
  void TearDown() override {
    // The client goes before TMPDIR changes back. The variable belongs to the whole process, so
    // without the restore the next test would use a folder that is deleted with dir.
    drive.reset();
    if (hadTmp)
      qputenv("TMPDIR", oldTmp);
    else
      qunsetenv("TMPDIR");
  }
  bool hadTmp = false;
  QByteArray oldTmp;

  // Not part of SetUp, so that a test can first choose its blocker or skip for want of an encoder.
  // The alerts are attached before the sign-in, ahead of any upload.
  void start() {
    PhotoDrive::Environment env;
    env.address = server->base();
    env.authorities = server->authorities();
    env.secrets = &keyring;
    env.queue = &clock;
    env.defaults = defaults.get();
    env.folder = dir.path() + "/data/Pebra";
    env.cacheFolder = dir.path() + "/cache";
    env.videos = &videos;
    env.idle = blocker;
    drive = std::make_unique<PhotoDrive>(env);
    drive->setAlerts(&alerts);
    signIn();
  }
  void signIn() {
    drive->signIn("pw");
    ASSERT_TRUE(QTest::qWaitFor([&] { return drive->signedIn() && !drive->loading(); }, test::kPatienceMs));
  }

  QString file(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath("drop/" + name);
    QDir().mkpath(dir.filePath("drop"));
    EXPECT_TRUE(test::writeBytes(path, bytes));
    return path;
  }
  // The seed varies the picture. Photos of one test need different seeds, because the server knows
  // a file by its content hash and would take equal pictures for duplicates.
  QString photo(const QString& name, int seed) { return file(name, test::jpegBytes(test::halves(64, 48, seed))); }

  void drop(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    drive->upload(urls);
  }
  // Waits in the event loop itself: a large piece crosses to the network
  // thread in many small steps, each waiting for the loop to turn.
  bool ended() {
    // The signal only wakes the loop; whether the run is over is read from uploadRunning() after
    // each wake. The deadline covers the whole wait, so repeated signals cannot stretch it, and a
    // timeout returns false.
    QSignalSpy changed(drive.get(), &PhotoDrive::uploadingChanged);
    QDeadlineTimer deadline(test::kPatienceMs * 3);
    while (drive->uploadRunning() && !deadline.hasExpired()) changed.wait(int(deadline.remainingTime()));
    return !drive->uploadRunning();
  }

  // The alerts shown so far with their hide delays.
  QStringList shown() const {
    QStringList out;
    // An alert without a recorded delay gets -1, which matches none of the expected lines and so
    // makes the comparison fail visibly.
    for (qsizetype i = 0; i < posted.size(); ++i)
      out << describe(posted.at(i), i < alertClock->delays.size() ? alertClock->delays.at(i) : -1);
    return out;
  }

  // The upload requests: "init <name>", "chunk <id> idx=N <length>",
  // "thumb <id>", "complete <id> parts=N".
  QList<QJsonObject> uploads() const {
    QList<QJsonObject> out;
    for (const QJsonObject& r : server->requests()) {
      // A path splits into segments: /api/files/init gives three, /api/files/u1/chunk four. Asking
      // for "files" in second place leaves out the login and list requests.
      const QJsonArray seg = r.value("segments").toArray();
      if (r.value("method") == "POST" && seg.size() >= 3 && seg.at(1) == "files") out << r;
    }
    return out;
  }
  QStringList steps() const {
    QStringList out;
    for (const QJsonObject& r : uploads()) {
      const QJsonArray seg = r.value("segments").toArray();
      // An init has no id yet, so its third segment is the word init itself. In the other requests
      // that place holds the id and the fourth segment the kind, so api, files, u1, chunk with
      // idx=0 and 5 bytes becomes "chunk u1 idx=0 5".
      if (seg.at(2) == "init") {
        out << "init " + r.value("json").toObject().value("name").toString();
        continue;
      }
      const QString kind = seg.at(3).toString();
      QString line = kind + ' ' + seg.at(2).toString();
      if (kind != "thumb" && !r.value("query").toString().isEmpty()) line += ' ' + r.value("query").toString();
      if (kind == "chunk") line += ' ' + QString::number(r.value("length").toInt());
      out << line;
    }
    return out;
  }
  // The sign-in fetches the list as well, so tests take this count beforehand and compare the
  // difference.
  int lists() const { return server->count("GET /api/list"); }
};

// Expected lines in the layout of describe(). The %1 stands for the detail: the number of files,
// or failed/total in the red alert. The last number is the hide delay in seconds.
const QString kStart = QStringLiteral("arrow.up.circle.fill|Uploading to Vistrel|%1|") + tint(NotchAlert::Tint::blue) + "|3";
const QString kFailed =
    QStringLiteral("exclamationmark.triangle.fill|Some files were not uploaded|%1|") + tint(NotchAlert::Tint::red) + "|8";
const QString kDone = QStringLiteral("checkmark.circle.fill|Saved on Vistrel|%1|") + tint(NotchAlert::Tint::green) + "|5";
const QString kAlready =
    QStringLiteral("checkmark.circle.fill|Already on Vistrel|%1|") + tint(NotchAlert::Tint::green) + "|5";

TEST_F(UploadTest, ThreePhotosAndAPdfEndRedWithOneOfFourAndOneListRefresh) {
  start();
  const int listed = lists();
  const QStringList files{photo("a.jpg", 1), photo("b.JPG", 2), file("scan.pdf", "%PDF-1.4"), photo("c.jpeg", 3)};
  drop(files);
  // Read before the event loop turns: the PDF is refused in the drop itself and no file has
  // started, so 4 in total less 1 failed leaves 3 waiting.
  EXPECT_EQ(drive->upload().total, 4);
  EXPECT_EQ(drive->upload().failed, 1);
  EXPECT_EQ(drive->upload().waitingCount(), 3);
  EXPECT_TRUE(drive->uploadRunning());
  ASSERT_TRUE(ended());
  EXPECT_EQ(shown(), QStringList({kStart.arg(4), kFailed.arg("1/4")}));
  EXPECT_EQ(drive->upload(), PhotoDrive::Upload{});
  // Files go one at a time in drop order, each completed before the next init. The PDF, files[2],
  // reaches no request, so files[3] gets the third id, u3.
  EXPECT_EQ(steps(), QStringList({"init a.jpg", "chunk u1 idx=0 " + QString::number(QFileInfo(files[0]).size()),
                                  "thumb u1", "complete u1 parts=1", "init b.JPG",
                                  "chunk u2 idx=0 " + QString::number(QFileInfo(files[1]).size()), "thumb u2",
                                  "complete u2 parts=1", "init c.jpeg",
                                  "chunk u3 idx=0 " + QString::number(QFileInfo(files[3]).size()), "thumb u3",
                                  "complete u3 parts=1"}));
  // What the server was told of a file, and what it got.
  const QJsonObject init = uploads().first().value("json").toObject();
  const QByteArray bytes = test::readBytes(files[0]);
  EXPECT_EQ(init.value("mime"), "image/jpeg");
  EXPECT_EQ(init.value("size").toInteger(), bytes.size());
  EXPECT_EQ(init.value("hash"), sha256(bytes));
  // This picture was written without an EXIF block, so the file's modification time stands in, in
  // milliseconds.
  EXPECT_EQ(init.value("takenAt").toInteger(), QFileInfo(files[0]).lastModified().toMSecsSinceEpoch());
  EXPECT_FALSE(init.contains("origOf"));
  // The hash of the body as the server received it equals the one announced in the init, so the
  // piece arrived unchanged.
  EXPECT_EQ(uploads().at(1).value("sha256"), sha256(bytes));
  EXPECT_EQ(uploads().at(1).value("type"), "application/octet-stream");
  EXPECT_EQ(uploads().at(2).value("type"), "image/jpeg");
  EXPECT_EQ(uploads().at(3).value("length").toInt(), 0);
  // Also waits for loading to end, since the request is counted before its reply has updated the
  // photo count.
  ASSERT_TRUE(QTest::qWaitFor([&] { return lists() == listed + 1 && !drive->loading(); }, test::kPatienceMs));
  EXPECT_EQ(drive->photoCount(), 3);
  EXPECT_EQ(idle.reasons, QStringList{"Uploading photos"});
  EXPECT_EQ(idle.held, 0);

  // The red alert stays 8 s.
  alertClock->advance(7.9);
  // The alerts' clock moves by hand: 7.9 s is just short of the delay, and the next step brings it
  // to 8.1 s.
  EXPECT_TRUE(alerts.current());
  alertClock->advance(0.2);
  EXPECT_FALSE(alerts.current());
}

TEST_F(UploadTest, NewPhotosAreSavedAndKnownOnesAlreadyThere) {
  start();
  // A decomposed name goes as composed.
  const QStringList fresh{photo(QString::fromUtf8("Cafe\xCC\x81.jpg"), 1), photo("two.png", 2)};
  const int listed = lists();
  drop(fresh);
  ASSERT_TRUE(ended());
  EXPECT_EQ(shown(), QStringList({kStart.arg(2), kDone.arg(2)}));
  // The letter e followed by U+0301 (bytes CC 81) becomes the single character U+00E9 (bytes C3
  // A9).
  EXPECT_EQ(uploads().first().value("json").toObject().value("name").toString(), QString::fromUtf8("Caf\xC3\xA9.jpg"));
  // Each photo takes four requests (init, chunk, thumb, complete), so index 4 is the second file's
  // init. photo() encodes alike for any name, so the type follows the extension.
  EXPECT_EQ(uploads().at(4).value("json").toObject().value("mime"), "image/png");
  ASSERT_TRUE(QTest::qWaitFor([&] { return lists() == listed + 1 && !drive->loading(); }, test::kPatienceMs));

  // The same content again, under other names: nothing sent but the init,
  // no refresh.
  posted.clear();
  // Cleared together with posted, because shown() matches the two lists by index.
  alertClock->delays.clear();
  const int sent = int(uploads().size());
  // Set up after the earlier refresh has ended, so any signal it counts would come from the second
  // run.
  QSignalSpy loading(drive.get(), &PhotoDrive::loadingChanged);
  drop({file("again1.jpg", test::readBytes(fresh[0])), file("again2.png", test::readBytes(fresh[1]))});
  ASSERT_TRUE(ended());
  EXPECT_EQ(shown(), QStringList({kStart.arg(2), kAlready.arg(2)}));
  EXPECT_EQ(steps().mid(sent), QStringList({"init again1.jpg", "init again2.png"}));
  EXPECT_EQ(loading.count(), 0);
  EXPECT_FALSE(drive->loading());
}

TEST_F(UploadTest, FilesDroppedDuringARunJoinIt) {
  start();
  // The delay keeps the first file in flight long enough for the second drop to fall within the
  // run.
  ASSERT_TRUE(server->script("/api/files/init", {QJsonObject{{"delay", 0.3}}}));
  drop({photo("first.jpg", 1)});
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->count("POST /api/files/init") == 1; }, test::kPatienceMs));
  drop({photo("second.jpg", 2), file("notes.txt", "x")});
  EXPECT_EQ(drive->upload().total, 3);
  // Of the 3 files, first.jpg is in flight and notes.txt has failed, which leaves second.jpg
  // waiting.
  EXPECT_EQ(drive->upload().waitingCount(), 1);
  ASSERT_TRUE(ended());
  // Joining raises no second start alert, so that one still says 1, while the final count covers
  // all 3 files.
  EXPECT_EQ(shown(), QStringList({kStart.arg(1), kFailed.arg("1/3")}));
  // The chunk lines are taken from the run itself, as their lengths do not matter here; the fixed
  // lines around them check the order.
  EXPECT_EQ(steps(), QStringList({"init first.jpg", steps().at(1), "thumb u1", "complete u1 parts=1",
                                  "init second.jpg", steps().at(5), "thumb u2", "complete u2 parts=1"}));
}

TEST_F(UploadTest, HeicGoesAsAJpegCopyWithTheOriginalAttached) {
  const QByteArray heic = test::heicBytes(test::halves(64, 48), test::exifBlock("2023:07:14 18:30:05"));
  if (heic.isEmpty()) GTEST_SKIP() << "no HEVC encoder";
  start();
  // Listed before the drop and compared at the end, to show that the run removes its temporary
  // JPEG.
  const QStringList before = QDir(QDir::tempPath()).entryList({"pebra-*.jpg"});
  drop({file("Beach.HEIC", heic)});
  ASSERT_TRUE(ended());
  EXPECT_EQ(shown(), QStringList({kStart.arg(1), kDone.arg(1)}));
  const QList<QJsonObject> requests = uploads();
  // The JPEG copy goes first because the original has to name its id. The original gets no
  // thumbnail, and both together count as one file in the alerts.
  ASSERT_EQ(steps(), QStringList({"init Beach.jpg", steps().value(1), "thumb u1", "complete u1 parts=1",
                                  "init Beach.HEIC", "chunk u2 idx=0 " + QString::number(heic.size()),
                                  "complete u2 parts=1"}));
  const QJsonObject copy = requests.at(0).value("json").toObject();
  EXPECT_EQ(copy.value("mime"), "image/jpeg");
  // The hash is that of the HEIC, not of the JPEG made from it, so the same file is recognised
  // when it is dropped again.
  EXPECT_EQ(copy.value("hash"), sha256(heic));
  // The EXIF date carries no time zone and is read as local time, as this QDateTime is.
  EXPECT_EQ(copy.value("takenAt").toInteger(),
            QDateTime(QDate(2023, 7, 14), QTime(18, 30, 5)).toMSecsSinceEpoch());
  EXPECT_EQ(steps().at(1), "chunk u1 idx=0 " + QString::number(copy.value("size").toInteger()));
  const QJsonObject original = requests.at(4).value("json").toObject();
  EXPECT_EQ(original.value("mime"), "image/heic");
  EXPECT_EQ(original.value("size").toInteger(), heic.size());
  EXPECT_EQ(original.value("origOf"), "u1");
  EXPECT_EQ(original.value("takenAt"), copy.value("takenAt"));
  EXPECT_FALSE(original.contains("hash"));
  EXPECT_EQ(requests.at(5).value("sha256"), sha256(heic));
  EXPECT_EQ(QDir(QDir::tempPath()).entryList({"pebra-*.jpg"}), before);
}

TEST_F(UploadTest, AKnownHeicGetsOnlyItsMissingOriginal) {
  const QByteArray heic = test::heicBytes(test::halves(64, 48));
  if (heic.isEmpty()) GTEST_SKIP() << "no HEVC encoder";
  start();
  const QString path = file("IMG_1.heic", heic);
  // The server already has the JPEG under the HEIC's hash but no original for it, so the run owes
  // it the original alone.
  ASSERT_TRUE(server->setItems({QJsonObject{{"id", "s1"}, {"name", "IMG_1.jpg"}, {"hash", sha256(heic)}}}));
  const QStringList copies = QDir(QDir::tempPath()).entryList({"pebra-*.jpg"});
  drop({path});
  ASSERT_TRUE(ended());
  EXPECT_EQ(QDir(QDir::tempPath()).entryList({"pebra-*.jpg"}), copies);
  EXPECT_EQ(shown(), QStringList({kStart.arg(1), kAlready.arg(1)}));
  EXPECT_EQ(steps(), QStringList({"init IMG_1.jpg", "init IMG_1.heic", "chunk u1 idx=0 " + QString::number(heic.size()),
                                  "complete u1 parts=1"}));
  EXPECT_EQ(uploads().at(1).value("json").toObject().value("origOf"), "s1");

  // With its original there: nothing after the init.
  ASSERT_TRUE(server->setItems(
      {QJsonObject{{"id", "s1"}, {"name", "IMG_1.jpg"}, {"hash", sha256(heic)}, {"original", "o1"}}}));
  // Requests add up over the runs of a test; steps() has one line for each, so mid(sent) cuts off
  // the earlier ones.
  const int sent = int(uploads().size());
  drop({path});
  ASSERT_TRUE(ended());
  EXPECT_EQ(steps().mid(sent), QStringList({"init IMG_1.jpg"}));
  EXPECT_EQ(shown().last(), kAlready.arg(1));
  EXPECT_EQ(QDir(QDir::tempPath()).entryList({"pebra-*.jpg"}), copies);

  // A reply the run cannot use: the file fails, and its copy goes too.
  ASSERT_TRUE(server->script("/api/files/init", {QJsonObject{{"status", 200}, {"body", "{}"}}}));
  drop({path});
  ASSERT_TRUE(ended());
  EXPECT_EQ(shown().last(), kFailed.arg("1/1"));
  EXPECT_EQ(QDir(QDir::tempPath()).entryList({"pebra-*.jpg"}), copies);
}

TEST_F(UploadTest, BadInitRepliesAndEmptyFilesFail) {
  start();
  // Status 200 alone is not enough: an empty object, a duplicate reply with just an id, and an
  // array each fail their file. The script then runs out, and the server itself answers the fourth
  // init.
  ASSERT_TRUE(server->script("/api/files/init", {QJsonObject{{"status", 200}, {"body", "{}"}},
                                                 QJsonObject{{"status", 200}, {"body", R"({"id":"x","duplicate":true})"}},
                                                 QJsonObject{{"status", 200}, {"body", "[]"}}}));
  drop({photo("a.jpg", 1), photo("b.jpg", 2), photo("c.jpg", 3), file("empty.mp4", "")});
  ASSERT_TRUE(ended());
  EXPECT_EQ(shown(), QStringList({kStart.arg(4), kFailed.arg("4/4")}));
  // The empty file's init is sent, then nothing.
  EXPECT_EQ(steps(), QStringList({"init a.jpg", "init b.jpg", "init c.jpg", "init empty.mp4"}));
  EXPECT_EQ(uploads().at(3).value("json").toObject().value("size").toInteger(), 0);
}

TEST_F(UploadTest, AFortyMebibyteVideoGoesInThreePieces) {
  if (!test::hasFfmpeg()) GTEST_SKIP() << "ffmpeg missing";
  start();
  const QString path = dir.filePath("drop/clip.mp4");
  QDir().mkpath(dir.filePath("drop"));
  ASSERT_TRUE(test::videoFile(path, 640, 360, 90, "2023-07-14T18:30:05Z"));
  // 40 MiB is 41943040 bytes. Pieces hold 18 MiB (18874368 bytes), so two full ones cover 36 MiB
  // and the third carries the remaining 4 MiB, 4194304 bytes.
  ASSERT_TRUE(test::padVideo(path, 40LL << 20));
  drop({path});
  ASSERT_TRUE(ended()) << steps().join(", ").toStdString() << " waits " << clock.pending();
  EXPECT_EQ(shown(), QStringList({kStart.arg(1), kDone.arg(1)}));
  EXPECT_EQ(steps(), QStringList({"init clip.mp4", "chunk u1 idx=0 18874368", "chunk u1 idx=1 18874368",
                                  "chunk u1 idx=2 4194304", "thumb u1", "complete u1 parts=3"}));
  const QJsonObject init = uploads().first().value("json").toObject();
  EXPECT_EQ(init.value("mime"), "video/mp4");
  // The clip's creation time ends in Z, so it is compared as UTC, unlike the EXIF date of a photo.
  EXPECT_EQ(init.value("takenAt").toInteger(),
            QDateTime(QDate(2023, 7, 14), QTime(18, 30, 5), Qt::UTC).toMSecsSinceEpoch());
  // After the init and three pieces, index 4 is the thumbnail; it must have a body.
  EXPECT_GT(uploads().at(4).value("length").toInt(), 0);
}

TEST_F(UploadTest, SigningOutDuringARunEndsItSilentlyAndTheNextStartsFromZero) {
  start();
  ASSERT_TRUE(server->script("/api/files/init", {QJsonObject{{"delay", 0.5}}}));
  drop({photo("a.jpg", 1), photo("b.jpg", 2), photo("c.jpg", 3)});
  // Signing out before the init has reached the server would leave no file in flight, which is the
  // case under test.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->count("POST /api/files/init") == 1; }, test::kPatienceMs));
  drive->signOut();
  // Checked without turning the event loop: signOut() has ended the run by the time it returns,
  // even though the reply to a.jpg is still due.
  EXPECT_FALSE(drive->uploadRunning());
  EXPECT_EQ(drive->upload(), PhotoDrive::Upload{});
  EXPECT_EQ(shown(), QStringList({kStart.arg(3)}));

  signIn();
  drop({photo("d.jpg", 4)});
  ASSERT_TRUE(ended());
  // The file in flight at the sign-out counts nowhere.
  EXPECT_EQ(shown(), QStringList({kStart.arg(3), kStart.arg(1), kDone.arg(1)}));
  // b.jpg and c.jpg were still waiting at the sign-out and must not be sent, not even by the next
  // run.
  QStringList inits = steps().filter("init ");
  EXPECT_EQ(inits, QStringList({"init a.jpg", "init d.jpg"}));
  EXPECT_EQ(idle.held, 0);
}

TEST_F(UploadTest, LogindKeepsTheMachineFromIdleSleepWhileTheRunLasts) {
  if (!test::PrivateDbus::available() || !test::DbusMock::available())
    GTEST_SKIP() << "dbus-daemon or python3-dbusmock missing";
  // A private system bus with a mock of logind, so the machine's own logind takes no part.
  test::PrivateDbus bus(test::PrivateDbus::Kind::System);
  ASSERT_TRUE(bus.ok());
  test::DbusMock logind(bus.address(), bus.connection(), "logind", "org.freedesktop.login1");
  ASSERT_TRUE(logind.ok());
  platform::LogindIdleBlocker logindBlocker(bus.connection());
  // Must come before start(), which copies the pointer into the drive's environment.
  blocker = &logindBlocker;
  start();
  EXPECT_EQ(logind.inhibitors(), QStringList());
  // Keeps the run going for at least a second, so that the inhibitor can be seen while it is held.
  ASSERT_TRUE(server->script("/api/files/init", {QJsonObject{{"delay", 1.0}}}));
  drop({photo("a.jpg", 1)});
  // The fields follow logind's Inhibit call: what, who, why and mode.
  const QStringList held{"idle|Pebra|Uploading photos|block"};
  ASSERT_TRUE(QTest::qWaitFor([&] { return logind.inhibitors() == held; }, test::kPatienceMs));
  EXPECT_TRUE(drive->uploadRunning());
  ASSERT_TRUE(ended());
  // The release reaches logind over the bus side after the run has ended, so it is waited for
  // rather than checked at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return logind.inhibitors().isEmpty(); }, test::kPatienceMs));
}

}  // namespace
}  // namespace pebra
