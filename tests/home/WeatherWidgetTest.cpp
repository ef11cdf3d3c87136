/*
 * Checks how weather readings turn into colours, degrees, a dot on the day's range and layered
 * icons, first as plain functions and then in the widget. The widget runs over a real manager with
 * a fake network and a fake clock: choosing a place opens a request, reading() answers the latest
 * one, and the view goes from its note to the face. The locale for the units and the handler that
 * opens the settings are process-wide, so the tests set them and put them back.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QQmlComponent>
#include <QTest>
#include <cmath>
#include <memory>

#include "HomeView.h"
#include "core/UserDefaults.h"
#include "home/WeatherFace.h"
#include "home/WeatherWidgetModel.h"
#include "notch/blocks/SymbolTable.h"
#include "notch/strips/ActionRunner.h"
#include "services/WeatherManager.h"
#include "support/FakeClock.h"
#include "support/FakeHttps.h"

namespace pebra {
namespace {

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

// The units follow a given locale for one scope.
struct Units {
  explicit Units(const char* locale) {
    WeatherFace::unitsLocale() = [l = QLocale(QString::fromLatin1(locale))] { return l; };
  }
  // This puts back the system's locale and not the one found before, so scopes of this type must
  // not be nested.
  ~Units() {
    WeatherFace::unitsLocale() = [] { return QLocale::system(); };
  }
};

TEST(WeatherFaceTest, WarmthUnitsAndTheDot) {
  const QColor cold = rgb(0.5, 0.74, 1.0), mild = rgb(0.42, 0.85, 0.82), warm = rgb(1.0, 0.8, 0.36),
               hot = rgb(1.0, 0.52, 0.4);
  // A band begins at its lower limit, 12, 22 or 30, and the raw value is compared: 11.99 is still
  // cold and 21.99 still mild, though both would be shown rounded up.
  const std::pair<double, QColor> bands[] = {{-0.5, cold}, {11.99, cold}, {12, mild}, {21.5, mild}, {21.99, mild},
                                             {22, warm},   {29.9, warm},  {30, hot},  {41, hot}};
  for (const auto& [c, colour] : bands) EXPECT_EQ(WeatherFace::warmth(c), colour) << c;

  {
    Units us("en_US");
    EXPECT_EQ(WeatherFace::degrees(21.5), "71°");  // 70.7 °F; the colour stays the Celsius one
    // -0.5 °C is 31.1 °F.
    EXPECT_EQ(WeatherFace::degrees(-0.5), "31°");
  }
  {
    Units metric("en_GB");
    EXPECT_EQ(WeatherFace::degrees(21.5), "22°");
    // Halves round away from zero, 21.5 to 22 and -0.5 to -1.
    EXPECT_EQ(WeatherFace::degrees(-0.5), "-1°");
  }
  EXPECT_FALSE(WeatherFace::fahrenheit(QLocale("vi_VN")));
  EXPECT_TRUE(WeatherFace::fahrenheit(QLocale("en_US")));

  struct Dot {
    double celsius, low, high, x;
  } dots[] = {
      {5, 5, 15, 0},   {2, 5, 15, 0},       {15, 5, 15, 37}, {20, 5, 15, 37}, {10, 5, 15, 18.5},
      {7.5, 5, 15, 9.25}, {9, 9, 9, 18.5}, {9, 12, 4, 18.5}, {std::nan(""), 5, 15, 0},
  };
  // The dot travels 37 points in proportion to the day's range: 7.5 between 5 and 15 is a quarter,
  // 9.25. Values outside the range stop at the ends, and a range that is empty or reversed puts
  // the dot in the middle at 18.5, with no division by zero. NaN goes to the left end.
  for (const Dot& d : dots) EXPECT_DOUBLE_EQ(WeatherFace::dotOffset(d.celsius, d.low, d.high), d.x) << d.celsius;
}

TEST(WeatherFaceTest, SymbolColoursAndGlyphs) {
  const QColor cloud = rgb(0.74, 0.82, 0.93), sun = rgb(1.0, 0.8, 0.3), moon = rgb(0.76, 0.74, 1.0),
               rain = rgb(0.36, 0.66, 1.0);
  // Fog's second colour differs from the cloud's in its alpha alone.
  QColor faint = cloud;
  faint.setAlphaF(0.6f);
  struct Case {
    qint64 code;
    bool day;
    const char* symbol;
    QColor primary, secondary;
  } cases[] = {
      {0, true, "sun.max.fill", sun, sun},          {0, false, "moon.stars.fill", moon, sun},
      {2, true, "cloud.sun.fill", cloud, sun},      {2, false, "cloud.moon.fill", cloud, moon},
      {3, true, "cloud.fill", cloud, cloud},        {45, true, "cloud.fog.fill", cloud, faint},
      {53, true, "cloud.drizzle.fill", cloud, rain}, {66, false, "cloud.rain.fill", cloud, rain},
      {82, true, "cloud.rain.fill", cloud, rain},   {85, true, "cloud.snow.fill", cloud, Qt::white},
      {95, true, "cloud.bolt.fill", cloud, sun},    {90, true, "cloud.fill", cloud, cloud},
  };
  const QFontMetrics font{QFont(SymbolTable::fontFamily())};
  for (const Case& c : cases) {
    const WeatherNow now{10, 12, 8, c.code, c.day};
    ASSERT_EQ(now.icon(), c.symbol) << c.code;
    // Code 90 has no symbol of its own and falls back to the plain cloud, whose two colours are
    // the same.
    const auto [primary, secondary] = WeatherIcon::colors(now.icon());
    EXPECT_EQ(primary, c.primary) << c.symbol;
    EXPECT_EQ(secondary, c.secondary) << c.symbol;
    // Every glyph is in the symbol font and takes one of the two colours;
    // two colours need two glyphs at least.
    const QList<WeatherIcon::Layer> layers = WeatherIcon::layers(now.icon());
    ASSERT_FALSE(layers.isEmpty());
    QSet<QRgb> used;
    for (const WeatherIcon::Layer& l : layers) {
      // The glyph is read as a full code point, since one outside the basic plane takes two
      // QChars.
      EXPECT_TRUE(font.inFontUcs4(l.glyph.toUcs4().value(0))) << c.symbol;
      EXPECT_TRUE(l.color == primary || l.color == secondary) << c.symbol;
      // rgba() keeps the alpha; without it the two colours of fog would count as one.
      used << l.color.rgba();
    }
    // With two different colours, both have to turn up among the layers.
    EXPECT_EQ(used.size(), primary == secondary ? 1 : 2) << c.symbol;
  }
  EXPECT_EQ(WeatherNow({10, 12, 8, 90, true}).text(), "");
}

// The widget over a manager on a fake network.
struct WeatherView : HomeView {
  UserDefaults defaults{test::tempRoot() + "/weather-widget-defaults.json"};
  test::FakeClock clock;
  test::FakeHttps https;
  const QDateTime base = QDateTime(QDate(2025, 3, 4), QTime(9, 0), Qt::UTC);
  std::unique_ptr<WeatherManager> weather;
  QStringList opened;

  void SetUp() override {
    // The defaults live in a file under the test root, so a place saved earlier could still be
    // there. It goes before the manager is built, and the widget starts with no city.
    defaults.remove("weatherPlace");
    WeatherManager::Environment env;
    env.client = &https;
    // The fake clock counts seconds, so its time is added to the base in milliseconds. Advancing
    // it is how the tests make a reading old.
    env.now = [this] { return base.addMSecs(qint64(std::llround(clock.now() * 1000))); };
    env.defaults = &defaults;
    env.language = [] { return AppLang::English; };
    env.forecastBase = "https://forecast.test";
    env.geocodingBase = "https://geo.test";
    weather = std::make_unique<WeatherManager>(std::move(env));
    // The handler captures this fixture, so TearDown has to clear it before the fixture goes.
    ActionRunner::setOpenSettings([this](AppSettings&, const QString& panel) { opened << panel; });
  }
  void TearDown() override {
    HomeView::TearDown();
    // The view belongs to the base class and would outlive the manager declared here, so it is
    // dropped while the manager still exists.
    view.reset();
    ActionRunner::setOpenSettings({});
  }
  static QByteArray forecast(double now, double high, double low, int code, bool day) {
    // Each arg() fills the lowest marker left, so the calls follow the order of the markers: the
    // code and the day flag come before the high and the low. The daily values are lists with one
    // entry, today's.
    return QStringLiteral(R"({"current":{"time":"2025-03-04T10:00","temperature_2m":%1,"weather_code":%2,)"
                          R"("is_day":%3},"daily":{"temperature_2m_max":[%4],"temperature_2m_min":[%5]}})")
        .arg(now)
        .arg(code)
        .arg(day ? 1 : 0)
        .arg(high)
        .arg(low)
        .toUtf8();
  }
  void reading(double now, double high, double low, int code, bool day) {
    // An open request is needed, or the answer would go to one already answered. A failed ASSERT
    // leaves this helper, not the test that called it.
    ASSERT_GT(https.open(), 0);
    https.answer(int(https.requests.size()) - 1, 200, forecast(now, high, low, code, day));
  }
  // As the view holds it: eight bits a channel.
  QRgb colour(const QString& name) { return item(name)->property("color").value<QColor>().rgba(); }
};

TEST_F(WeatherView, PromptLoadingFailedAndTheFace) {
  Units us("en_US");
  load("WeatherWidget", {{"weather", QVariant::fromValue(weather.get())}}, QSize(264, 100));
  EXPECT_EQ(text("weatherNote"), "No city chosen");
  EXPECT_TRUE(visible("weatherChoose"));
  EXPECT_FALSE(visible("weatherFace"));
  EXPECT_TRUE(shot("weather-noplace.png"));
  click("weatherChoose");
  EXPECT_EQ(opened, QStringList{"home"});

  // A place: loading until the reading, then the face.
  weather->setPlace(WeatherPlace{"A very long place name that cannot fit", "Region", 52.52, 13.41});
  EXPECT_EQ(text("weatherNote"), "Loading");
  EXPECT_FALSE(visible("weatherChoose"));
  // Setting the place has already sent the request answered here. Code 2 with the day flag off
  // gives the moon behind a cloud.
  reading(21.5, 25, 15, 2, false);
  ASSERT_TRUE(visible("weatherFace"));
  EXPECT_FALSE(visible("weatherNote"));
  EXPECT_EQ(text("weatherDegrees"), "71°");
  EXPECT_EQ(colour("weatherDegrees"), WeatherFace::warmth(21.5).rgba());
  EXPECT_EQ(text("weatherCondition"), "Partly cloudy");
  EXPECT_EQ(text("weatherLow"), "59°");
  EXPECT_EQ(text("weatherHigh"), "77°");
  EXPECT_EQ(colour("weatherHigh"), WeatherFace::warmth(25).rgba());
  EXPECT_EQ(item("weatherIcon")->property("symbol"), "cloud.moon.fill");
  // 21.5 between 15 and 25 is 0.65 of the way along the 37 points; the dot works in Celsius even
  // while the texts are in Fahrenheit.
  EXPECT_DOUBLE_EQ(item("weatherDot")->x(), 37 * 0.65);
  EXPECT_EQ(item("weatherCity")->property("lineCount"), 1);
  EXPECT_TRUE(item("weatherCity")->property("truncated").toBool());
  EXPECT_TRUE(shot("weather-face.png"));

  // Shown again within the half hour: no fetch; later: one.
  const qsizetype asked = https.requests.size();
  view->setVisible(false);
  view->setVisible(true);
  EXPECT_EQ(https.requests.size(), asked);
  // One second past the 1800 of the half hour.
  clock.advance(1801);
  view->setVisible(false);
  view->setVisible(true);
  ASSERT_EQ(https.requests.size(), asked + 1);
  // A code without a text leaves the condition empty, and the face still shows the reading with a
  // plain cloud.
  reading(-0.5, 3, -4, 90, true);
  EXPECT_EQ(text("weatherCondition"), "");
  EXPECT_EQ(item("weatherIcon")->property("symbol"), "cloud.fill");

  // Three hours without a good reading: unavailable.
  clock.advance(10801);
  // 10801 s is one second more than three hours, and the last good reading is now older than that.
  // The failure must go to the request this call opens.
  weather->refreshIfNeeded();
  https.fail(int(https.requests.size()) - 1);
  EXPECT_EQ(text("weatherNote"), "Weather is unavailable");
  EXPECT_FALSE(visible("weatherFace"));
  EXPECT_TRUE(shot("weather-failed.png"));
}

TEST_F(WeatherView, MetricFaceAndEverySymbol) {
  Units metric("en_GB");
  weather->setPlace(WeatherPlace{"Oslo", "Norway", 59.9, 10.7});
  // The reading arrives before the view is loaded, so the face has to come from what the manager
  // already holds. High and low are equal, which puts the dot at 18.5.
  reading(-0.5, -0.5, -0.5, 66, true);
  load("WeatherWidget", {{"weather", QVariant::fromValue(weather.get())}}, QSize(264, 100));
  EXPECT_EQ(text("weatherDegrees"), "-1°");
  EXPECT_EQ(colour("weatherDegrees"), WeatherFace::warmth(-0.5).rgba());
  EXPECT_EQ(item("weatherIcon")->property("symbol"), "cloud.rain.fill");
  EXPECT_EQ(text("weatherCondition"), "Rain");
  EXPECT_DOUBLE_EQ(item("weatherDot")->x(), 18.5);
  EXPECT_TRUE(shot("weather-metric.png"));

  // Every symbol at the face's size, for the eye.
  QQmlComponent row(&engine);
  row.setData(R"(
      import QtQuick
      import Pebra.Home
      Row {
          spacing: 8
          Repeater {
              model: [[0, 1], [0, 0], [2, 1], [2, 0], [3, 1], [45, 1], [51, 1], [61, 1], [71, 1], [95, 1]]
              delegate: WeatherIcon {
                  required property var modelData
                  size: 29
                  now: ({ icon: ["sun.max.fill", "moon.stars.fill", "cloud.sun.fill", "cloud.moon.fill",
                                 "cloud.fill", "cloud.fog.fill", "cloud.drizzle.fill", "cloud.rain.fill",
                                 "cloud.snow.fill", "cloud.bolt.fill"][index] })
                  required property int index
              }
          }
      })",
              QUrl("qrc:/icons.qml"));
  // The QML is given inline, so an error in it shows up here with its text and not as a null item
  // later.
  ASSERT_TRUE(row.isReady()) << row.errorString().toStdString();
  std::unique_ptr<QQuickItem> icons(qobject_cast<QQuickItem*>(row.create()));
  ASSERT_TRUE(icons);
  // The widget shares the window and would otherwise be in the picture behind the icons.
  view->setVisible(false);
  // This sets the visual parent; the unique_ptr still owns the row.
  icons->setParentItem(window.contentItem());
  icons->setPosition({8, 8});
  // An icon and its gap take 29 + 8 = 37 points, and 16 are added for the margins.
  window.resize(10 * 37 + 16, 29 + 16);
  EXPECT_TRUE(test::waitUntilStill(icons.get()) && test::saveShot(window.grabWindow(), "home/weather-symbols.png"));
  icons->setParentItem(nullptr);
}

}  // namespace
}  // namespace pebra
