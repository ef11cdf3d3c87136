// The closed notch's next-event and weather side items on an X server of
// the test's own: the delegate runs in a child copy of this program, reads a
// calendar folder made for the test and fetches the weather from a loopback
// HTTPS server; the screenshot of the root window must show both
// (shotsDir()).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QStandardPaths>

#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "home/WeatherFace.h"
#include "notch/sides/SidesActivity.h"
#include "notch/surface/NotchWindow.h"
#include "platform/HttpsClient.h"
#include "services/CalendarManager.h"
#include "services/WeatherManager.h"
#include "settings/AppSettings.h"
#include "support/LoopbackHttps.h"
#include "support/PebraUnderX.h"
#include "support/TestEnv.h"

using namespace pebra;
using namespace pebra::test;

namespace {

constexpr int kCentre = 756;  // of the 1512-pixel screen

const QByteArray kForecast =
    R"({"current":{"temperature_2m":21.4,"weather_code":0,"is_day":1},)"
    R"("daily":{"temperature_2m_max":[24.0],"temperature_2m_min":[12.5]}})";

bool near(const QColor& a, const QColor& b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixels within the rectangle close to the colour.
int count(const QImage& img, const QRect& r, const QColor& color, int tolerance) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.rect().contains(x, y) && near(img.pixelColor(x, y), color, tolerance)) ++n;
  return n;
}

}  // namespace

TEST(SideItemsX11, NextEventAndWeatherShowBesideTheNotch) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("import").isEmpty())
    GTEST_SKIP() << "Xvfb or import missing";
  const QTime now = QTime::currentTime();
  if (now > QTime(23, 50)) GTEST_SKIP() << "too close to midnight for an event later today";
  auto x = OwnXServer::xvfb(QStringLiteral("1512x982"));
  ASSERT_TRUE(x->ok());
  x->whiteDesktop(QSize(1512, 982));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), x->display());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("PEBRA_SIDES_SCENARIO"), QStringLiteral("1"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=SideItemsX11Scenario.DISABLED_Run"),
               QStringLiteral("--gtest_also_run_disabled_tests")});
  ASSERT_TRUE(child.waitForFinished(90000));
  const QString out = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

TEST(SideItemsX11Scenario, DISABLED_Run) {
  if (qEnvironmentVariableIsEmpty("PEBRA_SIDES_SCENARIO")) GTEST_SKIP() << "run by SideItemsX11 only";

  // The weather service on loopback, trusted by the process's HTTPS client.
  LoopbackHttps server([](const QUrl& target) -> LoopbackHttps::Reply {
    if (target.path() == QLatin1String("/v1/forecast")) return {200, kForecast};
    return {404, {}};
  });
  ASSERT_TRUE(server.listening());
  auto client = std::make_unique<platform::QtHttpsClient>();
  client->setCaCertificates({server.certificate()});
  platform::Https::install(std::move(client));
  qputenv("PEBRA_WEATHER_URL", server.base().toUtf8());

  // A meeting later today in the calendar folder (floating local times).
  const QDateTime start = QDateTime::currentDateTime().addSecs(8 * 60);
  const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/calendars/work");
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    QFile color(folder + QStringLiteral("/color"));
    ASSERT_TRUE(color.open(QIODevice::WriteOnly));
    color.write("#FF9500\n");
    QFile ics(folder + QStringLiteral("/review.ics"));
    ASSERT_TRUE(ics.open(QIODevice::WriteOnly));
    const QByteArray at = start.toString(QStringLiteral("yyyyMMdd'T'HHmm'00'")).toLatin1();
    ics.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:review\r\n"
              "SUMMARY:Design review\r\nDTSTART:" + at + "\r\nDURATION:PT30M\r\n"
              "LOCATION:https://meet.google.com/abc-defg-hij\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  }

  UserDefaults& defaults = UserDefaults::standard();
  defaults.setValue(QStringLiteral("welcomeSeen"), true);
  defaults.setValue(QStringLiteral("pebra.lang"), QStringLiteral("en"));
  defaults.setValue(QStringLiteral("weatherPlace"), WeatherPlace{"Berlin", "Germany", 52.52, 13.41}.toJson());
  AppSettings& settings = AppSettings::shared();
  settings.setSideLeft(SideItem::event);
  settings.setSideRight(SideItem::weather);
  settings.setAlertMeeting(false);

  AppDelegate::Environment env;
  env.adapterProgram = QString();
  env.handleTerminateSignal = false;
  AppDelegate app(env);
  app.applicationDidFinishLaunching();
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(waitUntil([&] { return app.window()->isExposed(); }, kPatienceMs));

  // The agenda and the weather arrive.
  ASSERT_TRUE(waitUntil([&] { return !app.calendar().items().isEmpty(); }, kPatienceMs));
  EXPECT_EQ(app.calendar().items().first().title, QStringLiteral("Design review"));
  ASSERT_TRUE(waitUntil([&] { return WeatherManager::shared().now().has_value(); }, kPatienceMs));
  EXPECT_EQ(server.requests().size(), 1);

  auto* sides = app.window()->rootItem()->findChild<SidesActivity*>();
  ASSERT_TRUE(sides);
  ASSERT_TRUE(waitUntil([&] { return sides->rightLook().value(QStringLiteral("text")) == QStringLiteral("21°"); },
                        kPatienceMs));
  EXPECT_EQ(sides->rightLook().value(QStringLiteral("symbol")), QStringLiteral("sun.max.fill"));
  EXPECT_EQ(sides->leftLook().value(QStringLiteral("text")),
            SidesActivity::clockText(QTime(start.time().hour(), start.time().minute()), QLocale()));
  EXPECT_EQ(sides->leftLook().value(QStringLiteral("tint")).value<QColor>(), QColor(0xFF, 0x95, 0x00));

  // The screenshot: orange calendar mark left of the housing, the
  // temperature in its warmth colour right of it.
  const QString shot = shotsDir() + QStringLiteral("/side-items.png");
  const QRect left(kCentre - 90 - 78, 0, 78, 24), right(kCentre + 90, 0, 78, 24);
  QImage img;
  const bool shown = waitUntil(
      [&] {
        QProcess import;
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
        if (!import.waitForFinished(10000) || import.exitCode() != 0) return false;
        img = QImage(shot);
        return count(img, left, QColor(0xFF, 0x95, 0x00), 40) >= 6 &&
               count(img, right, WeatherFace::warmth(21.4), 40) >= 6;
      },
      kPatienceMs);
  EXPECT_TRUE(shown) << "see " << shot.toStdString();
  // White time text beside the mark; the housing between stays black.
  EXPECT_GE(count(img, left, Qt::white, 60), 6);
  EXPECT_EQ(count(img, QRect(kCentre - 60, 2, 120, 18), Qt::white, 60), 0);
  platform::Https::reset();  // its connections close while the application is there
}
