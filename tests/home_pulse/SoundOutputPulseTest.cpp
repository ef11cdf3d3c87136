/*
 * Runs SoundOutput, its widget model and the finished widget against a real sound server with two
 * sinks. Outside changes are made with pactl, reach PulseAudioOutput while the event loop runs,
 * and are published by SoundOutput at its next refresh(), so a test waits for the facility before
 * it refreshes. Changes made through SoundOutput show there at once and are then awaited on the
 * server. One server is shared by the whole suite, and SetUp puts its default sink, mutes and
 * levels back before each test.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "home/SoundOutput.h"
#include "home/SoundWidgetModel.h"
#include "platform/PulseAudioOutput.h"
#include "support/FakeClock.h"
#include "support/PulseServer.h"
#include "support/TestEnv.h"
#include "support/WidgetWindow.h"

namespace pebra {
namespace {

// Runs the event loop while it polls, which lets the facility take in the server's events; a plain
// sleep would not.
bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, test::kPatienceMs); }

// PulseAudio counts 65536 as 100%: 0.5 gives 32768, and levels above 1 are allowed, 1.2 giving
// 78643.
int raw(double level) { return int(std::lround(level * 65536)); }

// The sound output over the real facility, against a server with the sinks
// "Speakers" (the default) and "Headphones".
class SoundOutputPulseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new test::PulseServer({"Speakers", "Headphones"}); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  void SetUp() override {
    if (!server->ok()) GTEST_SKIP() << server->error().toStdString();
    ASSERT_TRUE(server->pactl({"set-default-sink", "speakers"}));
    // An earlier test may have left a sink muted or at another level.
    for (const char* sink : {"speakers", "headphones"}) {
      ASSERT_TRUE(server->pactl({"set-sink-mute", sink, "0"}));
      ASSERT_TRUE(server->pactl({"set-sink-volume", sink, QString::number(raw(0.5))}));
    }
    audio = std::make_unique<platform::PulseAudioOutput>();
    // The facility fills in asynchronously. Waiting for the level as well as the sinks keeps a
    // test from starting on the values before the reset; the tolerance of 1e-4 is about 6 raw
    // steps.
    ASSERT_TRUE(waitFor([&] {
      return audio->sinks().size() == 2 && audio->defaultSinkName() == "speakers" && audio->volume() &&
             std::fabs(*audio->volume() - 0.5) < 1e-4;
    })) << "the server's sinks never arrived";
    sound = std::make_unique<SoundOutput>(*audio);
  }

  // The server's index of a sink by name.
  quint32 indexOf(const QString& name) {
    const QString list = server->pactl({"list", "short", "sinks"}).value_or(QString());
    // Each line is tab-separated with the index first and the name second. An unknown name records
    // a failure and returns 0, which is also a valid index.
    for (const QString& line : list.split('\n'))
      if (line.section('\t', 1, 1) == name) return line.section('\t', 0, 0).toUInt();
    ADD_FAILURE() << "no sink " << name.toStdString();
    return 0;
  }

  // Waits until the facility has seen a change made with pactl, then reads it.
  void refreshOnceSeen(const std::function<bool()>& seen) {
    // Without the wait, refresh() would read the facility's old state.
    ASSERT_TRUE(waitFor(seen));
    sound->refresh();
  }

  static test::PulseServer* server;
  // Declared before sound, so it is destroyed after the SoundOutput built on it.
  std::unique_ptr<platform::PulseAudioOutput> audio;
  std::unique_ptr<SoundOutput> sound;
};

test::PulseServer* SoundOutputPulseTest::server = nullptr;

TEST_F(SoundOutputPulseTest, ListsTheSinksInServerOrderWithTheDefaultAndItsLevels) {
  // An input of its own besides the sinks' monitors: neither is an output.
  ASSERT_TRUE(server->pactl({"load-module", "module-null-source", "source_name=microphone"}));
  const QString sources = server->pactl({"list", "short", "sources"}).value_or(QString());
  ASSERT_TRUE(sources.contains("microphone") && sources.contains("speakers.monitor")) << sources.toStdString();
  EXPECT_TRUE(sound->devices().isEmpty()) << "nothing is read before the first refresh";
  EXPECT_EQ(sound->current(), 0u);

  sound->refresh();
  // A device id is the server's index plus one. Indexes start at 0, and the 0 that current() gave
  // before the first refresh has to keep meaning no device.
  const QList<SoundOutput::Device> expected{{indexOf("speakers") + 1, "Speakers"},
                                            {indexOf("headphones") + 1, "Headphones"}};
  EXPECT_EQ(sound->devices(), expected);
  EXPECT_EQ(sound->current(), expected[0].id);
  EXPECT_EQ(sound->name(), "Speakers");
  ASSERT_TRUE(sound->volume());
  EXPECT_NEAR(*sound->volume(), 0.5, 1e-4);
  EXPECT_FALSE(sound->muted());

  // Nothing changed: the second refresh publishes nothing.
  QSignalSpy devices(sound.get(), &SoundOutput::devicesChanged), current(sound.get(), &SoundOutput::currentChanged),
      volume(sound.get(), &SoundOutput::volumeChanged), muted(sound.get(), &SoundOutput::mutedChanged),
      name(sound.get(), &SoundOutput::nameChanged);
  sound->refresh();
  EXPECT_EQ(devices.count() + current.count() + volume.count() + muted.count() + name.count(), 0);
  // The server outlives this test, so the extra source is taken out again.
  ASSERT_TRUE(server->pactl({"unload-module", "module-null-source"}));
}

TEST_F(SoundOutputPulseTest, VolumeIsClampedWrittenAndUnmutesOnlyAboveZero) {
  sound->refresh();
  // 1.4 is cut to 1.0 and reads so at once, while the server follows later with 65536; below, -0.2
  // becomes 0 in the same way.
  sound->setVolume(1.4);
  EXPECT_EQ(sound->volume(), 1.0);
  EXPECT_TRUE(waitFor([&] { return server->rawVolume() == 65536; }));
  sound->setVolume(-0.2);
  EXPECT_EQ(sound->volume(), 0.0);
  EXPECT_TRUE(waitFor([&] { return server->rawVolume() == 0; }));

  ASSERT_TRUE(server->setMuted(true));
  // The mute was set behind SoundOutput's back, so it needs a refresh before muted() can tell.
  refreshOnceSeen([&] { return audio->muted() == true; });
  ASSERT_TRUE(sound->muted());
  sound->setVolume(0);
  EXPECT_TRUE(sound->muted()) << "a volume of 0 does not mute or unmute";
  sound->setVolume(0.5);
  EXPECT_FALSE(sound->muted());
  EXPECT_EQ(sound->volume(), 0.5);
  // One setVolume above zero has to write both the level and the unmute.
  EXPECT_TRUE(waitFor([&] { return server->muted() == false && server->rawVolume() == raw(0.5); }));

  // setMuted writes the device's mute.
  sound->setMuted(true);
  EXPECT_TRUE(sound->muted());
  EXPECT_TRUE(waitFor([&] { return server->muted() == true; }));
}

TEST_F(SoundOutputPulseTest, TheBalanceStaysAndTheLevelIsTheChannelMean) {
  // The mean of 0.2 and 0.6 is the 0.4 expected below.
  ASSERT_TRUE(server->pactl({"set-sink-volume", "speakers", QString::number(raw(0.2)), QString::number(raw(0.6))}));
  refreshOnceSeen([&] { return audio->volume() && std::fabs(*audio->volume() - 0.4) < 1e-4; });
  ASSERT_TRUE(sound->volume());
  EXPECT_NEAR(*sound->volume(), 0.4, 1e-4);
  // Going from 0.4 to 0.8 doubles both channels, to 0.4 and 1.2. The limit of 1.0 applies to the
  // mean, so the right channel may pass it.
  sound->setVolume(0.8);
  // Captures the raw number before the first slash of each channel, as in "front-left: 26214 / 40%
  // / ...".
  const QRegularExpression channels(":\\s*(\\d+)\\s*/.*:\\s*(\\d+)\\s*/");
  QRegularExpressionMatch m;
  EXPECT_TRUE(waitFor([&] {
    m = channels.match(server->pactl({"get-sink-volume", "speakers"}).value_or(QString()));
    // One raw step either way allows for rounding when the channels are scaled.
    return m.hasMatch() && std::abs(m.captured(1).toInt() - raw(0.4)) <= 1 &&
           std::abs(m.captured(2).toInt() - raw(1.2)) <= 1;
  })) << "left and right kept their ratio of 1 to 3";
}

