// What the adapter accepts as artwork, seen through "get" against a fake
// player whose art address points at different kinds of files.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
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

QString adapterPath() { return QStringLiteral(PEBRA_BINARY_DIR "/src/pebra-media-adapter"); }

TEST(AdapterArtwork, OnlyRegularLocalFilesUnderTheCap) {
  if (!PrivateDbus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  PrivateDbus bus;
  ASSERT_TRUE(bus.ok());
  bus.exportAddress();
  QDBusConnection conn = bus.connection();
  pebra::test::FakeMprisPlayer player;
  player.metadata = {{"xesam:title", "Covered"}};
  ASSERT_TRUE(conn.registerObject("/org/mpris/MediaPlayer2", &player, QDBusConnection::ExportAllProperties));
  ASSERT_TRUE(conn.registerService("org.mpris.MediaPlayer2.fakeplayer"));

  const QString dir = pebra::test::tempRoot();
  const QString cover = dir + "/cover.png";
  {
    QFile f(cover);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89PNG fake cover");
  }
  const QString big = dir + "/big.png";
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(10 * 1024 * 1024 + 1));
  }
  const QString fifo = dir + "/cover.fifo";
  QFile::remove(fifo);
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
    QProcess get;
    get.start(adapterPath(), {"get"});
    // The fake player answers from this thread's event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return get.state() == QProcess::NotRunning; }, kPatienceMs))
        << c.url.toStdString();
    const QJsonObject p = QJsonDocument::fromJson(get.readAllStandardOutput()).object();
    EXPECT_EQ(p.value("title").toString(), "Covered") << c.url.toStdString();
    EXPECT_EQ(p.value("bundleIdentifier").toString(), "fakeplayer");
    EXPECT_EQ(p.contains("artworkData"), c.artwork) << c.url.toStdString();
    if (c.artwork) {
      EXPECT_EQ(QByteArray::fromBase64(p.value("artworkData").toString().toLatin1()), "\x89PNG fake cover");
    }
  }
  conn.unregisterService("org.mpris.MediaPlayer2.fakeplayer");
}

}  // namespace
