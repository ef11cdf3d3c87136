#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

#include "media/WaveformGeometry.h"
#include "media/WaveformMotion.h"
#include "support/TestEnv.h"

using namespace pebra;
using pebra::waveform::layout;

TEST(WaveformGeometry, SixtyPointsTwelveBarsCentredInBothStyles) {
  const auto bars = layout(60, 20, 12, WaveformStyle::bars);
  ASSERT_TRUE(bars);
  EXPECT_DOUBLE_EQ(bars->barWidth, 2.25);
  EXPECT_DOUBLE_EQ(bars->gap, 3.0);
  EXPECT_NEAR(bars->x0, 0, 1e-9);
  EXPECT_FALSE(bars->fromBottom);

  const auto eq = layout(60, 20, 12, WaveformStyle::equalizer);
  ASSERT_TRUE(eq);
  EXPECT_NEAR(eq->barWidth, (60 - 11 * 2.5) / 12, 1e-12);
  EXPECT_NEAR(eq->barWidth, 2.71, 0.005);
  EXPECT_DOUBLE_EQ(eq->gap, 2.5);
  EXPECT_TRUE(eq->fromBottom);
  // Centred: as much room left of the first bar as right of the last.
  for (const auto& l : {*bars, *eq}) {
    const double right = l.width - (l.left(l.count - 1) + l.barWidth);
    EXPECT_NEAR(l.x0, right, 1e-9);
    EXPECT_NEAR(l.centreX(0), l.x0 + l.barWidth / 2, 1e-12);
  }
}

TEST(WaveformGeometry, NarrowViewsOverflowEquallyAtTwoPoints) {
  const auto l = layout(20, 20, 10, WaveformStyle::bars);
  ASSERT_TRUE(l);
  EXPECT_DOUBLE_EQ(l->barWidth, 2.0);
  const double total = 10 * 2.0 + 9 * 3.0;
  EXPECT_DOUBLE_EQ(l->x0, (20 - total) / 2);
  EXPECT_LT(l->x0, 0);
  EXPECT_NEAR(l->left(9) + 2.0 - 20, -l->x0, 1e-9);
  EXPECT_DOUBLE_EQ(l->radius, 1.0);
}

TEST(WaveformGeometry, HeightsAndRadius) {
  // 0.16 × 10 is below 3: the minimum stays 3.
  const auto low = layout(60, 10, 12, WaveformStyle::bars);
  ASSERT_TRUE(low);
  EXPECT_DOUBLE_EQ(low->minHeight, 3.0);
  EXPECT_DOUBLE_EQ(low->travel, 7.0);
  const auto tall = layout(60, 50, 4, WaveformStyle::bars);
  ASSERT_TRUE(tall);
  EXPECT_DOUBLE_EQ(tall->minHeight, 8.0);
  EXPECT_DOUBLE_EQ(tall->radius, 1.5);  // min(3, w) / 2 with wide bars
  // Bars grow about the middle, equalizer bars from the bottom.
  EXPECT_DOUBLE_EQ(tall->top(10), 20);
  EXPECT_DOUBLE_EQ(layout(60, 50, 4, WaveformStyle::equalizer)->top(10), 40);
}

TEST(WaveformGeometry, CountsAndSizesThatBuildNothing) {
  EXPECT_EQ(waveform::requestedCount(0), 1);
  EXPECT_EQ(waveform::requestedCount(-5), 1);
  EXPECT_EQ(waveform::requestedCount(std::numeric_limits<int>::min()), 1);
  EXPECT_EQ(waveform::requestedCount(28), 28);
  EXPECT_TRUE(layout(60, 20, 1, WaveformStyle::bars));
  EXPECT_TRUE(layout(60, 20, 128, WaveformStyle::bars));
  EXPECT_FALSE(layout(60, 20, 129, WaveformStyle::bars));
  EXPECT_FALSE(layout(60, 20, std::numeric_limits<int>::max(), WaveformStyle::bars));
  EXPECT_FALSE(layout(60, 20, 0, WaveformStyle::bars));
  EXPECT_FALSE(layout(0, 20, 12, WaveformStyle::bars));
  EXPECT_FALSE(layout(60, -1, 12, WaveformStyle::bars));
  EXPECT_FALSE(layout(std::nan(""), 20, 12, WaveformStyle::bars));
  EXPECT_FALSE(layout(std::numeric_limits<double>::infinity(), 20, 12, WaveformStyle::bars));
}

