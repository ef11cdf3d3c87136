// Asking the desktop's thumbnailer over D-Bus, against a Thumbnailer1 mock
// on a private bus (which answers before its reply), and the tray's
// thumbnails queued there for files the cache does not know.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Thumbnailer.h"
#include "shelf/ThumbnailCache.h"
#include "shelf/TrayThumbnailLoader.h"
#include "support/DbusMockServer.h"
#include "support/PrivateDbus.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

using namespace pebra;
using test::kPatienceMs;

namespace {

// The bus is a member, so each test gets a fresh one; a test that wants a thumbnailer on it starts
// the mock itself.
class ThumbnailerDbus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon";
  }
  std::optional<bool> ask(platform::Thumbnailer& t, const QByteArray& uri) {
    // Stays empty until an answer arrives, which keeps "refused" apart from "never answered".
    std::optional<bool> out;
    t.queue(uri, "application/pdf", "normal", [&](bool ok) { out = ok; });
    // An answer given within queue() itself is fine too, since the condition looks at the stored
    // value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.has_value(); }, kPatienceMs));
    return out;
  }
  test::PrivateDbus bus{test::PrivateDbus::Kind::Session, test::PrivateDbus::Activation::None};
};

}  // namespace

TEST_F(ThumbnailerDbus, ReadyAndErrorAnswerTheirRequest) {
  test::DbusMockServer mock(bus, test::fixturePath("dbusmock/thumbnailer1.py"));
  ASSERT_TRUE(mock.waitForName("org.freedesktop.thumbnails.Thumbnailer1"));
  platform::FreedesktopThumbnailer thumbnailer(bus.connection());
  EXPECT_EQ(ask(thumbnailer, "file:///data/a.pdf"), true);
  // The mock can send its signal before the reply that tells the caller which request it belongs
  // to. The answer must not get lost then, and each request has to get its own: yes for the first,
  // no for this one.
  EXPECT_EQ(ask(thumbnailer, "file:///data/fail.pdf"), false);
  const QString calls = mock.calls().join('\n');
  EXPECT_TRUE(calls.contains("Queue")) << calls.toStdString();
  EXPECT_TRUE(calls.contains("file:///data/a.pdf")) << calls.toStdString();
}

TEST_F(ThumbnailerDbus, WithoutAThumbnailerTheAnswerIsNo) {
  platform::FreedesktopThumbnailer thumbnailer(bus.connection());
  // A request nobody can serve still calls back, with false; a caller waiting for its answer would
  // otherwise wait forever.
  EXPECT_EQ(ask(thumbnailer, "file:///data/a.pdf"), false);
}

TEST_F(ThumbnailerDbus, AnUnknownFileIsQueuedAndKeepsItsIcon) {
  test::DbusMockServer mock(bus, test::fixturePath("dbusmock/thumbnailer1.py"));
  ASSERT_TRUE(mock.waitForName("org.freedesktop.thumbnails.Thumbnailer1"));
  // The loader is given no thumbnailer; it uses the installed one, so this has to come before the
  // request.
  platform::Thumbnails::install(std::make_unique<platform::FreedesktopThumbnailer>(bus.connection()));
  QTemporaryDir dir;
  QFile f(dir.filePath("plan.odt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("PK");
  // Closed before the request so that the content and the modification time are final when the
  // loader looks at the file.
  f.close();
  TrayThumbnailLoader loader;
  bool done = false;
  QImage got;
  loader.thumbnail(QUrl::fromLocalFile(f.fileName()), 64, nullptr, [&](const QImage& i) {
    got = i;
    done = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kPatienceMs));
  // The mock says Ready but writes nothing: still no thumbnail.
  EXPECT_TRUE(got.isNull());
  const QString calls = mock.calls().join('\n');
  EXPECT_TRUE(calls.contains("Queue")) << calls.toStdString();
  // The request must name the file by the cache's own URI, or the finished thumbnail would be
  // filed where the loader does not look.
  EXPECT_TRUE(calls.contains(QString::fromLatin1(thumbnailCache::uriOf(f.fileName())))) << calls.toStdString();
  // The installed thumbnailer uses this test's bus, so it is taken down while the bus still
  // exists.
  platform::Thumbnails::reset();
}
