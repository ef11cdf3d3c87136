/*
 * Checks the plain functions behind snapping: the layouts' order, names and default shortcuts, the
 * JSON form of shortcuts, the rectangle a layout gives on a screen, and the layout that a pointer
 * near a screen edge picks. Nothing here needs a window or a fake. Rectangles and points count y
 * upwards from the bottom, so a QRectF's y is its lower edge.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSet>

#include "snapping/SnapLayout.h"

using namespace pebra;

namespace {

TEST(SnapLayoutTest, RawValuesAndDefaultShortcuts) {
  const auto& all = enumName::allCases<SnapLayout>();
  // An assertion that stops the test, because the loop below reads keys[] by the same index.
  ASSERT_EQ(all.size(), 19);
  // In the order of the enum. 124 and 123 occur twice: for the halves and for the displays, which
  // differ by their modifiers, 6400 against 6144.
  const quint32 keys[] = {123, 124, 126, 125, 32, 34, 38, 40, 2, 3, 5, 14, 15, 17, 124, 123, 36, 8, 51};
  for (int i = 0; i < all.size(); ++i) {
    EXPECT_EQ(snapLayout::index(all[i]), i);
    EXPECT_EQ(enumName::fromRaw<SnapLayout>(enumName::rawValue(all[i])), all[i]);
    const Shortcut d = snapLayout::defaultShortcut(all[i]);
    EXPECT_EQ(d.key, keys[i]) << qPrintable(enumName::rawValue(all[i]));
    const bool display = all[i] == SnapLayout::nextDisplay || all[i] == SnapLayout::previousDisplay;
    EXPECT_EQ(d.modifiers, display ? 6400u : 6144u);
  }
  EXPECT_EQ(enumName::rawValue(SnapLayout::centerTwoThirds), "centerTwoThirds");
  EXPECT_EQ(snapLayout::titleKey(SnapLayout::restore), "snap.restore");
  // Raw names are case-sensitive: the layout is "leftHalf".
  EXPECT_FALSE(enumName::fromRaw<SnapLayout>("LeftHalf"));
}

TEST(SnapLayoutTest, GroupsHoldEveryLayoutOnce) {
  QList<SnapLayout> flat;
  for (const auto& g : snapLayout::groups()) flat += g;
  // The count alone would miss one layout listed twice and another left out; the set of distinct
  // values below rules that out.
  EXPECT_EQ(flat.size(), 19);
  EXPECT_EQ(QSet<int>(reinterpret_cast<const int*>(flat.constData()),
                      reinterpret_cast<const int*>(flat.constData()) + flat.size())
                .size(),
            19);
  EXPECT_EQ(snapLayout::groups()[5], (QList<SnapLayout>{SnapLayout::nextDisplay, SnapLayout::previousDisplay}));
  EXPECT_EQ(snapLayout::panel().size(), 10);
  // The order matters: the snap page's tiles stand in this order, and maximize is the sixth.
  EXPECT_EQ(snapLayout::panel()[5], SnapLayout::maximize);
}

// Both members must be whole numbers from 0 to 4294967295. Anything else gives no shortcut at all,
// not one with a default filled in.
TEST(ShortcutTest, JsonFormNeedsBothUnsignedMembers) {
  EXPECT_EQ(Shortcut::fromJson(QJsonObject{{"key", 123}, {"modifiers", 6144}}), (Shortcut{123, 6144}));
  EXPECT_EQ((Shortcut{123, 6144}).toJson(), (QJsonObject{{"key", 123}, {"modifiers", 6144}}));
  const QJsonObject bad[] = {
      {{"key", 123}},
      {{"modifiers", 6144}},
      {{"key", "123"}, {"modifiers", 6144}},
      {{"key", -1}, {"modifiers", 0}},
      {{"key", 1.5}, {"modifiers", 0}},
      {{"key", 4294967296.0}, {"modifiers", 0}},
  };
  for (const QJsonObject& o : bad) EXPECT_FALSE(Shortcut::fromJson(o)) << qPrintable(QJsonDocument(o).toJson());
  // The largest 32-bit value still passes; one more, in the list above, does not.
  EXPECT_EQ(Shortcut::fromJson(QJsonObject{{"key", 4294967295.0}, {"modifiers", 0}})->key, 4294967295u);
}

TEST(ShortcutTest, MapRoundTripKeepsUnknownNames) {
  // The map is keyed by name and not by layout, so an entry that no layout matches survives being
  // read and written.
  const ShortcutMap m{{"rightHalf", Shortcut{0, 0}}, {"someday", Shortcut{1, 0x1900}}};
  EXPECT_EQ(decodeShortcuts(encodeShortcuts(m)), m);
  // A cleared shortcut is written out as zeros, which keeps it apart from a layout with no entry.
  EXPECT_EQ(encodeShortcuts({{"rightHalf", Shortcut{0, 0}}}), R"({"rightHalf":{"key":0,"modifiers":0}})");
  EXPECT_FALSE(decodeShortcuts("[]"));
  // One bad entry refuses the whole map; the good one is not kept.
  EXPECT_FALSE(decodeShortcuts(R"({"a":{"key":1,"modifiers":2},"b":3})"));
  // An empty object is a valid, empty map, unlike the failures above.
  EXPECT_EQ(decodeShortcuts("{}"), ShortcutMap{});
}

TEST(ShortcutTest, NamedKeys) {
  EXPECT_EQ(Shortcut::namedKey(123), QString::fromUtf8("\u2190"));
  EXPECT_EQ(Shortcut::namedKey(53), QString::fromUtf8("\u238B"));
  EXPECT_TRUE(Shortcut::namedKey(0).isEmpty());
}

}  // namespace

namespace {

using L = SnapLayout;

TEST(SnapLayoutTest, RectanglesCountYFromTheBottomAndTurnColumnsIntoBandsOnPortrait) {
  // The landscape frame starts at y 25 to show that the frame's origin is carried into the result.
  // The plain one has easy halves.
  const QRectF landscape(0, 25, 1440, 900), portrait(0, 0, 1080, 1920), square(0, 0, 900, 900),
      plain(0, 0, 1000, 800);
  struct Case {
    L layout;
    QRectF frame, expected;
  };
  // Landscape two-thirds: 1440 * 2 / 3 = 960 wide, centred at (1440 - 960) / 2 = 240. On portrait
  // a third is 1920 / 3 = 640 high, and "left" becomes the top band, so leftThird starts at y 1280
  // and rightThird at 0.
  const Case cases[] = {
      {L::leftThird, landscape, {0, 25, 480, 900}},
      {L::rightThird, landscape, {960, 25, 480, 900}},
      {L::centerTwoThirds, landscape, {240, 25, 960, 900}},
      {L::bottomHalf, plain, {0, 0, 1000, 400}},
      {L::topHalf, plain, {0, 400, 1000, 400}},
      {L::topLeft, plain, {0, 400, 500, 400}},
      {L::bottomRight, plain, {500, 0, 500, 400}},
      {L::maximize, plain, plain},
      {L::restore, plain, plain},
      // Portrait: thirds and two-thirds are bands measured from the top.
      {L::leftThird, portrait, {0, 1280, 1080, 640}},
      {L::centerThird, portrait, {0, 640, 1080, 640}},
      {L::rightThird, portrait, {0, 0, 1080, 640}},
      {L::leftTwoThirds, portrait, {0, 640, 1080, 1280}},
      {L::centerTwoThirds, portrait, {0, 320, 1080, 1280}},
      {L::rightTwoThirds, portrait, {0, 0, 1080, 1280}},
      // Halves and quarters keep their meaning; a square is landscape.
      {L::leftHalf, portrait, {0, 0, 540, 1920}},
      {L::topRight, portrait, {540, 960, 540, 960}},
      {L::centerTwoThirds, square, {150, 0, 600, 900}},
  };
  for (const Case& c : cases) {
    const QRectF r = snapLayout::rect(c.layout, c.frame);
    // A tolerance, since thirds need not come out exact in floating point.
    EXPECT_NEAR(r.x(), c.expected.x(), 1e-9) << qPrintable(enumName::rawValue(c.layout));
    EXPECT_NEAR(r.y(), c.expected.y(), 1e-9) << qPrintable(enumName::rawValue(c.layout));
    EXPECT_NEAR(r.width(), c.expected.width(), 1e-9) << qPrintable(enumName::rawValue(c.layout));
    EXPECT_NEAR(r.height(), c.expected.height(), 1e-9) << qPrintable(enumName::rawValue(c.layout));
  }
}

TEST(SnapLayoutTest, EdgeTargets) {
  const QRectF f(0, 0, 1440, 900);
  // Both touch f, at x 0 and x 1440, which makes those edges shared.
  const QRectF leftScreen(-1920, 0, 1920, 1080), rightScreen(1440, 0, 1920, 1080);
  // Its maximum edge is at the probe's x: the probe is outside it.
  const QRectF short_of_probe(-1930, 0, 1920, 900);
  // 900 - 150 = 750, exactly two twelfths below the top, where the corner's stretch is already
  // over and topHalf applies.
  const double twoTwelfths = 900 - 900.0 * 2 / 12;
  struct Case {
    const char* what;
    QPointF p;
    QList<QRectF> others;
    // Empty where no edge is near enough. The flag in SnapEdge is true for a shared edge, at which
    // the drag tracker waits for the pointer to rest; for a lone one it shows the target at once.
    std::optional<SnapEdge> expected;
  };
  // A lone edge reaches 5 points but not 6; a shared one still answers at 24. On the sides the
  // height is split into twelfths from the top: y 850 is 50 down, inside the first 75. Along the
  // bottom s = x / 60, a 24th of the width, so x 420 is s = 7 and already belongs to the next
  // layout. A corner with one lone edge counts as lone. The neighbour short of the probe ends at
  // -1930 + 1920 = -10, which is 30 left of the point at x 20.
  const Case cases[] = {
      {"5 pt from a lone left edge", {5, twoTwelfths}, {}, SnapEdge{L::topHalf, false}},
      {"6 pt from a lone left edge", {6, twoTwelfths}, {}, std::nullopt},
      {"20 pt from a shared left edge", {20, 450}, {leftScreen}, SnapEdge{L::leftHalf, true}},
      {"20 pt from a lone left edge", {20, 450}, {}, std::nullopt},
      {"the probe on the other's maximum edge", {20, 450}, {short_of_probe}, std::nullopt},
      {"24 pt from a shared right edge", {1440 - 24, 450}, {rightScreen}, SnapEdge{L::rightHalf, true}},
      {"right edge, top twelfth", {1439, 850}, {}, SnapEdge{L::topRight, false}},
      {"left edge, lower sixth", {1, 120}, {}, SnapEdge{L::bottomHalf, false}},
      {"bottom-left corner: the left rule", {2, 2}, {}, SnapEdge{L::bottomLeft, false}},
      {"corner with one edge shared", {2, 2}, {leftScreen}, SnapEdge{L::bottomLeft, false}},
      {"top edge, first 24th", {30, 899}, {}, SnapEdge{L::topLeft, false}},
      {"top edge", {720, 896}, {}, SnapEdge{L::maximize, false}},
      {"top edge, last 24th", {1400, 899}, {}, SnapEdge{L::topRight, false}},
      {"bottom edge, s = 6", {360, 0}, {}, SnapEdge{L::leftThird, false}},
      {"bottom edge, s = 7 exactly", {420, 0}, {}, SnapEdge{L::leftTwoThirds, false}},
      {"bottom edge, s = 12", {720, 3}, {}, SnapEdge{L::centerThird, false}},
      {"bottom edge, s = 16", {960, 3}, {}, SnapEdge{L::rightTwoThirds, false}},
      {"bottom edge, s = 20", {1200, 3}, {}, SnapEdge{L::rightThird, false}},
      {"bottom edge, s = 23 exactly", {1380, 3}, {}, SnapEdge{L::bottomRight, false}},
      {"middle of the screen", {720, 450}, {leftScreen, rightScreen}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(snapLayout::edge(c.p, f, c.others), c.expected) << c.what;
}

}  // namespace
