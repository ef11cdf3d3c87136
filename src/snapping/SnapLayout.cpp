/*
 * Describes the window layouts and does their geometry. Names, default keys and unit rectangles
 * come from one table, kRows, read by the enum's value. rect() turns a layout into a part of a
 * frame, flipping from y downwards to y upwards; edge() goes the other way, from a pointer
 * position to a layout.
 */
#include "snapping/SnapLayout.h"

#include <array>

namespace pebra::snapLayout {

namespace {

// One layout's raw value, default key code and unit rectangle.
struct Row {
  const char* raw;
  quint32 key;
  // Fractions of the frame; y from the top.
  double x, y, w, h;
};

constexpr double kThird = 1.0 / 3, kTwoThirds = 2.0 / 3, kSixth = 1.0 / 6;

// In declaration order.
constexpr std::array<Row, 19> kRows{{
    {"leftHalf", 123, 0, 0, 0.5, 1},
    {"rightHalf", 124, 0.5, 0, 0.5, 1},
    {"topHalf", 126, 0, 0, 1, 0.5},
    {"bottomHalf", 125, 0, 0.5, 1, 0.5},
    {"topLeft", 32, 0, 0, 0.5, 0.5},
    {"topRight", 34, 0.5, 0, 0.5, 0.5},
    {"bottomLeft", 38, 0, 0.5, 0.5, 0.5},
    {"bottomRight", 40, 0.5, 0.5, 0.5, 0.5},
    {"leftThird", 2, 0, 0, kThird, 1},
    {"centerThird", 3, kThird, 0, kThird, 1},
    {"rightThird", 5, kTwoThirds, 0, kThird, 1},
    {"leftTwoThirds", 14, 0, 0, kTwoThirds, 1},
    {"centerTwoThirds", 15, kSixth, 0, kTwoThirds, 1},
    {"rightTwoThirds", 17, kThird, 0, kTwoThirds, 1},
    {"nextDisplay", 124, 0, 0, 1, 1},
    {"previousDisplay", 123, 0, 0, 1, 1},
    {"maximize", 36, 0, 0, 1, 1},
    {"center", 8, 0, 0, 1, 1},
    {"restore", 51, 0, 0, 1, 1},
}};
static_assert(enumName::covers(kRows, SnapLayout::restore));
constexpr auto kRaw = enumName::raws(kRows);

}  // namespace

// The enum value is also the row number in kRows, so a new layout needs its row at the same
// position.
int index(SnapLayout layout) { return int(layout); }

QString titleKey(SnapLayout layout) { return QStringLiteral("snap.") + enumName::rawValue(layout); }

// Command keeps the display moves apart from the halves, whose keys they share: key 124 is
// rightHalf with 0x1800 and nextDisplay with 0x1900.
Shortcut defaultShortcut(SnapLayout layout) {
  quint32 modifiers = Shortcut::control | Shortcut::option;
  if (layout == SnapLayout::nextDisplay || layout == SnapLayout::previousDisplay) modifiers |= Shortcut::command;
  return Shortcut{kRows[size_t(index(layout))].key, modifiers};
}

const QList<QList<SnapLayout>>& groups() {
  using L = SnapLayout;
  static const QList<QList<SnapLayout>> g{
      {L::leftHalf, L::rightHalf, L::topHalf, L::bottomHalf},
      {L::topLeft, L::topRight, L::bottomLeft, L::bottomRight},
      {L::leftThird, L::centerThird, L::rightThird},
      {L::leftTwoThirds, L::centerTwoThirds, L::rightTwoThirds},
      {L::maximize, L::center, L::restore},
      {L::nextDisplay, L::previousDisplay},
  };
  return g;
}

const QList<SnapLayout>& panel() {
  using L = SnapLayout;
  static const QList<SnapLayout> p{L::topLeft,  L::bottomLeft, L::topRight,  L::bottomRight, L::leftHalf,
                                   L::maximize, L::rightHalf,  L::leftThird, L::centerThird, L::rightThird};
  return p;
}

bool isThird(SnapLayout layout) {
  return layout == SnapLayout::leftThird || layout == SnapLayout::centerThird || layout == SnapLayout::rightThird;
}

QRectF unitRect(SnapLayout layout) {
  const Row& r = kRows[size_t(index(layout))];
  return QRectF(r.x, r.y, r.w, r.h);
}

QRectF rect(SnapLayout layout, const QRectF& frame) {
  QRectF u = unitRect(layout);
  const bool column = isThird(layout) || layout == SnapLayout::leftTwoThirds ||
                      layout == SnapLayout::centerTwoThirds || layout == SnapLayout::rightTwoThirds;
  // On a portrait frame a column becomes a full-width band at the same
  // fraction from the top.
  if (column && frame.height() > frame.width()) u = QRectF(0, u.x(), 1, u.width());
  // The unit rectangle's bottom, y + height, becomes the lowest edge. topHalf of a 1000 × 800
  // frame at the origin gives (0, 400, 1000, 400). On a 900 × 1200 frame rightThird is first
  // turned into (0, 2/3, 1, 1/3) and gives (0, 0, 900, 400), the lowest band. A square frame keeps
  // its columns.
  return QRectF(frame.x() + u.x() * frame.width(), frame.y() + (1 - (u.y() + u.height())) * frame.height(),
                u.width() * frame.width(), u.height() * frame.height());
}

namespace {

// Minimum edges inside, maximum edges outside.
bool containsPoint(const QRectF& r, const QPointF& p) {
  // Two screens that touch have a border in common; this way a point on it belongs to just one of
  // them.
  return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() >= r.y() && p.y() < r.y() + r.height();
}

}  // namespace

// Works in two passes: first it finds which edges the pointer is at, then it picks the layout from
// the position along the edge. `f` must have a width and height above zero, as both are divided
// by.
std::optional<SnapEdge> edge(const QPointF& p, const QRectF& f, const QList<QRectF>& others) {
  constexpr double kBeyond = 10, kLone = 5, kShared = 24;
  const double minX = f.x(), maxX = f.x() + f.width(), minY = f.y(), maxY = f.y() + f.height();
  // `distance` is measured inwards, so it is negative for a pointer beyond the edge, which still
  // counts as a hit. `probe` is the point 10 pt outside the edge, level with the pointer; another
  // screen that contains it makes the edge shared.
  struct Edge {
    double distance;
    QPointF probe;
    bool hit = false;
    bool shared = false;
  };
  // Left, right, top, bottom.
  Edge edges[4] = {
      {p.x() - minX, {minX - kBeyond, p.y()}},
      {maxX - p.x(), {maxX + kBeyond, p.y()}},
      {maxY - p.y(), {p.x(), maxY + kBeyond}},
      {p.y() - minY, {p.x(), minY - kBeyond}},
  };
  bool allShared = true;
  for (Edge& e : edges) {
    for (const QRectF& o : others)
      if (containsPoint(o, e.probe)) e.shared = true;
    // 20 pt from the right edge is a hit when another screen lies there (20 <= 24), but not when
    // the edge is alone (20 > 5).
    e.hit = e.distance <= (e.shared ? kShared : kLone);
    // In a corner two edges can be hit, and one that is not shared is enough to make the result
    // false. With no hit the flag stays true but is not returned.
    if (e.hit && !e.shared) allShared = false;
  }
  const Edge &left = edges[0], &right = edges[1], &top = edges[2], &bottom = edges[3];
  using L = SnapLayout;
  std::optional<L> layout;
  if (left.hit || right.hit) {
    // Twelfths of the height, counted from the top. On a screen 1200 pt high, 250 pt down gives t
    // = 2.5 and topHalf, 600 pt down gives t = 6 and the half of that side. If both sides are hit,
    // the left one wins.
    const double t = (maxY - p.y()) / f.height() * 12;
    const bool l = left.hit;
    if (t < 1)
      layout = l ? L::topLeft : L::topRight;
    else if (t < 3)
      layout = L::topHalf;
    else if (t < 9)
      layout = l ? L::leftHalf : L::rightHalf;
    else if (t < 11)
      layout = L::bottomHalf;
    else
      layout = l ? L::bottomLeft : L::bottomRight;
  } else if (top.hit || bottom.hit) {
    // Twenty-fourths of the width, counted from the left. On a screen 2400 pt wide, x = 800 at the
    // bottom gives s = 8 and leftTwoThirds. The end parts widen the corners: x = 50 is out of a
    // lone side edge's reach, yet s = 0.5 still gives a quarter.
    const double s = (p.x() - minX) / f.width() * 24;
    if (top.hit)
      layout = s < 1 ? L::topLeft : s < 23 ? L::maximize : L::topRight;
    else if (s < 1)
      layout = L::bottomLeft;
    else if (s < 7)
      layout = L::leftThird;
    else if (s < 9)
      layout = L::leftTwoThirds;
    else if (s < 15)
      layout = L::centerThird;
    else if (s < 17)
      layout = L::rightTwoThirds;
    else if (s < 23)
      layout = L::rightThird;
    else
      layout = L::bottomRight;
  }
  if (!layout) return std::nullopt;
  return SnapEdge{*layout, allShared};
}

}  // namespace pebra::snapLayout

namespace pebra {

EnumNameList enumNames(SnapLayout) { return snapLayout::kRaw; }

}  // namespace pebra
