// The media adapter against a real MPRIS player (mpv with its MPRIS plugin)
// on a private session bus, on its own and behind the now-playing service.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>
#include <memory>

#include "media/NowPlayingManager.h"
#include "platform/AdapterProcess.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

using pebra::NowPlayingManager;
using pebra::test::kPatienceMs;
using pebra::test::PrivateDbus;

namespace {

// Fixed place of the plugin: SetUp skips the tests when it is not there, and startPlayer hands the
// same path to mpv.
const QString kPlugin = QStringLiteral("/usr/lib/mpv-mpris/mpris.so");
const QString kPlayerIface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// The build defines PEBRA_BINARY_DIR as a string literal, so the two parts join at compile time
// into one absolute path that does not depend on the working directory.
QString adapterPath() { return QStringLiteral(PEBRA_BINARY_DIR "/src/pebra-media-adapter"); }

// A silent 8 kHz mono WAV whose INFO chunk names the track, alone in a new
// folder (the player takes a cover image beside the track as its artwork).
QString makeTrack(const QString& name, const QByteArray& title, int seconds, const QByteArray& cover = {}) {
  // Counts on across the tests of one run, so a cover written for one track can't end up beside
  // another.
  static int serial = 0;
  const QString folder = pebra::test::tempRoot() + QStringLiteral("/track-%1").arg(++serial);
  QDir().mkpath(folder);
  if (!cover.isEmpty()) {
    QFile c(folder + "/cover.png");
    if (c.open(QIODevice::WriteOnly)) c.write(cover);
  }
  const QString path = folder + "/" + name + ".wav";
  QByteArray info = "INFO";
  // RIFF chunks start on even offsets, so the zero-terminated title is padded. "Alpha Tone" is 10
  // bytes, 11 with its terminator and 12 with the pad; the size written below counts all 12.
  QByteArray inam = title + '\0';
  if (inam.size() % 2) inam += '\0';
  auto le32 = [](quint32 v) {
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
  };
  auto le16 = [](quint16 v) {
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
  };
  info += "INAM" + le32(quint32(inam.size())) + inam;
  // The list size covers the "INFO" mark too: for "Alpha Tone" 4 + 8 (tag and size) + 12 = 24.
  const QByteArray list = "LIST" + le32(quint32(info.size())) + info;
  const quint32 rate = 8000;
  // PCM, one channel, 8 bits: a sample is one byte, so the byte rate equals the sample rate and
  // the block size is 1. A change of width or channels has to change all three.
  const QByteArray fmt = "fmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate) + le16(1) + le16(8);
  // 8-bit WAV samples are unsigned, so silence is the midpoint 0x80 and not 0. 60 seconds make
  // 480,000 bytes; the even rate keeps the chunk even without a pad.
  const QByteArray samples(int(rate) * seconds, char(0x80));
  const QByteArray data = "data" + le32(quint32(samples.size())) + samples;
  const QByteArray body = "WAVE" + fmt + list + data;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write("RIFF" + le32(quint32(body.size())) + body);
  return path;
}

class MprisAdapter : public ::testing::Test {
 protected:
  // What the machine may lack skips the test; an adapter that isn't built fails it. TearDown runs
  // after a skip as well, with bus and conn still null and no players.
  void SetUp() override {
    if (QStandardPaths::findExecutable("mpv").isEmpty() || !QFileInfo::exists(kPlugin))
      GTEST_SKIP() << "mpv with its MPRIS plugin is not installed";
    if (!PrivateDbus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_TRUE(QFileInfo(adapterPath()).isExecutable()) << "build pebra-media-adapter first";
    bus = std::make_unique<PrivateDbus>();
    ASSERT_TRUE(bus->ok());
    // The children are started with the inherited environment and no bus address as an argument,
    // so this comes before the first of them.
    bus->exportAddress();
    // The test's own line to the players: it checks their state without going through the adapter
    // under test.
    conn = std::make_unique<QDBusConnection>(bus->connection());
    ASSERT_TRUE(conn->isConnected());
    pebra::platform::Processes::reset();
  }

  void TearDown() override {
    // Players go first and the bus last. kill() just sends the signal; the wait lets the process
    // end before its QProcess is destroyed.
    for (auto& p : players) {
      p->kill();
      p->waitForFinished(3000);
    }
    players.clear();
    conn.reset();
    bus.reset();
  }

  // Starts mpv on a fresh track and waits until it is on the bus.
  void startPlayer(const QByteArray& title, const QByteArray& cover = {}) {
    const QString track = makeTrack(QString::fromLatin1(title), title, 60, cover);
    auto p = std::make_unique<QProcess>();
    p->setProgram("mpv");
    // Without the user's configuration, sound device or window the player behaves alike on every
    // machine. The null output still plays in real time, so positions advance as usual.
    p->setArguments({"--no-config", "--script=" + kPlugin, "--ao=null", "--no-video", "--no-terminal",
                     "--really-quiet", track});
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    ASSERT_TRUE(p->waitForStarted(kPatienceMs));
    // The first player gets the plain name; a later one finds it taken and adds its process id, as
    // in "...mpv.instance4321". This needs a started process, and has to be worked out before the
    // player joins the list.
    const QString name = players.empty() ? QStringLiteral("org.mpris.MediaPlayer2.mpv")
                                         : QStringLiteral("org.mpris.MediaPlayer2.mpv.instance%1").arg(p->processId());
    names.push_back(name);
    players.push_back(std::move(p));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return playerProperty(name, "PlaybackStatus").toString() == "Playing"; }, kPatienceMs));
    // The file name stands in as the title until the tags are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return metadataTitle(name) == QString::fromLatin1(title); }, kPatienceMs));
  }

  QString metadataTitle(const QString& name) {
    // The nested map arrives as an unread QDBusArgument and has to be cast. A failed call gives an
    // invalid variant and so an empty title, which lets callers poll before the player is ready.
    const QVariant v = playerProperty(name, "Metadata");
    if (v.userType() != qMetaTypeId<QDBusArgument>()) return {};
    return qdbus_cast<QVariantMap>(v.value<QDBusArgument>()).value("xesam:title").toString();
  }

  QVariant playerProperty(const QString& name, const QString& property) {
    auto m = QDBusMessage::createMethodCall(name, "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties", "Get");
    m << kPlayerIface << property;
    // Asks the player anew each time, with nothing cached. An error or 2 s without an answer gives
    // an invalid QVariant, whose string is empty and so matches no expected status.
    const QDBusReply<QDBusVariant> r = conn->call(m, QDBus::Block, 2000);
    return r.isValid() ? r.value().variant() : QVariant();
  }

  void callPlayer(const QString& name, const QString& method) {
    auto m = QDBusMessage::createMethodCall(name, "/org/mpris/MediaPlayer2", kPlayerIface, method);
    // ASSERT_EQ returns from the enclosing function, which therefore has to be void.
    ASSERT_EQ(conn->call(m, QDBus::Block, 2000).type(), QDBusMessage::ReplyMessage);
  }

  std::unique_ptr<PrivateDbus> bus;
  std::unique_ptr<QDBusConnection> conn;
  std::vector<std::unique_ptr<QProcess>> players;
  // names[i] is the bus name of players[i]; startPlayer adds to both. Each test has a fixture of
  // its own, so both start empty.
  std::vector<QString> names;
};

