// The photo client against the test photo server over loopback HTTPS, with
// gnome-keyring's Secret Service on a private bus.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/UserDefaults.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoPassword.h"
#include "photos/PhotoTask.h"
#include "platform/HttpsClient.h"
#include "platform/SecretStore.h"
#include "support/FakeClock.h"
#include "support/KeyringDaemon.h"
#include "support/PhotoServer.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using Problem = PhotoDrive::Problem;
using Failure = PhotoDrive::Failure;
using test::KeyringDaemon;
using test::PhotoServer;
using test::PrivateDbus;

QJsonArray items() {
  return {QJsonObject{{"id", "a/1"}, {"name", "a.jpg"}, {"mime", "image/jpeg"}, {"taken_at", 1.7e12}, {"favorite", 1}},
          QJsonObject{{"id", "v2"}, {"name", "v.mp4"}, {"mime", "video/mp4"}, {"created_at", 1.6e12}}};
}

QStringList idsOf(const QList<DrivePhoto>& photos) {
  QStringList out;
  for (const auto& p : photos) out << p.id;
  return out;
}

// What secret-tool finds under the client's keyring item.
std::optional<QString> lookUp() {
  QProcess tool;
  tool.start("secret-tool", {"lookup", "service", PhotoPassword::item().service, "account",
                             PhotoPassword::item().account});
  if (!tool.waitForFinished(test::kPatienceMs) || tool.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// One bus with its keyring serves every test of a program run (a process
// keeps its first session bus).
struct ServerTest : ::testing::Test {
  static inline std::unique_ptr<PrivateDbus> bus;
  static inline std::unique_ptr<KeyringDaemon> keyring;

  static void SetUpTestSuite() {
    if (!PrivateDbus::available() || !PhotoServer::available() || !KeyringDaemon::available()) return;
    bus = std::make_unique<PrivateDbus>(PrivateDbus::Kind::Session, PrivateDbus::Activation::None);
    bus->exportAddress();
    keyring = std::make_unique<KeyringDaemon>(*bus);
  }
  static void TearDownTestSuite() {
    keyring.reset();
    bus.reset();
  }

  QTemporaryDir dir;
  std::unique_ptr<PhotoServer> server;
  std::unique_ptr<platform::LibsecretStore> secrets;
  std::unique_ptr<UserDefaults> defaults;
  test::FakeClock clock;
  std::unique_ptr<PhotoDrive> drive;
  QUrl base;                        // the server's, kept after it is gone
  QList<QSslCertificate> trusted;

  void SetUp() override {
    if (!keyring) GTEST_SKIP() << "needs dbus-daemon, gnome-keyring, /usr/bin/python3 and openssl";
    ASSERT_TRUE(keyring->ok());
    server = std::make_unique<PhotoServer>();
    ASSERT_TRUE(server->ok());
    ASSERT_TRUE(server->setItems(items()));
    base = server->base();
    trusted = server->authorities();
    secrets = std::make_unique<platform::LibsecretStore>();
    defaults = std::make_unique<UserDefaults>(dir.path() + "/config/defaults.json");
    defaults->setValue("photosServer", base.toString());
    relaunch();
    // Left by an earlier test of this run.
    PhotoPassword::remove(*secrets);
    ASSERT_FALSE(stored());
  }
  // The password the client's keyring item holds, read through the store.
  std::optional<QString> stored() {
    std::optional<std::optional<QString>> read;
    PhotoPassword::read(*secrets, drive.get(), [&](std::optional<QString> pw) { read = pw; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return read.has_value(); }, test::kPatienceMs));
    return read.value_or(std::nullopt);
  }
  void TearDown() override {
    drive.reset();
    secrets.reset();
  }

  // A new client, as after a relaunch: no cookies, nothing in memory.
  void relaunch(std::optional<QUrl> address = std::nullopt) {
    drive.reset();
    PhotoDrive::Environment env;
    env.address = address ? *address : base;
    env.secrets = secrets.get();
    env.queue = &clock;
    env.defaults = defaults.get();
    env.folder = dir.path() + "/data/Pebra";
    env.cacheFolder = dir.path() + "/cache/Pebra/photos";
    env.authorities = trusted;
    drive = std::make_unique<PhotoDrive>(env);
  }
  bool settle() {
    return QTest::qWaitFor([&] { return !drive->loading(); }, test::kPatienceMs);
  }
  void signIn(const QString& password = "pw") {
    drive->signIn(password);
    ASSERT_TRUE(settle());
    if (password == "pw") {
      ASSERT_TRUE(drive->signedIn()) << PhotoDrive::problemRaw(drive->problem()).toStdString();
    }
  }
  PhotoDrive::Outcome get(const PhotoPath& path, bool fresh = false) {
    std::optional<PhotoDrive::Outcome> got;
    drive->get(path, fresh, [&](PhotoDrive::Outcome o) { got = o; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, test::kPatienceMs));
    return got.value_or(PhotoDrive::Outcome::failed(Failure::cancellation()));
  }
  // Whether any file under folder holds text.
  static bool anyFileHolds(const QString& folder, const QByteArray& text) {
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text)) return true;
    }
    return false;
  }
  int filesIn(const QString& folder) {
    int n = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next()) ++n;
    return n;
  }
};

