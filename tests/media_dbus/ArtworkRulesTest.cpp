// What the adapter accepts as artwork, seen through "get" against a fake
// player whose art address points at different kinds of files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

#include "media_dbus/FakeMprisPlayer.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

using pebra::test::kPatienceMs;
using pebra::test::PrivateDbus;

namespace {

// The built program itself is run, so these tests reach it only through its arguments, the bus,
// the files and its output.
QString adapterPath() { return QStringLiteral(PEBRA_BINARY_DIR "/src/pebra-media-adapter"); }

// A fake player on a private bus, for the adapter to follow.
class AdapterArtwork : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateDbus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
    bus = std::make_unique<PrivateDbus>();
    ASSERT_TRUE(bus->ok());
    // The adapter gets no bus address as an argument, so the private bus has to be made known
    // before get() starts it.
    bus->exportAddress();
    conn = std::make_unique<QDBusConnection>(bus->connection());
    player.metadata = {{"xesam:title", "Covered"}};
    // The object is in place before the name is taken, so whoever sees the name can already read
    // the player's properties.
    ASSERT_TRUE(conn->registerObject("/org/mpris/MediaPlayer2", &player, QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(conn->registerService("org.mpris.MediaPlayer2.fakeplayer"));
  }
  void TearDown() override {
    // TearDown() also runs after a SetUp() that skipped or failed, when there may be no connection
    // yet.
    if (conn) conn->unregisterService("org.mpris.MediaPlayer2.fakeplayer");
    // The connection goes before the bus it belongs to.
    conn.reset();
    bus.reset();
  }
  // The payload "get" prints for the player as it is.
  QJsonObject get() {
    QProcess p;
    p.start(adapterPath(), {"get"});
    // The fake player answers from this thread's event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, kPatienceMs));
    // Read only after the process has ended, so the text is complete. Output that is no JSON gives
    // an empty object, and the callers' checks then fail on the title.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  }
  // Tells the bus that the player's metadata changed.
  void announceMetadata() {
    QDBusMessage m = QDBusMessage::createSignal("/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties",
                                                "PropertiesChanged");
    // The signal carries the interface, the changed values and the names of values that must be
    // fetched again. The new metadata travels along, so the last list is empty.
    m << QStringLiteral("org.mpris.MediaPlayer2.Player") << QVariantMap{{"Metadata", player.metadata}}
      << QStringList();
    ASSERT_TRUE(conn->send(m));
  }

  std::unique_ptr<PrivateDbus> bus;
  std::unique_ptr<QDBusConnection> conn;
  pebra::test::FakeMprisPlayer player;
};

// A buffer has no file name to take the format from, so it has to be given.
QByteArray encoded(const QImage& image, const char* format) {
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  image.save(&b, format);
  return out;
}

// The default format has no alpha channel. A translucent colour keeps its alpha only with a format
// such as ARGB32.
QImage filled(int w, int h, QColor c, QImage::Format f = QImage::Format_RGB32) {
  QImage i(w, h, f);
  i.fill(c);
  return i;
}

// Replaces a file of the same name, which the last test relies on. The file is closed on return,
// so the adapter can read all of it.
QString writeCover(const QString& name, const QByteArray& bytes) {
  const QString path = pebra::test::tempRoot() + "/" + name;
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  return path;
}

// A payload without artwork gives a null image.
QImage artworkOf(const QJsonObject& payload) {
  return QImage::fromData(QByteArray::fromBase64(payload.value("artworkData").toString().toLatin1()));
}

TEST_F(AdapterArtwork, OnlyRegularLocalFilesUnderTheCap) {
  const QString dir = pebra::test::tempRoot();
  const QString cover = dir + "/cover.png";
  {
    QFile f(cover);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // No decodable picture, yet it is expected back byte for byte: small artwork need not decode
    // to be passed on.
    f.write("\x89PNG fake cover");
  }
  const QString big = dir + "/big.png";
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 10485761 bytes, one more than 10 MiB. Resizing gives the file its length without writing the
    // data.
    ASSERT_TRUE(f.resize(10 * 1024 * 1024 + 1));
  }
  const QString fifo = dir + "/cover.fifo";
  // mkfifo() fails if the name exists, so one left by an earlier run has to go.
  QFile::remove(fifo);
  // Opening a FIFO to read normally blocks until a writer comes, and here none does. An adapter
  // that tried would hang until get() runs out of patience.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString empty = dir + "/empty.png";
  QFile(empty).open(QIODevice::WriteOnly);

  struct Case {
    QString url;
    bool artwork;
  } cases[] = {
      {QUrl::fromLocalFile(cover).toString(), true},
      {QUrl::fromLocalFile(big).toString(), false},
      {QUrl::fromLocalFile(fifo).toString(), false},
      {QUrl::fromLocalFile(empty).toString(), false},
      {QUrl::fromLocalFile(dir).toString(), false},
      {"file:///dev/zero", false},
      {"file://otherhost" + cover, false},
      {"http://127.0.0.1:9/cover.png", false},
      {"ftp://127.0.0.1/cover.png", false},
      {cover, false},  // a bare path is no address
  };
  for (const Case& c : cases) {
    player.metadata["mpris:artUrl"] = c.url;
    const QJsonObject p = get();
    // Refused artwork must not cost the rest of the payload: the title and the player still
    // arrive, and only the artwork is left out.
    EXPECT_EQ(p.value("title").toString(), "Covered") << c.url.toStdString();
    EXPECT_EQ(p.value("bundleIdentifier").toString(), "fakeplayer");
    EXPECT_EQ(p.contains("artworkData"), c.artwork) << c.url.toStdString();
    if (c.artwork) {
      EXPECT_EQ(QByteArray::fromBase64(p.value("artworkData").toString().toLatin1()), "\x89PNG fake cover");
    }
  }
}

TEST_F(AdapterArtwork, LargeCoversAreScaledToFit) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QSize expected;
    bool unchanged;
    bool alpha;
  };
  // The longer side is brought down to 512 and the other follows: 2000 × 1000 becomes 512 × 256,
  // and 300 × 1200 becomes 128 × 512. The last picture already fits and must come back as the same
  // bytes, not encoded anew.
  const Case cases[] = {
      {"wide.jpg", encoded(filled(2000, 1000, QColor(200, 30, 30)), "jpeg"), {512, 256}, false, false},
      {"tall.png", encoded(filled(300, 1200, QColor(30, 200, 30)), "png"), {128, 512}, false, false},
      {"clear.png", encoded(filled(1024, 1024, QColor(0, 0, 255, 100), QImage::Format_ARGB32), "png"), {512, 512},
       false, true},
      {"small.png", encoded(filled(512, 300, QColor(30, 30, 200)), "png"), {512, 300}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.metadata["mpris:artUrl"] = QUrl::fromLocalFile(writeCover(c.name, c.bytes)).toString();
    const QJsonObject p = get();
    const QByteArray art = QByteArray::fromBase64(p.value("artworkData").toString().toLatin1());
    const QImage image = QImage::fromData(art);
    EXPECT_EQ(image.size(), c.expected);
    EXPECT_EQ(art == c.bytes, c.unchanged);
    EXPECT_EQ(image.hasAlphaChannel(), c.alpha);
    // The channel alone is not enough; its value of 100 has to survive too, give or take 2 for
    // rounding.
    if (c.alpha) EXPECT_NEAR(qAlpha(image.pixel(10, 10)), 100, 2);
  }
}

