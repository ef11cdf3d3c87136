// The tab bar's drop: its outline at rest, in flight and after a change in
// flight, from the outline function alone, and when the flowing state ends.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <cmath>

#include "notch/strips/FlowingDrop.h"

using pebra::FlowingDrop;

namespace {

const QRectF kRow(0, 0, 300, 42);

// The drop's extent above the centre line over all samples.
double maxHalfHeight(const FlowingDrop::Ends& e) {
  double m = 0;
  for (double x : FlowingDrop::samples(e.left, e.right)) m = std::max(m, FlowingDrop::halfHeight(e, x));
  return m;
}

}  // namespace

TEST(FlowingDrop, AtRestIsThePillOnTheTab) {
  // Tab 1's centre is 89; the pill is 42 × 24 with round ends of radius 12.
  const FlowingDrop::Ends e = FlowingDrop::ends(89, 89, 1);
  EXPECT_DOUBLE_EQ(e.headX, 89);
  EXPECT_DOUBLE_EQ(e.tailX, 89);
  EXPECT_DOUBLE_EQ(e.stretch, 0);
  EXPECT_DOUBLE_EQ(e.headHalfWidth, 21);
  EXPECT_DOUBLE_EQ(e.headHalfHeight, 12);
  EXPECT_DOUBLE_EQ(e.left, 68);
  EXPECT_DOUBLE_EQ(e.right, 110);

  // Flat top between the end caps, a circle of radius 12 at each end.
  for (double x : {80.0, 89.0, 98.0}) EXPECT_DOUBLE_EQ(FlowingDrop::halfHeight(e, x), 12) << x;
  const double x = 70;  // 2 pt in from the left end
  EXPECT_NEAR(FlowingDrop::halfHeight(e, x), std::sqrt(144 - 100.0), 1e-9);
  EXPECT_DOUBLE_EQ(FlowingDrop::halfHeight(e, e.left), 0);
  EXPECT_DOUBLE_EQ(FlowingDrop::halfHeight(e, e.right), 0);

  const QRectF box = FlowingDrop::outline(89, 89, 1, kRow).boundingRect();
  EXPECT_NEAR(box.left(), 68, 1e-9);
  EXPECT_NEAR(box.right(), 110, 1e-9);
  EXPECT_NEAR(box.top(), 0, 1e-9);
  EXPECT_NEAR(box.bottom(), 24, 1e-9);

  // The rect's origin moves the whole outline.
  const QRectF moved = FlowingDrop::outline(89, 89, 1, QRectF(5, 2, 300, 42)).boundingRect();
  EXPECT_NEAR(moved.left(), 73, 1e-9);
  EXPECT_NEAR(moved.top(), 2, 1e-9);
}

TEST(FlowingDrop, SameStartAndEndIsThePillAtEveryProgress) {
  const QList<QPointF> rest = FlowingDrop::outlinePoints(29, 29, 1, kRow);
  for (double p : {0.0, 0.3, 0.75, 0.8, 0.9, 0.99}) {
    EXPECT_EQ(FlowingDrop::outlinePoints(29, 29, p, kRow), rest) << p;
  }
}

TEST(FlowingDrop, MidFlightTheHeadLeadsAndANeckJoinsTheEnds) {
  // One pitch to the right, at P = 0.3: head half-way in time (eased 0.875),
  // tail just leaving.
  const FlowingDrop::Ends e = FlowingDrop::ends(29, 89, 0.3);
  EXPECT_NEAR(e.headX, 29 + 60 * 0.875, 1e-9);
  const double tF = 0.18 / 0.62;
  EXPECT_NEAR(e.tailX, 29 + 60 * tF * tF * (3 - 2 * tF), 1e-9);
  const double g = (e.headX - e.tailX) / 60;
  EXPECT_NEAR(e.stretch, g, 1e-9);
  EXPECT_NEAR(e.headHalfHeight, 12 - 1.5 * g, 1e-9);  // no wobble before P = 0.7
  EXPECT_NEAR(e.tailHalfHeight, 12 - 6.5 * g, 1e-9);
  EXPECT_NEAR(e.tailHalfWidth, std::max(e.tailHalfHeight, 21 - 14 * g), 1e-9);
  EXPECT_NEAR(e.left, std::min(e.tailX - e.tailHalfWidth, e.headX - e.headHalfWidth), 1e-9);

  // The head is taller than the tail; between them the outline never breaks.
  EXPECT_GT(FlowingDrop::halfHeight(e, e.headX), FlowingDrop::halfHeight(e, e.tailX));
  for (double x : FlowingDrop::samples(e.left, e.right)) {
    if (x > e.left + 1 && x < e.right - 1) {
      EXPECT_GT(FlowingDrop::halfHeight(e, x), 0.5) << x;
    }
  }
  // The neck is thinner than either end.
  const double mid = (e.headX + e.tailX) / 2;
  EXPECT_LT(FlowingDrop::halfHeight(e, mid), FlowingDrop::halfHeight(e, e.tailX));

  // Mirror image when flowing left.
  const FlowingDrop::Ends m = FlowingDrop::ends(89, 29, 0.3);
  EXPECT_NEAR(m.headX, 118 - e.headX, 1e-9);
  EXPECT_NEAR(FlowingDrop::halfHeight(m, 118 - mid), FlowingDrop::halfHeight(e, mid), 1e-9);
}

