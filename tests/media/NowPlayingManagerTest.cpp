/*
 * Drives the now-playing manager through a fake process layer: a test feeds adapter output by
 * hand, reads the resulting info and signals, and compares the commands the manager ran. A second
 * fixture repeats the basics with a real child script. The stream sends one JSON object per line,
 * and the manager applies each one as a new state. The constructor launches the stream, so the
 * fake or the script's environment has to be in place before a manager is built. Restart waits are
 * shortened with setTimeScale().
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

#include "media/NowPlayingManager.h"
#include "support/FakeAdapterProcesses.h"
#include "support/TestEnv.h"

using pebra::NowPlayingInfo;
using pebra::NowPlayingManager;
using pebra::test::FakeAdapterProcesses;
using pebra::test::kPatienceMs;

namespace {

// Wraps a payload in the stream's envelope and adds the line feed that completes it. The payload
// is pasted in as it is, so a case can also pass something that is no object.
QByteArray line(const QByteArray& payload) { return R"({"type":"data","payload":)" + payload + "}\n"; }

// Puts a fake process layer under each test and holds the manager. The pointer fake is only
// borrowed: the process layer takes the object over in install(), so it must not be used after
// TearDown().
class NowPlayingFake : public ::testing::Test {
 protected:
  void SetUp() override {
    auto f = std::make_unique<FakeAdapterProcesses>();
    // Taken before the move, which leaves f empty.
    fake = f.get();
    pebra::platform::Processes::install(std::move(f));
  }
  void TearDown() override {
    // The manager goes first, while the process layer it launched its stream through is still
    // installed.
    manager.reset();
    pebra::platform::Processes::reset();
  }
  // Any existing executable stands in for the adapter: the fake launches it.
  NowPlayingManager& make() {
    // The new manager is built before the assignment destroys an old one. A test that must not
    // have two alive at once calls manager.reset() first.
    manager = std::make_unique<NowPlayingManager>(pebra::test::fixturePath("adapter/fake-adapter.sh"));
    return *manager;
  }
  // Sends a payload with the given duration so seeks have a range.
  void playTrack(double duration) {
    // number() writes 1e300 as 1e+300, which is still a valid JSON number.
    fake->latest()->feed(line(R"({"title":"T","playing":true,"duration":)" + QByteArray::number(duration) + "}"));
  }
  // Holds the one-shot runs in the order they were made. The long-lived stream is recorded apart,
  // in streamArgs, so it does not show up here.
  std::vector<QStringList> commands() const { return fake->runArgs(); }

  FakeAdapterProcesses* fake = nullptr;
  std::unique_ptr<NowPlayingManager> manager;
};

// Building the manager is enough to launch the stream and to set shared(); destroying it clears
// shared() again.
TEST_F(NowPlayingFake, StartsTheStreamAtOnceAndIsShared) {
  EXPECT_EQ(NowPlayingManager::shared(), nullptr);
  auto& m = make();
  EXPECT_EQ(NowPlayingManager::shared(), &m);
  ASSERT_EQ(fake->streamArgs.size(), 1u);
  EXPECT_EQ(fake->streamArgs[0], QStringList({"stream", "--no-diff"}));
  manager.reset();
  EXPECT_EQ(NowPlayingManager::shared(), nullptr);
}

// Both lines are published, not just the last, so a listener sees One before Two and the counter
// goes up twice.
TEST_F(NowPlayingFake, TwoLinesInOneChunkBothApplyInOrder) {
  auto& m = make();
  QStringList titles;
  QObject::connect(&m, &NowPlayingManager::infoChanged, [&] { titles << m.info().title; });
  fake->latest()->feed(line(R"({"title":"One","playing":true})") + line(R"({"title":"Two","playing":true})"));
  EXPECT_EQ(titles, QStringList({"One", "Two"}));
  EXPECT_EQ(m.trackChangeCounter(), 2);
}

TEST_F(NowPlayingFake, SplitLineAppliesWhenItsLineFeedArrives) {
  auto& m = make();
  const QByteArray whole = line(R"({"title":"Split","artist":"A","playing":true})");
  // The first 20 bytes end inside the envelope, after {"type":"data","payl. The next feed sends
  // all the rest but the line feed: from byte 20, size − 21 bytes.
  fake->latest()->feed(whole.left(20));
  EXPECT_EQ(m.info(), NowPlayingInfo());
  fake->latest()->feed(whole.mid(20, whole.size() - 21));
  EXPECT_EQ(m.info(), NowPlayingInfo());
  // left(5) applies to line() alone, so this sends the missing line feed and then {"typ, the start
  // of another line. Those five bytes are the same for every payload, which lets the feed below
  // finish the line with a different title.
  fake->latest()->feed("\n" + line(R"({"title":"Next"})").left(5));
  EXPECT_EQ(m.info().title, "Split");
  EXPECT_EQ(m.info().artist, "A");
  // A carriage return before the line feed is white space to the decoder.
  fake->latest()->feed(line(R"({"title":"Crlf"})").mid(5).replace("\n", "\r\n"));
  EXPECT_EQ(m.info().title, "Crlf");
}

TEST_F(NowPlayingFake, LinesThatChangeNothing) {
  auto& m = make();
  fake->latest()->feed(line(R"({"title":"Keep","artist":"K","playing":true,"duration":100,"elapsedTime":5})"));
  const NowPlayingInfo before = m.info();
  QSignalSpy spy(&m, &NowPlayingManager::infoChanged);
  // One field of the wrong type rejects the whole line, so the title X must not appear either. The
  // cases go from wrongly typed fields and payloads through unknown or missing types to text that
  // does not parse or is no object.
  const QByteArray cases[] = {
      line(R"({"title":"X","playing":"true"})"),
      line(R"({"title":7})"),
      line(R"({"title":"X","duration":"100"})"),
      line(R"({"title":"X","artworkData":12})"),
      line(R"({"title":"X","bundleIdentifier":["a"]})"),
      line(R"({"title":"X","timestamp":0})"),
      line(R"(["not an object"])"),
      R"({"type":"other","payload":{"title":"X"}})" "\n",
      R"({"type":7,"payload":{"title":"X"}})" "\n",
      R"({"payload":{"title":"X"}})" "\n",
      R"({"type":"data","payload":"X"})" "\n",
      R"({"type":"data","payload":{"title":"X"})" "\n",
      "not json\n",
      "\n",
      "[]\n",
  };
  for (const QByteArray& c : cases) {
    fake->latest()->feed(c);
    EXPECT_EQ(m.info(), before) << c.constData();
  }
  // The spy was created after the Keep line, so it counts these cases alone, while the counter
  // still holds the 1 from Keep.
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(m.trackChangeCounter(), 1);
}

TEST_F(NowPlayingFake, PayloadRules) {
  auto& m = make();
  auto* s = fake->latest();

  s->feed(line(R"({"title":"T","artist":"A","playing":true,"duration":200,"elapsedTime":10,"bundleIdentifier":"mpv"})"));
  EXPECT_EQ(m.info().source, "mpv");
  EXPECT_EQ(m.info().artist, "A");
  EXPECT_TRUE(m.info().isPlaying);
  EXPECT_EQ(m.info().duration, 200);
  EXPECT_EQ(m.info().position, 10);

  // The source and the playing flag of the line before are not carried over: a missing identifier
  // gives "system" and a missing flag gives false.
  s->feed(line(R"({"title":"T"})"));
  EXPECT_EQ(m.info().source, "system");
  EXPECT_FALSE(m.info().isPlaying);

  // An empty title forces the source to "none" in spite of the identifier, yet the flag and the
  // times are still taken from the payload.
  s->feed(line(R"({"title":"","bundleIdentifier":"mpv","playing":true,"duration":50,"elapsedTime":3})"));
  EXPECT_EQ(m.info().source, "none");
  EXPECT_TRUE(m.info().isPlaying);
  EXPECT_EQ(m.info().duration, 50);
  EXPECT_EQ(m.info().position, 3);

  // Null counts as absent.
  s->feed(line(R"({"title":"T","artist":null,"playing":null})"));
  EXPECT_EQ(m.info().artist, "");
  EXPECT_FALSE(m.info().isPlaying);

  // Artwork: strict Base64 or none, and the line still applies.
  s->feed(line(R"({"title":"Art","artworkData":"SGVsbG8="})"));
  ASSERT_TRUE(m.info().hasArtwork());
  EXPECT_EQ(m.info().artworkBytes(), "Hello");
  for (const char* bad : {R"("SGVs\nbG8=")", R"("SGV$bG8=")", R"("SGVsbG8")", R"("SGVsbG8=\u00e9")"}) {
    s->feed(line(QByteArray(R"({"title":"Bad","artworkData":)") + bad + "}"));
    EXPECT_EQ(m.info().title, "Bad") << bad;
    EXPECT_FALSE(m.info().hasArtwork()) << bad;
  }

  // "data" without a payload is nothing playing.
  s->feed(R"({"type":"data"})" "\n");
  EXPECT_EQ(m.info(), NowPlayingInfo());
  EXPECT_EQ(m.info().source, "none");
}

// A new state is compared with the current one before it is published: the identical second line
// leaves the count at 1, and elapsedTime going from 1 to 2 raises it.
TEST_F(NowPlayingFake, RepeatedStateDoesNotRepublishButANewPositionDoes) {
  auto& m = make();
  QSignalSpy spy(&m, &NowPlayingManager::infoChanged);
  fake->latest()->feed(line(R"({"title":"T","elapsedTime":1})"));
  fake->latest()->feed(line(R"({"title":"T","elapsedTime":1})"));
  EXPECT_EQ(spy.count(), 1);
  fake->latest()->feed(line(R"({"title":"T","elapsedTime":2})"));
  EXPECT_EQ(spy.count(), 2);
}

TEST_F(NowPlayingFake, TrackChangeCounter) {
  auto& m = make();
  // The counter is the running total expected after the payload, so the order of the steps
  // matters. It goes up when a title that is not empty differs from the title just before it.
  struct Step {
    const char* payload;
    int counter;
  } steps[] = {
      {R"({"title":"A","artist":"x"})", 1},
      {R"({"title":"A","artist":"x"})", 1},  // same title again
      {R"({"title":"A","artist":"y"})", 1},  // artist alone
      {R"({"title":""})", 1},                // to an empty title
      {R"({"title":"A"})", 2},               // back from empty counts
      {R"({"title":"B"})", 3},
  };
  for (const Step& st : steps) {
    fake->latest()->feed(line(st.payload));
    EXPECT_EQ(m.trackChangeCounter(), st.counter) << st.payload;
  }
}

TEST_F(NowPlayingFake, PositionExtrapolation) {
  auto& m = make();
  const QDateTime t0 = QDateTime::fromString("2024-05-01T12:00:00Z", Qt::ISODate);
  fake->latest()->feed(line(R"({"title":"T","playing":true,"duration":200,"elapsedTime":10,"timestamp":"2024-05-01T12:00:00Z"})"));
  // While playing, the position is elapsedTime plus the time since the timestamp: 10 + 1 = 11. A
  // moment before the timestamp does not count backwards and gives 10, and 10 + 1000 is cut to the
  // duration of 200.
  EXPECT_DOUBLE_EQ(m.position(t0.addSecs(1)), 11);
  EXPECT_DOUBLE_EQ(m.position(t0.addSecs(-30)), 10);
  EXPECT_DOUBLE_EQ(m.position(t0.addSecs(1000)), 200);

  // With its offset this is 12:00:00.5 UTC, so 1.5 seconds after t0 lies one second after the
  // anchor: 10 + 1 = 11.
  fake->latest()->feed(line(R"({"title":"T","playing":true,"duration":200,"elapsedTime":10,"timestamp":"2024-05-01T14:00:00.500+02:00"})"));
  EXPECT_DOUBLE_EQ(m.position(t0.addMSecs(1500)), 11);

  // A paused track does not move on: 100 seconds later it is still at 42.
  fake->latest()->feed(line(R"({"title":"T","playing":false,"duration":200,"elapsedTime":42,"timestamp":"2024-05-01T12:00:00Z"})"));
  EXPECT_DOUBLE_EQ(m.position(t0.addSecs(100)), 42);

  // No duration: 0 while playing.
  fake->latest()->feed(line(R"({"title":"T","playing":true,"elapsedTime":10,"timestamp":"2024-05-01T12:00:00Z"})"));
  EXPECT_DOUBLE_EQ(m.position(t0.addSecs(1)), 0);

  // A timestamp that does not parse anchors at arrival.
  for (const char* ts : {"yesterday", "2024-05-01", "2024-05-01T12:00:00"}) {
    // Taken before the feed, so the anchor lies at this moment or slightly after it. Five seconds
    // on, the position is 10 + 5 less that small gap: at most 15.0, and at least 14.9 with a tenth
    // of a second allowed for the feed. The last of the three texts is refused because it names no
    // time zone.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    fake->latest()->feed(line(QByteArray(R"({"title":"T","playing":true,"duration":200,"elapsedTime":10,"timestamp":")") +
                              ts + "\"}"));
    const double p = m.position(before.addSecs(5));
    EXPECT_GE(p, 14.9) << ts;
    EXPECT_LE(p, 15.0) << ts;
  }
}

TEST_F(NowPlayingFake, SeekClampsAndRounds) {
  make();
  playTrack(200);
  // Targets are clamped to 0 through the duration and then sent as microseconds: 1e9 becomes 200
  // seconds, or 200000000, and 12.5 becomes 12500000. The infinities clamp like other numbers, so
  // six calls leave five commands.
  manager->seek(1e9);
  manager->seek(-5);
  manager->seek(12.5);
  manager->seek(std::numeric_limits<double>::infinity());
  manager->seek(-std::numeric_limits<double>::infinity());
  manager->seek(std::nan(""));  // dropped: no sensible target
  const std::vector<QStringList> expected = {{"seek", "200000000"}, {"seek", "0"},         {"seek", "12500000"},
                                             {"seek", "200000000"}, {"seek", "0"}};
  EXPECT_EQ(commands(), expected);

  // Without a duration every seek goes to 0.
  fake->latest()->feed(line(R"({"title":"T"})"));
  manager->seek(30);
  EXPECT_EQ(commands().back(), QStringList({"seek", "0"}));

  // A huge duration saturates instead of overflowing.
  playTrack(1e300);
  // This target lies within the duration, so the clamp lets it through. Times 1e6 it is far beyond
  // 64 bits, and the largest qint64, 2^63 − 1, is sent.
  manager->seek(1e299);
  EXPECT_EQ(commands().back(), QStringList({"seek", "9223372036854775807"}));
}

TEST_F(NowPlayingFake, MicrosecondConversion) {
  // An empty us means that the value has no conversion at all, which is how NaN differs from
  // values that are merely too large.
  struct Case {
    double seconds;
    std::optional<qint64> us;
  } cases[] = {
      {0, 0},
      {200, 200000000},
      {1.5 / 1e6 * 1, 2},   // 1.5 µs rounds away from zero
      {-1.5 / 1e6, -2},
      {2.5e-6, 3},
      {1e300, std::numeric_limits<qint64>::max()},
      {-1e300, std::numeric_limits<qint64>::min()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::max()},
      {std::nan(""), std::nullopt},
  };
  for (const Case& c : cases) {
    // Only meaningful where the product is an exact half.
    if (std::isfinite(c.seconds) && std::abs(c.seconds) < 1e-5 && c.seconds != 0) {
      // A decimal fraction times 1e6 need not come back as an exact half in binary. Were the
      // product a little off, the case would no longer test how halves round, so the test stops
      // here instead of passing for the wrong reason.
      ASSERT_EQ(std::fmod(std::abs(c.seconds * 1e6), 1.0), 0.5) << c.seconds;
    }
    EXPECT_EQ(NowPlayingManager::microseconds(c.seconds), c.us) << c.seconds;
  }
}

TEST_F(NowPlayingFake, TransportShuffleAndRepeatCommands) {
  auto& m = make();
  QSignalSpy repeatSpy(&m, &NowPlayingManager::repeatModeChanged);
  m.playPause();
  m.next();
  m.previous();
  m.toggleShuffle();
  EXPECT_TRUE(m.shuffleOn());
  m.toggleShuffle();
  EXPECT_FALSE(m.shuffleOn());
  // Three calls go round from 0 through 1 and 2 back to 0. The mode changes at once; no answer
  // from the adapter is fed in.
  m.cycleRepeat();
  EXPECT_EQ(m.repeatMode(), 1);
  m.cycleRepeat();
  EXPECT_EQ(m.repeatMode(), 2);
  m.cycleRepeat();
  EXPECT_EQ(m.repeatMode(), 0);
  EXPECT_EQ(repeatSpy.count(), 3);
  // The numbers sent differ from the local state: shuffle goes out as 3 for on and 1 for off, and
  // the repeat modes 1, 2 and 0 go out as 3, 2 and 1.
  const std::vector<QStringList> expected = {{"send", "2"},    {"send", "4"},   {"send", "5"},
                                             {"shuffle", "3"}, {"shuffle", "1"}, {"repeat", "3"},
                                             {"repeat", "2"},  {"repeat", "1"}};
  EXPECT_EQ(commands(), expected);
  // Nothing local changes beyond shuffle and repeat.
  EXPECT_EQ(m.info(), NowPlayingInfo());
}

TEST_F(NowPlayingFake, RefreshAppliesABarePayload) {
  auto& m = make();
  m.refresh();
  m.refresh();
  m.refresh();
  ASSERT_EQ(commands().size(), 3u);
  EXPECT_EQ(commands()[0], QStringList({"get"}));
  // Each refresh() started a run of its own, and answer() ends the one with the given index. Empty
  // output and a payload with a wrongly typed flag both leave the info as it was.
  fake->answer(0, "");
  fake->answer(1, R"({"title":"Got","playing":"yes"})");
  EXPECT_EQ(m.info(), NowPlayingInfo());
  // A snapshot comes without the envelope that stream lines have, but the same payload rules
  // apply: no identifier gives "system", and the new title counts as a track change.
  fake->answer(2, R"({"title":"Got","artist":"G","playing":true})" "\n");
  EXPECT_EQ(m.info().title, "Got");
  EXPECT_EQ(m.info().source, "system");
  EXPECT_EQ(m.trackChangeCounter(), 1);
}

TEST_F(NowPlayingFake, LinesWithArtworkAreDecodedOffTheMainThreadInOrder) {
  auto& m = make();
  QStringList seen;
  QObject::connect(&m, &NowPlayingManager::infoChanged,
                   [&] { seen << m.info().title + "/" + QString::number(m.info().artworkBytes().size()); });
  // 300 × 1024 = 307200 bytes become 409600 characters of Base64. The line has to reach
  // kInlineDecodeBytes, or it would be decoded at once and the order would not be put to the test.
  const QByteArray art(300 * 1024, 'x');
  const QByteArray big = line(R"({"title":"Big","playing":true,"artworkData":")" + art.toBase64() + R"("})");
  ASSERT_GE(big.size(), NowPlayingManager::kInlineDecodeBytes);

  // A short line behind a long one waits for it.
  fake->latest()->feed(big + line(R"({"title":"Small"})"));
  EXPECT_EQ(m.info(), NowPlayingInfo());  // nothing decoded on this thread yet
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.info().title == "Small"; }, kPatienceMs));
  EXPECT_EQ(seen, QStringList({"Big/307200", "Small/0"}));
  EXPECT_EQ(m.trackChangeCounter(), 2);

  // A snapshot with artwork goes the same way, behind the stream's lines.
  m.refresh();
  // A snapshot takes its place when its answer arrives, not when refresh() is called. This line is
  // fed before the answer, so Big is published ahead of Got although the refresh came first.
  fake->latest()->feed(big);
  fake->answer(0, R"({"title":"Got","artworkData":")" + art.toBase64() + R"("})");
  fake->latest()->feed(line(R"({"title":"Last"})"));
  // Even the short last line has not been applied, since it waits behind the two long ones until
  // the event loop runs.
  EXPECT_EQ(m.info().title, "Small");
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.info().title == "Last"; }, kPatienceMs));
  // The first two entries belong to the first half of the test.
  EXPECT_EQ(seen.mid(2), QStringList({"Big/307200", "Got/307200", "Last/0"}));
}

TEST_F(NowPlayingFake, RestartWaitsGrowAndOutputResetsThem) {
  auto& m = make();
  // Shortens the real waits a thousandfold. pendingRestartDelay() still reports the unscaled
  // values 2, 4, 8 and 16.
  m.setTimeScale(0.001);
  fake->latest()->feed(line(R"({"title":"T","playing":true})"));

  const double expected[] = {2, 4, 8, 16};
  for (size_t i = 0; i < std::size(expected); ++i) {
    QSignalSpy spy(&m, &NowPlayingManager::infoChanged);
    fake->latest()->exit();
    QCoreApplication::sendPostedEvents();  // the end is delivered through the event loop
    EXPECT_EQ(m.pendingRestartDelay(), expected[i]);
    EXPECT_EQ(spy.count(), 1);  // nothing playing is published, even when already so
    EXPECT_EQ(m.info(), NowPlayingInfo());
    // streamArgs holds the first launch and one entry for each restart, so round 0 ends with 2
    // entries and round 3 with 5.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->streamArgs.size() == i + 2; }, kPatienceMs));
    EXPECT_EQ(m.pendingRestartDelay(), 0);
  }
  fake->latest()->feed("x");  // any output proves the adapter healthy
  fake->latest()->exit();
  QCoreApplication::sendPostedEvents();
  // A single byte without a line feed was enough to bring the wait from 16 back to 2.
  EXPECT_EQ(m.pendingRestartDelay(), 2.0);
  // The stream ended five times, but going to nothing playing does not count as a track change.
  EXPECT_EQ(m.trackChangeCounter(), 1);
}

TEST_F(NowPlayingFake, PartialLineIsLostWhenTheStreamEnds) {
  auto& m = make();
  m.setTimeScale(0.001);
  // Both the last brace and the line feed are held back. The new child sends exactly those, so
  // Lost would appear if the buffer outlived the old one.
  fake->latest()->feed(R"({"type":"data","payload":{"title":"Lost"})");
  fake->latest()->exit();
  ASSERT_TRUE(QTest::qWaitFor([&] { return fake->streamArgs.size() == 2u; }, kPatienceMs));
  fake->latest()->feed("}\n");
  EXPECT_EQ(m.info(), NowPlayingInfo());
}

TEST_F(NowPlayingFake, NothingRestartsAfterStop) {
  auto& m = make();
  m.setTimeScale(0.001);
  // A QPointer becomes null when its object is deleted, so the check after stop() shows that the
  // child is asked to terminate but not destroyed at that point.
  QPointer<pebra::test::FakeStreamingChild> child = fake->latest();
  child->feed(line(R"({"title":"T","playing":true})"));
  m.stop();
  ASSERT_TRUE(child);
  EXPECT_EQ(child->terminateCalls, 1);
  const NowPlayingInfo before = m.info();
  // Without stop(), this exit would publish nothing playing and schedule a restart. After it, the
  // last info stays and no delay is pending.
  child->exit();
  QTest::qWait(50);
  EXPECT_EQ(m.info(), before);
  EXPECT_EQ(fake->streamArgs.size(), 1u);
  EXPECT_EQ(m.pendingRestartDelay(), 0);

  // A restart already pending when stop() comes does not fire either.
  manager.reset();
  auto& m2 = make();
  m2.setTimeScale(0.001);
  fake->latest()->exit();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(m2.pendingRestartDelay(), 2.0);
  m2.stop();
  QTest::qWait(50);
  // The fake serves both managers, so the two entries are one launch from each.
  EXPECT_EQ(fake->streamArgs.size(), 2u);
}

TEST_F(NowPlayingFake, AFailedLaunchIsFinal) {
  // Has to be set before make(), as the constructor does the launching. The attempt is recorded
  // even so, and a size that stays at 1 means there was no second try.
  fake->failLaunch = true;
  auto& m = make();
  m.setTimeScale(0.001);
  QTest::qWait(30);
  EXPECT_EQ(fake->streamArgs.size(), 1u);
  EXPECT_EQ(m.pendingRestartDelay(), 0);
}

TEST_F(NowPlayingFake, WithoutTheAdapterNothingHappens) {
  // An empty path, a file that does not exist and a directory. The fake would launch whatever it
  // is given, so the empty lists show that the manager turns these down itself, before it reaches
  // the process layer.
  for (const QString& program : {QString(), QStringLiteral("/nonexistent/pebra-media-adapter"),
                                 pebra::test::fixturePath("adapter")}) {
    manager = std::make_unique<NowPlayingManager>(program);
    manager->refresh();
    manager->playPause();
    manager->seek(3);
    manager->toggleShuffle();
    manager->cycleRepeat();
    EXPECT_TRUE(fake->streamArgs.empty()) << program.toStdString();
    EXPECT_TRUE(fake->runs.empty()) << program.toStdString();
    EXPECT_EQ(manager->info(), NowPlayingInfo());
  }
}

TEST_F(NowPlayingFake, AdapterIsLookedUpBesideTheExecutable) {
  EXPECT_EQ(NowPlayingManager::defaultAdapterProgram(),
            QCoreApplication::applicationDirPath() + "/pebra-media-adapter");
}

TEST(NowPlayingManagerStatic, IsBrowserIsAPlainSubstringTest) {
  struct Case {
    const char* id;
    bool browser;
  } cases[] = {
      {"com.google.Chrome", true}, {"FIREFOX", true},          {"org.mozilla.firefox", true},
      {"com.apple.Safari", true},  {"com.brave.Browser", true}, {"com.microsoft.edgemac", true},
      {"com.operasoftware.Opera", true}, {"com.vivaldi.Vivaldi", true}, {"company.thebrowser.Browser", true},
      {"org.research.app", true},  // "arc" inside "research"
      {"mpv", false},              {"org.gnome.Rhythmbox3", false}, {"chromium", false}, {"", false},
  };
  // Case is ignored, as FIREFOX shows. The text "chromium" does not contain "chrome", so it is no
  // match.
  for (const Case& c : cases) EXPECT_EQ(NowPlayingManager::isBrowser(c.id), c.browser) << c.id;
}

// The same manager on real child processes: the fixture script stands in
// for the adapter.
class NowPlayingProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // Brings back the real process layer, whatever was installed before.
    pebra::platform::Processes::reset();
    // The test's name keeps the logs apart, and removing the file keeps entries of an earlier run
    // out of the counts below.
    log = pebra::test::tempRoot() + "/fake-adapter-" +
          QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log";
    QFile::remove(log);
    // Child processes inherit the environment at launch, so this and the other variables have to
    // be set before the manager is built.
    qputenv("FAKE_ADAPTER_LOG", log.toUtf8());
  }
  void TearDown() override {
    // The variables belong to the whole test process and would otherwise reach the children of
    // later tests.
    qunsetenv("FAKE_ADAPTER_LOG");
    qunsetenv("FAKE_ADAPTER_STREAM");
    qunsetenv("FAKE_ADAPTER_GET");
  }
  // Gives one entry for each line of the log. A log that no child has written yet reads as empty,
  // so callers can poll it.
  QStringList logged() const {
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  QString log;
};

TEST_F(NowPlayingProcess, ReadsLinesAndRestartsTheChild) {
  qputenv("FAKE_ADAPTER_STREAM", "burst");
  NowPlayingManager m(pebra::test::fixturePath("adapter/fake-adapter.sh"));
  m.setTimeScale(0.01);
  QStringList titles;
  QObject::connect(&m, &NowPlayingManager::infoChanged, [&] { titles << m.info().title; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return titles.contains("Three"); }, kPatienceMs));
  // The end of the child publishes an empty title, and a further burst may already have come in.
  // So only the first Three and the two titles right before it are compared, not the whole list.
  const int i = titles.indexOf("Three");
  ASSERT_GE(i, 2);
  EXPECT_EQ(titles.mid(i - 2, 3), QStringList({"One", "Two", "Three"}));
  // The burst ends with the child; it comes back by itself.
  EXPECT_TRUE(QTest::qWaitFor([&] { return logged().count("stream --no-diff") >= 2; }, kPatienceMs));
  m.stop();
  // Counted after stop(). Another launch would add a line to the log during the wait.
  const int runs = logged().size();
  QTest::qWait(200);
  EXPECT_EQ(logged().size(), runs);
}

TEST_F(NowPlayingProcess, CommandsAndSnapshotRunTheProgram) {
  qputenv("FAKE_ADAPTER_STREAM", "hold");
  qputenv("FAKE_ADAPTER_GET", R"({"title":"Snap","artist":"S","playing":true,"duration":200})");
  NowPlayingManager m(pebra::test::fixturePath("adapter/fake-adapter.sh"));
  // The stream's own line has to be in before the snapshot is asked for, or it could arrive late
  // and replace Snap.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.info().title == QStringLiteral("Held"); }, kPatienceMs));
  EXPECT_EQ(m.info().source, "mpv");
  m.refresh();
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.info().title == QStringLiteral("Snap"); }, kPatienceMs));
  // The snapshot set the duration to 200, so 250 is cut and goes out as 200000000.
  m.seek(250);
  m.cycleRepeat();
  // Each command is a process of its own, so the two may reach the log in either order.
  ASSERT_TRUE(QTest::qWaitFor([&] { return logged().contains("repeat 3") && logged().contains("seek 200000000"); },
                              kPatienceMs));
  EXPECT_EQ(logged().first(), "stream --no-diff");
  m.stop();
}

TEST_F(NowPlayingProcess, ALaunchThatFailsIsFinal) {
  NowPlayingManager m(pebra::test::fixturePath("adapter/broken-interpreter.sh"));
  m.setTimeScale(0.001);
  // A child that ran and ended would be started again; one that could not start at all leaves no
  // restart pending.
  QTest::qWait(50);
  EXPECT_EQ(m.pendingRestartDelay(), 0);
  EXPECT_EQ(m.info(), NowPlayingInfo());
}

}  // namespace
