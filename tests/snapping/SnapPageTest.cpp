// The snap page: the region drawing of each tile, and the page drawn
// offscreen with and without a highlight.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "core/Qml.h"
#include "snapping/SnapController.h"
#include "snapping/SnapPage.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

using namespace pebra;
using L = SnapLayout;

namespace {

QColor white(double a) { return QColor::fromRgbF(1, 1, 1, float(a)); }

bool near(const QRectF& a, const QRectF& b) {
  return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9 && std::abs(a.width() - b.width()) < 1e-9 &&
         std::abs(a.height() - b.height()) < 1e-9;
}

}  // namespace

TEST(SnapPageRegions, UnitRectanglesAndThirdsInsideTheInnerArea) {
  const QRectF inner = SnapPage::innerRect();
  ASSERT_EQ(inner, QRectF(7, 7, 54, 34));

  // topLeft: one rectangle over the top-left quarter, inset 1.8.
  const auto topLeft = SnapPage::regions(L::topLeft, false, inner);
  ASSERT_EQ(topLeft.size(), 1);
  EXPECT_TRUE(near(topLeft[0].rect, QRectF(8.8, 8.8, 23.4, 13.4)));
  EXPECT_EQ(topLeft[0].color, white(0.52));
  EXPECT_EQ(topLeft[0].radius, 3.5);
  EXPECT_EQ(SnapPage::regions(L::topLeft, true, inner)[0].color, white(1.0));

  // maximize lit: the whole inner area, bright.
  const auto max = SnapPage::regions(L::maximize, true, inner);
  ASSERT_EQ(max.size(), 1);
  EXPECT_TRUE(near(max[0].rect, QRectF(8.8, 8.8, 50.4, 30.4)));

  // The thirds: three cells of 18, the layout's own active.
  for (const auto& [layout, on] : {std::pair{L::leftThird, 0}, {L::centerThird, 1}, {L::rightThird, 2}}) {
    for (const bool lit : {false, true}) {
      const auto cells = SnapPage::regions(layout, lit, inner);
      ASSERT_EQ(cells.size(), 3);
      for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(near(cells[i].rect, QRectF(7 + 18 * i + 1.8, 8.8, 14.4, 30.4))) << i;
        EXPECT_EQ(cells[i].color, i == on ? white(lit ? 1.0 : 0.52) : white(lit ? 0.30 : 0.18))
            << enumName::rawValue(layout).toStdString() << " " << i << " lit " << lit;
      }
    }
  }

  // A rectangle smaller than its inset keeps its centre at size zero.
  const auto tiny = SnapPage::regions(L::rightHalf, false, QRectF(10, 10, 2, 3));
  EXPECT_EQ(tiny[0].rect, QRectF(11.5, 11.5, 0, 0));
}

TEST(SnapPageRegions, TilesAndTheRow) {
  const SnapPage::Tile dim = SnapPage::icon(false), lit = SnapPage::icon(true);
  EXPECT_EQ(dim.fill, white(0.05));
  EXPECT_EQ(dim.border, white(0.32));
  EXPECT_EQ(dim.scale, 1.0);
  EXPECT_EQ(lit.fill, white(0.12));
  EXPECT_EQ(lit.border, white(0.95));
  EXPECT_EQ(lit.scale, 1.08);
  EXPECT_EQ(SnapPage::rowWidth(), 788);
  EXPECT_EQ(SnapPage().layouts(), (QStringList{"topLeft", "bottomLeft", "topRight", "bottomRight", "leftHalf",
                                               "maximize", "rightHalf", "leftThird", "centerThird", "rightThird"}));
  EXPECT_TRUE(SnapPage::regions(QStringLiteral("bogus"), true).isEmpty());
}

namespace {

class SnapPageView : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::black);
    window->resize(868, 200);
    engine = std::make_unique<QQmlEngine>();
    QQmlComponent component(engine.get(), qmlFile("snapping", "SnapWindowView"));
    page = qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"snap", QVariant::fromValue<QObject*>(&snap)}}));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    page->setParentItem(window->contentItem());
    page->setX(40);
    page->setY(18);
    page->setWidth(788);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::kPatienceMs));
  }
  void TearDown() override {
    delete page;
    window.reset();
    engine.reset();
  }
  // Repeaters' items have no object parent: searched through the items.
  QQuickItem* item(const QString& name) const {
    for (QObject* o : test::objectsUnder(page))
      if (o->objectName() == name) return qobject_cast<QQuickItem*>(o);
    return nullptr;
  }
  QQuickItem* tile(const char* layout) const { return item(QStringLiteral("tile-") + QLatin1String(layout)); }
  // The colours of a tile's rectangles, bottom to top (background, the
  // regions, border).
  QList<QColor> colours(QQuickItem* t) const {
    QList<QColor> out;
    for (QQuickItem* child : t->childItems())
      if (child->inherits("QQuickRectangle")) out << child->property("color").value<QColor>();
    return out;
  }
  QImage settledShot(const QString& name) {
    EXPECT_TRUE(test::waitUntilStill(page)) << test::movingUnder(page).join(", ").toStdString();
    const QImage shot = window->grabWindow();
    EXPECT_TRUE(test::saveShot(shot, QStringLiteral("snap-page/") + name));
    return shot;
  }

  SnapController snap;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* page = nullptr;
};

}  // namespace

TEST_F(SnapPageView, TenTilesInA788Row) {
  QQuickItem* row = item(QStringLiteral("tiles"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->width(), 788);
  const QQuickItem* first = tile("topLeft");
  const QQuickItem* last = tile("rightThird");
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->size(), QSizeF(68, 48));
  EXPECT_EQ(last->mapToItem(row, QPointF(68, 0)).x(), 788);
  // Centred in the page, which the panel centres on the notch.
  EXPECT_EQ(row->mapToItem(page, QPointF(0, 0)).x(), (page->width() - 788) / 2);
  EXPECT_GT(row->mapToItem(page, QPointF(0, 0)).y(), 18);  // the title row above, 18 apart
}

TEST_F(SnapPageView, TheHighlightLightsItsTileOnly) {
  settledShot(QStringLiteral("01-none.png"));
  for (const char* l : {"topLeft", "maximize", "centerThird"}) {
    EXPECT_EQ(tile(l)->scale(), 1.0) << l;
    EXPECT_EQ(colours(tile(l)).first(), white(0.05)) << l;
  }
  snap.setHighlight(L::maximize);
  const QImage lit = settledShot(QStringLiteral("02-maximize.png"));
  QQuickItem* max = tile("maximize");
  EXPECT_NEAR(max->scale(), 1.08, 0.002);
  EXPECT_EQ(colours(max), (QList<QColor>{white(0.12), white(1.0), Qt::transparent}));
  EXPECT_EQ(tile("leftHalf")->scale(), 1.0);
  // The region of the lit tile is white in the picture: its centre.
  const QPointF c = max->mapToScene(QPointF(34, 24));
  EXPECT_GT(qGray(lit.pixel(c.toPoint())), 240);

  // The thirds: the middle cell of centerThird is the active one.
  const QList<QColor> thirds = colours(tile("centerThird"));
  EXPECT_EQ(thirds.mid(1, 3), (QList<QColor>{white(0.18), white(0.52), white(0.18)}));

  // A layout without a tile lights none.
  snap.setHighlight(L::centerTwoThirds);
  settledShot(QStringLiteral("03-no-tile.png"));
  for (const QString& l : SnapPage().layouts())
    EXPECT_EQ(tile(l.toLatin1().constData())->scale(), 1.0) << l.toStdString();
}
