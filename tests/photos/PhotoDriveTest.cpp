/*
 * Drives PhotoDrive through sign-in, password renewal, posts with retries, the cached photo list
 * and sign-out, with fakes for HTTP, keyring and clock. A test scripts answers per path, starts an
 * operation, waits for it to settle and then inspects the drive, the requests sent, the stored
 * settings and the cache file. DriveTest holds the drive and its fakes, and PostTest adds a
 * cancellable task and a way to measure waits on the fake clock. Holding the HTTP answers back
 * keeps a request in flight, which is how the tests on overlapping work get their order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/UserDefaults.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoPassword.h"
#include "photos/PhotoTask.h"
#include "support/FakeClock.h"
#include "support/FakeHttps.h"
#include "support/FakeSecretStore.h"
#include "support/PhotoDriveFakes.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using platform::HttpsResponse;
using platform::HttpsRequest;
using Problem = PhotoDrive::Problem;
using Failure = PhotoDrive::Failure;
using Answer = test::FakeHttps::Answer;

// These keys are URL paths without the leading slash, in the form that http.paths() reports. They
// include the "base" part of the server address.
const QString kLogin = "base/api/login";
const QString kList = "base/api/list";
const QString kChunk = "base/api/files/f1/chunk";

Answer status(int code, QByteArray body = {}) { return HttpsResponse{code, std::move(body)}; }
// An empty Answer stands for a transfer that got no response at all, as opposed to a response with
// an error status. The tests expect Problem::offline for it.
const Answer kUnreachable = std::nullopt;

QStringList idsOf(const QList<DrivePhoto>& photos) {
  QStringList out;
  for (const auto& p : photos) out << p.id;
  return out;
}

// The fakes are a base class, so they are built before the drive and outlive it. The drive member
// can therefore be made in its initializer.
struct DriveTest : ::testing::Test, test::PhotoDriveFakes {
  std::unique_ptr<PhotoDrive> drive = PhotoDriveFakes::make();

  // Replaces the drive but keeps settings, keyring, files and HTTP fake, which is what a relaunch
  // looks like. Tests that set or remove photosSignedIn directly call it afterwards, so that a new
  // drive starts from that value.
  void make() { drive = PhotoDriveFakes::make(); }
  QString file() const { return drive->cacheFile(); }

  // Returns at once if nothing is loading, so call it only after the operation has been started.
  // False means the drive was still loading when time ran out.
  bool settle() {
    return QTest::qWaitFor([&] { return !drive->loading(); }, test::kPatienceMs);
  }
  // Signs in with "pw" against a server that answers the list with ids.
  void signInWith(const QStringList& ids) {
    http.script(kLogin, {status(200)});
    http.script(kList, {status(200, listOf(ids))});
    drive->signIn("pw");
    // A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_TRUE(settle());
    ASSERT_TRUE(drive->signedIn());
    // Lets pending file work end, so that a test can look at the cache file straight after this
    // call.
    drive->waitForFiles();
  }

  // Turns an operation with a callback into a call that returns its outcome. The caller's lambda
  // gets the callback to hand on. An empty result means that no outcome came in time, which
  // differs from an outcome that reports a failure.
  std::optional<PhotoDrive::Outcome> run(std::function<void(std::function<void(PhotoDrive::Outcome)>)> op) {
    std::optional<PhotoDrive::Outcome> got;
    op([&](PhotoDrive::Outcome o) { got = o; });
    if (!QTest::qWaitFor([&] { return got.has_value(); }, test::kPatienceMs)) return std::nullopt;
    return got;
  }
};

// --- sign-in ----------------------------------------------------------------

TEST_F(DriveTest, SignInOutcomes) {
  struct Case {
    const char* name;
    Answer login;
    bool keyringPresent;
    std::optional<Problem> problem;
    bool signedIn;
  };
  // Only status 200 counts as accepted, so 201 is a server problem. Without a secret service the
  // login itself succeeds, but the password cannot be kept, so the user stays signed out and the
  // list is not fetched.
  const Case cases[] = {
      {"refused", status(401), true, Problem::password, false},
      {"unreachable", kUnreachable, true, Problem::offline, false},
      {"server error", status(500), true, Problem::server, false},
      {"created is not ok", status(201), true, Problem::server, false},
      {"no secret service", status(200), false, Problem::server, false},
      {"accepted", status(200), true, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from clean requests, keyring and flag, and then from a new drive, so that a
    // success in one case cannot leak into the next.
    http.reset();
    keyring = {};
    keyring.present = c.keyringPresent;
    defaults->remove("photosSignedIn");
    make();
    http.script(kLogin, {c.login});
    http.script(kList, {status(200, listOf({"p1", "p2"}))});
    // The spy belongs to one drive object, so it has to be created after make().
    QSignalSpy loading(drive.get(), &PhotoDrive::loadingChanged);
    drive->signIn("pw ");
    EXPECT_TRUE(drive->loading());
    ASSERT_TRUE(settle());
    // One change to loading and one back: login and list fetch form a single loading period, with
    // no gap between them.
    EXPECT_EQ(loading.count(), 2);
    EXPECT_EQ(drive->problem(), c.problem);
    EXPECT_EQ(drive->signedIn(), c.signedIn);
    // A refused sign-in leaves the key absent. It does not write false, unlike a sign-out.
    EXPECT_EQ(defaults->contains("photosSignedIn"), c.signedIn);
    EXPECT_EQ(hasPassword(), c.signedIn);
    ASSERT_GE(http.sent().size(), 1);
    const HttpsRequest login = http.sent().first();
    EXPECT_EQ(login.method, HttpsRequest::Method::post);
    EXPECT_EQ(login.url.toString(), "https://photos.test/base/api/login");
    EXPECT_EQ(login.contentType, "application/json");
    EXPECT_EQ(login.body, R"({"password":"pw "})");  // as typed, not trimmed
    EXPECT_EQ(login.timeoutMs, 60000);
    if (c.signedIn) {
      EXPECT_EQ(keyring.items.value(test::FakeSecretStore::name(PhotoPassword::item())), "pw ");
      EXPECT_TRUE(defaults->boolValue("photosSignedIn"));
      EXPECT_EQ(idsOf(drive->photos()), (QStringList{"p1", "p2"}));
      EXPECT_EQ(http.paths(), (QStringList{kLogin, kList}));
      EXPECT_EQ(http.sent().at(1).cache, HttpsRequest::Cache::network);  // the list is always fetched fresh
      drive->waitForFiles();
      QFile f(file());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      // Decoding the file must give back the published list, so writer and reader are checked
      // together.
      EXPECT_EQ(photoList::decodeFile(f.readAll()), drive->photos());
    } else {
      EXPECT_EQ(http.paths(), QStringList{kLogin});
      EXPECT_FALSE(QFile::exists(file()));
    }
  }
}

TEST_F(DriveTest, EmptyPasswordAndSecondSignInAreIgnored) {
  drive->signIn("");
  EXPECT_FALSE(drive->loading());
  // Runs the event loop once, so that a request sent with a delay would be seen by the next check.
  QTest::qWait(0);
  EXPECT_TRUE(http.sent().isEmpty());

  // With answers held back the first login is still in flight when the second call comes, and the
  // second must then be dropped, not queued.
  http.holding = true;
  http.script(kLogin, {status(401)});
  drive->signIn("first");
  drive->signIn("second");
  EXPECT_EQ(http.sent().size(), 1);
  http.release();
  ASSERT_TRUE(settle());
  EXPECT_EQ(drive->problem(), Problem::password);
  EXPECT_EQ(http.sent().size(), 1);
  // A new attempt clears the old problem at once.
  http.holding = false;
  drive->signIn("again");
  // Checked before settling: the problem clears when the attempt starts, not when its answer
  // comes.
  EXPECT_EQ(drive->problem(), std::nullopt);
  ASSERT_TRUE(settle());
}

TEST_F(DriveTest, ListFailureAfterLoginKeepsTheUserSignedIn) {
  http.script(kLogin, {status(200)});
  // The login has already succeeded here, so the failed list is only reported as a problem. Flag
  // and password stay.
  http.script(kList, {kUnreachable});
  drive->signIn("pw");
  ASSERT_TRUE(settle());
  EXPECT_TRUE(drive->signedIn());
  EXPECT_TRUE(hasPassword());
  EXPECT_EQ(drive->problem(), Problem::offline);
  EXPECT_TRUE(drive->photos().isEmpty());
}

TEST_F(DriveTest, SignedInFlagNeedsAServer) {
  defaults->setValue("photosSignedIn", true);
  make();
  EXPECT_TRUE(drive->signedIn());
  PhotoDrive::Environment env = environment();
  // The flag is still true in the settings, but without an address it must not count as signed in.
  env.address.reset();  // and the test defaults configure no server
  PhotoDrive unconfigured(env);
  EXPECT_FALSE(unconfigured.signedIn());
}

// --- renewal ------------------------------------------------------------------

TEST_F(DriveTest, ConcurrentRefusalsShareOneLogin) {
  // The renewal takes the password from the keyring, so it has to be there before the first
  // refusal.
  storePassword("pw");
  http.script(kLogin, {status(200)});
  int done = 0, ok = 0;
  for (int i = 0; i < 10; ++i) {
    const QString path = QString("base/api/files/t%1/thumbnail").arg(i);
    // Each thumbnail is refused once and then served. Ten gets thus make 20 requests plus one
    // shared login, 21 in all.
    http.script(path, {status(401), status(200, "jpeg")});
    drive->get(PhotoPath::item(QString("t%1").arg(i), "thumbnail"), false, [&](PhotoDrive::Outcome o) {
      ++done;
      // The body is dereferenced only after succeeded() has returned true.
      ok += o.succeeded() && *o.body == "jpeg";
    });
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return done == 10; }, test::kPatienceMs));
  EXPECT_EQ(ok, 10);
  EXPECT_EQ(http.count(kLogin), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(http.count(QString("base/api/files/t%1/thumbnail").arg(i)), 2);
  // The keyring is read once as well, so the gets that are refused later join the running renewal
  // instead of starting their own.
  EXPECT_EQ(keyring.reads, 1);
  EXPECT_EQ(http.sent().first().cache, HttpsRequest::Cache::stored);
}

TEST_F(DriveTest, RenewalOutcomesForAGet) {
  struct Case {
    const char* name;
    bool stored;
    Answer login;
    QList<Answer> replies;
    Failure failure;
    bool signedOut;
  };
  // The stored session ends only when the password is refused or absent. An unreachable or failing
  // login keeps the user signed in, as it says nothing about the password. A status such as 404
  // fails the get without a renewal.
  const Case cases[] = {
      {"refused twice", true, status(200), {status(401), status(401)}, Failure::of(Problem::server), false},
      {"password changed", true, status(401), {status(401)}, Failure::of(Problem::password), true},
      {"no password stored", false, status(200), {status(401)}, Failure::of(Problem::password), true},
      {"login unreachable", true, kUnreachable, {status(401)}, Failure::of(Problem::offline), false},
      {"login fails", true, status(502), {status(401)}, Failure::of(Problem::server), false},
      {"other status", true, status(200), {status(404)}, Failure::of(Problem::server), false},
      {"unreachable", true, status(200), {kUnreachable}, Failure::of(Problem::offline), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http.reset();
    keyring = {};
    defaults->setValue("photosSignedIn", true);
    defaults->setValue("photosServer", "https://photos.test/base");
    make();
    ASSERT_TRUE(drive->signedIn());
    if (c.stored) storePassword("pw");
    http.script(kLogin, {c.login});
    // The login is scripted in every case, even where none is expected, so the case table stays
    // uniform.
    http.script("base/api/files/a/raw", c.replies);
    const auto outcome = run([&](auto done) { drive->get(PhotoPath::item("a", "raw"), false, done); });
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->succeeded());
    EXPECT_EQ(outcome->failure, c.failure);
    EXPECT_EQ(drive->signedIn(), !c.signedOut);
    // A failed get reports through its own outcome. It sets the drive's problem only when it also
    // signs the user out.
    EXPECT_EQ(drive->problem(), c.signedOut ? std::optional(Problem::password) : std::nullopt);
    // The server address survives even the cases that end the session.
    EXPECT_EQ(defaults->stringValue("photosServer"), "https://photos.test/base");
    EXPECT_EQ(hasPassword(), c.stored && !c.signedOut);
  }
}

// --- posts ----------------------------------------------------------------------

struct PostTest : DriveTest {
  std::optional<PhotoDrive::Outcome> got;
  std::shared_ptr<PhotoTask> task = PhotoTask::make();

  // Starts a post and returns without waiting. The old outcome is cleared first, or idle() would
  // take it for the end of the new post.
  void start(const QString& query = "idx=0") {
    got.reset();
    drive->post(PhotoPath::item("f1", "chunk"), "piece", "application/octet-stream", query,
                [this](PhotoDrive::Outcome o) { got = o; }, task);
  }
  // Waits until the post either ends or waits on the clock.
  bool idle() {
    // True means one of two states, so callers that need an outcome must still check got.
    return QTest::qWaitFor([&] { return got || clock.pending() > 0; }, test::kPatienceMs);
  }
  // The waits between the sends until the post ends.
  QList<double> waits() {
    QList<double> out;
    while (idle() && !got) {
      const double before = clock.now();
      const int sends = int(http.sent().size());
      // Step to the moment the next send goes out.
      while (int(http.sent().size()) == sends && clock.pending() > 0) clock.advance(0.5);
      out << clock.now() - before;
    }
    return out;
  }
};

TEST_F(PostTest, BackOffWaits) {
  struct Case {
    const char* name;
    QList<Answer> replies;
    QList<double> waits;
    Failure failure;
  };
  // A post is sent five times at most, with four waits between. By default the waits double from 2
  // to 16. A delay named in a 503 body replaces that, plus one second, up to 120: 30 gives 31 and
  // 500 gives 120. The last scripted answer repeats, so "mixed" waits 2, 4, then 5 + 1 = 6 twice.
  // The final failure follows the last answer.
  const Case cases[] = {
      {"named delay", {status(503, "Busy. Retry after 30 seconds")}, {31, 31, 31, 31}, Failure::of(Problem::server)},
      {"long named delay", {status(503, "RETRY AFTER 500")}, {120, 120, 120, 120}, Failure::of(Problem::server)},
      {"no text", {status(503)}, {2, 4, 8, 16}, Failure::of(Problem::server)},
      {"too many", {status(429)}, {2, 4, 8, 16}, Failure::of(Problem::server)},
      {"unreachable", {kUnreachable}, {2, 4, 8, 16}, Failure::of(Problem::offline)},
      {"mixed", {status(500), kUnreachable, status(503, "retry after 5")}, {2, 4, 6, 6}, Failure::of(Problem::server)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http.reset();
    http.script(kChunk, c.replies);
    start();
    EXPECT_EQ(waits(), c.waits);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->failure, c.failure);
    EXPECT_EQ(http.count(kChunk), 5);
    // After giving up, no timer may be left that could send again.
    EXPECT_EQ(clock.pending(), 0);
  }
}

TEST_F(PostTest, RecoversAfterAWait) {
  http.script(kChunk, {status(503, "retry after 1"), status(200, "{}")});
  start();
  // The named delay of 1 becomes 1 + 1 = 2.
  EXPECT_EQ(waits(), QList<double>{2});
  ASSERT_TRUE(got && got->succeeded());
  EXPECT_EQ(*got->body, "{}");
  // The repeated request must carry the same query, type and body as the first one.
  const HttpsRequest r = http.sent().last();
  EXPECT_EQ(r.url.toString(QUrl::FullyEncoded), "https://photos.test/base/api/files/f1/chunk?idx=0");
  EXPECT_EQ(r.contentType, "application/octet-stream");
  EXPECT_EQ(r.body, "piece");
  // A post gets three minutes, where the login gets one.
  EXPECT_EQ(r.timeoutMs, 180000);
}

TEST_F(PostTest, OtherStatusesFailAtOnce) {
  // Success is 200 alone, so 201, 204 and the redirect 302 fail as well. Since none of these is
  // retried, a single request goes out and no wait is set.
  for (int code : {400, 404, 409, 413, 204, 201, 302}) {
    SCOPED_TRACE(code);
    http.reset();
    http.script(kChunk, {status(code)});
    start();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->failure, Failure::of(Problem::server));
    EXPECT_EQ(http.sent().size(), 1);
    EXPECT_EQ(clock.pending(), 0);
  }
}

TEST_F(PostTest, OneRenewalWithoutAWait) {
  storePassword("pw");
  http.script(kLogin, {status(200)});
  http.script(kChunk, {status(401), status(200)});
  start();
  ASSERT_TRUE(idle());
  ASSERT_TRUE(got && got->succeeded());
  EXPECT_EQ(http.paths(), (QStringList{kChunk, kLogin, kChunk}));
  // The clock was never advanced, so the repeat after a renewal went out without a back-off.
  EXPECT_EQ(clock.now(), 0);

  // Refused again after the renewal: server. A renewal that cannot reach
  // the server counts as a failed attempt and waits.
  http.reset();
  http.script(kLogin, {status(200)});
  http.script(kChunk, {status(401), status(401)});
  start();
  ASSERT_TRUE(idle());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->failure, Failure::of(Problem::server));

  http.reset();
  http.script(kLogin, {kUnreachable});
  http.script(kChunk, {status(401), status(200)});
  start();
  // Here the login is unreachable, so the post waits the first back-off of 2 and then sends the
  // piece again. That send is accepted, so no second login follows.
  EXPECT_EQ(waits(), QList<double>{2});
  ASSERT_TRUE(got && got->succeeded());
  EXPECT_EQ(http.paths(), (QStringList{kChunk, kLogin, kChunk}));
}

TEST_F(PostTest, CancellationEndsTheWaitAndStopsTheSends) {
  http.script(kChunk, {status(503)});
  start();
  ASSERT_TRUE(idle());
  ASSERT_EQ(clock.pending(), 1);
  task->cancel();
  // No event loop runs between cancel() and this check, so the outcome has to be delivered from
  // within cancel().
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->failure.cancelled);
  EXPECT_EQ(clock.pending(), 0);
  // Goes well past the first wait of 2, so a timer that survived the cancellation would send here.
  clock.advance(60);
  EXPECT_EQ(http.sent().size(), 1);

  // A cancelled task sends nothing; one cancelled in flight ends at once.
  http.reset();
  // Uses the task cancelled above: a cancelled task stays cancelled, and a post that is given one
  // ends before any request.
  start();
  ASSERT_TRUE(idle());
  EXPECT_TRUE(got->failure.cancelled);
  EXPECT_TRUE(http.sent().isEmpty());

  // A new task is needed, as the old one can no longer carry a post.
  task = PhotoTask::make();
  http.holding = true;
  start();
  ASSERT_EQ(http.sent().size(), 1);
  task->cancel();
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->failure.cancelled);
  http.release();  // the stopped transfer answers nobody
  QTest::qWait(0);
  EXPECT_TRUE(got->failure.cancelled);
}

TEST_F(PostTest, UnusableAddressesFailWithoutARequest) {
  got.reset();
  // An id of ".." would step out of its folder in the URL, and an empty one would leave a gap in
  // the path. Both are turned down before anything is sent, with the same failure as a server
  // error.
  drive->post(PhotoPath::item("..", "chunk"), "x", "application/octet-stream", std::nullopt,
              [this](PhotoDrive::Outcome o) { got = o; });
  ASSERT_TRUE(idle());
  EXPECT_EQ(got->failure, Failure::of(Problem::server));
  const auto outcome = run([&](auto done) { drive->get(PhotoPath::item("", "raw"), false, done); });
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->failure, Failure::of(Problem::server));
  EXPECT_TRUE(http.sent().isEmpty());
}

// --- the list -------------------------------------------------------------------

TEST_F(DriveTest, RefreshReusesAListForAnHourAndRetriesAfterAMinute) {
  signInWith({"a"});
  ASSERT_EQ(http.count(kList), 1);
  auto fetches = [&] { return http.count(kList); };

  // The same list again, so the second fetch can show that an unchanged result is not announced.
  http.script(kList, {status(200, listOf({"a"}))});
  clock.advance(3600);  // exactly an hour: still fresh
  drive->refresh(false);
  EXPECT_FALSE(drive->loading());
  EXPECT_EQ(fetches(), 1);
  // Now 3601 seconds after the fetch, one past the limit.
  clock.advance(1);
  QSignalSpy published(drive.get(), &PhotoDrive::photosChanged);
  drive->refresh(false);
  EXPECT_TRUE(drive->loading());
  ASSERT_TRUE(settle());
  EXPECT_EQ(fetches(), 2);
  EXPECT_EQ(published.count(), 0);  // unchanged list

  // A failed fetch is not repeated for a minute, however old the list is.
  http.script(kList, {status(500), status(200, listOf({"a", "b"}))});
  // Makes the list old enough that only the failure can hold back the next refreshes.
  clock.advance(3601);
  drive->refresh(false);
  ASSERT_TRUE(settle());
  EXPECT_EQ(fetches(), 3);
  EXPECT_EQ(drive->problem(), Problem::server);
  // The failed fetch leaves the earlier list on show.
  EXPECT_EQ(idsOf(drive->photos()), QStringList{"a"});
  clock.advance(60);
  drive->refresh(false);
  EXPECT_FALSE(drive->loading());
  EXPECT_EQ(fetches(), 3);
  // The limit after a failure is inclusive too: at 60 seconds nothing is sent, at 60.5 the fetch
  // goes out.
  clock.advance(0.5);
  drive->refresh(false);
  ASSERT_TRUE(settle());
  EXPECT_EQ(fetches(), 4);
  EXPECT_EQ(drive->problem(), std::nullopt);
  EXPECT_EQ(idsOf(drive->photos()), (QStringList{"a", "b"}));
}

TEST_F(DriveTest, RefreshNowFetchesUnlessLoading) {
  signInWith({"a"});
  http.holding = true;
  http.script(kList, {status(200, listOf({"b"}))});
  drive->refresh(true);
  // The first forced refresh is still loading, so both this one and the sign-in below are dropped.
  // The counts stay at two lists, one of them from signInWith, and one login.
  drive->refresh(true);
  drive->signIn("pw");
  EXPECT_EQ(http.count(kList), 2);
  EXPECT_EQ(http.count(kLogin), 1);
  http.release();
  ASSERT_TRUE(settle());
  EXPECT_EQ(idsOf(drive->photos()), QStringList{"b"});
}

TEST_F(DriveTest, AfterARelaunchTheFileShowsAtOnce) {
  signInWith({"a", "b"});
  make();  // a new process: nothing in memory
  EXPECT_TRUE(drive->signedIn());
  // The file is not read when the drive is made, only at the first refresh.
  EXPECT_TRUE(drive->photos().isEmpty());
  http.holding = true;
  drive->refresh(false);
  // The fetch is held back, so these ids can only come from the file, and they are there as soon
  // as refresh() returns.
  EXPECT_EQ(idsOf(drive->photos()), (QStringList{"a", "b"}));
  EXPECT_TRUE(drive->loading());  // and fetches, since nothing was loaded yet
  http.release();
  ASSERT_TRUE(settle());

  // Within the hour a refresh with an empty list only reads the file.
  http.holding = false;
  http.script(kList, {status(200, listOf({}))});
  drive->refresh(true);
  ASSERT_TRUE(settle());
  drive->waitForFiles();
  EXPECT_TRUE(drive->photos().isEmpty());
  QFile f(file());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // An empty list is written as an empty array; the file is not removed.
  EXPECT_EQ(f.readAll(), "[]");
  const int fetches = http.count(kList);
  drive->refresh(false);
  EXPECT_FALSE(drive->loading());
  // Freshness depends on the time of the last fetch, not on whether there are photos. Otherwise an
  // empty account would fetch on every refresh.
  EXPECT_EQ(http.count(kList), fetches);
}

TEST_F(DriveTest, BadFilesAndRepliesChangeNothing) {
  signInWith({"a"});
  QFile f(file());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray written = f.readAll();
  f.close();

  // An object without the list, an entry that lacks fields, and text that is not JSON. One bad
  // entry rejects the whole reply, so the drive does not publish part of a list.
  for (const QByteArray& reply : {QByteArray("{}"), QByteArray(R"({"files":[{"id":"b","favorite":true}]})"),
                                  QByteArray("<html>")}) {
    http.script(kList, {status(200, reply)});
    drive->refresh(true);
    ASSERT_TRUE(settle());
    drive->waitForFiles();
    EXPECT_EQ(drive->problem(), Problem::server);
    EXPECT_EQ(idsOf(drive->photos()), QStringList{"a"});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte with the copy taken before the loop, so even rewriting the file in
    // another form would show.
    EXPECT_EQ(f.readAll(), written);
    f.close();
  }

  // An undecodable file is ignored at the next launch.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // This is well-formed JSON, so the entry's content is what makes the file undecodable.
  f.write(R"([{"id":"x","name":"n","date":1,"video":false}])");
  f.close();
  make();
  // Keeps the fetch from filling the list before the check below.
  http.holding = true;
  drive->refresh(false);
  EXPECT_TRUE(drive->photos().isEmpty());
}

TEST_F(DriveTest, AnUnwritableFolderStillPublishes) {
  QDir().mkpath(dir.path() + "/data");
  // With a plain file in its place the folder cannot be created, so writing the cache fails. The
  // list must still be published, and the user sees no problem.
  QFile blocker(dir.path() + "/data/Pebra");  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  signInWith({"a", "b"});
  EXPECT_EQ(idsOf(drive->photos()), (QStringList{"a", "b"}));
  EXPECT_EQ(drive->problem(), std::nullopt);
}

// --- sign-out ---------------------------------------------------------------------

TEST_F(DriveTest, SignOutForgetsEverythingButTheServer) {
  defaults->setValue("photosServer", "https://photos.test/base");
  signInWith({"a"});
  // From here on each piece of session state gets a value, so that the checks after the sign-out
  // cannot pass just because it was empty from the start.
  drive->setOpened(drive->photos().first());
  drive->images().insert("a-240", new QImage(2, 2, QImage::Format_ARGB32), 16);
  auto upload = PhotoTask::make();
  drive->setUploading(upload);
  DriveUpload progress;
  progress.waiting = {QUrl::fromLocalFile("/tmp/x.jpg")};
  progress.total = 2;
  progress.failed = 1;
  drive->setUpload(progress);
  ASSERT_TRUE(QFile::exists(file()));

  // Created after the sign-in, so it counts only the change made by the sign-out.
  QSignalSpy signedIn(drive.get(), &PhotoDrive::signedInChanged);
  drive->signOut();
  drive->waitForFiles();
  EXPECT_TRUE(upload->cancelled());
  EXPECT_FALSE(drive->uploading());
  EXPECT_EQ(drive->upload(), DriveUpload{});
  EXPECT_FALSE(hasPassword());
  EXPECT_EQ(http.cookieClears, 1);
  EXPECT_EQ(http.cacheClears, 1);
  EXPECT_FALSE(QFile::exists(file()));
  EXPECT_EQ(drive->images().size(), 0);
  EXPECT_TRUE(drive->photos().isEmpty());
  EXPECT_FALSE(drive->opened());
  EXPECT_FALSE(drive->signedIn());
  EXPECT_EQ(signedIn.count(), 1);
  // The key remains with an explicit false, of type Bool, instead of being removed.
  EXPECT_EQ(defaults->type("photosSignedIn"), UserDefaults::Type::Bool);
  EXPECT_FALSE(defaults->boolValue("photosSignedIn"));
  EXPECT_EQ(defaults->stringValue("photosServer"), "https://photos.test/base");
  // The times went back: the next sign-in fetches at once.
  signInWith({"b"});
  EXPECT_EQ(idsOf(drive->photos()), QStringList{"b"});
}

TEST_F(DriveTest, AFetchEndingAfterSignOutWritesAndPublishesNothing) {
  signInWith({"a"});
  http.holding = true;
  http.script(kList, {status(200, listOf({"old1", "old2"}))});
  drive->refresh(true);
  // One list from signInWith and one that is now in flight, so the sign-out falls in the middle of
  // a fetch.
  ASSERT_EQ(http.count(kList), 2);
  drive->signOut();
  http.release();
  ASSERT_TRUE(settle());
  drive->waitForFiles();
  // Gives late callbacks a chance to run, as the checks below are about things that must not
  // happen.
  QTest::qWait(0);
  EXPECT_FALSE(QFile::exists(file()));
  EXPECT_TRUE(drive->photos().isEmpty());
  EXPECT_EQ(drive->problem(), std::nullopt);

  // Signed in again: the new session's list and file, never the old ones.
  http.holding = false;
  signInWith({"new"});
  EXPECT_EQ(idsOf(drive->photos()), QStringList{"new"});
}

TEST_F(DriveTest, ARenewalRefusedForAnOldSessionLeavesTheNewOneAlone) {
  storePassword("pw");
  defaults->setValue("photosSignedIn", true);
  make();
  keyring.present = true;
  http.holding = true;
  http.script("base/api/files/a/raw", {status(401)});
  http.script(kLogin, {status(401)});
  std::optional<PhotoDrive::Outcome> got;
  drive->get(PhotoPath::item("a", "raw"), false, [&](PhotoDrive::Outcome o) { got = o; });
  // Only the held 401 is answered here. Holding stays on, so the login of the renewal is held in
  // turn.
  http.release();  // the 401: the renewal reads the password
  // The password is read before the login is sent, so the test has to wait for that request to
  // appear.
  ASSERT_TRUE(QTest::qWaitFor([&] { return http.count(kLogin) == 1; }, test::kPatienceMs));
  drive->signOut();
  // Signed in again before the old login is answered.
  http.script(kLogin, {status(200)});
  http.script(kList, {status(200, listOf({"n"}))});
  // Now two logins overlap: the renewal of the old session and the sign-in of the new one.
  drive->signIn("new");
  http.holding = false;
  http.release();
  ASSERT_TRUE(settle());
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, test::kPatienceMs));
  // The old get still receives its refusal. That refusal would normally sign the user out, but it
  // belongs to a session that has ended, so flag and problem of the new session must not change.
  EXPECT_EQ(got->failure, Failure::of(Problem::password));
  EXPECT_TRUE(drive->signedIn());
  EXPECT_EQ(drive->problem(), std::nullopt);
}

}  // namespace
}  // namespace pebra