TEST(FlowingDrop, HeadArrivesAtSixTenthsAndTheWobbleIsCappedAtOnePitch) {
  for (double endX : {89.0, 209.0}) {  // one and three pitches
    EXPECT_DOUBLE_EQ(FlowingDrop::ends(29, endX, 0.6).headX, endX);
    EXPECT_LT(FlowingDrop::ends(29, endX, 0.6).tailX, endX);
    EXPECT_DOUBLE_EQ(FlowingDrop::ends(29, endX, 0.74).tailX, endX);
  }
  // At P = 0.775 the wobble is at its first crest: (1 − 0.25)·3.5.
  const FlowingDrop::Ends one = FlowingDrop::ends(29, 89, 0.775);
  const FlowingDrop::Ends three = FlowingDrop::ends(29, 209, 0.775);
  EXPECT_NEAR(one.headHalfWidth, 21 + 0.75 * 3.5, 1e-9);
  EXPECT_DOUBLE_EQ(three.headHalfWidth, one.headHalfWidth);
  EXPECT_DOUBLE_EQ(three.headHalfHeight, one.headHalfHeight);
  // Half a pitch wobbles half as much.
  EXPECT_NEAR(FlowingDrop::ends(29, 59, 0.775).headHalfWidth, 21 + 0.5 * 0.75 * 3.5, 1e-9);
  // At the end the wobble has died out: the pill again.
  EXPECT_NEAR(FlowingDrop::ends(29, 209, 1).headHalfWidth, 21, 1e-9);
}

TEST(FlowingDrop, NeverTallerThan27Points) {
  for (double endX : {89.0, 149.0, 269.0}) {
    for (int i = 0; i <= 100; ++i) {
      const FlowingDrop::Ends e = FlowingDrop::ends(29, endX, i / 100.0);
      EXPECT_LE(maxHalfHeight(e), 13.5) << endX << " " << i;
      const QRectF box = FlowingDrop::outline(29, endX, i / 100.0, kRow).boundingRect();
      EXPECT_LE(box.height(), 27 + 1e-9);
      EXPECT_GE(box.top(), 12 - 13.5 - 1e-9);
    }
  }
}

TEST(FlowingDrop, SamplesDensifyNearTheEndsAndEndOnTheRightEdge) {
  const QList<double> xs = FlowingDrop::samples(10, 30);
  ASSERT_FALSE(xs.isEmpty());
  EXPECT_DOUBLE_EQ(xs.front(), 10);
  EXPECT_DOUBLE_EQ(xs.back(), 30);
  for (qsizetype i = 1; i + 1 < xs.size(); ++i) {
    const double step = xs[i] - xs[i - 1];
    const double prev = xs[i - 1];
    const double expected = std::min(30 - prev, prev - 10) < 4 ? 0.2 : 1.0;
    EXPECT_NEAR(step, expected, 1e-9) << prev;
  }
  EXPECT_TRUE(FlowingDrop::samples(5, 5).isEmpty());
  EXPECT_TRUE(FlowingDrop::samples(6, 5).isEmpty());
  EXPECT_TRUE(FlowingDrop::samples(0, INFINITY).isEmpty());
  EXPECT_TRUE(FlowingDrop::samples(NAN, 5).isEmpty());
  // The outline: one point at the left tip, then every sample on top and bottom.
  EXPECT_EQ(FlowingDrop::outlinePoints(89, 89, 1, kRow).size(),
            1 + 2 * FlowingDrop::samples(68, 110).size());
}

