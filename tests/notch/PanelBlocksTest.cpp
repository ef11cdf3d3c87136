/*
 * Checks the panel's shared building blocks at two levels. The first tests call the C++ rules
 * directly, such as chip colours, row opacity, the column plan, capsule hits and font sizes, and
 * need no window. The Gallery tests load a QML scene into a real window, find items by object
 * name, then walk the visual tree for the rectangles, texts and symbols inside them. They drive
 * the scene with simulated mouse input or by setting properties, then read back colours, geometry
 * and click counters. Every Gallery test gets a new fixture, so clicks counted or properties
 * changed in one do not reach the next.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "notch/blocks/LayoutMeasure.h"
#include "notch/blocks/PanelBlocks.h"
#include "platform/DesktopApps.h"
#include "support/FakeDesktopApps.h"
#include "support/TestEnv.h"

namespace pebra {
// Registers the layout-measuring attached type that the columns mark parts with.
}  // namespace pebra

using pebra::Meter;
using pebra::PanelBlocks;
using pebra::test::kPatienceMs;

// State beats hover: an on chip looks the same with or without the pointer. An off chip gains only
// fill, from 0.12 to 0.20, and keeps its text at 85% white.
TEST(PanelBlocks, ChipColoursByState) {
  struct Case {
    bool on, hovering;
    QColor text;
    double fillAlpha;
    bool whiteFill;
  };
  const QColor white85 = QColor::fromRgbF(1, 1, 1, 0.85f);
  for (const Case& c : {Case{true, false, Qt::black, 1.0, true}, Case{true, true, Qt::black, 1.0, true},
                        Case{false, false, white85, 0.12, true}, Case{false, true, white85, 0.20, true}}) {
    SCOPED_TRACE(testing::Message() << "on " << c.on << " hovering " << c.hovering);
    const PanelBlocks::ChipLook look = PanelBlocks::chipLook(c.on, c.hovering);
    // rgba() packs each channel into 8 bits, so float rounding in a value like 0.85 does not upset
    // the comparison.
    EXPECT_EQ(look.text.rgba(), c.text.rgba());
    EXPECT_NEAR(look.fill.alphaF(), c.fillAlpha, 1e-3);
    EXPECT_EQ(look.fill.red(), 255);
  }
}

// A selected row has 0.12 whatever the hover flag says; the two fills are not added up to 0.18.
TEST(PanelBlocks, RowSelectionWinsOverHover) {
  EXPECT_DOUBLE_EQ(PanelBlocks::rowFillOpacity(true, true), 0.12);
  EXPECT_DOUBLE_EQ(PanelBlocks::rowFillOpacity(true, false), 0.12);
  EXPECT_DOUBLE_EQ(PanelBlocks::rowFillOpacity(false, true), 0.06);
  EXPECT_DOUBLE_EQ(PanelBlocks::rowFillOpacity(false, false), 0);
}

// The divider flag sits on the column that follows the divider, so the first column never carries
// it. With cover and player only player is flagged, and a lone part or an empty list has no
// divider even when dividers are asked for.
TEST(PanelBlocks, ColumnPlanPutsDividersBetweenParts) {
  using C = PanelBlocks::Column;
  EXPECT_EQ(PanelBlocks::columns({"cover", "player"}, true), (QList<C>{{"cover", false}, {"player", true}}));
  EXPECT_EQ(PanelBlocks::columns({"cover", "player"}, false), (QList<C>{{"cover", false}, {"player", false}}));
  EXPECT_EQ(PanelBlocks::columns({"player"}, true), (QList<C>{{"player", false}}));
  EXPECT_TRUE(PanelBlocks::columns({}, true).isEmpty());
  // A part id is a column's identity: a repeat is shown once.
  EXPECT_EQ(PanelBlocks::columns({"cpu", "cpu", "gpu"}, true), (QList<C>{{"cpu", false}, {"gpu", true}}));

  // The plan in a form QML can read, one map per column. The keys are plain strings, so renaming
  // one breaks its readers at run time and not at compile time.
  const QVariantList plan = PanelBlocks::columnPlan({"cover", "player"}, true);
  ASSERT_EQ(plan.size(), 2);
  EXPECT_EQ(plan[1].toMap().value("partId").toString(), "player");
  EXPECT_TRUE(plan[1].toMap().value("dividerBefore").toBool());
}

TEST(PanelBlocks, CapsuleHitArea) {
  // A 60 × 20 chip: round ends of radius 10.
  struct Case {
    double x, y;
    bool inside;
  };
  // Near the ends a point counts only within 10 of a round end's centre, here (10, 10) or (50,
  // 10). So (3, 3) is inside at a distance of about 9.9, (2, 2) is outside at about 11.3, and (59,
  // 19) is outside at about 12.7. (10, 0.2) is inside because the straight top edge begins there.
  for (const Case& c : {Case{30, 10, true}, Case{0.5, 10, true}, Case{10, 0.2, true}, Case{1, 1, false},
                        Case{59, 19, false}, Case{2, 2, false}, Case{3, 3, true}, Case{-1, 10, false}, Case{61, 10, false},
                        Case{57, 10, true}}) {
    EXPECT_EQ(PanelBlocks::capsuleContains(60, 20, c.x, c.y), c.inside) << c.x << "," << c.y;
  }
  // An item without a size takes no hits, not even at its own origin.
  EXPECT_FALSE(PanelBlocks::capsuleContains(0, 0, 0, 0));
}

// The pixel size of a point depends on the screen's DPI, so pt() has to undo that factor.
// Comparing the metrics of both fonts checks the result without assuming a particular DPI.
TEST(PanelBlocks, PointSizesGiveOnePixelPerPoint) {
  for (int px : {11, 12, 14, 22}) {
    QFont byPoints;
    byPoints.setPointSizeF(PanelBlocks::pt(px));
    QFont byPixels;
    byPixels.setPixelSize(px);
    EXPECT_DOUBLE_EQ(QFontMetricsF(byPoints).height(), QFontMetricsF(byPixels).height()) << px;
  }
}

TEST(PanelBlocks, MeterPalette) {
  EXPECT_EQ(Meter::cpu(), QColor::fromRgbF(0.25f, 0.53f, 1.0f));
  EXPECT_EQ(Meter::battery(), QColor::fromRgbF(0.3f, 0.82f, 0.5f));
  EXPECT_EQ(Meter::pink(), QColor::fromRgbF(0.93f, 0.37f, 0.64f));
  EXPECT_EQ(Meter::warning().red(), 255);
  EXPECT_EQ(Meter::warning().green(), 159);
  for (const QColor& c : {Meter::cpu(), Meter::memory(), Meter::storage(), Meter::battery(), Meter::temp(),
                          Meter::day(), Meter::gpu(), Meter::fans(), Meter::network(), Meter::pink(), Meter::warning()})
    EXPECT_EQ(c.alphaF(), 1.0f);
}

namespace {

// Matches by prefix because the QML engine adds a suffix with a number to the class names of types
// written in QML, and to C++ types that gain properties in QML. Only the object's own class name
// is looked at, not its base classes.
bool isA(const QObject* o, const char* qmlType) {
  return QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String(qmlType));
}

// Depth-first search through the visual children: a child is tested before its own descendants,
// and those before the next sibling. The root itself is never a match, and null means nothing was
// found.
QQuickItem* firstOf(QQuickItem* root, const char* className) {
  for (QQuickItem* child : root->childItems()) {
    if (isA(child, className)) return child;
    if (QQuickItem* deeper = firstOf(child, className)) return deeper;
  }
  return nullptr;
}

// Same walk order as firstOf, but it also goes on inside items that match. last() is therefore the
// match reached last in the walk, which the tests use to pick the label that follows a glyph.
QList<QQuickItem*> allOf(QQuickItem* root, const char* className) {
  QList<QQuickItem*> out;
  for (QQuickItem* child : root->childItems()) {
    if (isA(child, className)) out << child;
    out << allOf(child, className);
  }
  return out;
}

// Takes the first rectangle in the walk as the background. Without one the result is an invalid
// QColor, which reads as opaque black, so an alpha of 1 alone does not prove that a fill exists;
// the red channel tells them apart.
QColor fillOf(QQuickItem* block) {
  QQuickItem* r = firstOf(block, "QQuickRectangle");
  return r ? r->property("color").value<QColor>() : QColor();
}

// Scene coordinates are what the simulated mouse calls on the view expect. The result is rounded
// to whole pixels.
QPoint centreOf(QQuickItem* item) {
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Shows the gallery scene in its own window with a fake app registry behind it. The member order
// matters on destruction: the view goes first, then the directory holding the icon it may have
// loaded. The root pointer belongs to the view.
class Gallery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
  }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(QColor(255, 140, 40));
    iconPath = dir.filePath("app.png");
    ASSERT_TRUE(icon.save(iconPath));
    // The fake goes in before the scene loads, so a lookup made while QML bindings are first
    // evaluated already finds it. It knows a single app, org.example.Player; other ids stay
    // unresolved.
    auto apps = std::make_unique<pebra::test::FakeDesktopApps>();
    apps->apps.insert("org.example.Player", pebra::platform::DesktopApp{"Player", iconPath});
    pebra::platform::Apps::install(std::move(apps));

    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(PEBRA_SOURCE_DIR) + "/tests/notch/gallery/Gallery.qml"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    root = view.rootObject();
    view.show();
    // Mouse events and window grabs need a window that is really on screen. A failed ASSERT in
    // SetUp also keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kPatienceMs));
  }

  // GoogleTest calls this even when SetUp failed, so the fake does not stay installed for later
  // tests.
  void TearDown() override { pebra::platform::Apps::reset(); }

  // Looks up an objectName in the gallery scene. It uses EXPECT because ASSERT macros only work in
  // functions returning void, so a wrong name is reported here but the test carries on with null.
  QQuickItem* item(const char* name) {
    QQuickItem* i = root->findChild<QQuickItem*>(QString::fromLatin1(name));
    EXPECT_NE(i, nullptr) << name;
    return i;
  }

  // Moves the pointer and lets pending events run, so hover bindings are up to date when the
  // caller checks them. The move also ends the hover on whichever item had it before.
  void hover(QQuickItem* target) {
    QTest::mouseMove(&view, centreOf(target));
    QCoreApplication::processEvents();
  }

  void save(const QString& name) { EXPECT_TRUE(pebra::test::saveShot(view.grabWindow(), name)); }

  QTemporaryDir dir;
  QString iconPath;
  QQuickView view;
  QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(Gallery, TitleSizes) {
  QQuickItem* title = item("title");
  EXPECT_EQ(title->height(), 14);
  QQuickItem* glyph = firstOf(title, "Symbol");
  ASSERT_TRUE(glyph);
  EXPECT_EQ(glyph->width(), 14);
  QQuickItem* label = allOf(title, "QQuickText").last();
  // The 14 wide glyph plus 6 more puts the label at 20, and the title's implicit width follows
  // from that.
  EXPECT_EQ(label->x(), 20);
  EXPECT_EQ(title->implicitWidth(), 20 + label->implicitWidth());
  EXPECT_NEAR(label->property("color").value<QColor>().alphaF(), 0.5, 0.01);
  EXPECT_NEAR(glyph->property("color").value<QColor>().alphaF(), 0.5, 0.01);
  EXPECT_EQ(glyph->property("font").value<QFont>().weight(), QFont::DemiBold);

  // A title given too little width keeps to one line and cuts its end.
  QQuickItem* narrow = item("titleLong");
  QQuickItem* narrowLabel = allOf(narrow, "QQuickText").last();
  EXPECT_EQ(narrow->height(), 14);
  EXPECT_EQ(narrowLabel->property("lineCount").toInt(), 1);
  EXPECT_TRUE(narrowLabel->property("truncated").toBool());
}

TEST_F(Gallery, ChipSizesColoursAndHover) {
  for (const char* name : {"chipOff", "chipOn"}) {
    SCOPED_TRACE(name);
    QQuickItem* chip = item(name);
    QQuickItem* label = firstOf(chip, "QQuickText");
    ASSERT_TRUE(label);
    // Padding is 8 in total vertically and 22 horizontally. The label's height depends on the
    // font, so the range of 20 to 25 below leaves room for labels 12 to 17 high.
    EXPECT_EQ(chip->height(), label->implicitHeight() + 8);
    EXPECT_EQ(chip->width(), label->implicitWidth() + 22);
    EXPECT_GE(chip->height(), 20);
    EXPECT_LE(chip->height(), 25);
    EXPECT_EQ(label->property("font").value<QFont>().weight(), QFont::DemiBold);
    EXPECT_EQ(fillOf(chip).red(), 255);
  }
  QQuickItem* off = item("chipOff");
  QQuickItem* on = item("chipOn");
  QQuickItem* hovered = item("chipHover");
  EXPECT_NEAR(fillOf(off).alphaF(), 0.12, 0.005);
  EXPECT_NEAR(fillOf(on).alphaF(), 1, 0.005);
  EXPECT_EQ(firstOf(on, "QQuickText")->property("color").value<QColor>(), QColor(Qt::black));

  // The second check of the off chip shows that hover brightens only the chip under the pointer.
  hover(hovered);
  EXPECT_TRUE(hovered->property("hovering").toBool());
  EXPECT_NEAR(fillOf(hovered).alphaF(), 0.20, 0.005);
  EXPECT_NEAR(fillOf(off).alphaF(), 0.12, 0.005);
  save("panel-blocks-gallery-chip-hover.png");

  // An on chip under the pointer stays black on white.
  hover(on);
  EXPECT_TRUE(on->property("hovering").toBool());
  EXPECT_NEAR(fillOf(on).alphaF(), 1, 0.005);
  EXPECT_NEAR(fillOf(hovered).alphaF(), 0.12, 0.005);
}

TEST_F(Gallery, ChipClicksOnItsCapsuleOnly) {
  QQuickItem* chip = item("chipOff");
  // (1, 1) is within the chip's bounding box but outside its round end. With a height of 20 the
  // end's centre is (10, 10), about 12.7 away, beyond the radius of 10.
  const QPoint corner = chip->mapToScene(QPointF(1, 1)).toPoint();
  QTest::mouseClick(&view, Qt::LeftButton, {}, corner);
  EXPECT_EQ(root->property("chipClicks").toInt(), 0);
  QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(chip));
  EXPECT_EQ(root->property("chipClicks").toInt(), 1);
}

TEST_F(Gallery, PressedChipScalesDownAndBack) {
  QQuickItem* chip = item("chipPressed");
  QQuickItem* face = firstOf(chip, "PressScaleStyle");
  ASSERT_TRUE(face);
  QTest::mousePress(&view, Qt::LeftButton, {}, centreOf(chip));
  // The scale is animated, so the test keeps the event loop running until it arrives.
  // qFuzzyCompare suits both targets because neither is zero. The picture is taken while the
  // button is still held.
  ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(face->scale(), 0.88); }, kPatienceMs)) << face->scale();
  save("panel-blocks-gallery-pressed.png");
  QTest::mouseRelease(&view, Qt::LeftButton, {}, centreOf(chip));
  EXPECT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(face->scale(), 1.0); }, kPatienceMs)) << face->scale();
}

TEST_F(Gallery, RowHighlightAndHitArea) {
  QQuickItem* plain = item("rowPlain");
  QQuickItem* rowHover = item("rowHover");
  QQuickItem* selected = item("rowSelected");
  EXPECT_EQ(firstOf(plain, "QQuickRectangle")->property("radius").toDouble(), 8);
  EXPECT_NEAR(fillOf(plain).alphaF(), 0, 0.005);
  EXPECT_NEAR(fillOf(selected).alphaF(), 0.12, 0.005);

  hover(rowHover);
  EXPECT_NEAR(fillOf(rowHover).alphaF(), 0.06, 0.005);
  save("panel-blocks-gallery.png");

  // Moving to the selected row checks two things at once: its fill does not change under the
  // pointer, and the row just left fades back to nothing.
  hover(selected);
  EXPECT_NEAR(fillOf(selected).alphaF(), 0.12, 0.005);
  EXPECT_NEAR(fillOf(rowHover).alphaF(), 0, 0.005);

  // Empty space at the row's far end takes the tap too.
  QTest::mouseClick(&view, Qt::LeftButton, {}, plain->mapToScene(QPointF(plain->width() - 3, 4)).toPoint());
  EXPECT_EQ(root->property("rowClicks").toInt(), 1);
}

TEST_F(Gallery, ColumnsDividedOnlyBetweenParts) {
  QQuickItem* columns = item("columns");
  // Walks the tree anew on every call, since changing the parts or the divided flag adds and
  // removes dividers.
  auto dividers = [&] { return allOf(columns, "PanelDivider"); };
  // Calls the QML function by name. Untyped QML arguments and results travel as QVariant, and the
  // result turns into null for a part that is not shown.
  auto partItem = [&](const char* id) {
    QVariant out;
    QMetaObject::invokeMethod(columns, "partItem", Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, QString(id)));
    return out.value<QQuickItem*>();
  };
  QQuickItem* cover = partItem("cover");
  QQuickItem* player = partItem("player");
  ASSERT_TRUE(cover && player);
  ASSERT_EQ(dividers().size(), 1);
  // Each column is marked as its part for the layout editor.
  ASSERT_TRUE(pebra::LayoutMeasure::of(cover));
  EXPECT_EQ(pebra::LayoutMeasure::of(cover)->part(), "cover");
  EXPECT_EQ(pebra::LayoutMeasure::of(player)->part(), "player");
  QQuickItem* divider = dividers().first();
  EXPECT_EQ(divider->width(), 1);
  EXPECT_EQ(divider->height(), columns->height());
  EXPECT_NEAR(divider->property("color").value<QColor>().alphaF(), 0.08, 0.005);
  // Top-leading, spacing 12 on both sides of the divider, columns full height.
  EXPECT_EQ(cover->x(), 0);
  EXPECT_EQ(cover->y(), 0);
  EXPECT_EQ(cover->width(), 180);
  EXPECT_EQ(cover->height(), columns->height());
  // Left to right: cover covers 0 to 180, the divider sits at 192 and is 1 wide, and player starts
  // at 205.
  EXPECT_EQ(divider->x(), 180 + 12);
  EXPECT_EQ(player->x(), 180 + 12 + 1 + 12);

  // Reordering keeps each column's view (its identity is the part id).
  columns->setProperty("parts", QStringList{"player", "cover"});
  // Comparing pointers proves that the item was moved and not rebuilt, so any state it holds
  // survives a reorder.
  EXPECT_EQ(partItem("player"), player);
  ASSERT_EQ(dividers().size(), 1);
  // Layouts apply new positions later, not within setProperty, hence the waiting. The sums are the
  // same as before because both columns are 180 wide.
  EXPECT_TRUE(QTest::qWaitFor([&] { return player->x() == 0.0; }, kPatienceMs)) << player->x();
  EXPECT_TRUE(QTest::qWaitFor([&] { return dividers().first()->x() == 180.0 + 12; }, kPatienceMs))
      << dividers().first()->x();
  EXPECT_EQ(cover->x(), 180 + 12 + 1 + 12);

  // A column that asks for the width gets what the others leave.
  QQmlComponent sharing(view.engine());
  sharing.setData("import QtQuick\nimport QtQuick.Layouts\n"
                  "Item { property string partId; implicitWidth: 180; Layout.fillWidth: partId === 'player' }",
                  QUrl("qrc:/test/SharingColumn.qml"));
  ASSERT_TRUE(sharing.isReady()) << sharing.errorString().toStdString();
  // A new column component replaces the items, so from here on the test uses wide and fixed and
  // not the earlier pointers.
  columns->setProperty("column", QVariant::fromValue(static_cast<QObject*>(&sharing)));
  QQuickItem* wide = partItem("player");
  QQuickItem* fixed = partItem("cover");
  ASSERT_TRUE(wide && fixed && wide != player);
  // The other column, the divider and two gaps take 180 + 1 + 24 = 205, and player gets the rest.
  // Cover is second since the reorder, so it ends flush with the right edge.
  EXPECT_TRUE(QTest::qWaitFor([&] { return wide->width() == columns->width() - (12 + 1 + 12 + 180); }, kPatienceMs))
      << wide->width();
  EXPECT_TRUE(QTest::qWaitFor([&] { return fixed->x() == columns->width() - 180; }, kPatienceMs)) << fixed->x();

  columns->setProperty("divided", false);
  EXPECT_EQ(dividers().size(), 0);
  columns->setProperty("divided", true);
  // One part leaves nothing to separate, so there is no divider although divided is on again.
  columns->setProperty("parts", QStringList{"player"});
  EXPECT_EQ(dividers().size(), 0);
  EXPECT_EQ(partItem("cover"), nullptr);
}

TEST_F(Gallery, EmptyStateCentred) {
  QQuickItem* empty = item("empty");
  QQuickItem* glyph = firstOf(empty, "Symbol");
  QList<QQuickItem*> texts = allOf(empty, "QQuickText");
  QQuickItem* text = texts.last();
  ASSERT_TRUE(glyph && text && text != glyph);
  // Both y values are relative to the same parent, which makes this the plain gap between glyph
  // and text.
  EXPECT_EQ(text->y() - (glyph->y() + glyph->height()), 9);
  EXPECT_EQ(glyph->property("font").value<QFont>().weight(), QFont::Normal);
  // QFontInfo reports the resolved pixel size, whereas QFont::pixelSize() returns -1 for a font
  // set in points.
  EXPECT_EQ(QFontInfo(glyph->property("font").value<QFont>()).pixelSize(), 22);
  EXPECT_NEAR(glyph->property("color").value<QColor>().alphaF(), 0.28, 0.005);
  EXPECT_NEAR(text->property("color").value<QColor>().alphaF(), 0.42, 0.005);
  EXPECT_EQ(text->property("font").value<QFont>().weight(), QFont::Medium);
  QQuickItem* stack = glyph->parentItem();
  const QPointF mid = stack->mapToItem(empty, QPointF(stack->width() / 2, stack->height() / 2));
  EXPECT_NEAR(mid.x(), empty->width() / 2, 0.5);
  EXPECT_NEAR(mid.y(), empty->height() / 2, 0.5);
}

TEST_F(Gallery, SourceBadgeShowsOnlyWithAnIcon) {
  QQuickItem* badge = item("badge");
  QQuickItem* image = firstOf(badge, "QQuickImage");
  QQuickItem* name = firstOf(badge, "QQuickText");
  ASSERT_TRUE(image && name);
  EXPECT_TRUE(badge->isVisible());
  EXPECT_EQ(image->width(), 16);
  EXPECT_EQ(image->height(), 16);
  EXPECT_EQ(name->property("text").toString(), "Player");
  QQuickItem* row = image->parentItem();
  // The row is icon 16, gap 6 and name, and the badge adds 20 across and 10 down. Its width is
  // thus the name's width plus 42.
  EXPECT_EQ(badge->width(), row->implicitWidth() + 20);
  EXPECT_EQ(badge->height(), row->implicitHeight() + 10);
  EXPECT_EQ(row->implicitWidth(), 16 + 6 + name->implicitWidth());
  EXPECT_NEAR(fillOf(badge).alphaF(), 0.12, 0.005);

  QQuickItem* none = item("badgeEmpty");
  // A hidden badge also shrinks to zero, so it leaves no gap where its size is used.
  EXPECT_FALSE(none->isVisible());
  EXPECT_EQ(none->width(), 0);
  EXPECT_EQ(none->height(), 0);

  // The badge follows the manager: an unresolved source hides it.
  root->setProperty("fakeNowPlaying", QVariantMap{{"info", QVariantMap{{"source", "none"}}}});
  EXPECT_FALSE(badge->isVisible());
  EXPECT_EQ(badge->width(), 0);
}
