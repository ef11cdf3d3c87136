/*
 * Drives SidesActivity, which turns the time, battery, agenda, water, weather and system samples
 * into QVariantMap looks for the side items. Most tests pick the left item, set inputs and read
 * leftLook; the static helpers are called directly. A fixed clock and UTC keep those results
 * repeatable, while the language comes from a UserDefaults key that the tests share. The sampling
 * test feeds the model from a SystemStatsManager built on fakes, and the refresh test lets real
 * time pass in the event loop.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/UserDefaults.h"
#include "notch/blocks/PanelBlocks.h"
#include "home/WeatherFace.h"
#include "notch/sides/SidesActivity.h"
#include "platform/SleepWake.h"
#include "support/FakeClock.h"
#include "support/FakeSystemSource.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

// Stores a language for one scope. The destructor removes the key instead of putting back an
// earlier value, so code after a nested Lang runs with no language stored.
struct Lang {
  explicit Lang(const char* code) { UserDefaults::standard().setValue("pebra.lang", QString::fromLatin1(code)); }
  ~Lang() { UserDefaults::standard().remove("pebra.lang"); }
};

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

// A model on a fixed clock, in UTC, with a locale.
struct Sides {
  SidesActivity model;
  explicit Sides(const QDateTime& now, const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates)) {
    model.setZone(QTimeZone::utc());
    model.setLocale(locale);
    model.setClock([now] { return now; });
  }
  // Leaves the item selected, so a test can change an input and call leftLook again for the same
  // item.
  QVariantMap look(const char* item) {
    model.setLeft(QString::fromLatin1(item));
    return model.leftLook();
  }
};

TEST(SidesActivityTest, DateAndClockTexts) {
  Lang en("en");
  EXPECT_EQ(SidesActivity::day(QDate(2024, 4, 15)), "Mon 15");
  EXPECT_EQ(SidesActivity::day(QDate(2024, 4, 14)), "Sun 14");
  EXPECT_EQ(SidesActivity::day(QDate(2024, 4, 20)), "Sat 20");
  {
    Lang vi("vi");
    EXPECT_EQ(SidesActivity::day(QDate(2024, 4, 15)), "T2 15");
  }
  // Some locale data puts a narrow no-break space, U+202F, before AM; turning it into a plain
  // space lets either form match.
  EXPECT_EQ(SidesActivity::clockText(QTime(9, 41), QLocale(QLocale::English, QLocale::UnitedStates))
                .replace(QChar(0x202F), QLatin1Char(' ')),
            "9:41 AM");
  EXPECT_EQ(SidesActivity::clockText(QTime(9, 41), QLocale(QLocale::German, QLocale::Germany)), "09:41");
  // The C locale's short style has seconds; the side items never show them.
  EXPECT_EQ(SidesActivity::clockText(QTime(9, 41, 7), QLocale::c()), "09:41");

  Sides s(utc(2024, 4, 15, 21, 7, 42));
  const QVariantMap date = s.look("date");
  EXPECT_EQ(date["kind"], "label");
  EXPECT_EQ(date["icon"], "");
  EXPECT_EQ(date["text"], "Mon 15");
  EXPECT_EQ(s.look("clock")["text"].toString().replace(QChar(0x202F), QLatin1Char(' ')), "9:07 PM");
}

TEST(SidesActivityTest, BatteryColours) {
  // 20 is still red and 21 is already white. With the flag true, Meter::battery() wins even at 5.
  EXPECT_EQ(SidesActivity::batteryMarkColor(21, false), QColor(Qt::white));
  EXPECT_EQ(SidesActivity::batteryMarkColor(20, false), QColor(Qt::red));
  EXPECT_EQ(SidesActivity::batteryMarkColor(5, true), Meter::battery());
  EXPECT_EQ(SidesActivity::batteryMarkColor(100, true), Meter::battery());
  EXPECT_EQ(SidesActivity::batteryTextColor(true), Meter::battery());
  EXPECT_DOUBLE_EQ(SidesActivity::batteryTextColor(false).alphaF(), QColor::fromRgbF(1, 1, 1, 0.92f).alphaF());
  // The fill is the fraction times 18, here 15.3 for 0.85, but an empty battery still gets a width
  // of 2.
  EXPECT_DOUBLE_EQ(SidesActivity::batteryFillWidth(0), 2);
  EXPECT_DOUBLE_EQ(SidesActivity::batteryFillWidth(0.85), 0.85 * 18);

  Sides s(utc(2024, 4, 15, 9, 0));
  const QVariantMap none = s.look("battery");
  EXPECT_EQ(none["kind"], "label");
  EXPECT_EQ(none["icon"], "powerplug.fill");
  EXPECT_EQ(none["text"], "");
  s.model.setHasPower(true);
  s.model.setPowerPercent(85);
  const QVariantMap b = s.model.leftLook();
  EXPECT_EQ(b["kind"], "battery");
  EXPECT_EQ(b["text"], "85");
  EXPECT_DOUBLE_EQ(b["fraction"].toDouble(), 0.85);
}

TEST(SidesActivityTest, EventWaterWeatherAndNetwork) {
  Lang en("en");
  Sides s(utc(2024, 4, 15, 10, 0, 30));
  const QColor work(Qt::green);
  const auto entry = [](const QDateTime& start, bool allDay, const QColor& c) {
    return QVariantMap{{"start", start}, {"allDay", allDay}, {"color", c}};
  };
  // The only event has started: free.
  s.model.setAgenda({entry(utc(2024, 4, 15, 9, 30), false, work)});
  QVariantMap e = s.look("event");
  EXPECT_EQ(e["text"], "Free");
  EXPECT_EQ(e["icon"], "calendar");
  EXPECT_NEAR(e["tint"].value<QColor>().alphaF(), 0.5, 0.01);
  // All-day events and tomorrow's never show; one starting within this minute does.
  s.model.setAgenda({entry(utc(2024, 4, 15, 9, 30), false, work), entry(utc(2024, 4, 15, 0, 0), true, work),
                     entry(utc(2024, 4, 15, 10, 0, 20), false, Qt::red),
                     entry(utc(2024, 4, 16, 8, 0), false, Qt::blue)});
  // The red event began at 10:00:20, ten seconds before now, yet it still shows because both fall
  // in the minute 10:00.
  e = s.model.leftLook();
  EXPECT_EQ(e["text"].toString().replace(QChar(0x202F), QLatin1Char(' ')), "10:00 AM");
  EXPECT_EQ(e["tint"].value<QColor>(), QColor(Qt::red));
  s.model.setAgenda({entry(utc(2024, 4, 16, 8, 0), false, Qt::blue)});
  EXPECT_EQ(s.model.leftLook()["text"], "Free");

  s.model.setWaterCount(9);
  s.model.setWaterGoal(8);
  const QVariantMap w = s.look("water");
  EXPECT_EQ(w["text"], "9/8");
  EXPECT_EQ(w["icon"], "drop.fill");

  const QVariantMap cloud = s.look("weather");
  EXPECT_EQ(cloud["icon"], "cloud");
  EXPECT_EQ(cloud["text"], "--");
  // 21.5 × 9 / 5 + 32 = 70.7, which rounds to 71. The colour is still worked out from the Celsius
  // value.
  s.model.setWeatherCelsius(21.5);
  EXPECT_EQ(s.model.leftLook()["text"], QString::fromUtf8("71°"));  // US locale: Fahrenheit
  EXPECT_EQ(s.model.leftLook()["color"].value<QColor>(), WeatherFace::warmth(21.5));
  s.model.setWeatherCelsius(1e300);  // beyond a 64-bit integer
  EXPECT_EQ(s.model.leftLook()["text"], "--");

  EXPECT_EQ(s.look("none")["kind"], "none");
}

// The meters and the network item show the sampling service's `now`.
TEST(SidesActivityTest, MonitorItemsShowTheSamplingService) {
  Lang en("en");
  Sides s(utc(2024, 4, 15, 9, 0));
  // Without a service there is nothing to show.
  EXPECT_EQ(s.look("cpu")["text"], "--");
  EXPECT_EQ(s.look("cpu")["fraction"], 0.0);
  EXPECT_EQ(s.look("network")["text"], "--");

  // The environment holds plain pointers to clock and displays, so they are declared before stats
  // and outlive it.
  test::FakeClock clock;
  auto source = std::make_shared<test::FakeSystemSource>();
  test::FakeDisplaySleep displays;
  SystemStatsManager::Environment env;
  env.queue = &clock;
  env.now = [&clock] { return clock.now(); };
  env.source = source;
  env.sampling = std::make_unique<test::InlineSamplingQueue>();
  env.displays = &displays;
  env.post = [](const NotificationRequest&) {};
  SystemStatsManager stats(std::move(env));
  source->snapshot.cpu = 0.95;
  source->snapshot.down = 1.5 * 1024 * 1024;
  source->snapshot.heat.cpu = 64.6;
  s.model.setStats(&stats);
  QSignalSpy looks(&s.model, &SidesActivity::looksChanged);
  stats.start();
  QCoreApplication::sendPostedEvents();
  EXPECT_GE(looks.count(), 1);  // redrawn on the sample

  const QVariantMap cpu = s.look("cpu");
  EXPECT_EQ(cpu["kind"], "meter");
  EXPECT_EQ(cpu["text"], "95%");
  EXPECT_DOUBLE_EQ(cpu["fraction"].toDouble(), 0.95);
  EXPECT_EQ(cpu["color"].value<QColor>(), Meter::cpu());
  EXPECT_EQ(cpu["arcColor"].value<QColor>(), Meter::warning());  // above 0.9
  const QVariantMap temp = s.look("temp");
  EXPECT_EQ(temp["text"], QString::fromUtf8("65°"));
  EXPECT_EQ(temp["arcColor"].value<QColor>(), Meter::temp());
  EXPECT_EQ(s.look("gpu")["text"], "--");  // no graphics load
  EXPECT_EQ(s.look("memory")["text"], "0%");
  const QVariantMap net = s.look("network");
  EXPECT_EQ(net["icon"], "arrow.down");
  EXPECT_EQ(net["tint"].value<QColor>(), Meter::network());
  // 1.5 × 1024 × 1024 bytes make 1,5 MB/s. The comma is expected although the model has a US
  // locale.
  EXPECT_EQ(net["text"], "1,5 MB/s");
  // stats is declared after s and so destroyed first; the model lets go of it here.
  s.model.setStats(nullptr);
  EXPECT_EQ(s.look("cpu")["text"], "--");
}

TEST(SidesActivityTest, LunarDayBoundary) {
  // 16:30 UTC is 23:30 in UTC+7 but already the next day in UTC+8.
  const QDateTime moment = utc(2024, 9, 16, 16, 30);
  EXPECT_EQ(SidesActivity::lunarText(moment, AppLang::English), "14/8");
  EXPECT_EQ(SidesActivity::lunarText(moment, AppLang::Vietnamese), "14/8");
  // Chinese counts the day in UTC+8, where it is 00:30 on 17 September; the other two use UTC+7
  // and change at 17:00 UTC.
  EXPECT_EQ(SidesActivity::lunarText(moment, AppLang::Chinese), "15/8");
  EXPECT_EQ(SidesActivity::lunarText(utc(2024, 9, 16, 17, 0), AppLang::English), "15/8");
  {
    Lang zh("zh");
    Sides s(moment);
    const QVariantMap l = s.look("lunar");
    EXPECT_EQ(l["icon"], "moon.fill");
    EXPECT_EQ(l["tint"].value<QColor>(), Meter::day());
    // The model's zone is UTC, where it is still 16 September, yet the look gives 15/8: the
    // language picks the lunar day, not the zone.
    EXPECT_EQ(l["text"], "15/8");
  }
}

TEST(SidesActivityTest, RefreshesAtTheMinuteAndAfterWake) {
  // On the exact minute the wait is a full 60000 ms, not 0, so a timer set from it would not fire
  // again at once.
  EXPECT_EQ(SidesActivity::msToNextMinute(utc(2024, 1, 1, 9, 0, 0)), 60000);
  EXPECT_EQ(SidesActivity::msToNextMinute(utc(2024, 1, 1, 9, 0, 59).addMSecs(750)), 250);

  auto* wake = new platform::SleepWake;
  // install takes ownership, and the raw pointer is kept to emit woke. The inner block destroys
  // the model before reset.
  platform::Sleep::install(std::unique_ptr<platform::SleepWake>(wake));
  {
    // A clock a second before a minute starts.
    const QDateTime start = QDateTime::currentDateTimeUtc();
    const QDateTime fake = utc(2024, 4, 15, 9, 41, 59);
    qint64 jump = 0;  // seconds added, as a wake after sleep would
    SidesActivity model;
    model.setZone(QTimeZone::utc());
    // Real elapsed time is added to 9:41:59, so the minute turns after about a second. The
    // captures are references, so a later change to jump moves this clock.
    model.setClock([&] { return fake.addMSecs(start.msecsTo(QDateTime::currentDateTimeUtc())).addSecs(jump); });
    model.setLeft("clock");
    EXPECT_EQ(model.minute().time(), QTime(9, 41));
    QSignalSpy looks(&model, &SidesActivity::looksChanged);
    model.setRunning(true);
    EXPECT_EQ(model.minute().time(), QTime(9, 41));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.minute().time() == QTime(9, 42); }, test::kPatienceMs))
        << "not refreshed as the minute started";
    model.setRunning(false);
    // This takes the clock to 9:43, but minute stays at 9:42 until setRunning(true) reads the
    // clock again.
    jump = 60;
    QTest::qWait(100);
    EXPECT_EQ(model.minute().time(), QTime(9, 42)) << "no refresh while not on screen";
    model.setRunning(true);
    EXPECT_EQ(model.minute().time(), QTime(9, 43));
    looks.clear();
    // This replaces the earlier 60 seconds, so the time is 9:42 plus three hours, 12:42 and not
    // 12:43.
    jump = 3 * 3600;
    emit wake->woke();
    EXPECT_EQ(model.minute().time(), QTime(12, 42));
    EXPECT_EQ(looks.count(), 1);
  }
  platform::Sleep::reset();
}

TEST(SidesActivityTest, WeatherAndWaterAskForRefreshWhenShown) {
  SidesActivity model;
  QSignalSpy weather(&model, &SidesActivity::refreshWeather);
  QSignalSpy water(&model, &SidesActivity::refreshWater);
  model.setLeft("weather");
  model.setRight("water");
  // Choosing the items asks for nothing while the model is not running. Each switch to running
  // then asks anew, so water reaches 2 after the second start.
  EXPECT_EQ(weather.count(), 0);
  model.setRunning(true);
  EXPECT_EQ(weather.count(), 1);
  EXPECT_EQ(water.count(), 1);
  model.setRunning(false);
  model.setRunning(true);
  EXPECT_EQ(water.count(), 2);
}

}  // namespace
}  // namespace pebra