TEST_F(ServerTest, SignInOutcomes) {
  // Nothing is sent for an empty password.
  drive->signIn("");
  QTest::qWait(50);
  EXPECT_TRUE(server->lines().isEmpty());

  // Refused: nothing stored.
  signIn("wrong");
  EXPECT_EQ(drive->problem(), Problem::password);
  EXPECT_FALSE(drive->signedIn());
  EXPECT_FALSE(lookUp());

  // A server error.
  ASSERT_TRUE(server->script("/api/login", {QJsonObject{{"status", 500}}}));
  drive->signIn("pw");
  ASSERT_TRUE(settle());
  EXPECT_EQ(drive->problem(), Problem::server);
  EXPECT_FALSE(drive->signedIn());

  // Success; the second call while the first runs is ignored.
  drive->signIn("pw");
  drive->signIn("pw");
  ASSERT_TRUE(settle());
  EXPECT_EQ(server->count("POST /api/login"), 3);
  EXPECT_EQ(drive->problem(), std::nullopt);
  EXPECT_TRUE(drive->signedIn());
  EXPECT_TRUE(defaults->boolValue("photosSignedIn"));
  EXPECT_EQ(lookUp(), "pw");  // found by its attributes by another program too
  EXPECT_EQ(idsOf(drive->photos()), (QStringList{"a/1", "v2"}));
  EXPECT_TRUE(drive->photos().at(0).favorite);
  EXPECT_TRUE(drive->photos().at(1).video);
  drive->waitForFiles();
  QFile file(drive->cacheFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(photoList::decodeFile(file.readAll()), drive->photos());
  // The list request carried the session cookie.
  EXPECT_TRUE(server->requests().last().value("session").toBool());

  // A closed port.
  relaunch(PhotoServer::closedPort());
  drive->signOut();
  drive->signIn("pw");
  ASSERT_TRUE(settle());
  EXPECT_EQ(drive->problem(), Problem::offline);
  EXPECT_FALSE(drive->signedIn());
}

TEST_F(ServerTest, RefusalsShareOneLoginAfterARelaunch) {
  signIn();
  ASSERT_TRUE(drive->signedIn());
  relaunch();  // no session cookie now
  ASSERT_TRUE(drive->signedIn());
  int done = 0, ok = 0;
  for (int i = 0; i < 10; ++i) {
    drive->get(PhotoPath::item(i % 2 ? "a/1" : "v2", i < 5 ? "thumbnail" : "raw"), true, [&](PhotoDrive::Outcome o) {
      ++done;
      ok += o.succeeded();
    });
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return done == 10; }, test::kPatienceMs));
  EXPECT_EQ(ok, 10);
  EXPECT_EQ(server->count("POST /api/login"), 2);  // the sign-in and one renewal
  const QStringList lines = server->lines();
  EXPECT_EQ(lines.count("GET /api/files/a%2F1/thumbnail"), 4);  // 2 requests, each sent twice
  EXPECT_EQ(lines.count("GET /api/files/v2/raw"), 4);
}

TEST_F(ServerTest, ARefusalArrivingAfterTheRenewalRetriesWithoutAnotherLogin) {
  signIn();
  relaunch();  // no session cookie now
  // The raw file's refusal comes a second late, once the thumbnail's has renewed the session.
  ASSERT_TRUE(server->script("/api/files/v2/raw", {QJsonObject{{"delay", 1}}}));
  int done = 0, ok = 0;
  for (const char* kind : {"raw", "thumbnail"}) {
    drive->get(PhotoPath::item("v2", kind), true, [&](PhotoDrive::Outcome o) {
      ++done;
      ok += o.succeeded();
    });
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return done == 2; }, test::kPatienceMs));
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(server->count("POST /api/login"), 2);  // the sign-in and one renewal
  EXPECT_EQ(server->lines().count("GET /api/files/v2/raw"), 2);
}

TEST_F(ServerTest, RefusedTwiceIsAServerProblem) {
  signIn();
  ASSERT_TRUE(server->script("/api/files/v2/raw", {QJsonObject{{"status", 401}}, QJsonObject{{"status", 401}}}));
  const auto outcome = get(PhotoPath::item("v2", "raw"), true);
  EXPECT_EQ(outcome.failure, Failure::of(Problem::server));
  EXPECT_TRUE(drive->signedIn());
  EXPECT_EQ(drive->problem(), std::nullopt);
}