TEST_F(AdapterArtwork, OneArtFileIsReadAgainWhenTheTrackChanges) {
  const QString cover = writeCover("shared-cover.png", encoded(filled(64, 64, Qt::red), "png"));
  player.metadata = {{"xesam:title", "One"}, {"mpris:artUrl", QUrl::fromLocalFile(cover).toString()}};
  QProcess stream;
  stream.start(adapterPath(), {"stream", "--no-diff"});
  ASSERT_TRUE(stream.waitForStarted(5000));
  QByteArray pending;
  QJsonObject last;
  // Waits until the newest payload has the given title. The wait also runs the event loop from
  // which the fake player answers the adapter.
  auto until = [&](const QString& title) {
    return QTest::qWaitFor([&] {
      pending += stream.readAllStandardOutput();
      // Takes each complete line off the buffer and keeps the last payload. What follows the final
      // line feed stays for the next read.
      for (qsizetype lf; (lf = pending.indexOf('\n')) >= 0; pending.remove(0, lf + 1))
        last = QJsonDocument::fromJson(pending.left(lf)).object().value("payload").toObject();
      return last.value("title").toString() == title;
    }, kPatienceMs);
  };
  ASSERT_TRUE(until("One"));
  EXPECT_EQ(artworkOf(last).pixel(1, 1), QColor(Qt::red).rgb());

  // The player writes the next track's cover over the same file.
  writeCover("shared-cover.png", encoded(filled(64, 64, Qt::blue), "png"));
  // The art address stays the same, so a picture remembered by address alone would still be red.
  // The file was replaced before the signal goes out, so the adapter cannot read the old cover in
  // response to it.
  player.metadata["xesam:title"] = "Two";
  announceMetadata();
  ASSERT_TRUE(until("Two"));
  EXPECT_EQ(artworkOf(last).pixel(1, 1), QColor(Qt::blue).rgb());
  // The stream command does not end by itself, so the test ends it.
  stream.kill();
  stream.waitForFinished(3000);
}

}  // namespace
