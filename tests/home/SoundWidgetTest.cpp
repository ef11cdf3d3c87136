#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "home/SoundOutput.h"
#include "home/SoundWidgetModel.h"
#include "home/VolumeSliderModel.h"
#include "notch/blocks/LayoutMeasure.h"
#include "support/FakeAudio.h"
#include "support/FakeClock.h"
#include "support/WidgetWindow.h"

namespace pebra {
namespace {

// A bar 200 × 28: the speaker box is the first 28 points.
struct Bar {
  VolumeSliderModel model;
  QList<double> asked;
  int mutes = 0;
  Bar(double value = 0.37, bool muted = false) {
    model.setWidth(200);
    model.setHeight(28);
    model.setValue(value);
    model.setMuted(muted);
    QObject::connect(&model, &VolumeSliderModel::set, [this](double v) { asked << v; });
    QObject::connect(&model, &VolumeSliderModel::mute, [this] { ++mutes; });
  }
};

TEST(VolumeSliderTest, FillTextsAndSymbolFollowTheLevel) {
  struct Case {
    double value;
    bool muted;
    double fill;
    const char* percent;
    const char* symbol;
    const char* accessible;
  } cases[] = {
      {0.37, false, 28 + 0.37 * 172, "37%", "speaker.wave.3.fill", "37%"},
      {0.37, true, 28, "0%", "speaker.slash.fill", "37%"},  // muted: a circle over the speaker
      {0, false, 28, "0%", "speaker.slash.fill", "0%"},
      {1, false, 200, "100%", "speaker.wave.3.fill", "100%"},
      {0.005, false, 28 + 0.005 * 172, "1%", "speaker.wave.3.fill", "0%"},  // rounded vs truncated
      {0.996, false, 28 + 0.996 * 172, "100%", "speaker.wave.3.fill", "99%"},
  };
  for (const Case& c : cases) {
    Bar b(c.value, c.muted);
    EXPECT_DOUBLE_EQ(b.model.fillWidth(), c.fill) << c.value;
    EXPECT_EQ(b.model.percent(), c.percent) << c.value;
    EXPECT_EQ(b.model.symbol(), c.symbol) << c.value;
    EXPECT_EQ(b.model.accessibleValue(), c.accessible) << c.value;
    EXPECT_EQ(b.model.fillColor(), c.muted ? QColor::fromRgbF(0.6f, 0.6f, 0.6f) : QColor(Qt::white));
  }
}

TEST(VolumeSliderTest, PressRules) {
  {  // A click on the speaker box toggles mute, asks for no level.
    Bar b;
    b.model.press(10);
    b.model.move(13.9);
    b.model.release(13.9);
    EXPECT_EQ(b.mutes, 1);
    EXPECT_TRUE(b.asked.isEmpty());
    EXPECT_FALSE(b.model.dragging());
  }
  {  // From the speaker, 4 points or more is a drag: levels, no mute.
    Bar b;
    b.model.press(10);
    b.model.move(14);
    EXPECT_TRUE(b.model.dragging());
    b.model.move(114);
    b.model.release(114);
    EXPECT_EQ(b.mutes, 0);
    ASSERT_EQ(b.asked.size(), 2);
    EXPECT_DOUBLE_EQ(b.asked[0], (14 - 28) / 172.0);  // below 0: passed as it is
    EXPECT_DOUBLE_EQ(b.asked[1], 0.5);
    EXPECT_FALSE(b.model.dragging());
  }
  {  // Elsewhere a press jumps to its level at once; the far right is 1,
     // past the end above 1.
    Bar b;
    b.model.press(200);
    EXPECT_EQ(b.asked, QList<double>{1.0});
    b.model.move(286);
    b.model.release(286);
    EXPECT_DOUBLE_EQ(b.asked.last(), 1.5);
    EXPECT_EQ(b.mutes, 0);
  }
  {  // A bar no wider than its box divides by 1.
    Bar b;
    b.model.setWidth(28);
    b.model.press(28.5);
    EXPECT_EQ(b.asked, QList<double>{0.5});
  }
  {  // Keyboard steps of 0.06 from the value, muted or not.
    Bar b(0.5, true);
    b.model.increment();
    b.model.decrement();
    ASSERT_EQ(b.asked.size(), 2);
    EXPECT_DOUBLE_EQ(b.asked[0], 0.56);
    EXPECT_DOUBLE_EQ(b.asked[1], 0.44);
  }
}

// The model over a fake facility: the cached state, the Part's order of
// publication and the rules of setVolume and setMuted.
struct Sound {
  test::FakeAudioOutput audio;
  SoundOutput sound{audio};
  Sound() {
    audio.sinkList = {{1, "speakers", "Speakers"}, {2, "headphones", "Headphones"}};
    audio.defaultName = "speakers";
    audio.level = 0.37f;
  }
};

TEST(SoundOutputTest, WithoutADefaultDeviceThereIsNoVolumeAndOnlyTheFlagMoves) {
  Sound s;
  s.audio.device = 0;
  s.sound.refresh();
  EXPECT_EQ(s.sound.current(), 0u);
  EXPECT_FALSE(s.sound.volume());
  EXPECT_FALSE(s.sound.muted());
  EXPECT_EQ(s.sound.name(), "");
  EXPECT_EQ(s.sound.devices().size(), 2) << "the menu still lists the outputs";
  s.sound.setVolume(0.5);
  EXPECT_FALSE(s.sound.volume());
  s.sound.setMuted(true);
  EXPECT_TRUE(s.sound.muted());
  EXPECT_EQ(s.audio.volumeWrites + s.audio.muteWrites, 0);
}

TEST(SoundOutputTest, PublishesInOrderAndOnlyOnAChange) {
  Sound s;
  QStringList order;
  for (auto [signal, name] : {std::pair{&SoundOutput::currentChanged, "current"},
                              {&SoundOutput::devicesChanged, "devices"},
                              {&SoundOutput::nameChanged, "name"},
                              {&SoundOutput::volumeChanged, "volume"},
                              {&SoundOutput::mutedChanged, "muted"}})
    QObject::connect(&s.sound, signal, [&order, n = name] { order << n; });
  s.audio.mute = true;
  s.sound.refresh();
  EXPECT_EQ(order, (QStringList{"current", "devices", "name", "volume", "muted"}));
  order.clear();
  s.sound.refresh();
  EXPECT_TRUE(order.isEmpty());
  // A device without a mute reads as not muted.
  s.audio.muteProperty = false;
  s.sound.refresh();
  EXPECT_EQ(order, QStringList{"muted"});
  EXPECT_FALSE(s.sound.muted());
  // An output without a description has no name to show and is left out.
  s.audio.sinkList.append({3, "hdmi", ""});
  order.clear();
  s.sound.refresh();
  EXPECT_TRUE(order.isEmpty());
}

// The widget over a fake facility in a slot of 240 pt.
struct SoundView : test::WidgetViews {
  Sound s;
  test::FakeClock clock;
  QQuickItem* widget = nullptr;
  QQuickItem* bar = nullptr;