TEST_F(SoundOutputPulseTest, TheWidgetSeesOutsideChangesAtItsNextSecondAndSwitchesTheDefault) {
  // The widget's seconds pass only through advance(), while the sound server runs in real time.
  test::FakeClock clock;
  SoundWidgetModel widget;
  widget.setQueue(&clock);
  widget.setSound(sound.get());
  EXPECT_TRUE(sound->devices().isEmpty()) << "hidden, nothing is read";
  widget.setShown(true);
  ASSERT_EQ(sound->name(), "Speakers") << "the first refresh comes at once";

  ASSERT_TRUE(server->setRawVolume(raw(0.3)));
  ASSERT_TRUE(waitFor([&] { return audio->volume() && std::fabs(*audio->volume() - 0.3) < 1e-4; }));
  // The facility already has 0.3, but the fake clock has not moved, so the widget still shows the
  // level of its first refresh.
  EXPECT_NEAR(widget.volume(), 0.5, 1e-4) << "read only at the next refresh";
  clock.advance(1);
  EXPECT_NEAR(widget.volume(), 0.3, 1e-4);

  // Choosing Headphones moves the check mark and the name at once.
  const QString headphones = QString::number(indexOf("headphones") + 1);
  ASSERT_TRUE(server->pactl({"set-sink-volume", "headphones", QString::number(raw(0.7))}));
  ASSERT_TRUE(waitFor([&] { return audio->sinks().size() == 2; }));
  widget.choose(headphones);
  // Checked without running the event loop: the name changes before the server has confirmed
  // anything.
  EXPECT_EQ(sound->name(), "Headphones");
  const QVariantList menu = widget.menu();
  ASSERT_EQ(menu.size(), 2);
  EXPECT_EQ(menu[0].toMap()["title"], "Speakers");
  EXPECT_EQ(menu[0].toMap()["icon"], "");
  EXPECT_EQ(menu[1].toMap()["id"], headphones);
  EXPECT_EQ(menu[1].toMap()["icon"], "checkmark");
  EXPECT_TRUE(waitFor([&] { return server->defaultSink() == "headphones"; }));
  // The headphones' own level, once the server has confirmed the switch.
  EXPECT_TRUE(waitFor([&] {
    // Each poll moves the clock a second, so the widget refreshes again until it reads the 0.7 set
    // above.
    clock.advance(1);
    return sound->current() == headphones.toUInt() && std::fabs(widget.volume() - 0.7) < 1e-4;
  }));

  // Hidden: the loop ends.
  widget.setShown(false);
  EXPECT_FALSE(widget.looping());
  // Nothing stays queued on the clock, so a hidden widget causes no more refreshes.
  EXPECT_EQ(clock.pending(), 0);
}

