/*
 * Checks the volume and mute indicator against a PulseAudio server, with only the media keys and
 * the backlight faked. A test sets the sink through the server, starts a manager on the audio
 * output, presses fake keys or changes the sink from outside, then compares the indicator with
 * what the server holds. Writes and notices take time to travel, so most results are waited for.
 * settle() belongs after the server has the expected value and before the checks that an echo
 * raised no further pulse.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cmath>
#include <functional>

#include "alerts/SystemHUDManager.h"
#include "platform/PulseAudioOutput.h"
#include "support/FakeAudio.h"
#include "support/PulseServer.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

// Qt events are processed between two checks of the condition, so notices from the server can be
// handled while a test waits.
bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, test::kPatienceMs); }

int raw(double level) { return int(std::lround(level * 65536)); }

class HudPulseTest : public ::testing::Test {
 protected:
  // One server serves the whole suite, so its volume and mute state carry over from test to test;
  // each test therefore sets the level it needs.
  static void SetUpTestSuite() { server = new test::PulseServer; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  void SetUp() override {
    if (!server->ok()) GTEST_SKIP() << server->error().toStdString();
    ASSERT_TRUE(server->setMuted(false));
    audio = std::make_unique<platform::PulseAudioOutput>();
    ASSERT_TRUE(waitFor([&] { return audio->defaultDevice() != 0; })) << "no default sink";
  }

  // Puts the sink at a level and starts a manager on it.
  void startAt(double level, bool muted = false) {
    ASSERT_TRUE(server->setRawVolume(raw(level)));
    ASSERT_TRUE(server->setMuted(muted));
    // The manager must start only after the output reports this level. Otherwise the notice of the
    // setup itself could arrive later and count as an outside change.
    ASSERT_TRUE(waitFor([&] {
      return audio->volume() && std::fabs(*audio->volume() - level) < 1e-4 && audio->muted() == muted;
    }));
    hud = std::make_unique<SystemHUDManager>(*audio, backlight, keys);
    hud->start();
    ASSERT_TRUE(hud->hasKeys());
  }

  // Once the server has our writes: waits until whatever it tells of them
  // has come back and been handled. (It may tell nothing: the output drops
  // answers to questions asked before its latest write.) An outside change
  // too small to show is told after them; its level arriving is the sign.
  void settle() {
    const std::optional<int> now = server->rawVolume();
    ASSERT_TRUE(now);
    // At full the marker goes down, to 65496, because a level above 65536 would read as plain 1.0
    // and never match. 40 raw steps are about 0.0006, below the 0.001 that is known to show
    // nothing.
    const int marker = *now >= 65536 ? *now - 40 : *now + 40;
    ASSERT_TRUE(server->setRawVolume(marker));
    ASSERT_TRUE(waitFor([&] { return audio->volume() && std::fabs(*audio->volume() - marker / 65536.0) < 1e-5; }))
        << "the outside change never arrived";
  }

  static test::PulseServer* server;
  std::unique_ptr<platform::PulseAudioOutput> audio;
  test::FakeBacklight backlight;
  test::FakeMediaKeys keys;
  // Declared last so that it is destroyed first, while the audio output, backlight and keys it was
  // built on still exist.
  std::unique_ptr<SystemHUDManager> hud;
};

test::PulseServer* HudPulseTest::server = nullptr;

// A key step is 1/16, so 0.97 would become 1.0325; it stops at 1.0, which is 65536 on the server.
TEST_F(HudPulseTest, UpFromNearlyFullGivesFull) {
  startAt(0.97);
  keys.press(SystemHUDManager::soundUp);
  EXPECT_EQ(hud->state(), (HUDState{HUDKind::volume, 1.0}));
  EXPECT_TRUE(waitFor([&] { return server->rawVolume() == 65536; }));
  settle();
  EXPECT_EQ(hud->pulse(), 1) << "our own change must not show again";
  EXPECT_EQ(hud->state(), (HUDState{HUDKind::volume, 1.0}));
}

// 0.05 is less than one step of 0.0625, so the level stops at 0. The indicator then has the mute
// kind although the server's mute flag stays false.
TEST_F(HudPulseTest, DownToZeroShowsMuteWithoutMuting) {
  startAt(0.05);
  keys.press(SystemHUDManager::soundDown);
  EXPECT_EQ(hud->state(), (HUDState{HUDKind::mute, 0}));
  EXPECT_TRUE(waitFor([&] { return server->rawVolume() == 0; }));
  settle();
  EXPECT_EQ(hud->state(), (HUDState{HUDKind::mute, 0})) << "the echo must not turn it into a volume indicator";
  EXPECT_EQ(hud->pulse(), 1);
  EXPECT_EQ(server->muted(), false);
}

TEST_F(HudPulseTest, UpWhileMutedUnmutes) {
  startAt(0.5, true);
  keys.press(SystemHUDManager::soundUp);
  ASSERT_TRUE(hud->state());
  EXPECT_EQ(hud->state()->kind, HUDKind::volume);
  EXPECT_NEAR(hud->state()->value, 0.5625, 1e-4);
  // The one press leads to two changes on the server, the mute flag and the level 36864, yet must
  // give a single pulse.
  EXPECT_TRUE(waitFor([&] { return server->muted() == false && server->rawVolume() == raw(0.5625); }));
  settle();
  EXPECT_EQ(hud->pulse(), 1);
}

TEST_F(HudPulseTest, OutsideChangesAboveTheEchoThresholdShow) {
  startAt(0.5);
  ASSERT_TRUE(server->setRawVolume(raw(0.501)));
  // The notice that brought the level was handled as it came.
  ASSERT_TRUE(waitFor([&] { return std::fabs(*audio->volume() - 0.501) < 1e-4; }));
  EXPECT_FALSE(hud->state()) << "a change of 0.001 shows nothing";
  // This is 0.010 above the level just reported and 0.011 above the one the manager started with.
  ASSERT_TRUE(server->setRawVolume(raw(0.511)));
  ASSERT_TRUE(waitFor([&] { return hud->state().has_value(); }));
  EXPECT_EQ(hud->state()->kind, HUDKind::volume);
  EXPECT_NEAR(hud->state()->value, 0.511, 1e-4);
  ASSERT_TRUE(server->setMuted(true));
  ASSERT_TRUE(waitFor([&] { return hud->state() && hud->state()->kind == HUDKind::mute; }));
}

TEST_F(HudPulseTest, MuteKeyWritesMuteAndBack) {
  startAt(0.3);
  keys.press(SystemHUDManager::mute);
  EXPECT_EQ(hud->state(), (HUDState{HUDKind::mute, 0}));
  EXPECT_TRUE(waitFor([&] { return server->muted() == true; }));
  keys.press(SystemHUDManager::mute);
  EXPECT_EQ(hud->state()->kind, HUDKind::volume);
  EXPECT_NEAR(hud->state()->value, 0.3, 1e-4);
  EXPECT_TRUE(waitFor([&] { return server->muted() == false; }));
  settle();
  // One pulse for each press; the echoes of the two mute writes add none.
  EXPECT_EQ(hud->pulse(), 2);
}

TEST_F(HudPulseTest, ThreePressesKeepTheIndicatorUpAfterTheLast) {
  startAt(0.2);
  for (int i = 0; i < 3; ++i) {
    keys.press(SystemHUDManager::soundUp);
    if (i < 2) QTest::qWait(500);  // presses half a second apart
  }
  QElapsedTimer sinceLast;
  sinceLast.start();
  EXPECT_EQ(hud->pulse(), 3);
  EXPECT_NEAR(hud->state()->value, 0.2 + 3.0 / 16, 1e-4);
  EXPECT_TRUE(waitFor([&] { return server->rawVolume() == raw(0.2 + 3.0 / 16); }));
  EXPECT_TRUE(waitFor([&] { return !hud->state(); }));
  // The last press comes about a second after the first, so a hiding time still counted from an
  // earlier press would end too soon. The 10 ms allow for the timer starting slightly after the
  // press.
  EXPECT_GE(sinceLast.elapsed(), SystemHUDManager::showMs - 10) << "hidden before its time after the last press";
  EXPECT_EQ(hud->pulse(), 3);
}

// Raw 98304 is reported as exactly 1.0. The drop to 0.5 afterwards shows that the output still
// follows the server.
TEST_F(HudPulseTest, LouderThanFullReadsAsFull) {
  ASSERT_TRUE(server->setRawVolume(raw(1.5)));
  ASSERT_TRUE(waitFor([&] { return audio->volume() == 1.0f; }));
  ASSERT_TRUE(server->setRawVolume(raw(0.5)));
  ASSERT_TRUE(waitFor([&] { return audio->volume() && std::fabs(*audio->volume() - 0.5) < 1e-4; }));
}

}  // namespace
}  // namespace pebra