  void open() {
    widget = make("SoundWidget", {{"sound", QVariant::fromValue(&s.sound)}}, {16, 16, 240, 64});
    ASSERT_TRUE(widget);
    auto* logic = qobject_cast<SoundWidgetModel*>(widget->property("model").value<QObject*>());
    ASSERT_TRUE(logic);
    logic->setQueue(&clock);
    show({272, 96});
    bar = find(widget, "volumeSlider");
    ASSERT_TRUE(bar);
  }
  QPoint onBar(double x) { return at(bar, {x, 14}); }
  double fill() { return find(bar, "volumeFill")->width(); }
};

TEST_F(SoundView, TheBarShowsTheLevelAndTakesClicksAndDrags) {
  open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::fabs(fill() - (28 + 0.37 * 212)) < 0.5; }, test::kPatienceMs));
  EXPECT_EQ(text(bar, "volumePercent"), "37%");
  EXPECT_EQ(find(bar, "volumeSymbol")->property("name"), "speaker.wave.3.fill");
  EXPECT_EQ(text(widget, "soundDeviceName"), "Speakers");
  EXPECT_FALSE(visible(widget, "soundFixed"));
  EXPECT_TRUE(shot("sound.png"));

  // A click on the speaker mutes: a grey circle, 0 %, the slashed speaker;
  // the accessible value stays.
  QTest::mouseClick(&window, Qt::LeftButton, {}, onBar(12));
  EXPECT_TRUE(s.sound.muted());
  EXPECT_TRUE(s.audio.mute.value_or(false));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::fabs(fill() - 28) < 0.5; }, test::kPatienceMs));
  EXPECT_EQ(text(bar, "volumePercent"), "0%");
  EXPECT_EQ(find(bar, "volumeSymbol")->property("name"), "speaker.slash.fill");
  auto* look = qobject_cast<VolumeSliderModel*>(bar->property("model").value<QObject*>());
  ASSERT_TRUE(look);
  EXPECT_EQ(look->accessibleValue(), "37%");
  EXPECT_TRUE(shot("sound-muted.png"));

  // Pressing the speaker and dragging right sets the level and unmutes.
  QTest::mousePress(&window, Qt::LeftButton, {}, onBar(12));
  QTest::mouseMove(&window, onBar(40));
  QTest::mouseMove(&window, onBar(28 + 106));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, onBar(28 + 106));
  EXPECT_FALSE(s.sound.muted());
  EXPECT_EQ(s.sound.volume(), 0.5);
  EXPECT_FLOAT_EQ(s.audio.level.value_or(-1), 0.5f);

  // Past the right end the model keeps 1, past the left end 0.
  QTest::mousePress(&window, Qt::LeftButton, {}, onBar(100));
  QTest::mouseMove(&window, onBar(239));
  QTest::mouseMove(&window, at(bar, {250, 14}));
  EXPECT_EQ(s.sound.volume(), 1.0);
  QTest::mouseMove(&window, at(bar, {-10, 14}));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, at(bar, {-10, 14}));
  EXPECT_EQ(s.sound.volume(), 0.0);
  EXPECT_FALSE(s.sound.muted()) << "0 does not mute";
}

