/*
 * Exercises the arithmetic behind the system readings on hand-made values: averaging points,
 * laying them out as chart bars, turning a snapshot into a point, and taking fractions from fans,
 * cores, memory and disk. No clock or machine is involved, so each expectation follows from the
 * numbers beside it. Bars rest on averaging, since points sharing a time slot are merged before
 * gaps are bridged. The cases lean on the edges: no input, a zero total, values beyond their
 * range, and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "monitor/SystemSnapshot.h"

using namespace pebra;

namespace {

// Deriving down from cpu gives the averaging test a second field to check: cpu 0.2 and 0.6 carry
// down 20 and 60, whose mean is 40.
SystemPoint point(double date, double cpu) {
  SystemPoint p;
  p.date = date;
  p.cpu = cpu;
  p.down = cpu * 100;
  return p;
}

// Which bars show the one real point ('x', filled or repeated) and which
// are absent ('.').
QString shape(const QList<std::optional<SystemPoint>>& bars, const SystemPoint& real) {
  // A bar is recognised by its date, so a repeated bar must keep the real point's date. A bar
  // dated otherwise shows as '?', which no expected string contains.
  QString s;
  for (const auto& b : bars) s += !b ? QChar('.') : (b->date == real.date ? QChar('x') : QChar('?'));
  return s;
}

}  // namespace

TEST(SystemPoint, AverageKeepsTheLastDateAndMeansEveryValue) {
  EXPECT_FALSE(SystemPoint::average({}));
  const SystemPoint one = point(100, 0.4);
  EXPECT_EQ(*SystemPoint::average({one}), one);

  SystemPoint a = point(36001, 0.2), b = point(36003, 0.6);
  a.write = 10;
  b.write = 30;
  const SystemPoint m = *SystemPoint::average({a, b});
  EXPECT_EQ(m.date, 36003);
  EXPECT_DOUBLE_EQ(m.cpu, 0.4);
  EXPECT_DOUBLE_EQ(m.down, 40);
  EXPECT_DOUBLE_EQ(m.write, 20);
}

TEST(SystemPoint, BarsBridgeGapsForAtMostThirtyFiveSeconds) {
  struct Case {
    int count;
    double width;
    QString expected;
  };
  const Case cases[] = {
      {11, 2, QString(11, 'x')},                     // 10 empty slots: 20 s ≤ 35 s
      {21, 2, QString(18, 'x') + QString(3, '.')},  // 17 × 2 = 34 repeat, 36 does not
      {3, 60, "xx."},                                // wide bars bridge exactly one
      {1, 2, "x"},
  };
  for (const Case& c : cases) {
    // With 11 bars of width 2, end is 2020.5, in slot 1010, and the real point at 2000.1 is in
    // slot 1000. The point therefore always fills the first bar, and the later bars show only how
    // far it is repeated.
    const double end = (1000 + c.count - 1) * c.width + 0.5;  // in the last slot
    const SystemPoint real = point(1000 * c.width + 0.1, 0.5);
    const auto bars = SystemPoint::bars({real}, c.count, c.width, end);
    ASSERT_EQ(bars.size(), c.count);
    EXPECT_EQ(shape(bars, real), c.expected) << c.count << " bars of " << c.width;
  }
  EXPECT_TRUE(SystemPoint::bars({point(0, 1)}, 0, 2, 10).isEmpty());
}

TEST(SystemPoint, BarsAverageASlotAndIgnorePointsOutsideTheWindow) {
  const double end = 500 * 2 + 1;  // slot 500
  const QList<SystemPoint> points = {point(498 * 2, 0.9),        // before the window of 2 bars
                                     point(499 * 2 + 0.2, 0.2),  // slot 499
                                     point(499 * 2 + 1.5, 0.4),  // slot 499
                                     point(501 * 2, 0.8)};       // after end's slot
  const auto bars = SystemPoint::bars(points, 2, 2, end);
  ASSERT_EQ(bars.size(), 2);
  ASSERT_TRUE(bars[0]);
  EXPECT_DOUBLE_EQ(bars[0]->cpu, 0.3);
  EXPECT_EQ(bars[0]->date, 499 * 2 + 1.5);
  // Slot 500 repeats slot 499; the later point is not in it.
  ASSERT_TRUE(bars[1]);
  EXPECT_EQ(*bars[1], *bars[0]);
}

TEST(SystemPoint, MadeFromASnapshot) {
  SystemSnapshot s;
  s.memory.app = 3;
  s.memory.wired = 2;
  s.memory.compressed = 1;
  s.heat.cpu = 121;
  SystemPoint p(s, 42);
  EXPECT_EQ(p.date, 42);
  EXPECT_EQ(p.memory, 0);  // no total
  EXPECT_EQ(p.app, 3);     // divided by 1
  EXPECT_EQ(p.wired, 2);
  EXPECT_EQ(p.temp, 1);
  EXPECT_EQ(p.gpu, 0);
  EXPECT_EQ(p.battery, 0);

  // With a total of 12, the same parts now give (3 + 2 + 1) / 12 = 0.5 for memory and 3 / 12 =
  // 0.25 for app. The heat of 55 maps to 0.5, while 121 above was held at 1.
  s.memory.total = 12;
  s.heat.cpu = 55;
  s.gpu = 0.25;
  s.battery = BatteryInfo();
  s.battery->fraction = 0.8;
  s.diskRead = 7;
  p = SystemPoint(s, 43);
  EXPECT_DOUBLE_EQ(p.memory, 0.5);
  EXPECT_DOUBLE_EQ(p.app, 0.25);
  EXPECT_DOUBLE_EQ(p.temp, 0.5);
  EXPECT_EQ(p.gpu, 0.25);
  EXPECT_EQ(p.battery, 0.8);
  EXPECT_EQ(p.read, 7);
}

TEST(SystemSnapshot, FanFraction) {
  struct Case {
    QList<FanSpeed> fans;
    double expected;
  };
  // The fastest fan alone decides, measured against its own maximum. In the third case 1300 beats
  // 1200, so the result is 1300 / 2600 = 0.5; a tie keeps 1200 / 6000 = 0.2 rather than 0.4.
  const Case cases[] = {
      {{}, 0},
      {{{1200, 0, 6000}, {1200, 0, 3000}}, 0.2},  // the first of equally fast fans
      {{{1200, 0, 6000}, {1300, 0, 2600}}, 0.5},
      {{{2000, 0, 0}}, 0},
      {{{7000, 0, 6000}}, 1},
      {{{NAN, 0, 6000}}, 0},
  };
  for (const Case& c : cases) {
    SystemSnapshot s;
    s.fans = c.fans;
    EXPECT_DOUBLE_EQ(s.fanFraction(), c.expected);
  }
}

TEST(SystemSnapshot, CoreAverageSplitsAtTheEfficiencyCores) {
  SystemSnapshot s;
  s.cores = {0.2, 0.4};
  EXPECT_FALSE(s.coreAverage(true));
  EXPECT_DOUBLE_EQ(*s.coreAverage(false), 0.3);
  // A count larger than the list puts both cores on the efficiency side, which leaves the other
  // side with no average rather than zero.
  s.efficiencyCores = 4;
  EXPECT_DOUBLE_EQ(*s.coreAverage(true), 0.3);
  EXPECT_FALSE(s.coreAverage(false));
  // The efficiency cores come first in the list: 0.1 and 0.3 average 0.2, and the remaining 0.9,
  // 0.7 and 0.5 average 0.7.
  s.cores = {0.1, 0.3, 0.9, 0.7, 0.5};
  s.efficiencyCores = 2;
  EXPECT_DOUBLE_EQ(*s.coreAverage(true), 0.2);
  EXPECT_DOUBLE_EQ(*s.coreAverage(false), 0.7);
}

TEST(SystemSnapshot, UsedFractions) {
  SystemSnapshot s;
  EXPECT_EQ(s.memoryFraction(), 0);
  EXPECT_EQ(s.storageFraction(), 0);
  s.memory = {10, 4, 2, 1, 5, 3, 1};
  EXPECT_DOUBLE_EQ(s.memoryFraction(), 0.7);  // cached and swap do not count
  s.memory.app = 20;
  EXPECT_EQ(s.memoryFraction(), 1);
  s.diskTotal = 100;
  s.diskFree = 25;
  EXPECT_DOUBLE_EQ(s.storageFraction(), 0.75);
  // More free space than the disk holds would make the used share negative, so it is held at 0.
  s.diskFree = 200;
  EXPECT_EQ(s.storageFraction(), 0);
}

TEST(SystemSnapshot, EqualityIsFieldByField) {
  SystemSnapshot a, b;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.memory.pressure, 1);
  EXPECT_EQ(a.load, (QList<double>{0, 0, 0}));
  b.heat.gpu = 40;
  EXPECT_NE(a, b);
  a.heat.gpu = 40;
  EXPECT_EQ(a, b);
  a.cpu = b.cpu = NAN;  // a NaN never equals anything
  EXPECT_NE(a, b);
}
