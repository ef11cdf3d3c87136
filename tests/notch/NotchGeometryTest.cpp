#include <gtest/gtest.h>

#include "notch/surface/NotchGeometry.h"
#include "notch/surface/ScreenCoordinates.h"
#include "support/FakeScreens.h"

using namespace pebra;
using pebra::test::FakeScreens;
using pebra::test::fakeScreen;

namespace {

class ScreensFixture : public ::testing::Test {
 protected:
  void SetUp() override { NotchScreen::setNotchID(std::nullopt); }
  void TearDown() override {
    NotchScreen::setNotchID(std::nullopt);
    platform::SystemScreens::reset();
  }
  void use(QList<platform::ScreenInfo> list) {
    platform::SystemScreens::install(std::make_unique<FakeScreens>(std::move(list)));
  }
  static QString nameOf(const std::optional<platform::ScreenInfo>& s) { return s ? s->name : QStringLiteral("<none>"); }
};

}  // namespace

TEST(ScreenCoordinatesTest, FlipsAboutTheMainScreensBottomEdge) {
  // Main screen below and to the left of a taller second screen.
  const ScreenCoordinates c(QRectF(0, 200, 1512, 982));
  struct Case {
    QRectF qt, notch;
  } cases[] = {
      {{0, 200, 1512, 982}, {0, 0, 1512, 982}},         // the main screen itself
      {{0, 200, 1512, 520}, {0, 462, 1512, 520}},       // its top band
      {{1512, 0, 1920, 1080}, {1512, 102, 1920, 1080}}, // the second screen
      {{10, 1182, 5, 5}, {10, -5, 5, 5}},               // below the main screen
  };
  for (const auto& k : cases) {
    EXPECT_EQ(c.fromQt(k.qt), k.notch) << k.qt.y();
    EXPECT_EQ(c.toQt(k.notch), k.qt) << k.qt.y();
  }
  EXPECT_EQ(c.fromQt(QPointF(100, 500)), QPointF(100, 682));
  EXPECT_EQ(c.toQt(QPointF(100, 682)), QPointF(100, 500));

  // A main screen that does not start at x = 0 moves the x origin too.
  const ScreenCoordinates right(QRectF(1920, 0, 1512, 982));
  EXPECT_EQ(right.fromQt(QRectF(0, 0, 1920, 1080)), QRectF(-1920, -98, 1920, 1080));
  EXPECT_EQ(right.fromQt(QPointF(1920, 0)), QPointF(0, 982));
  EXPECT_EQ(right.toWindow(QRectF(666, 958, 180, 24), QRectF(1920, 0, 1512, 520)), QRectF(666, 0, 180, 24));
}

TEST_F(ScreensFixture, ClosedNotchRectFollowsTheTopPanel) {
  const ScreenCoordinates c(QRectF(0, 0, 1512, 982));
  struct Case {
    int panel;
    QRectF expected;
  } cases[] = {
      {27, {666, 955, 180, 27}},  // a 27-point top panel
      {0, {666, 958, 180, 24}},   // no top panel
      {10, {666, 958, 180, 24}},  // thinner than 24
      {40, {666, 942, 180, 40}},
  };
  for (const auto& k : cases) {
    const auto s = fakeScreen("DP-1", QRect(0, 0, 1512, 982), k.panel);
    EXPECT_EQ(NotchGeometry::closedNotchRect(s, c), k.expected) << k.panel;
  }
  // The notch window frame on that screen: (0, 462, 1512, 520), at (0, 0) in Qt.
  const auto s = fakeScreen("DP-1", QRect(0, 0, 1512, 982));
  EXPECT_EQ(NotchGeometry::windowFrame(s, c), QRectF(0, 462, 1512, 520));
  EXPECT_EQ(c.toQt(NotchGeometry::windowFrame(s, c)), QRectF(0, 0, 1512, 520));
}

TEST_F(ScreensFixture, ClosedNotchRectOfACameraHousing) {
  const ScreenCoordinates c(QRectF(0, 0, 1512, 982));
  auto s = fakeScreen("eDP-1", QRect(0, 0, 1512, 982), 37);
  s.topSafeInset = 32;
  s.auxiliaryTopLeftWidth = 600;
  s.auxiliaryTopRightWidth = 620;
  // Width between the two areas, the safe-area height, centred although the
  // areas differ.
  EXPECT_EQ(NotchGeometry::closedNotchRect(s, c), QRectF(610, 950, 292, 32));

  // A top inset without both areas takes the fallback.
  s.auxiliaryTopRightWidth.reset();
  EXPECT_EQ(NotchGeometry::closedNotchRect(s, c), QRectF(666, 945, 180, 37));
  s.auxiliaryTopRightWidth = 620;
  s.topSafeInset = 0;
  EXPECT_EQ(NotchGeometry::closedNotchRect(s, c), QRectF(666, 945, 180, 37));
}

