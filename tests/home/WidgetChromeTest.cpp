/*
 * Checks the small parts the home widgets are built from: the width function of a bar, then a
 * note, a pill, an icon and a bar as QML items in a real window. A test makes its items, gives
 * them a size and a place, and shows the window before it sends mouse events. The fixture owns the
 * items and takes them off the window at the end.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

#include "core/Qml.h"
#include "home/WidgetChrome.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

// The fraction is held between 0 and 1, and a fill above 0 is at least 5 wide: 0.01 of 200 would
// be 2 and becomes 5. Zero, negative values and NaN draw nothing.
TEST(WidgetChromeTest, BarFillWidth) {
  struct Case {
    double fraction, width, fill;
  } cases[] = {
      {0, 200, 0}, {-0.3, 200, 0}, {0.01, 200, 5}, {0.5, 200, 100}, {1, 200, 200}, {1.7, 200, 200},
      {1.7, 3, 5},  // a full bar narrower than its height stays a dot
      {std::nan(""), 200, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(WidgetChrome::barFill(c.fraction, c.width), c.fill) << c.fraction << " of " << c.width;
}

// The four views in a window, each laid out the way a widget lays it out.
struct ChromeViews : ::testing::Test {
  // The engine is declared first so that it is destroyed last, after the window and the items made
  // with it.
  QQmlEngine engine;
  QQuickWindow window;
  std::vector<std::unique_ptr<QObject>> made;

  QQuickItem* make(const char* name, const QVariantMap& props) {
    QQmlComponent component(&engine, qmlFile("home", name));
    EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    QObject* obj = component.createWithInitialProperties(props);
    EXPECT_TRUE(obj) << component.errorString().toStdString();
    // The caller owns what the component creates, so it is kept here until the fixture goes.
    made.emplace_back(obj);
    auto* item = qobject_cast<QQuickItem*>(obj);
    // Without a visual parent in the window the item would be neither drawn nor reached by the
    // mouse.
    item->setParentItem(window.contentItem());
    return item;
  }
  void show() {
    window.setColor(Qt::black);
    window.resize(320, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  void TearDown() override {
    for (auto& o : made) qobject_cast<QQuickItem*>(o.get())->setParentItem(nullptr);
  }
};

TEST_F(ChromeViews, NoteWrapsToTwoLinesAndTakesTheirHeight) {
  QQuickItem* longNote = make("WidgetNote", {{"text", QString("Nothing is planned for today, tomorrow "
                                                              "or any other day of this week, so rest")}});
  longNote->setWidth(120);
  QQuickItem* word = make("WidgetNote", {{"text", "Empty"}});
  word->setWidth(120);
  word->setY(80);
  show();
  EXPECT_EQ(longNote->property("lineCount").toInt(), 2);
  // The text needs more than two lines at 120 points, so the rest is cut off.
  EXPECT_TRUE(longNote->property("truncated").toBool());
  EXPECT_EQ(word->property("lineCount").toInt(), 1);
  // Two lines need not be exactly twice as high as one, hence 1.8 and not 2.
  EXPECT_GT(longNote->height(), 1.8 * word->height());
  EXPECT_DOUBLE_EQ(longNote->height(), longNote->implicitHeight());
}

TEST_F(ChromeViews, PillStaysOneLineAndReactsOnItsCapsuleOnly) {
  QQuickItem* pill = make("WidgetPill", {{"title", "Grant access to the calendar in the settings"}});
  pill->setWidth(120);
  pill->setPosition({10, 10});
  // The signal is declared in QML and has no C++ member to point to, so it is named by string.
  QSignalSpy clicks(pill, SIGNAL(clicked()));
  show();
  auto* label = pill->findChild<QQuickItem*>("pillLabel");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->property("lineCount").toInt(), 1);
  EXPECT_TRUE(label->property("truncated").toBool());
  // The padding adds 8 points to the label's height.
  EXPECT_DOUBLE_EQ(pill->height(), label->implicitHeight() + 8);
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(11, 11));  // corner outside the capsule
  EXPECT_EQ(clicks.count(), 0);
  // x = 70 is the middle of the pill, which runs from 10 to 130.
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(70, 10 + int(pill->height() / 2)));
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ChromeViews, IconBrightensUnderThePointer) {
  QQuickItem* icon = make("WidgetIcon", {{"symbol", "xmark"}, {"size", 10}, {"box", 24}, {"help", "Forget"}});
  icon->setPosition({40, 40});
  QSignalSpy clicks(icon, SIGNAL(clicked()));
  show();
  EXPECT_DOUBLE_EQ(icon->width(), 24);
  auto* symbol = icon->findChild<QQuickItem*>("iconSymbol");
  ASSERT_TRUE(symbol);
  // A colour channel is stored as an integer, so 0.75 comes back slightly off.
  EXPECT_NEAR(symbol->property("color").value<QColor>().alphaF(), 0.75, 0.01);
  // Starting outside the box makes the next move an entry.
  QTest::mouseMove(&window, QPoint(10, 10));
  QTest::mouseMove(&window, QPoint(42, 42));  // a corner of the box still counts
  ASSERT_TRUE(QTest::qWaitFor([&] { return icon->property("hovering").toBool(); }, test::kPatienceMs));
  EXPECT_DOUBLE_EQ(symbol->property("color").value<QColor>().alphaF(), 1.0);
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(42, 42));
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ChromeViews, BarFillFollowsTheOfferedWidth) {
  QQuickItem* bar = make("WidgetBar", {{"fraction", 0.01}, {"color", QColor(Qt::green)}});
  bar->setWidth(200);
  show();
  auto* fill = bar->findChild<QQuickItem*>("barFill");
  ASSERT_TRUE(fill);
  EXPECT_DOUBLE_EQ(bar->height(), 5);
  // 0.01 of 200 is 2, raised to 5, so the fill is as wide as the bar is high.
  EXPECT_DOUBLE_EQ(fill->width(), 5);
  bar->setProperty("fraction", 0.5);
  EXPECT_DOUBLE_EQ(fill->width(), 100);
  bar->setWidth(300);
  // The fraction is still 0.5; the new width alone has to update the fill.
  EXPECT_DOUBLE_EQ(fill->width(), 150);
  bar->setProperty("fraction", -0.3);
  // Below zero the fill is hidden, not just narrowed.
  EXPECT_FALSE(fill->isVisible());
}

}  // namespace
}  // namespace pebra
