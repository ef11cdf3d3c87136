// Showing a file in the file manager over D-Bus, against a FileManager1
// mock on a private bus, and the folder opened when no file manager answers.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/FileReveal.h"
#include "support/DbusMockServer.h"
#include "support/FakeUrlOpener.h"
#include "support/PrivateDbus.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

using namespace pebra;
using test::kPatienceMs;

namespace {

class RevealDbus : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp leaves out the test body, but TearDown still runs, so its reset must also
    // work when nothing was installed.
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon";
    auto u = std::make_unique<test::FakeUrlOpener>();
    urls = u.get();
    platform::Urls::install(std::move(u));
  }
  void TearDown() override { platform::Urls::reset(); }

  test::PrivateDbus bus{test::PrivateDbus::Kind::Session, test::PrivateDbus::Activation::None};
  test::FakeUrlOpener* urls = nullptr;
};

}  // namespace

TEST_F(RevealDbus, TheFileManagerIsAskedToShowTheFile) {
  test::DbusMockServer mock(bus, test::fixturePath("dbusmock/filemanager1.py"));
  // Without this wait the request could go out before the mock owns its name, and the folder would
  // be opened instead.
  ASSERT_TRUE(mock.waitForName("org.freedesktop.FileManager1"));
  platform::FileManagerReveal reveal(bus.connection());
  reveal.reveal(QUrl::fromLocalFile("/data/Photos [2023]/a b.png"));
  reveal.reveal(QUrl("https://example.org/x.png"));  // not a local file: nothing
  // The call reaches the mock's log some time after reveal() returns.
  ASSERT_TRUE(QTest::qWaitFor([&] { return mock.calls().join('\n').contains("ShowItems"); }, kPatienceMs));
  const QStringList calls = mock.calls();
  // One call for two requests: the web address was sent second and left no trace.
  ASSERT_EQ(calls.size(), 1);
  // The space is escaped but the brackets are not, unlike in the URIs of the thumbnail cache,
  // which have %5B and %5D.
  EXPECT_TRUE(calls.first().contains("file:///data/Photos%20[2023]/a%20b.png")) << calls.first().toStdString();
  EXPECT_TRUE(urls->opened.isEmpty());
}

TEST_F(RevealDbus, WithoutAFileManagerTheFolderOpens) {
  platform::FileManagerReveal reveal(bus.connection());
  reveal.reveal(QUrl::fromLocalFile("/data/sub/a.png"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !urls->opened.isEmpty(); }, kPatienceMs));
  // The folder holding the file is opened, not the file: /data/sub for /data/sub/a.png. Neither
  // has to exist, since the fake just notes the URL.
  EXPECT_EQ(urls->opened, QList<QUrl>{QUrl::fromLocalFile("/data/sub")});
}