// Collects the payloads of a running "stream".
struct StreamReader {
  QProcess process;
  QByteArray buffer;
  std::vector<QJsonObject> payloads;
  // Every complete line, also those that are not "data" and so add nothing to payloads.
  QStringList raw;

  void start() {
    process.setProgram(adapterPath());
    process.setArguments({"stream", "--no-diff"});
    process.setStandardErrorFile(QProcess::nullDevice());
    // Runs while Qt processes events, so payloads grow during the QTest waits and not between two
    // plain statements. The lambda holds this: the reader must stay where it is once started.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
      buffer += process.readAllStandardOutput();
      // A read may end in the middle of a line. From "{a}\n{b" the first line is taken and "{b"
      // stays in the buffer until its line feed comes.
      for (qsizetype lf; (lf = buffer.indexOf('\n')) >= 0;) {
        const QByteArray line = buffer.left(lf);
        buffer.remove(0, lf + 1);
        raw << QString::fromUtf8(line);
        const QJsonObject env = QJsonDocument::fromJson(line).object();
        if (env.value("type") == "data") payloads.push_back(env.value("payload").toObject());
      }
    });
    process.start();
  }
  QString lastTitle() const { return payloads.empty() ? QString() : payloads.back().value("title").toString(); }
  ~StreamReader() {
    // Ended here, while the buffer and lists still exist: process is declared first, so it is
    // destroyed after them, and its output handler writes to them.
    process.kill();
    process.waitForFinished(3000);
  }
};