TEST(FlowingDrop, SelectionChangeStartsWhereTheHeadIs) {
  FlowingDrop::State s;  // at rest, last movement in the distant past
  // Old or new absent: the drop jumps.
  FlowingDrop::State jumped = FlowingDrop::selectionChanged(s, std::nullopt, 2, 10);
  EXPECT_FALSE(jumped.from.has_value());
  EXPECT_FALSE(jumped.flowing);
  jumped.from = 50;
  EXPECT_FALSE(FlowingDrop::selectionChanged(jumped, 1, std::nullopt, 10).from.has_value());

  // 0 → 1 at t = 10: starts from tab 0's centre.
  s = FlowingDrop::selectionChanged(s, 0, 1, 10);
  ASSERT_TRUE(s.from.has_value());
  EXPECT_DOUBLE_EQ(*s.from, 29);
  EXPECT_DOUBLE_EQ(s.left, 10);
  EXPECT_TRUE(s.flowing);

  // 1 → 2 at t = 10.3: the head of the first movement has covered
  // 1 − (1 − 0.5/0.6)³ of the way from 29 to 89.
  s = FlowingDrop::selectionChanged(s, 1, 2, 10.3);
  const double h = 1 - (0.5 / 0.6);
  EXPECT_NEAR(*s.from, 29 + 60 * (1 - h * h * h), 1e-9);
  EXPECT_DOUBLE_EQ(s.left, 10.3);

  // A change after the head arrived starts from the old tab itself.
  FlowingDrop::State late = FlowingDrop::selectionChanged(s, 2, 0, 10.3 + 0.4);
  EXPECT_NEAR(*late.from, FlowingDrop::tabCentre(2), 1e-9);
  // A clock that went back counts as no head movement yet.
  FlowingDrop::State back = FlowingDrop::selectionChanged(s, 2, 0, 10.0);
  EXPECT_NEAR(*back.from, *s.from, 1e-9);
}

TEST(FlowingDrop, FlowingEndsOnlyAWholeMovementAfterTheLastChange) {
  FlowingDrop::State s;
  s = FlowingDrop::selectionChanged(s, 0, 1, 10);
  EXPECT_DOUBLE_EQ(FlowingDrop::settleCheckTime(10), 10.65);
  s = FlowingDrop::selectionChanged(s, 1, 2, 10.3);
  // The first change's check finds the second movement running.
  EXPECT_TRUE(FlowingDrop::settleCheck(s, FlowingDrop::settleCheckTime(10)).flowing);
  s = FlowingDrop::settleCheck(s, FlowingDrop::settleCheckTime(10));
  // The second change's check ends it.
  EXPECT_FALSE(FlowingDrop::settleCheck(s, FlowingDrop::settleCheckTime(10.3)).flowing);
  EXPECT_FALSE(FlowingDrop::settleCheck(s, 10.91).flowing);
  EXPECT_TRUE(FlowingDrop::settleCheck(s, 10.89).flowing);
}

TEST(FlowingDrop, FrameFollowsTheStateAndRestsAtProgressOne) {
  FlowingDrop::State s;
  FlowingDrop::Frame f = FlowingDrop::frame(s, 2, 5);
  EXPECT_DOUBLE_EQ(f.startX, 149);
  EXPECT_DOUBLE_EQ(f.endX, 149);
  EXPECT_DOUBLE_EQ(f.progress, 1);

  s = FlowingDrop::selectionChanged(s, 0, 2, 10);
  f = FlowingDrop::frame(s, 2, 10.3);
  EXPECT_DOUBLE_EQ(f.startX, 29);
  EXPECT_DOUBLE_EQ(f.endX, 149);
  EXPECT_NEAR(f.progress, 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(FlowingDrop::frame(s, 2, 11).progress, 1);   // clamped
  EXPECT_DOUBLE_EQ(FlowingDrop::frame(s, 2, 9).progress, 0);    // clamped
  s.flowing = false;
  EXPECT_DOUBLE_EQ(FlowingDrop::frame(s, 2, 10.3).progress, 1);  // resting
}