TEST_F(ScreensFixture, SecondScreenChosenByNotchIDCarriesTheNotch) {
  const auto main = fakeScreen("DP-1", QRect(0, 0, 1512, 982), 27, 101);
  const auto second = fakeScreen("HDMI-1", QRect(1512, 0, 1920, 1080), 0, 202);
  use({main, second});
  EXPECT_EQ(nameOf(NotchScreen::withNotch()), "DP-1");  // no notchID: the first screen

  NotchScreen::setNotchID(202);
  const auto chosen = NotchScreen::withNotch();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->name, "HDMI-1");
  // Its notch and window frame start at that screen's left edge and top.
  EXPECT_EQ(NotchGeometry::closedNotchRect(*chosen), QRectF(1512 + 870, 982 - 24, 180, 24));
  const ScreenCoordinates c = ScreenCoordinates::current();
  EXPECT_EQ(c.toQt(NotchGeometry::windowFrame(*chosen, c)), QRectF(1512, 0, 1920, 520));
  EXPECT_EQ(NotchGeometry::windowFrame(*chosen, c), QRectF(1512, 462, 1920, 520));

  // The chosen display goes away: back to the first screen, notchID kept.
  use({main});
  EXPECT_EQ(nameOf(NotchScreen::withNotch()), "DP-1");
  EXPECT_EQ(NotchScreen::notchID(), 202u);
}

TEST_F(ScreensFixture, BuiltInIsTheFirstPanelWithAnIdElseTheFirstScreen) {
  struct Case {
    const char* what;
    QList<platform::ScreenInfo> screens;
    const char* builtIn;
  } cases[] = {
      {"panel second", {fakeScreen("DP-1", {0, 0, 1920, 1080}, 0, 1), fakeScreen("eDP-1", {1920, 0, 1512, 982}, 0, 2, true)}, "eDP-1"},
      {"two panels", {fakeScreen("eDP-1", {0, 0, 1512, 982}, 0, 1, true), fakeScreen("eDP-2", {1512, 0, 1512, 982}, 0, 2, true)}, "eDP-1"},
      {"panel without id", {fakeScreen("DP-1", {0, 0, 1920, 1080}, 0, 1), fakeScreen("eDP-1", {1920, 0, 1512, 982}, 0, std::nullopt, true)}, "DP-1"},
      {"no panel", {fakeScreen("DP-1", {0, 0, 1920, 1080}), fakeScreen("DP-2", {1920, 0, 1920, 1080})}, "DP-1"},
      {"no screens", {}, "<none>"},
  };
  for (const auto& k : cases) {
    use(k.screens);
    EXPECT_EQ(nameOf(NotchScreen::builtIn()), k.builtIn) << k.what;
    EXPECT_EQ(nameOf(NotchScreen::withNotch()), k.builtIn) << k.what;
  }

  // The chosen display gone: the built-in one takes the notch.
  use({fakeScreen("DP-1", {0, 0, 1920, 1080}, 0, 1), fakeScreen("eDP-1", {1920, 0, 1512, 982}, 0, 2, true)});
  NotchScreen::setNotchID(1);
  EXPECT_EQ(nameOf(NotchScreen::withNotch()), "DP-1");
  NotchScreen::setNotchID(99);
  EXPECT_EQ(nameOf(NotchScreen::withNotch()), "eDP-1");
}

TEST(LinuxScreensTest, BuiltInOutputNames) {
  for (const char* yes : {"eDP-1", "eDP1", "LVDS-1", "LVDS", "DSI-1"})
    EXPECT_TRUE(platform::LinuxScreens::isBuiltInName(yes)) << yes;
  for (const char* no : {"DP-1", "HDMI-A-1", "VGA-1", "screen", "", "XeDP-1", "edp-1"})
    EXPECT_FALSE(platform::LinuxScreens::isBuiltInName(no)) << no;
}