TEST_F(MprisAdapter, StreamCarriesTitlePlayingAndPosition) {
  StreamReader stream;
  stream.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !stream.payloads.empty(); }, kPatienceMs));
  EXPECT_EQ(stream.payloads.front(), QJsonObject({{"playing", false}}));  // nothing on the bus yet

  startPlayer("Alpha Tone");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return stream.lastTitle() == "Alpha Tone" && stream.payloads.back().value("playing").toBool(); }, 10000));
  const QJsonObject p = stream.payloads.back();
  EXPECT_EQ(p.value("bundleIdentifier").toString(), "mpv");
  EXPECT_NEAR(p.value("duration").toDouble(), 60, 0.5);
  EXPECT_TRUE(p.value("elapsedTime").isDouble());
  const QDateTime ts = QDateTime::fromString(p.value("timestamp").toString(), Qt::ISODateWithMs);
  ASSERT_TRUE(ts.isValid()) << p.value("timestamp").toString().toStdString();
  // The text has to carry its UTC mark; without one it would be read as local time.
  EXPECT_EQ(ts.timeSpec(), Qt::UTC);
  EXPECT_LT(std::abs(ts.msecsTo(QDateTime::currentDateTimeUtc())), 10000);
  EXPECT_FALSE(p.contains("artworkData"));

  // A seek is reported with the new position.
  callPlayer(names[0], "Pause");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !stream.payloads.back().value("playing").toBool(); }, kPatienceMs));
  auto m = QDBusMessage::createMethodCall(names[0], "/org/mpris/MediaPlayer2", kPlayerIface, "Seek");
  // MPRIS seeks by an offset in microseconds: 20 s on from near the start, so more than 15 s
  // leaves some room.
  m << qlonglong(20'000'000);
  conn->call(m, QDBus::Block, 2000);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return stream.payloads.back().value("elapsedTime").toDouble() > 15; }, kPatienceMs));

  // While nothing changes, nothing is printed: once what the seek set off
  // has come out (no line for half a second), no line for 1.5 s more.
  QElapsedTimer sinceLine;
  qsizetype lines = stream.raw.size();
  sinceLine.start();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Counts raw lines, so that output of any type breaks the silence. A line at 300 ms moves
        // the earliest end of the wait to 800 ms.
        if (stream.raw.size() != lines) {
          lines = stream.raw.size();
          sinceLine.restart();
        }
        return sinceLine.elapsed() >= 500;
      },
      kPatienceMs));
  QTest::qWait(1500);
  EXPECT_EQ(stream.raw.size(), lines);

  // The player leaving the bus is nothing playing.
  players[0]->kill();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return stream.payloads.back() == QJsonObject({{"playing", false}});
      },
      kPatienceMs));
}

