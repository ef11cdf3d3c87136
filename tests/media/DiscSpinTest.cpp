/*
 * Checks the record's rotation against a millisecond clock that the test sets by hand, so nothing
 * waits for real time. The pure angle function comes first, then the spin object, whose angle is
 * read after advance() or a pause has looked at the clock. The last test pins the record's
 * proportions.
 */
#include <gtest/gtest.h>

#include "media/DiscView.h"

using pebra::DiscGeometry;
using pebra::DiscSpin;

TEST(DiscSpin, TurnsClockwiseOnceInNineSeconds) {
  EXPECT_DOUBLE_EQ(DiscSpin::angleAfter(0, 0), 0);
  EXPECT_DOUBLE_EQ(DiscSpin::angleAfter(0, 2.25), 90);  // QML rotation grows clockwise
  EXPECT_DOUBLE_EQ(DiscSpin::angleAfter(0, 4.5), 180);
  EXPECT_NEAR(DiscSpin::angleAfter(0, 9), 0, 1e-9);
  EXPECT_NEAR(DiscSpin::angleAfter(300, 4.5), 120, 1e-9);
  // 9000 s are exactly 1000 turns, so only the last 2.25 s count: 10 + 90 = 100.
  EXPECT_NEAR(DiscSpin::angleAfter(10, 9 * 1000 + 2.25), 100, 1e-6);
  // Bad input keeps the angle rather than breaking it.
  EXPECT_DOUBLE_EQ(DiscSpin::angleAfter(45, std::nan("")), 45);
  EXPECT_DOUBLE_EQ(DiscSpin::angleAfter(45, -3), 45);
}

TEST(DiscSpin, PauseKeepsTheAngleAndPlayContinuesFromIt) {
  qint64 now = 0;
  DiscSpin spin;
  spin.setClock([&] { return now; });
  EXPECT_FALSE(spin.running());

  spin.setPlaying(true);
  EXPECT_TRUE(spin.running());
  now = 4500;
  spin.advance();
  EXPECT_NEAR(spin.angle(), 180, 1e-9);

  now = 6750;
  spin.setPlaying(false);  // paused at 270°
  EXPECT_FALSE(spin.running());
  EXPECT_NEAR(spin.angle(), 270, 1e-9);
  now = 60000;
  spin.advance();
  EXPECT_NEAR(spin.angle(), 270, 1e-9);

  spin.setPlaying(true);
  // The 53.25 s spent paused must not count: 2250 ms add 90°, and 270 + 90 wraps to 0.
  now = 60000 + 2250;
  spin.advance();
  EXPECT_NEAR(spin.angle(), 0, 1e-9);  // a quarter turn on from 270°

  // Hidden: no timer, the angle stays; shown again it goes on.
  spin.setActive(false);
  EXPECT_FALSE(spin.running());
  now += 3000;
  spin.advance();
  EXPECT_NEAR(spin.angle(), 0, 1e-9);
  spin.setActive(true);
  now += 2250;
  spin.advance();
  EXPECT_NEAR(spin.angle(), 90, 1e-9);
}

TEST(DiscGeometry, RecordInAWideView) {
  const DiscGeometry g = DiscGeometry::of(200, 100);
  // The side is the shorter edge, so the sizes below read as percentages of it.
  EXPECT_DOUBLE_EQ(g.side, 100);
  EXPECT_NEAR(g.grooves[0], 95, 1e-9);
  EXPECT_NEAR(g.grooves[1], 88, 1e-9);
  EXPECT_NEAR(g.grooves[2], 81, 1e-9);
  EXPECT_NEAR(g.label, 72, 1e-9);
  EXPECT_NEAR(g.hole, 10, 1e-9);
  EXPECT_DOUBLE_EQ(DiscGeometry::of(-5, 10).side, 0);
}
