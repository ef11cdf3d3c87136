#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <xcb/xcb.h>

#include "core/UserDefaults.h"
#include "home/ColorPicks.h"
#include "platform/ColorSampler.h"
#include "support/PebraUnderX.h"
#include "support/TestEnv.h"
#include "support/XDragHelpers.h"

namespace pebra {
namespace {

TEST(ColorSamplerRules, PixelValuesUnderChannelMasks) {
  EXPECT_EQ(platform::X11ColorSampler::colorOf(0xff0000, 0xff0000, 0xff00, 0xff).rgb(), 0xffff0000);
  EXPECT_EQ(platform::X11ColorSampler::colorOf(0x00ff80, 0xff0000, 0xff00, 0xff).rgb(), 0xff00ff80);
  // 16 bits, 5-6-5: all red, no green, all blue.
  EXPECT_EQ(platform::X11ColorSampler::colorOf(0xf81f, 0xf800, 0x07e0, 0x1f).rgb(), 0xffff00ff);
  EXPECT_EQ(platform::X11ColorSampler::colorOf(0x123456, 0, 0, 0).rgb(), 0xff000000);
}

// Picks on an X server of its own whose desktop is a full-screen red window:
// the sampler's connection goes there through DISPLAY, and XTest clicks
// and keys answer it.
class ColorSamplerX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto missing = test::missingXTool()) GTEST_SKIP() << missing->toStdString() << " is not installed";
    x = test::OwnXServer::xvfb("640x480");
    ASSERT_TRUE(x && x->ok());
    ASSERT_TRUE(x->plainDesktop(QSize(640, 480), "red"));
    oldDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", x->display().toUtf8());
  }
  void TearDown() override {
    if (x) qputenv("DISPLAY", oldDisplay);
  }
  // Starts a pick through the colour picks and waits until both grabs hold.
  void pick() {
    QSignalSpy grabbed(&sampler, &platform::X11ColorSampler::grabbed);
    picks.pick();
    ASSERT_TRUE(picks.sampling());
    ASSERT_TRUE(grabbed.count() == 1 || grabbed.wait(test::kPatienceMs));
    ASSERT_TRUE(sampler.grabbing());
  }
  bool xte(const QString& command) { return x->run("xte", {command}); }
  bool settled() { return QTest::qWaitFor([&] { return !picks.sampling(); }, test::kPatienceMs); }

  std::unique_ptr<test::OwnXServer> x;
  QByteArray oldDisplay;
  QTemporaryDir dir;
  UserDefaults store{dir.path() + "/defaults.json"};
  platform::X11ColorSampler sampler;
  QStringList clipboard;
  ColorPicks picks{{&store, &sampler, [this](const QString& t) { clipboard << t; }}};
};

TEST_F(ColorSamplerX, LeftClickPicksTheRedDesktop) {
  ASSERT_NO_FATAL_FAILURE(pick());
  ASSERT_TRUE(x->moveMouse(320, 240));
  ASSERT_TRUE(xte("mouseclick 1"));
  ASSERT_TRUE(settled());
  EXPECT_FALSE(sampler.grabbing());
  EXPECT_EQ(picks.colors(), QStringList{"#FF0000"});
  EXPECT_EQ(clipboard, QStringList{"#FF0000"});
}

TEST_F(ColorSamplerX, EscapeOrRightClickCancels) {
  ASSERT_NO_FATAL_FAILURE(pick());
  ASSERT_TRUE(xte("key a"));  // other keys leave the sampler up
  ASSERT_TRUE(xte("key Escape"));
  ASSERT_TRUE(settled());
  ASSERT_NO_FATAL_FAILURE(pick());
  ASSERT_TRUE(xte("mouseclick 3"));
  ASSERT_TRUE(settled());
  EXPECT_TRUE(picks.colors().isEmpty());
  EXPECT_TRUE(clipboard.isEmpty());
  EXPECT_FALSE(sampler.grabbing());
}

TEST_F(ColorSamplerX, AGrabHeldElsewhereCancels) {
  // Another client holds the pointer.
  xcb_connection_t* other = xcb_connect(x->display().toUtf8().constData(), nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
  xcb_grab_pointer_reply_t* r = xcb_grab_pointer_reply(
      other,
      xcb_grab_pointer(other, 0, screen->root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                       XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  ASSERT_TRUE(r && r->status == XCB_GRAB_STATUS_SUCCESS);
  free(r);
  picks.pick();
  EXPECT_FALSE(sampler.grabbing());
  ASSERT_TRUE(settled());
  EXPECT_TRUE(picks.colors().isEmpty());
  xcb_disconnect(other);

  // With the grab let go, a pick works again.
  ASSERT_NO_FATAL_FAILURE(pick());
  ASSERT_TRUE(xte("key Escape"));
  ASSERT_TRUE(settled());
}

}  // namespace
}  // namespace pebra