TEST_F(ServerTest, AChangedPasswordSignsOut) {
  signIn();
  ASSERT_TRUE(server->setPassword("changed"));
  ASSERT_TRUE(server->expire());
  const auto outcome = get(PhotoPath::of("api/list"), true);
  EXPECT_EQ(outcome.failure, Failure::of(Problem::password));
  EXPECT_FALSE(drive->signedIn());
  EXPECT_EQ(drive->problem(), Problem::password);
  // The deletion runs on the keyring's worker, before a read queued after it.
  EXPECT_FALSE(stored());
  EXPECT_FALSE(lookUp());
}

TEST_F(ServerTest, StoredReadsNeedNoServer) {
  signIn();
  // The server's replies carry no cache headers; 200 replies of reads are
  // kept anyway, anything else never.
  ASSERT_TRUE(server->script("/api/files/v2/thumbnail", {QJsonObject{{"status", 404}}}));
  EXPECT_EQ(get(PhotoPath::item("v2", "thumbnail")).failure, Failure::of(Problem::server));
  const auto first = get(PhotoPath::item("a/1", "thumbnail"));
  ASSERT_TRUE(first.succeeded());
  ASSERT_TRUE(get(PhotoPath::item("v2", "thumbnail")).succeeded());
  server.reset();  // the server goes away

  const auto again = get(PhotoPath::item("a/1", "thumbnail"));
  ASSERT_TRUE(again.succeeded());
  EXPECT_EQ(*again.body, *first.body);
  relaunch();  // and after a relaunch
  ASSERT_TRUE(get(PhotoPath::item("v2", "thumbnail")).succeeded());
  // Fresh reads always ask the network.
  EXPECT_EQ(get(PhotoPath::item("a/1", "thumbnail"), true).failure, Failure::of(Problem::offline));
  EXPECT_EQ(get(PhotoPath::item("a/1", "raw")).failure, Failure::of(Problem::offline));

  // Sign-out empties the disk cache.
  EXPECT_GT(filesIn(dir.path() + "/cache/Pebra/photos"), 0);
  drive->signOut();
  EXPECT_EQ(filesIn(dir.path() + "/cache/Pebra/photos"), 0);
  // The old files are deleted away from the main thread.
  ASSERT_TRUE(QTest::qWaitFor([&] { return filesIn(dir.path() + "/cache") == 0; }, test::kPatienceMs));
  EXPECT_EQ(get(PhotoPath::item("a/1", "thumbnail")).failure, Failure::of(Problem::offline));
}

TEST_F(ServerTest, SignOutForgetsTheSession) {
  signIn();
  const QUrl base = server->base();
  ASSERT_FALSE(drive->session().cookiesFor(base).isEmpty());
  ASSERT_TRUE(get(PhotoPath::item("a/1", "raw")).succeeded());
  drive->signOut();
  drive->waitForFiles();
  EXPECT_TRUE(drive->session().cookiesFor(base).isEmpty());
  EXPECT_FALSE(QFile::exists(drive->cacheFile()));
  EXPECT_FALSE(defaults->boolValue("photosSignedIn"));
  EXPECT_EQ(defaults->stringValue("photosServer"), base.toString());
  EXPECT_FALSE(lookUp());
  // Without a cookie the server refuses; the renewal finds no password.
  EXPECT_EQ(get(PhotoPath::item("a/1", "raw"), true).failure, Failure::of(Problem::password));
  EXPECT_EQ(server->count("POST /api/login"), 1);
}