TEST(WaveformGeometry, MotionFollowsEachBarsFixedPattern) {
  using namespace waveform;
  // Every fifth bar shares a speed; neighbours start at different phases.
  EXPECT_DOUBLE_EQ(speed(0, WaveformStyle::bars), 5.0);
  EXPECT_DOUBLE_EQ(speed(5, WaveformStyle::bars), 5.0);
  EXPECT_DOUBLE_EQ(speed(4, WaveformStyle::equalizer), 4 * 1.4 + 6.0);
  EXPECT_DOUBLE_EQ(halfPeriod(0, WaveformStyle::bars), M_PI / 5);
  EXPECT_NE(timeOffset(1, WaveformStyle::bars), timeOffset(2, WaveformStyle::bars));
  EXPECT_NEAR(timeOffset(3, WaveformStyle::bars), std::fmod(3 * 0.9 / speed(3, WaveformStyle::bars),
                                                            2 * M_PI / speed(3, WaveformStyle::bars)), 1e-12);
  EXPECT_NEAR(amplitude(0), 0.45, 1e-12);
  EXPECT_DOUBLE_EQ(easeInOut(0), 0);
  EXPECT_DOUBLE_EQ(easeInOut(1), 1);
  EXPECT_NEAR(easeInOut(0.5), 0.5, 1e-9);
  EXPECT_LT(easeInOut(0.1), 0.1);  // slow start

  const Layout l = *layout(60, 20, 12, WaveformStyle::bars);
  for (int i = 0; i < 12; ++i) {
    const double a = amplitude(i);
    const double lo = l.minHeight + 0.4 * a * l.travel, hi = l.minHeight + a * l.travel;
    // Bar 0 has no offset: it starts low, is high after one rise, low again after the fall.
    for (double t = 0; t < 3; t += 0.05) {
      const double h = barHeight(l, i, t, WaveformStyle::bars);
      EXPECT_GE(h, lo - 1e-9);
      EXPECT_LE(h, hi + 1e-9);
    }
  }
  const double d = halfPeriod(0, WaveformStyle::bars);
  const double a0 = amplitude(0);
  EXPECT_NEAR(barHeight(l, 0, 0, WaveformStyle::bars), l.minHeight + 0.4 * a0 * l.travel, 1e-9);
  EXPECT_NEAR(barHeight(l, 0, d, WaveformStyle::bars), l.minHeight + a0 * l.travel, 1e-9);
  EXPECT_NEAR(barHeight(l, 0, 2 * d, WaveformStyle::bars), l.minHeight + 0.4 * a0 * l.travel, 1e-9);
}

TEST(WaveformMotion, RunsOnlyWhilePlayingShownAndBuilt) {
  WaveformMotion m;
  m.setBarCount(5);
  m.setPlaying(true);
  // No size yet: nothing built, nothing runs.
  EXPECT_EQ(m.count(), 0);
  EXPECT_FALSE(m.running());
  m.setWidth(20);
  m.setHeight(12);
  EXPECT_EQ(m.count(), 5);
  EXPECT_TRUE(m.running());

  QSignalSpy frames(&m, &WaveformMotion::frameChanged);
  ASSERT_TRUE(frames.wait(pebra::test::kPatienceMs));
  EXPECT_GT(m.time(), 0);

  m.setActive(false);  // hidden
  EXPECT_FALSE(m.running());
  m.setActive(true);
  EXPECT_TRUE(m.running());

  // Paused: bars rest at 3 points at once and no frame comes.
  m.setPlaying(false);
  EXPECT_FALSE(m.running());
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(m.barHeight(i), 3.0);
  frames.clear();
  QTest::qWait(150);
  EXPECT_EQ(frames.count(), 0);
}

TEST(WaveformMotion, RebuildsOnlyForARealChange) {
  WaveformMotion m;
  m.setWidth(60);
  m.setHeight(20);
  const int built = m.rebuilds();
  // Equal values (every republished snapshot) do nothing.
  m.setWidth(60);
  m.setBarCount(m.barCount());
  m.setColor(m.color());
  m.setStyleRaw(QStringLiteral("anything"));  // still bars
  EXPECT_EQ(m.rebuilds(), built);

  // A colour change alone rebuilds and restarts the pattern.
  m.setPlaying(true);
  m.advance(1.0);
  const int before = m.rebuilds();
  m.setColor(Qt::red);
  EXPECT_EQ(m.rebuilds(), before + 1);
  EXPECT_DOUBLE_EQ(m.time(), 0);

  m.setBarCount(0);  // shows one bar
  EXPECT_EQ(m.count(), 1);
  m.setBarCount(1000);  // refused: nothing is built
  EXPECT_EQ(m.count(), 0);
  EXPECT_FALSE(m.running());
  m.setBarCount(28);
  EXPECT_EQ(m.count(), 28);
  EXPECT_TRUE(m.running());

  // A zero size keeps the last row; a real size builds again.
  m.setHeight(0);
  EXPECT_EQ(m.count(), 28);
  const int kept = m.rebuilds();
  m.setHeight(30);
  EXPECT_EQ(m.rebuilds(), kept + 1);
}