TEST_F(SoundView, WithoutAVolumeTheNoteAndTheMenuStillSwitches) {
  s.audio.device = 0;
  open();
  EXPECT_FALSE(visible(widget, "volumeSlider"));
  EXPECT_TRUE(visible(widget, "soundFixed"));
  EXPECT_EQ(text(widget, "soundFixed"), "Volume is set on the device");
  EXPECT_TRUE(shot("sound-fixed.png"));

  // The device menu: a popup window with both outputs; choosing one
  // switches the output and refreshes at once.
  click(find(widget, "soundDevice"));
  QQuickWindow* menu = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (QWindow* w : QGuiApplication::topLevelWindows())
          if (w->objectName() == "soundMenu" && w->isVisible()) menu = qobject_cast<QQuickWindow*>(w);
        return menu != nullptr;
      },
      test::kPatienceMs));
  QMetaObject::invokeMethod(menu, "triggered", Q_ARG(QString, "2"));
  EXPECT_EQ(s.audio.switches, QStringList{"headphones"});
  EXPECT_EQ(s.sound.current(), 2u);
  EXPECT_EQ(text(widget, "soundDeviceName"), "Headphones");
  EXPECT_TRUE(visible(widget, "volumeSlider")) << "the headphones have a volume";
  menu->close();
}

TEST_F(SoundView, RefreshesOnlyWhileShownAndNotInTheLayoutEditor) {
  open();
  EXPECT_EQ(clock.pending(), 1);
  s.audio.level = 0.8f;
  clock.advance(1);
  EXPECT_EQ(s.sound.volume(), double(0.8f));
  widget->setVisible(false);
  EXPECT_EQ(clock.pending(), 0);
  qobject_cast<LayoutMeasure*>(qmlAttachedPropertiesObject<LayoutMeasure>(widget))->setEditing(true);
  widget->setVisible(true);
  EXPECT_EQ(clock.pending(), 0);
  s.audio.level = 0.2f;
  clock.advance(5);
  EXPECT_EQ(s.sound.volume(), double(0.8f));
}

}  // namespace
}  // namespace pebra
