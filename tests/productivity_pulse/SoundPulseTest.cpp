#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "core/UserDefaults.h"
#include "home/QuickTimer.h"
#include "platform/ClockChanges.h"
#include "platform/SleepWake.h"
#include "platform/Sounds.h"
#include "support/FakeClock.h"
#include "support/PulseServer.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

// The end sound through libcanberra reaches a real sound server: while it
// plays, the server lists a stream of ours on its null sink.
TEST(SoundPulse, GlassPlaysOnTheServer) {
  test::PulseServer server;
  if (!server.ok()) GTEST_SKIP() << server.error().toStdString();
  EXPECT_EQ(platform::CanberraSounds::eventOf("Glass"), "complete");
  EXPECT_EQ(platform::CanberraSounds::eventOf("Basso"), "");
  platform::CanberraSounds sounds;
  sounds.play("Glass");
  QString streams;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        streams = server.pactl({"list", "sink-inputs"}).value_or(QString());
        return streams.contains("Pebra");
      },
      test::kPatienceMs))
      << streams.toStdString();
}

// The countdown's bell is the theme's alarm (about 6 s long): it plays on
// the server when a countdown ends, and quiet() cuts it short.
TEST(SoundPulse, CountdownBellPlaysTheAlarmUntilQuiet) {
  test::PulseServer server;
  if (!server.ok()) GTEST_SKIP() << server.error().toStdString();
  EXPECT_EQ(platform::CanberraSounds::eventOf("Alarm"), "alarm-clock-elapsed");
  QTemporaryDir dir;
  UserDefaults store(dir.path() + "/defaults.json");
  test::FakeClock clock;
  platform::CanberraSounds sounds;
  platform::SleepWake sleep;
  platform::WallClock wallClock;
  const QDateTime base = QDateTime::currentDateTimeUtc();
  QuickTimer timer({&clock, [&] { return base.addMSecs(qint64(clock.now() * 1000)); }, &store, &sounds, &sleep,
                    &wallClock});
  const auto playing = [&] {
    return server.pactl({"list", "sink-inputs"}).value_or(QString()).contains("alarm-clock-elapsed");
  };
  timer.start(1);
  clock.advance(60);
  ASSERT_EQ(timer.rang(), 1);
  EXPECT_TRUE(QTest::qWaitFor(playing, test::kPatienceMs));
  timer.quiet();
  QElapsedTimer quieted;
  quieted.start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !playing(); }, test::kPatienceMs));
  EXPECT_LT(quieted.elapsed(), 3000) << "cut short, not played to its end";
}

}  // namespace
}  // namespace pebra
