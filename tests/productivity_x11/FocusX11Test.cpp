// The focus timer in the built program on an X server of the test's own:
// started from its page, shown beside the closed notch, skipped from the
// activity's own control with XTest clicks, and ending with the panel open
// on the finished screen. What shows is read from screenshots.
#include <gtest/gtest.h>

#include <QFile>

#include "OnX.h"
#include "core/UserDefaults.h"

using namespace pebra::test;

namespace {

// Pixels of a rectangle close to a colour.
int countNear(const QImage& img, QRect r, const QColor& want) {
  int n = 0;
  r &= img.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += near(img.pixelColor(x, y), want);
  return n;
}

// The centre of the play button inside r: a white disc 48 across on the
// black panel (white 20 away from its centre in the four directions, black
// 30 away), or none.
std::optional<QPoint> playButton(const QImage& img, QRect r) {
  auto white = [&](int x, int y) { return img.rect().contains(x, y) && near(img.pixelColor(x, y), Qt::white, 20); };
  r &= img.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      if (!white(x - 20, y) || !white(x + 20, y) || !white(x, y - 20) || !white(x, y + 20)) continue;
      if (isBlack(img, x - 30, y) && isBlack(img, x + 30, y) && isBlack(img, x, y - 30) && isBlack(img, x, y + 30))
        return QPoint(x, y);
    }
  return std::nullopt;
}

const QColor kFocus = QColor::fromRgbF(1.0f, 0.42f, 0.28f);
const QColor kShort = QColor::fromRgbF(0.3f, 0.6f, 1.0f);
const QColor kLong = QColor::fromRgbF(0.3f, 0.8f, 0.45f);

class FocusX11 : public ::testing::Test, public OnX {
 protected:
  void SetUp() override {
    if (!QFile::exists(PebraProcess::binary())) GTEST_SKIP() << "pebra is not built";
    ASSERT_TRUE(bus.ok());
    pebra::UserDefaults d(home.path() + "/config/Pebra/defaults.json");
    d.setValue("welcomeSeen", true);
    d.setValue("startPanel", "pomodoro");
    d.setValue("pomodoroMinutes", QVariantMap{{"focus", 1}, {"shortBreak", 1}, {"longBreak", 1}});
    d.flush();
  }
};

}  // namespace

TEST_F(FocusX11, SkipFromTheActivityThenThePanelOpensOnTheEnd) {
  ASSERT_TRUE(launch()) << "no notch";

  // The page opens on hover; its play button starts the focus phase.
  ASSERT_TRUE(x11->moveMouse(756, 10));
  ASSERT_TRUE(waitUntil([&] { return isBlack(x11->screenshot(), 756, 150); }, kPatienceMs)) << "no panel";
  std::optional<QPoint> play;
  const bool found = waitUntil([&] { return (play = playButton(x11->screenshot(), QRect(300, 30, 900, 300))).has_value(); },
                        kPatienceMs);
  shot("timer-page.png");
  ASSERT_TRUE(found) << "no play button on the focus-timer page";
  ASSERT_TRUE(click(play->x(), play->y()));

  // Closed, the running phase shows as the activity beside the notch. It
  // grows in from 0.85 with the outline's spring: until the outline has
  // drawn in to its right edge at 998, a click at a control's place would
  // land on the one right of it.
  ASSERT_TRUE(x11->moveMouse(756, 900));
  const QRect rightWing(846, 0, 152, 24);
  ASSERT_TRUE(waitUntil(
      [&] {
        const QImage img = x11->screenshot();
        return !isBlack(img, 756, 150) && isBlack(img, 990, 4) && !isBlack(img, 1004, 4) &&
               countNear(img, rightWing, kFocus) > 20;
      },
      kPatienceMs))
      << "no focus activity";
  shot("activity-focus.png");

  // Its skip control starts the next phase at once; the panel stays closed.
  const QColor next[] = {kShort, kLong, kFocus};
  for (const QColor& colour : next) {
    ASSERT_TRUE(click(943, 12));
    EXPECT_TRUE(waitUntil([&] { return countNear(x11->screenshot(), rightWing, colour) > 20; }, kPatienceMs))
        << "the next phase does not show";
    EXPECT_FALSE(isBlack(x11->screenshot(), 756, 150)) << "the panel opened";
  }
  shot("activity-after-skips.png");
  ASSERT_TRUE(x11->moveMouse(756, 900));

  // The one-minute focus phase ends: the panel opens on the finished screen
  // (the check mark in the focus colour, the white pill).
  ASSERT_TRUE(waitUntil(
      [&] {
        const QImage img = x11->screenshot();
        return isBlack(img, 756, 150) && countNear(img, QRect(300, 30, 900, 300), kFocus) > 400;
      },
      90000))
      << "the panel did not open at the end";
  EXPECT_TRUE(waitUntil([&] { return playButton(x11->screenshot(), QRect(300, 30, 900, 300)) == std::nullopt; },
                        kPatienceMs))
      << "the play button still shows";
  shot("finished-panel.png");
}