TEST_F(MprisAdapter, FollowsTheLatestPlayingElseTheLatestChanged) {
  StreamReader stream;
  stream.start();
  startPlayer("First");
  ASSERT_TRUE(QTest::qWaitFor([&] { return stream.lastTitle() == QStringLiteral("First"); }, kPatienceMs));
  startPlayer("Second");
  ASSERT_TRUE(QTest::qWaitFor([&] { return stream.lastTitle() == QStringLiteral("Second"); }, kPatienceMs));

  // Second pauses while First still plays: back to First.
  callPlayer(names[1], "Pause");
  ASSERT_TRUE(QTest::qWaitFor([&] { return stream.lastTitle() == QStringLiteral("First"); }, kPatienceMs));
  EXPECT_TRUE(stream.payloads.back().value("playing").toBool());

  // Nothing plays: the one that changed last, First, paused.
  callPlayer(names[0], "Pause");
  // Both are paused now, so the title shows which one is followed: Second was paused earlier,
  // First just now.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !stream.payloads.back().value("playing").toBool(); }, kPatienceMs));
  EXPECT_EQ(stream.lastTitle(), "First");

  // A command goes to the followed player.
  QProcess cmd;
  cmd.start(adapterPath(), {"send", "2"});
  ASSERT_TRUE(cmd.waitForFinished(kPatienceMs));
  EXPECT_EQ(cmd.exitCode(), 0);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return playerProperty(names[0], "PlaybackStatus").toString() == QStringLiteral("Playing"); }, 5000));
  // Second was paused too, so a command sent to both players would show here.
  EXPECT_EQ(playerProperty(names[1], "PlaybackStatus").toString(), "Paused");
}

TEST_F(MprisAdapter, OneShotRuns) {
  startPlayer("Snapshot");
  QProcess get;
  get.start(adapterPath(), {"get"});
  ASSERT_TRUE(get.waitForFinished(kPatienceMs));
  const QJsonObject p = QJsonDocument::fromJson(get.readAllStandardOutput()).object();
  EXPECT_EQ(p.value("title").toString(), "Snapshot");
  EXPECT_TRUE(p.value("playing").toBool());
  // "get" prints the bare payload, without the envelope with a "type" that StreamReader unwraps.
  EXPECT_FALSE(p.contains("type"));

  // The order matters: each step asks for a value other than the one the step before it left, so a
  // command without effect can't pass on an old value.
  struct Case {
    QStringList args;
    const char* property;
    QVariant expected;
  } cases[] = {
      {{"shuffle", "3"}, "Shuffle", true},       {{"shuffle", "1"}, "Shuffle", false},
      {{"repeat", "3"}, "LoopStatus", "Playlist"}, {{"repeat", "2"}, "LoopStatus", "Track"},
      {{"repeat", "1"}, "LoopStatus", "None"},
  };
  for (const Case& c : cases) {
    QProcess cmd;
    cmd.start(adapterPath(), c.args);
    ASSERT_TRUE(cmd.waitForFinished(kPatienceMs));
    EXPECT_EQ(cmd.exitCode(), 0) << c.args.join(' ').toStdString();
    // Polled, since the command may exit before the player's property has changed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return playerProperty(names[0], c.property) == c.expected; }, kPatienceMs))
        << c.args.join(' ').toStdString();
  }

  // An unknown number, a word for a number, a value out of range, an unknown option and no
  // arguments at all. A player is running, so exit code 2 can't come from the lack of one.
  for (const QStringList& bad : {QStringList{"send", "7"}, QStringList{"seek", "soon"}, QStringList{"repeat", "0"},
                                 QStringList{"stream", "--diff"}, QStringList{}}) {
    QProcess cmd;
    cmd.start(adapterPath(), bad);
    ASSERT_TRUE(cmd.waitForFinished(kPatienceMs));
    EXPECT_EQ(cmd.exitCode(), 2) << bad.join(' ').toStdString();
    EXPECT_TRUE(cmd.readAllStandardOutput().isEmpty());
  }
}

