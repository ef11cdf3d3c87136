/*
 * Renders the level indicator, the side items and a water reminder in a real window and saves a
 * picture of each; the indicator's picture is also sampled at points inside and outside its fill.
 * Every test goes through a Stage: load() creates the view, sizes the window to it and waits for
 * exposure, and shoot() then waits for rest, grabs the window and saves. shoot() needs a
 * successful load(), which is why the tests assert on its result.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "alerts/HUDActivity.h"
#include "alerts/Reminders.h"
#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "notch/blocks/PanelBlocks.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra {

namespace {

// Holds one view with its own window and engine. Members are destroyed in reverse order, so the
// view goes first, then the window, then the engine.
struct Stage {
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QObject> obj;
  QQuickItem* view = nullptr;

  Stage() {
    window.setColor(Qt::black);
  }
  ~Stage() {
    // view is null when loading failed. Otherwise it leaves the scene before obj deletes it.
    if (view) view->setParentItem(nullptr);
  }
  // Returns false when the component has errors, when its root is not an item, or when the window
  // is not exposed in time. An empty size means the view's own implicit size. The window gets the
  // same size as the view, so positions in the picture are view positions times the device pixel
  // ratio.
  bool load(const QUrl& url, const QVariantMap& props, QSizeF size = {}) {
    QQmlComponent component(&engine, url);
    if (!component.isReady()) {
      ADD_FAILURE() << component.errorString().toStdString();
      return false;
    }
    obj.reset(component.createWithInitialProperties(props));
    view = qobject_cast<QQuickItem*>(obj.get());
    if (!view) return false;
    if (size.isEmpty()) size = {view->implicitWidth(), view->implicitHeight()};
    view->setParentItem(window.contentItem());
    view->setSize(size);
    window.resize(size.toSize());
    window.show();
    return QTest::qWaitForWindowExposed(&window, test::kPatienceMs);
  }
  // The checks here do not stop the run: a view that keeps moving or a failed save is reported,
  // and the picture is still returned for sampling.
  QImage shoot(const QString& name) {
    EXPECT_TRUE(test::waitUntilStill(view)) << test::movingUnder(view).join(", ").toStdString();
    QImage img = window.grabWindow();
    EXPECT_TRUE(test::saveShot(img, "hud-reminders/" + name));
    return img;
  }
};

// Compares channel by channel. With the track's 41 and a tolerance of 25, each channel may lie
// between 16 and 66.
bool near(QColor a, QColor b, int tolerance = 40) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(HudShotsTest, IndicatorFillsToItsLevel) {
  struct Case {
    const char* kind;
    double value;
    const char* file;
  };
  for (const Case& c : {Case{"volume", 0.5, "hud-volume-50.png"}, Case{"mute", 0, "hud-mute.png"},
                        Case{"brightness", 0.8, "hud-brightness-80.png"}, Case{"volume", 1.0, "hud-volume-100.png"}}) {
    SCOPED_TRACE(c.file);
    // A new stage for each case, so no animation or level carries over from the one before.
    Stage s;
    ASSERT_TRUE(s.load(pebra::qmlFile("alerts", "HUDActivityView"),
                       {{"kind", c.kind}, {"value", c.value}, {"token", 1}, {"hasNotch", true}, {"notchHeight", 32}},
                       {400, 32 + 5 + 28 + 11}));
    const QImage img = s.shoot(QString::fromLatin1(c.file));
    const double dpr = img.devicePixelRatio();
    // The middle line of the bar: 32 for the notch plus 5 puts its top at 37, and half of its
    // height of 28 adds 14, giving 51 before scaling.
    const int y = int((37 + 14) * dpr);
    // The bar keeps 21 free on both sides, so it is 400 - 42 = 358 wide.
    const int barLeft = 21, barWidth = 400 - 42;
    const QColor fill = HUDActivity::fillColor(HUDActivity::of(QString::fromLatin1(c.kind)));
    const QColor track(41, 41, 41);
    const double level = HUDActivity::level(HUDActivity::of(QString::fromLatin1(c.kind)), c.value);
    // Sample a point a fifth of the bar inside the liquid edge, away from the wave and the texts.
    if (level > 0.3) {
      // At level 0.5 this is 0.35 of the bar, x = 21 + 358 × 0.35, about 146. Levels up to 0.3 are
      // skipped, as the point would come close to the bar's left end.
      const QColor in = img.pixelColor(int((barLeft + barWidth * (level - 0.15)) * dpr), y);
      EXPECT_TRUE(near(in, fill)) << in.name().toStdString();
    }
    if (level < 0.7) {
      // A third of the way into the empty part: at level 0.5 that is two thirds of the bar, x
      // about 260. From 0.7 upwards too little track is left to sample.
      const QColor out = img.pixelColor(int((barLeft + barWidth * (level + (1 - level) / 3)) * dpr), y);
      EXPECT_TRUE(near(out, track, 25)) << out.name().toStdString();
    }
  }
}

TEST(HudShotsTest, SideItems) {
  UserDefaults::standard().setValue("pebra.lang", QStringLiteral("en"));
  // Copies the default locale in force, so it has to be taken before the next line replaces it.
  // Language and locale are pinned because dates and numbers appear in the pictures.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Case {
    const char* left;
    const char* right;
    const char* file;
  };
  for (const Case& c : {Case{"date", "battery", "sides-date-battery.png"}, Case{"clock", "lunar", "sides-clock-lunar.png"},
                        Case{"cpu", "water", "sides-cpu-water.png"}, Case{"event", "weather", "sides-event-weather.png"},
                        Case{"network", "temp", "sides-network-temp.png"}}) {
    SCOPED_TRACE(c.file);
    Stage s;
    // All five cases get the same values, whichever items they show. The temperature is marked as
    // warning, and further down the battery is at 18% unplugged and the water count of 9 is past
    // its goal of 8.
    const QVariantMap stats{{"cpu", QVariantMap{{"fraction", 0.42}, {"value", "42%"}, {"warns", false}}},
                            {"temp", QVariantMap{{"fraction", 0.9}, {"value", "93°"}, {"warns", true}}},
                            {"down", 1.5 * 1024 * 1024}};
    ASSERT_TRUE(s.load(pebra::qmlFile("notch/sides", "SidesActivityView"),
                       {{"leftItem", c.left}, {"rightItem", c.right}, {"notchWidth", 180}, {"closedHeight", 32},
                        {"hasPower", true}, {"powerPercent", 18}, {"powerPlugged", false}, {"waterCount", 9},
                        {"waterGoal", 8}, {"stats", stats}}));
    // The width depends on the notch and not on the items chosen: 180 + 156 = 336 in all cases.
    EXPECT_EQ(s.view->implicitWidth(), 180 + 156);
    s.shoot(QString::fromLatin1(c.file));
  }
  UserDefaults::standard().remove("pebra.lang");
  QLocale::setDefault(before);
}

TEST(HudShotsTest, ReminderAlert) {
  Stage s;
  ReminderClock::Plan plan;
  plan.waterGoal = 8;
  const NotchAlert alert = Reminders::alert(ReminderClock::Kind::water, plan, 3);
  ASSERT_TRUE(s.load(pebra::qmlFile("alerts", "NotchAlertView"), {{"alert", QVariant::fromValue(alert)},
                                                        {"notchWidth", 180},
                                                        {"hasNotch", true},
                                                        {"notchHeight", 32}}));
  // Nothing in the picture is compared here. The test passes when the view loads, comes to rest
  // and its picture is saved.
  s.shoot(QStringLiteral("reminder-water.png"));
}

}  // namespace
}  // namespace pebra
