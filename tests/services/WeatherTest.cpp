// The weather service: conditions, temperatures, replies, the refresh rule,
// choosing places and searching.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUrlQuery>
#include <cmath>
#include <limits>

#include "core/UserDefaults.h"
#include "services/WeatherManager.h"
#include "services/WeatherReplies.h"
#include "support/FakeClock.h"
#include "support/FakeHttps.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

using namespace pebra;

namespace {

// The values match WeatherNow{7.4, 9.1, 2.3, 61, true}: current temperature, highest, lowest, code
// and day. Tests use this body wherever a good answer is needed.
const QByteArray kForecast =
    R"({"latitude":52.52,"current":{"time":"2025-03-04T10:00","temperature_2m":7.4,"weather_code":61,"is_day":1},)"
    R"("daily":{"temperature_2m_max":[9.1],"temperature_2m_min":[2.3]}})";
const WeatherPlace kBerlin{"Berlin", "Land Berlin, Germany", 52.52, 13.41};
const WeatherPlace kHanoi{"Hà Nội", "Vietnam", 21.03, 105.85};

// Decodes fully, so that escaped commas and letters compare as plain text.
QString item(const QUrl& url, const QString& key) {
  return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

}  // namespace

// Day and night change the symbol only for clear and partly cloudy skies, never the text. Codes
// outside the known ones, also those between two groups such as 68 and 70, give an empty text and
// a plain cloud.
TEST(WeatherNow, ConditionTextsAndSymbols) {
  struct Case {
    qint64 code;
    bool day;
    const char* text;
    const char* icon;
  };
  const Case cases[] = {
      {0, true, "Clear", "sun.max.fill"},       {0, false, "Clear", "moon.stars.fill"},
      {2, true, "Partly cloudy", "cloud.sun.fill"}, {1, false, "Partly cloudy", "cloud.moon.fill"},
      {3, false, "Cloudy", "cloud.fill"},       {48, true, "Fog", "cloud.fog.fill"},
      {56, true, "Drizzle", "cloud.drizzle.fill"}, {66, true, "Rain", "cloud.rain.fill"},
      {81, false, "Rain", "cloud.rain.fill"},   {77, true, "Snow", "cloud.snow.fill"},
      {86, true, "Snow", "cloud.snow.fill"},    {96, true, "Thunderstorm", "cloud.bolt.fill"},
      {70, true, "", "cloud.fill"},             {68, true, "", "cloud.fill"},
      {-1, true, "", "cloud.fill"},             {100, false, "", "cloud.fill"},
  };
  // The texts are translated, so English is set in the shared defaults and removed at the end, to
  // leave the next test unaffected.
  UserDefaults::standard().setValue("pebra.lang", "en");
  for (const Case& c : cases) {
    const WeatherNow w{10, 12, 8, c.code, c.day};
    EXPECT_EQ(w.text(), QString::fromUtf8(c.text)) << c.code;
    EXPECT_EQ(w.icon(), QString::fromUtf8(c.icon)) << c.code;
  }
  UserDefaults::standard().remove("pebra.lang");
}

// Halves are rounded away from zero, so -0.5 gives -1, and -0.4 gives 0 without a minus sign.
// Fahrenheit is rounded after the conversion: 0.2 °C is 32.36 and shows as 32. What is not finite
// or does not fit a 64-bit integer (about 9.22e18) shows as "--".
TEST(WeatherNow, Degrees) {
  struct Case {
    double celsius;
    bool fahrenheit;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {21.5, false, "22°"}, {-0.5, false, "-1°"}, {-0.4, false, "0°"}, {20, true, "68°"},
      {-40, true, "-40°"},  {0.2, true, "32°"},   {std::nan(""), false, "--"}, {inf, false, "--"},
      {-inf, true, "--"},   {1e19, false, "--"},  {-9.3e18, false, "--"},
  };
  for (const Case& c : cases) EXPECT_EQ(WeatherNow::degrees(c.celsius, c.fahrenheit), QString::fromUtf8(c.text))
      << c.celsius;
}

TEST(WeatherReplies, Forecast) {
  EXPECT_EQ(weatherReply::forecast(kForecast), (WeatherNow{7.4, 9.1, 2.3, 61, true}));
  // Empty daily lists are allowed, and the current temperature then stands in for highest and
  // lowest: 3 gives 3, 3, 3. Otherwise the first entry counts, and a null there spoils the reply.
  // A code of 2.0 passes as a whole number while 2.5 does not, and is_day means day only when it
  // is 1.
  struct Case {
    const char* body;
    std::optional<WeatherNow> now;
  };
  const Case cases[] = {
      {R"({"current":{"temperature_2m":3,"weather_code":0,"is_day":0},"daily":{"temperature_2m_max":[],"temperature_2m_min":[]}})",
       WeatherNow{3, 3, 3, 0, false}},
      {R"({"current":{"temperature_2m":3,"weather_code":2.0,"is_day":2},"daily":{"temperature_2m_max":[5,6],"temperature_2m_min":[1]}})",
       WeatherNow{3, 5, 1, 2, false}},
      {R"({"current":{"temperature_2m":3,"weather_code":2.5,"is_day":1},"daily":{"temperature_2m_max":[],"temperature_2m_min":[]}})",
       std::nullopt},
      {R"({"current":{"temperature_2m":"3","weather_code":2,"is_day":1},"daily":{"temperature_2m_max":[],"temperature_2m_min":[]}})",
       std::nullopt},
      {R"({"current":{"temperature_2m":3,"weather_code":2,"is_day":1},"daily":{"temperature_2m_max":[null],"temperature_2m_min":[]}})",
       std::nullopt},
      {R"({"current":{"temperature_2m":3,"weather_code":2,"is_day":1}})", std::nullopt},
      {R"({"current":{"weather_code":2,"is_day":1},"daily":{"temperature_2m_max":[],"temperature_2m_min":[]}})",
       std::nullopt},
      {"[]", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(weatherReply::forecast(c.body), c.now) << c.body;
}

TEST(WeatherReplies, Places) {
  const auto places = weatherReply::places(
      R"({"results":[{"name":"Berlin","latitude":52.52437,"longitude":13.41053,"admin1":"Land Berlin","country":"Germany"},)"
      R"({"name":"Only country","latitude":0.125,"longitude":-0.125,"country":"Ghana"},)"
      R"({"name":"Nowhere","latitude":1.005,"longitude":2,"admin1":null},)"
      R"({"name":"Empty","latitude":1,"longitude":2,"admin1":"","country":"X"}]})");
  ASSERT_TRUE(places);
  // Coordinates are rounded to two decimals with halves away from zero, so 0.125 becomes 0.13. The
  // region joins admin1 and country with a comma. A null admin1 counts as absent, but an empty one
  // is still joined, which gives ", X".
  EXPECT_EQ(*places, (QList<WeatherPlace>{{"Berlin", "Land Berlin, Germany", 52.52, 13.41},
                                          {"Only country", "Ghana", 0.13, -0.13},
                                          {"Nowhere", "", 1, 2},  // 1.005 × 100 is just below 100.5
                                          {"Empty", ", X", 1, 2}}));
  // A reply without "results" is a good answer that found nothing. It gives an empty list, not the
  // missing value that stands for an unreadable reply below.
  EXPECT_EQ(weatherReply::places(R"({"generationtime_ms":0.5})"), QList<WeatherPlace>{});
  for (const char* bad : {R"({"results":[{"latitude":1,"longitude":2}]})",
                          R"({"results":[{"name":"A","latitude":1,"longitude":2,"country":3}]})",
                          R"({"results":{}})", R"({"results":[1]})", "null", "<html>"}) {
    EXPECT_FALSE(weatherReply::places(bad)) << bad;
  }
}

TEST(WeatherRequests, AddressesAndQueryItems) {
  // The base ends with a slash here and has none in the search below; both must lead to a path
  // with a single slash.
  const QUrl f = WeatherManager::forecastUrl("https://api.example.org/", WeatherPlace{"A", "", 52.52, 13});
  EXPECT_EQ(f.path(), "/v1/forecast");
  EXPECT_EQ(f.host(), "api.example.org");
  QStringList keys;
  for (const auto& [k, v] : QUrlQuery(f).queryItems()) keys << k;
  EXPECT_EQ(keys, (QStringList{"latitude", "longitude", "current", "daily", "timezone", "forecast_days"}));
  EXPECT_EQ(item(f, "latitude"), "52.52");
  // A whole number is written with one decimal, as in a place's id.
  EXPECT_EQ(item(f, "longitude"), "13.0");
  EXPECT_EQ(item(f, "current"), "temperature_2m,weather_code,is_day");
  EXPECT_EQ(item(f, "daily"), "temperature_2m_max,temperature_2m_min");
  EXPECT_EQ(item(f, "timezone"), "auto");
  EXPECT_EQ(item(f, "forecast_days"), "1");

  const QUrl s = WeatherManager::searchUrl("https://geo.example.org", "a+b &c", AppLang::Vietnamese);
  EXPECT_EQ(s.path(), "/v1/search");
  // The plus sign has to be escaped, because servers commonly read a bare one as a space, and a
  // bare & would end the name early.
  EXPECT_TRUE(s.toEncoded().contains("name=a%2Bb%20%26c&count=6&language=vi")) << s.toEncoded().constData();
  // Blanks, tabs and the no-break space are trimmed at both ends, but line breaks are not, as the
  // next line shows.
  EXPECT_EQ(WeatherManager::trimmedQuery(" \t ab\u00a0"), "ab");
  EXPECT_EQ(WeatherManager::trimmedQuery("\nab\n"), "\nab\n");
}

namespace {

// The manager on a fake network, a clock moved by hand and its own defaults.
class Weather : public ::testing::Test {
 protected:
  void SetUp() override { make(); }
  // Can be called again in the middle of a test to act as a restart: the new manager finds the
  // same defaults, clock and network log, but nothing the old one held in memory.
  void make() {
    WeatherManager::Environment env;
    env.client = &https;
    // Derived from the fake clock, so advancing it ages both the reading and the last try.
    env.now = [this] { return base.addMSecs(qint64(std::llround(clock.now() * 1000))); };
    env.defaults = &defaults;
    env.language = [] { return AppLang::Chinese; };
    env.forecastBase = "https://forecast.test";
    env.geocodingBase = "https://geo.test";
    weather = std::make_unique<WeatherManager>(std::move(env));
  }
  // Declared before the manager, together with the clock and the network, so that all three
  // outlive it.
  UserDefaults defaults{test::tempRoot() + "/weather-defaults.json"};
  test::FakeClock clock;
  test::FakeHttps https;
  const QDateTime base = QDateTime(QDate(2025, 3, 4), QTime(9, 0), Qt::UTC);
  std::unique_ptr<WeatherManager> weather;
};

}  // namespace

TEST_F(Weather, NothingWithoutAPlace) {
  EXPECT_FALSE(weather->place());
  weather->refreshIfNeeded();
  EXPECT_TRUE(https.requests.isEmpty());
}

TEST_F(Weather, ThePlaceIsStoredAndReadBack) {
  weather->setPlace(kHanoi);
  // The place is written to the defaults by setPlace() itself, as the JSON bytes that toJson()
  // gives.
  EXPECT_EQ(defaults.dataValue("weatherPlace"), kHanoi.toJson());
  make();
  EXPECT_EQ(weather->place(), kHanoi);
  // The one request comes from setPlace(). The new manager has read the place but waits for a
  // refresh, and it has no reading because readings are not stored.
  EXPECT_EQ(https.requests.size(), 1);  // creation fetches nothing
  EXPECT_FALSE(weather->now());

  defaults.setValue("weatherPlace", QByteArray("{broken"));
  make();
  // A stored place that cannot be read counts as none, without being erased.
  EXPECT_FALSE(weather->place());
  EXPECT_EQ(defaults.dataValue("weatherPlace"), QByteArray("{broken"));  // kept until replaced
}

TEST_F(Weather, ThrottleWhileFailingAndAfterSuccess) {
  weather->setPlace(kBerlin);  // fetches at once
  ASSERT_EQ(https.requests.size(), 1);
  EXPECT_EQ(item(https.requests[0].url, "latitude"), "52.52");
  // The number is the position in the list of requests, here the fetch for Berlin. No reading
  // exists that could hide the failure, so it shows.
  https.fail(0);
  EXPECT_TRUE(weather->failed());  // the first failure shows at once
  EXPECT_FALSE(weather->now());

  clock.advance(30);
  weather->refreshIfNeeded();
  clock.advance(30);
  weather->refreshIfNeeded();  // 60 s after the try: not yet
  EXPECT_EQ(https.requests.size(), 1);
  // The pause between tries has to be exceeded: at 60 s nothing is sent, at 61 s the second
  // request goes out.
  clock.advance(1);
  weather->refreshIfNeeded();
  ASSERT_EQ(https.requests.size(), 2);
  https.answer(1, 200, kForecast);
  EXPECT_FALSE(weather->failed());
  EXPECT_EQ(weather->now(), (WeatherNow{7.4, 9.1, 2.3, 61, true}));

  // Fresh for 1800 s.
  clock.advance(1800);
  weather->refreshIfNeeded();
  EXPECT_EQ(https.requests.size(), 2);
  // Two hours later the service fails: the old reading stays.
  clock.advance(7200 - 1800);
  weather->refreshIfNeeded();
  ASSERT_EQ(https.requests.size(), 3);
  // The reading is now 7200 s old, which is under three hours, so the failure is kept out of
  // sight.
  https.answer(2, 503, "{}");
  EXPECT_TRUE(weather->now());
  EXPECT_FALSE(weather->failed());
  // Beyond three hours without success the reading goes.
  clock.advance(3 * 3600 - 7200 + 1);
  weather->refreshIfNeeded();
  ASSERT_EQ(https.requests.size(), 4);
  // A good status with an unreadable body counts as a failure like any other.
  https.answer(3, 200, "not json");
  EXPECT_FALSE(weather->now());
  EXPECT_TRUE(weather->failed());
}

TEST_F(Weather, AnAnswerForAnEarlierPlaceIsDropped) {
  weather->setPlace(kBerlin);
  // A new place fetches at once, without regard to the pause and although Berlin's request is
  // still open.
  weather->setPlace(kHanoi);
  ASSERT_EQ(https.requests.size(), 2);
  EXPECT_EQ(item(https.requests[1].url, "longitude"), "105.85");
  // Made after both places are set, so it counts only what the late answer causes.
  QSignalSpy nowChanged(weather.get(), &WeatherManager::nowChanged);
  https.answer(0, 200, kForecast);  // Berlin's
  EXPECT_FALSE(weather->now());
  EXPECT_EQ(nowChanged.count(), 0);
  // Hanoi's own answer is still accepted: dropping the earlier one has not ended the wait for it.
  https.answer(1, 200, kForecast);
  EXPECT_TRUE(weather->now());
}

TEST_F(Weather, ClearingThePlace) {
  weather->setPlace(kBerlin);
  https.answer(0, 200, kForecast);
  weather->search("Be");
  // Position 1, because the forecast for Berlin was the first request.
  https.answer(1, 200, R"({"results":[{"name":"Bern","latitude":46.95,"longitude":7.45}]})");
  ASSERT_EQ(weather->results().size(), 1);
  // Clearing removes the stored place, the reading and the search results together and sends no
  // request, so the count stays at two.
  weather->setPlace(std::nullopt);
  EXPECT_FALSE(defaults.contains("weatherPlace"));
  EXPECT_FALSE(weather->now());
  EXPECT_FALSE(weather->failed());
  EXPECT_TRUE(weather->results().isEmpty());
  EXPECT_FALSE(weather->place());
  EXPECT_EQ(https.requests.size(), 2);
}

TEST_F(Weather, Search) {
  // After trimming, a search needs at least two characters. The "é" on the next line is one
  // character, though it takes two bytes in UTF-8.
  weather->search(" a ");
  weather->search("é");
  EXPECT_TRUE(https.requests.isEmpty());
  QSignalSpy searching(weather.get(), &WeatherManager::searchingChanged);
  weather->search("\tab ");
  ASSERT_EQ(https.requests.size(), 1);
  const QUrl url = https.requests[0].url;
  EXPECT_EQ(url.host(), "geo.test");
  // The trimmed text is sent, not the text as typed.
  EXPECT_EQ(item(url, "name"), "ab");
  EXPECT_EQ(item(url, "count"), "6");
  EXPECT_EQ(item(url, "language"), "zh");
  EXPECT_TRUE(weather->searching());
  weather->search("other");  // dropped while one runs
  EXPECT_EQ(https.requests.size(), 1);
  https.answer(0, 200, R"({"results":[{"name":"Abu Dhabi","latitude":24.45,"longitude":54.38,"country":"UAE"}]})");
  EXPECT_FALSE(weather->searching());
  EXPECT_FALSE(weather->searchedNothing());
  EXPECT_EQ(weather->results(), (QList<WeatherPlace>{{"Abu Dhabi", "UAE", 24.45, 54.38}}));
  // Once on and once off; the dropped search in between caused no signal.
  EXPECT_EQ(searching.count(), 2);

  weather->search("zz");
  // A failed search ends like one that found nothing: the earlier results are gone and the notice
  // is set.
  https.fail(1);
  EXPECT_TRUE(weather->results().isEmpty());
  EXPECT_TRUE(weather->searchedNothing());
  weather->search("zy");
  EXPECT_FALSE(weather->searchedNothing());  // cleared as the search starts
  https.answer(2, 200, "{}");
  EXPECT_TRUE(weather->searchedNothing());
}

TEST_F(Weather, QmlValues) {
  // Without a reading or a place QML gets an invalid variant and no half-filled object.
  EXPECT_FALSE(weather->nowValue().isValid());
  EXPECT_FALSE(weather->placeValue().isValid());
  // The map from QML carries no id; the one checked below is derived from the coordinates.
  weather->choosePlace(QVariantMap{{"name", "Berlin"}, {"region", "Germany"}, {"latitude", 52.52}, {"longitude", 13.41}});
  https.answer(0, 200, kForecast);
  EXPECT_EQ(weather->placeValue().toMap()["id"], "52.52,13.41");
  EXPECT_EQ(weather->nowValue().value<WeatherNow>().celsius, 7.4);
  // An invalid variant is how QML clears the place.
  weather->choosePlace(QVariant());
  EXPECT_FALSE(weather->place());
}
