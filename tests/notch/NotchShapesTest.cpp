#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "notch/surface/NotchShapes.h"

using namespace pebra;

namespace {

// An expected path as the outline's own segments; quadratic segments are
// compared through their exact cubic form, which is how a path stores them.
struct Seg {
  enum Kind { Move, Line, Quad, Cubic } kind;
  QPointF p, c1 = {}, c2 = {};
};
Seg move(qreal x, qreal y) { return {Seg::Move, {x, y}}; }
Seg line(qreal x, qreal y) { return {Seg::Line, {x, y}}; }
Seg quad(QPointF to, QPointF c) { return {Seg::Quad, to, c}; }
Seg cubic(QPointF to, QPointF c1, QPointF c2) { return {Seg::Cubic, to, c1, c2}; }

struct El {
  QPainterPath::ElementType type;
  QPointF p;
};

std::vector<El> elements(const std::vector<Seg>& segs) {
  std::vector<El> out;
  QPointF cur, start;
  for (const Seg& s : segs) {
    switch (s.kind) {
      case Seg::Move:
        out.push_back({QPainterPath::MoveToElement, s.p});
        start = s.p;
        break;
      case Seg::Line:
        out.push_back({QPainterPath::LineToElement, s.p});
        break;
      case Seg::Quad:
        out.push_back({QPainterPath::CurveToElement, cur + (s.c1 - cur) * 2.0 / 3.0});
        out.push_back({QPainterPath::CurveToDataElement, s.p + (s.c1 - s.p) * 2.0 / 3.0});
        out.push_back({QPainterPath::CurveToDataElement, s.p});
        break;
      case Seg::Cubic:
        out.push_back({QPainterPath::CurveToElement, s.c1});
        out.push_back({QPainterPath::CurveToDataElement, s.c2});
        out.push_back({QPainterPath::CurveToDataElement, s.p});
        break;
    }
    cur = s.p;
  }
  // Closing adds a line back to the start.
  out.push_back({QPainterPath::LineToElement, start});
  return out;
}

void expectPath(const QPainterPath& path, const std::vector<Seg>& expected) {
  const std::vector<El> want = elements(expected);
  ASSERT_EQ(path.elementCount(), int(want.size()));
  for (int i = 0; i < path.elementCount(); ++i) {
    const auto e = path.elementAt(i);
    EXPECT_EQ(e.type, want[size_t(i)].type) << "element " << i;
    EXPECT_NEAR(e.x, want[size_t(i)].p.x(), 1e-9) << "element " << i;
    EXPECT_NEAR(e.y, want[size_t(i)].p.y(), 1e-9) << "element " << i;
  }
}

void expectSamePath(const QPainterPath& a, const QPainterPath& b) {
  ASSERT_EQ(a.elementCount(), b.elementCount());
  for (int i = 0; i < a.elementCount(); ++i) {
    EXPECT_EQ(a.elementAt(i).type, b.elementAt(i).type) << i;
    EXPECT_DOUBLE_EQ(a.elementAt(i).x, b.elementAt(i).x) << i;
    EXPECT_DOUBLE_EQ(a.elementAt(i).y, b.elementAt(i).y) << i;
  }
}

// NotchShape's outline with already clamped t and b.
std::vector<Seg> notchSegs(const QRectF& r, qreal t, qreal b) {
  const qreal x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
  return {move(x0, y0),
          quad({x0 + t, y0 + t}, {x0 + t, y0}),
          line(x0 + t, y1 - b),
          quad({x0 + t + b, y1}, {x0 + t, y1}),
          line(x1 - t - b, y1),
          quad({x1 - t, y1 - b}, {x1 - t, y1}),
          line(x1 - t, y0 + t),
          quad({x1, y0}, {x1 - t, y0})};
}

}  // namespace

TEST(OpenPanelShapeTest, WorkedExampleOfTheHomePage) {
  // Two rows, nine bottom buttons: 920 × (292 + 32).
  const QRectF r(0, 0, 920, 324);
  const OpenPanelShape shape{558, 32, 22, 26, 42, 32};
  const auto m = shape.metrics(r);
  ASSERT_TRUE(m.hasTab);
  EXPECT_EQ(m.bh, 32);
  EXPECT_EQ(m.t, 22);
  EXPECT_EQ(m.pb, 26);
  EXPECT_EQ(m.tw, 558);
  EXPECT_EQ(m.y0, 292);
  EXPECT_EQ(m.left, 181);
  EXPECT_EQ(m.right, 739);
  EXPECT_EQ(m.ir, 32);
  EXPECT_EQ(m.sr, 42);
  EXPECT_NEAR(m.k, 41.44, 1e-12);

  const qreal k = 74 * 0.56;
  expectPath(shape.path(r), {
                                move(0, 0),
                                quad({22, 22}, {22, 0}),
                                line(22, 292 - 26),
                                quad({48, 292}, {22, 292}),
                                line(181 - 42, 292),
                                cubic({181 + 32, 324}, {181 - 42 + k, 292}, {181 + 32 - k, 324}),
                                line(739 - 32, 324),
                                cubic({739 + 42, 292}, {739 - 32 + k, 324}, {739 + 42 - k, 292}),
                                line(920 - 48, 292),
                                quad({898, 266}, {898, 292}),
                                line(898, 22),
                                quad({920, 0}, {898, 0}),
                            });

  // The same outline elsewhere on the screen moves with its rectangle.
  const QPainterPath moved = shape.path(r.translated(300, 40));
  expectSamePath(moved, shape.path(r).translated(300, 40));
}