TEST_F(ServerTest, NoFileHoldsThePasswordOrASessionToken) {
  const QByteArray password = "Quokka-Marmalade-93";
  ASSERT_TRUE(server->setPassword(password));
  drive->signIn(password);
  ASSERT_TRUE(settle());
  ASSERT_TRUE(drive->signedIn());
  const QList<QNetworkCookie> cookies = drive->session().cookiesFor(base);
  ASSERT_EQ(cookies.size(), 1);
  const QByteArray token = cookies.first().value();
  ASSERT_GE(token.size(), 16);
  // A server that renews its cookie with a reply that is kept on disk.
  const QByteArray renewed = "renewed-session-token-0123456789";
  const QString cookie = QString::fromLatin1("session=" + renewed + "; Path=/; Secure");
  const QJsonObject reply{{"status", 200}, {"body", "picture"}, {"headers", QJsonArray{QJsonArray{"set-cookie", cookie}}}};
  ASSERT_TRUE(server->script("/api/files/v2/thumbnail", {reply}));
  ASSERT_TRUE(get(PhotoPath::item("v2", "thumbnail")).succeeded());
  // The renewed cookie came, and the reply that brought it is on disk.
  ASSERT_EQ(drive->session().cookiesFor(base).value(0).value(), renewed);
  ASSERT_EQ(filesIn(dir.path() + "/cache/Pebra/photos"), 1);
  // Its headers are kept as they came; the cookie is not among them.
  ASSERT_TRUE(anyFileHolds(dir.path() + "/cache/Pebra/photos", "content-length"));
  // The server knows no such session: the client logs in again.
  ASSERT_TRUE(get(PhotoPath::item("a/1", "thumbnail")).succeeded());
  const QByteArray last = drive->session().cookiesFor(base).value(0).value();
  ASSERT_NE(last, renewed);
  drive->waitForFiles();
  defaults->flush();
  for (const QByteArray& secret : {token, renewed, last, password}) {
    // As bytes, and as Qt writes texts to its cache's entries.
    const QString text = QString::fromLatin1(secret);
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray bigEndian = utf16;
    for (qsizetype i = 0; i + 1 < bigEndian.size(); i += 2) std::swap(bigEndian[i], bigEndian[i + 1]);
    for (const QByteArray& form : {secret, utf16, bigEndian})
      EXPECT_FALSE(anyFileHolds(dir.path(), form)) << secret.toStdString();
  }
}

TEST_F(ServerTest, AFetchInFlightNeverRecreatesTheFile) {
  signIn();
  ASSERT_TRUE(server->script("/api/list", {QJsonObject{{"delay", 0.5}}}));
  drive->refresh(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->count("GET /api/list") == 2; }, test::kPatienceMs));
  drive->signOut();
  ASSERT_TRUE(settle());
  drive->waitForFiles();
  EXPECT_FALSE(QFile::exists(drive->cacheFile()));
  EXPECT_TRUE(drive->photos().isEmpty());
}

TEST_F(ServerTest, TransferFailures) {
  signIn();
  // Dropped without an answer, however often the transfer is tried again.
  QJsonArray drops;
  for (int i = 0; i < 10; ++i) drops.append(QJsonObject{{"drop", true}});
  ASSERT_TRUE(server->script("/api/files/v2/raw", drops));
  const auto dropped = get(PhotoPath::item("v2", "raw"), true);
  EXPECT_FALSE(dropped.succeeded());
  EXPECT_EQ(dropped.failure, Failure::of(Problem::offline));
  // A server whose certificate nobody vouches for is unreachable.
  PhotoDrive::Environment env;
  env.address = server->base();
  env.secrets = secrets.get();
  env.defaults = defaults.get();
  env.folder = dir.path() + "/other";
  env.cacheFolder = dir.path() + "/other-cache";
  PhotoDrive stranger(env);
  stranger.signIn("pw");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !stranger.loading(); }, test::kPatienceMs));
  EXPECT_EQ(stranger.problem(), Problem::offline);
}

TEST_F(ServerTest, PostsWaitAsTheServerSays) {
  signIn();
  ASSERT_TRUE(server->script("/api/files/init", {QJsonObject{{"status", 503}, {"body", "Retry after 30 seconds"}}}));
  std::optional<PhotoDrive::Outcome> got;
  const QByteArray fields = R"({"name":"n.jpg","mime":"image/jpeg","size":5,"takenAt":1,"hash":"h"})";
  drive->post(PhotoPath::of("api/files/init"), fields, "application/json", std::nullopt,
              [&](PhotoDrive::Outcome o) { got = o; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return clock.pending() == 1; }, test::kPatienceMs));
  clock.advance(30.5);
  EXPECT_EQ(server->count("POST /api/files/init"), 1);
  clock.advance(0.5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, test::kPatienceMs));
  ASSERT_TRUE(got->succeeded());
  EXPECT_EQ(*got->body, R"({"id": "u1"})");
  EXPECT_EQ(server->count("POST /api/files/init"), 2);

  // A chunk with its query item, after the session expired: one renewal.
  ASSERT_TRUE(server->expire());
  got.reset();
  drive->post(PhotoPath::item("u1", "chunk"), "hello", "application/octet-stream", "idx=0",
              [&](PhotoDrive::Outcome o) { got = o; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, test::kPatienceMs));
  EXPECT_TRUE(got->succeeded());
  const QJsonObject chunk = server->requests().last();
  EXPECT_EQ(chunk.value("query").toString(), "idx=0");
  EXPECT_EQ(chunk.value("type").toString(), "application/octet-stream");
  EXPECT_EQ(chunk.value("length").toInt(), 5);
  EXPECT_EQ(clock.pending(), 0);
}

}  // namespace
}  // namespace pebra
