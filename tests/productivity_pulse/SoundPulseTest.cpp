#include <gtest/gtest.h>

#include <QTest>

#include "platform/Sounds.h"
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

}  // namespace
}  // namespace pebra