// Running and not a zombie.
bool alive(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return false;
  // The state letter follows the name in brackets, as in "4321 (name) Z 1". A process that has
  // ended but is not yet reaped keeps its entry, so the file alone doesn't prove it runs.
  return !f.readAll().contains(") Z ");
}

TEST_F(MprisAdapter, StreamEndsWithItsParent) {
  // A shell starts the stream in the background (standard input not a pipe,
  // so only the parent-death signal can end it) and exits once the stream
  // runs (its first line is out) and the shell's own input ends.
  const QString out = pebra::test::tempRoot() + "/stream-with-parent.out";
  QProcess sh;
  // The words after the script become $0 and $1, so the paths need no quoting. $! is the stream's
  // process id, and "read" holds the shell until its input closes.
  sh.start("/bin/sh",
           {"-c", "\"$0\" stream --no-diff </dev/null >\"$1\" 2>/dev/null & echo $!; read -r _", adapterPath(), out});
  ASSERT_TRUE(sh.waitForReadyRead(kPatienceMs));
  const qint64 pid = sh.readLine().trimmed().toLongLong();
  ASSERT_GT(pid, 0);
  // The shell must outlive the stream's start: Linux sends no parent-death signal for a parent
  // that was gone before the signal was asked for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(out).size() > 0; }, kPatienceMs)) << "the stream never ran";
  EXPECT_TRUE(alive(pid));
  sh.closeWriteChannel();
  ASSERT_TRUE(sh.waitForFinished(kPatienceMs));
  // The stream is not a child of this process, so it can't be waited for and is polled by its id.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(pid); }, kPatienceMs));

  // With a pipe on standard input, its end of file ends the stream too.
  QProcess direct;
  direct.start(adapterPath(), {"stream"});
  ASSERT_TRUE(direct.waitForStarted(kPatienceMs));
  // The parent, this test, lives on, so here the end of input is what ends the stream.
  direct.closeWriteChannel();
  ASSERT_TRUE(direct.waitForFinished(kPatienceMs));
  EXPECT_EQ(direct.exitCode(), 0);
}

TEST_F(MprisAdapter, NowPlayingServiceFollowsAndControlsThePlayer) {
  NowPlayingManager manager(adapterPath());
  // A PNG signature and filler, not a picture that decodes: the bytes are compared whole below and
  // have to arrive unchanged.
  const QByteArray cover = QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(3000, 'c');
  startPlayer("Managed Tone", cover);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return manager.info().title == "Managed Tone" && manager.info().isPlaying; }, kPatienceMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return manager.info().hasArtwork(); }, kPatienceMs));
  EXPECT_EQ(manager.info().artworkBytes(), cover);
  EXPECT_EQ(manager.info().source, "mpv");
  EXPECT_NEAR(manager.info().duration, 60, 0.5);
  // At least one, not exactly one: the title taken from the file name may count as a track before
  // the tags are read.
  EXPECT_GE(manager.trackChangeCounter(), 1);
  const double now = manager.positionNow();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 30);

  manager.playPause();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return playerProperty(names[0], "PlaybackStatus").toString() == QStringLiteral("Paused"); }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !manager.info().isPlaying; }, kPatienceMs));

  // The manager takes seconds and the player reports microseconds, so 42 becomes 42,000,000, give
  // or take 1.5 s. The track is paused, so the position holds still.
  manager.seek(42);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return std::abs(playerProperty(names[0], "Position").toLongLong() - 42'000'000) < 1'500'000; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(manager.info().position - 42) < 1.5; }, kPatienceMs));

  // Beyond the end goes to the end.
  manager.seek(1e12);
  // Past 55 s of the 60 counts as the end. So does any status but "Paused": a player that exits at
  // the end of its track answers with an empty one.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return playerProperty(names[0], "Position").toLongLong() > 55'000'000 ||
               playerProperty(names[0], "PlaybackStatus").toString() != "Paused";
      },
      5000));

  manager.refresh();
  manager.stop();
}

}  // namespace