// The widget itself on the real server: the bar at the default's level, the
// menu with the check mark, a choice moving the name at once.
TEST_F(SoundOutputPulseTest, TheWidgetOnTheServer) {
  test::WidgetWindow views;
  QQuickItem* widget = views.make("SoundWidget", {{"sound", QVariant::fromValue(sound.get())}}, {16, 16, 240, 64});
  ASSERT_TRUE(widget);
  views.show({272, 96});
  QQuickItem* bar = views.find(widget, "volumeSlider");
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar && bar->isVisible(); }, test::kPatienceMs));
  EXPECT_EQ(views.text(bar, "volumePercent"), "50%");
  EXPECT_EQ(views.text(widget, "soundDeviceName"), "Speakers");
  EXPECT_TRUE(views.shot("sound-server.png"));

  views.click(views.find(widget, "soundDevice"));
  QWindow* menu = nullptr;
  ASSERT_TRUE(waitFor([&] {
    // The menu is a top-level window of its own, not an item inside the widget, so it is found by
    // object name among the application's windows.
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (w->objectName() == "soundMenu" && w->isVisible()) menu = w;
    return menu != nullptr;
  }));
  const QVariantList entries = menu->property("entries").toList();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0].toMap()["icon"], "checkmark");
  auto* popup = qobject_cast<QQuickWindow*>(menu);
  ASSERT_TRUE(popup && QTest::qWaitForWindowExposed(popup, test::kPatienceMs));
  EXPECT_TRUE(test::waitUntilStill(popup->contentItem()) &&
              test::saveShot(popup->grabWindow(), "home/sound-menu.png"));
  // Emits the menu's signal directly with the second entry's id, in place of a click on the row.
  QMetaObject::invokeMethod(menu, "triggered", Q_ARG(QString, entries[1].toMap()["id"].toString()));
  // Read straight after the signal; the server's default is awaited separately on the next line.
  EXPECT_EQ(views.text(widget, "soundDeviceName"), "Headphones");
  EXPECT_TRUE(waitFor([&] { return server->defaultSink() == "headphones"; }));
  menu->close();
  views.clear();
}

}  // namespace
}  // namespace pebra