TEST(OpenPanelShapeTest, BareClosedNotchIsTheNotchShape) {
  const QRectF r(666, 0, 180, 24);
  const QPainterPath closed = OpenPanelShape{558, 0, 10, 10, 42, 32}.path(r);
  expectSamePath(closed, NotchShape{10, 10}.path(r));
  // t = min(10, 12), b = min(10, (24 − 10) / 2) = 7.
  expectPath(closed, notchSegs(r, 10, 7));
}

TEST(NotchShapeTest, LowRectangleShrinksTheCorners) {
  // Lower than twice topRadius: shoulders of half the height, bottom
  // corners of at most half of what is left below them.
  const QRectF r(0, 0, 180, 12);
  expectPath(NotchShape{10, 10}.path(r), notchSegs(r, 6, 3));
  const QRectF thin(0, 0, 180, 4);
  expectPath(NotchShape{10, 10}.path(thin), notchSegs(thin, 2, 1));
  // The top edge spans the whole width; the body is 2t narrower.
  const QRectF box = NotchShape{10, 10}.path(QRectF(666, 0, 180, 24)).boundingRect();
  EXPECT_EQ(box, QRectF(666, 0, 180, 24));
}

TEST(OpenPanelShapeTest, NoTabFallsBackToTheNotchShapeOverTheWholeRect) {
  const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
  struct Case {
    const char* what;
    QRectF r;
    OpenPanelShape shape;
    qreal t, pb;  // the clamped radii handed on
  } cases[] = {
      {"bar height 0.5", {0, 0, 920, 324}, {558, 0.5, 22, 26, 42, 32}, 22, 26},
      {"bar height 0", {0, 0, 920, 324}, {558, 0, 22, 26, 42, 32}, 22, 26},
      {"negative bar height", {0, 0, 920, 324}, {558, -5, 22, 26, 42, 32}, 22, 26},
      {"bar height not a number", {0, 0, 920, 324}, {558, nan, 22, 26, 42, 32}, 22, 26},
      // W − 2 × (22 + 26 + 14) = 20: a tab of 20 is no tab.
      {"too narrow", {0, 0, 144, 324}, {558, 32, 22, 26, 42, 32}, 22, 26},
      {"tab of 20", {0, 0, 920, 324}, {20, 32, 22, 26, 42, 32}, 22, 26},
      {"negative radii", {0, 0, 920, 324}, {558, 0, -22, -26, 42, 32}, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_FALSE(k.shape.metrics(k.r).hasTab);
    expectSamePath(k.shape.path(k.r), NotchShape{k.t, k.pb}.path(k.r));
  }
}

TEST(OpenPanelShapeTest, ClampsTabShouldersAndRadii) {
  const QRectF r(0, 0, 400, 324);
  // barWidth wider than the room between the bottom corners takes the room.
  auto m = OpenPanelShape{558, 32, 22, 26, 42, 32}.metrics(r);
  ASSERT_TRUE(m.hasTab);
  EXPECT_EQ(m.tw, 400 - 124);
  EXPECT_EQ(m.left, 62);
  EXPECT_EQ(m.right, 338);
  EXPECT_EQ(m.sr, 10);  // (400 − 276) / 2 − 26 − 22 − 4
  EXPECT_NEAR(m.k, (32 + 10) * 0.56, 1e-12);

  // A negative outer radius counts as 0: no shoulder, k = ir × 0.56.
  m = OpenPanelShape{558, 32, 22, 26, -42, 32}.metrics(QRectF(0, 0, 920, 324));
  EXPECT_EQ(m.sr, 0);
  EXPECT_NEAR(m.k, 32 * 0.56, 1e-12);

  // A narrow tab limits its own corner radius to half its width less 2.
  m = OpenPanelShape{40, 32, 22, 26, 42, 32}.metrics(QRectF(0, 0, 920, 324));
  EXPECT_EQ(m.ir, 18);

  // Negative radii count as 0; a shallow rectangle limits them by its depth.
  m = OpenPanelShape{558, 32, -22, -26, 42, 32}.metrics(QRectF(0, 0, 920, 324));
  EXPECT_EQ(m.t, 0);
  EXPECT_EQ(m.pb, 0);
  EXPECT_EQ(m.tw, 558);
  m = OpenPanelShape{558, 32, 22, 26, 42, 32}.metrics(QRectF(0, 0, 920, 40));
  EXPECT_EQ(m.t, 4);   // min((40 − 32) / 2, 22)
  EXPECT_EQ(m.pb, 4);  // min(40 − 32 − 4, 26)
  EXPECT_TRUE(m.hasTab);
}

TEST(NotchShapeTest, FilledRegionCoversTheOutlinePixels) {
  const QRegion region = filledRegion(NotchShape{10, 10}.path(QRectF(666, 0, 180, 24)));
  EXPECT_EQ(region.boundingRect(), QRect(666, 0, 180, 24));
  EXPECT_TRUE(region.contains(QPoint(756, 12)));   // the body
  EXPECT_TRUE(region.contains(QPoint(666, 0)));    // the top edge at both ends
  EXPECT_TRUE(region.contains(QPoint(845, 0)));
  EXPECT_FALSE(region.contains(QPoint(667, 20)));  // beside the body, below the shoulder
  EXPECT_FALSE(region.contains(QPoint(677, 23)));  // outside the rounded bottom corner
  EXPECT_TRUE(region.contains(QPoint(680, 23)));
  EXPECT_TRUE(filledRegion(QPainterPath()).isEmpty());
}
