/*
 * Drives the HUD manager through a fake audio output, backlight and set of media keys, then checks
 * the pure rules for how an indicator looks. Key presses and outside changes go in through the
 * fakes; the state on show and the pulse count come out. A press shows its result at once, while
 * the audio device's own notice arrives through the event queue, so tests call settle() before
 * judging what that echo did. The fakes must be set before start(), where the manager takes its
 * first readings.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "alerts/HUDActivity.h"
#include "alerts/LiquidBar.h"
#include "alerts/SystemHUDManager.h"
#include "alerts/WaterShape.h"
#include "support/FakeAudio.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

// The manager works on the three fakes, so it is declared last and destroyed first.
struct Hud {
  test::FakeAudioOutput audio;
  test::FakeBacklight backlight;
  test::FakeMediaKeys keys;
  std::unique_ptr<SystemHUDManager> hud;

  void start() {
    hud = std::make_unique<SystemHUDManager>(audio, backlight, keys);
    hud->start();
  }
  // Lets queued device notices arrive.
  static void settle() {
    // More than one pass, so that events posted while others are being handled get their turn as
    // well.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
};

TEST(HudTest, MuteKeyTwiceAndTheKeyLayer) {
  Hud h;
  h.audio.level = 0.4f;
  h.start();
  EXPECT_TRUE(h.hud->hasKeys());
  EXPECT_FALSE(h.hud->ownBrightnessKeys());  // no backlight: the desktop keeps them
  h.keys.press(SystemHUDManager::mute);
  // Checked before settle(): the indicator follows the key press itself and does not wait for the
  // device. The check after settle() shows that the echo leaves it alone.
  EXPECT_EQ(h.hud->state(), (HUDState{HUDKind::mute, 0}));
  EXPECT_EQ(h.audio.mute, true);
  Hud::settle();
  EXPECT_EQ(h.hud->state(), (HUDState{HUDKind::mute, 0}));
  h.keys.press(SystemHUDManager::mute);
  Hud::settle();
  ASSERT_TRUE(h.hud->state());
  EXPECT_EQ(h.hud->state()->kind, HUDKind::volume);
  // Unmuting shows the level from before the mute, which was not lost in between.
  EXPECT_FLOAT_EQ(float(h.hud->state()->value), 0.4f);
  // One pulse for each press; the device's echoes add none.
  EXPECT_EQ(h.hud->pulse(), 2);
}

TEST(HudTest, DownToZeroKeepsTheMuteIndicatorWithoutMuting) {
  Hud h;
  h.audio.level = 0.05f;
  h.start();
  // One press moves by 0.0625, as the other tests show with 0.5 becoming 0.5625. From 0.05 that
  // would fall below zero, so the volume stops at 0.
  h.keys.press(SystemHUDManager::soundDown);
  EXPECT_EQ(h.hud->state(), (HUDState{HUDKind::mute, 0}));
  Hud::settle();  // the device's echo: volume 0, not muted
  EXPECT_EQ(h.hud->state(), (HUDState{HUDKind::mute, 0}));
  // The mute indicator stands for silence here. The device's mute switch is neither written nor
  // changed.
  EXPECT_EQ(h.audio.muteWrites, 0);
  EXPECT_EQ(h.audio.mute, false);
  EXPECT_EQ(h.hud->pulse(), 1);
  // Changes from elsewhere still show.
  h.audio.outside(0.3f);
  Hud::settle();
  EXPECT_EQ(h.hud->state()->kind, HUDKind::volume);
  h.audio.outsideMute(true);
  Hud::settle();
  EXPECT_EQ(h.hud->state(), (HUDState{HUDKind::mute, 0}));
}

TEST(HudTest, MissingDeviceAndUnsettableVolume) {
  Hud h;
  // Zero means that there is no output device. A volume key then shows nothing, while the mute key
  // still brings up its indicator.
  h.audio.device = 0;
  h.start();
  h.keys.press(SystemHUDManager::soundUp);
  EXPECT_FALSE(h.hud->state());
  h.keys.press(SystemHUDManager::mute);
  EXPECT_EQ(h.hud->state(), (HUDState{HUDKind::mute, 0}));

  Hud u;
  u.audio.settable = false;
  u.audio.level = 0.5f;
  u.start();
  u.keys.press(SystemHUDManager::soundUp);
  // The indicator moves to 0.5 + 0.0625 = 0.5625 although nothing was written to the device.
  EXPECT_EQ(u.audio.volumeWrites, 0);
  EXPECT_FLOAT_EQ(float(u.hud->state()->value), 0.5625f);
}

TEST(HudTest, DeviceSwitchShowsNothingThenTheNewDeviceShows) {
  Hud h;
  h.start();
  // The new device's 0.9 becomes the level to compare with and is not itself shown. Only the later
  // change to 0.8 brings up an indicator.
  h.audio.switchTo(2, 0.9f);
  Hud::settle();
  EXPECT_FALSE(h.hud->state());
  h.audio.outside(0.8f);
  Hud::settle();
  ASSERT_TRUE(h.hud->state());
  EXPECT_FLOAT_EQ(float(h.hud->state()->value), 0.8f);
}

TEST(HudTest, BrightnessKeysAndChangesMadeElsewhere) {
  {  // Keys taken: a press steps the backlight; the desktop's changes are its own to show.
    Hud h;
    h.backlight.level = 0.5f;
    h.start();
    EXPECT_TRUE(h.hud->ownBrightnessKeys());
    h.keys.press(SystemHUDManager::brightnessDown);
    // 0.5 - 0.0625 = 0.4375, which binary floating point holds exactly, so the states can be
    // compared without a tolerance.
    EXPECT_EQ(h.hud->state(), (HUDState{HUDKind::brightness, 0.4375}));
    EXPECT_FLOAT_EQ(*h.backlight.level, 0.4375f);
    h.backlight.change(0.9f);
    EXPECT_EQ(h.hud->pulse(), 1);
  }
  {  // Keys held by another client: the backlight's change events show, and
     // nothing asks for the keys again.
    Hud h;
    h.backlight.level = 0.5f;
    // Makes taking the keys fail at the start.
    h.keys.audioFree = false;
    h.start();
    EXPECT_FALSE(h.hud->hasKeys());
    // Read after start(), so the comparison at the end counts only attempts caused by the changes
    // in between.
    const int grabs = h.keys.grabs;
    h.backlight.change(0.52f);  // within 0.03: no indicator
    EXPECT_FALSE(h.hud->state());
    h.backlight.change(0.8f);
    ASSERT_TRUE(h.hud->state());
    EXPECT_EQ(h.hud->state()->kind, HUDKind::brightness);
    EXPECT_FLOAT_EQ(float(h.hud->state()->value), 0.8f);
    // 0.81 is 0.01 from the last reading of 0.8 and shows nothing; measured from the first reading
    // of 0.5 it would have shown.
    h.backlight.change(0.81f);  // measured from the last reading, not the first
    EXPECT_EQ(h.hud->pulse(), 1);
    h.backlight.level.reset();  // unreadable: ignored
    // Sent by hand, because the fake's change() takes a level and here there is none to give.
    emit h.backlight.changed();
    EXPECT_EQ(h.hud->pulse(), 1);
    EXPECT_EQ(h.keys.grabs, grabs);
  }
  {  // Whether the backlight can be written is answered after the start: the
     // brightness keys are taken then.
    Hud h;
    h.backlight.level = 0.5f;
    h.backlight.settable = false;
    h.start();
    EXPECT_TRUE(h.hud->hasKeys());
    EXPECT_FALSE(h.hud->ownBrightnessKeys());
    EXPECT_FALSE(h.keys.holdsBrightness);
    // The late answer makes the manager take the brightness keys too, without a second start().
    h.backlight.answerSettable(true);
    EXPECT_TRUE(h.hud->ownBrightnessKeys());
    EXPECT_TRUE(h.keys.holdsBrightness);
    h.keys.press(SystemHUDManager::brightnessUp);
    EXPECT_EQ(h.hud->state(), (HUDState{HUDKind::brightness, 0.5625}));
  }
}

TEST(HudTest, IndicatorLooks) {
  struct Row {
    HUDKind kind;
    double value;
    const char* text;
    const char* symbol;
    bool blackIcon;
  };
  // The rows sit on both sides of each limit: the icon turns black above 0.1, so 0.1 is still
  // white and 0.11 is not, and the sun symbol changes at 0.5. A mute row ignores its value, and
  // 1.4 is cut to 100%.
  const Row rows[] = {
      {HUDKind::volume, 1.0, "100%", "speaker.wave.3.fill", true},
      {HUDKind::volume, 0.0, "0%", "speaker.fill", false},
      {HUDKind::volume, 0.1, "10%", "speaker.wave.3.fill", false},
      {HUDKind::volume, 0.11, "11%", "speaker.wave.3.fill", true},
      {HUDKind::mute, 0.7, "0%", "speaker.slash.fill", false},
      {HUDKind::brightness, 0.49, "49%", "sun.min.fill", true},
      {HUDKind::brightness, 0.5, "50%", "sun.max.fill", true},
      {HUDKind::brightness, 1.4, "100%", "sun.max.fill", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(HUDActivity::percentText(r.kind, r.value), r.text);
    EXPECT_EQ(HUDActivity::symbol(r.kind, r.value), r.symbol);
    EXPECT_EQ(HUDActivity::iconColor(r.kind, r.value), r.blackIcon ? QColor(Qt::black) : QColor(Qt::white));
  }
  EXPECT_EQ(HUDActivity::fillColor(HUDKind::mute), HUDActivity::fillColor(HUDKind::volume));
  EXPECT_EQ(HUDActivity::fillColor(HUDKind::brightness), QColor::fromRgbF(1.0f, 0.8f, 0.27f));
  // With a notch the padding is its height plus 5, here 32 + 5 = 37. Without one the height given
  // does not count and the padding is 8.
  EXPECT_EQ(HUDActivity::topPadding(true, 32), 37);
  EXPECT_EQ(HUDActivity::topPadding(false, 32), 8);
}

TEST(HudTest, WaveEdge) {
  const QRectF r(0, 0, 200, 28);
  // Below 0.005 no water is drawn at all; at 0.005 the path begins.
  EXPECT_TRUE((WaterShape{0.004, 1, 0, 0}.path(r).isEmpty()));
  EXPECT_FALSE((WaterShape{0.005, 1, 0, 0}.path(r).isEmpty()));
  // Half full: the edge sways about x = 100 by the whole swing.
  const QRectF half = WaterShape{0.5, 3, 0, 0}.path(r).boundingRect();
  // The level puts the edge at 0.5 × 200 = 100 and the swing of 3 adds in full, as the taper
  // reduces it only near the ends.
  EXPECT_NEAR(half.right(), 103, 0.01);
  EXPECT_NEAR(half.left(), 0, 1e-9);
  EXPECT_NEAR(half.height(), 28, 1e-9);
  // Near full the wave flattens: taper = 0.02 × 12.
  EXPECT_NEAR((WaterShape{0.98, 3, 0, 0}.taper()), 0.24, 1e-9);
  const QRectF nearFull = WaterShape{0.98, 3, 0, 5}.path(r).boundingRect();
  // The edge lies at 0.98 × 200 = 196. The taper cuts the 5 to 1.2 and the 3 to 0.72, so the wave
  // reaches 197.92 at most and stays inside the width of 200.
  EXPECT_LE(nearFull.right(), 196 + 5 * 0.24 + 3 * 0.24 + 1e-6);
  // The swing after a stir decays from 6.5 towards 1.
  EXPECT_DOUBLE_EQ(LiquidBar::swingAfter(0), 6.5);
  EXPECT_NEAR(LiquidBar::swingAfter(3), 1.0, 0.003);
  // A negative time counts as zero, so the swing starts from 6.5 and not from something larger.
  EXPECT_DOUBLE_EQ(LiquidBar::swingAfter(-1), 6.5);
}

}  // namespace
}  // namespace pebra
