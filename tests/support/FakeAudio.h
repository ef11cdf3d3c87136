#pragma once

#include <QMetaObject>
#include <QStringList>
#include <optional>

#include "platform/Backlight.h"
#include "platform/MediaKeys.h"
#include "platform/PulseAudioOutput.h"

namespace pebra::test {

// A default output whose changes, like a real server's, arrive on a later
// turn of the event loop (so the echo of our own writes is exercised).
class FakeAudioOutput : public platform::AudioOutput {

 public:
  quint32 device = 1;
  std::optional<float> level = 0.5f;
  std::optional<bool> mute = false;
  bool settable = true;
  bool muteProperty = true;
  int volumeWrites = 0;
  int muteWrites = 0;
  QList<platform::AudioSink> sinkList;
  QString defaultName;
  QStringList switches;  // names asked to become the default

  quint32 defaultDevice() const override { return device; }
  std::optional<float> volume() const override { return device ? level : std::nullopt; }
  std::optional<bool> muted() const override { return device && muteProperty ? mute : std::nullopt; }
  bool volumeSettable() const override { return settable; }
  bool hasMute() const override { return muteProperty; }
  void setVolume(float v) override {
    ++volumeWrites;
    level = v;
    echo();
  }
  void setMuted(bool m) override {
    ++muteWrites;
    const bool changed = mute != m;
    mute = m;
    if (changed) echo();
  }

  QList<platform::AudioSink> sinks() const override { return sinkList; }
  QString defaultSinkName() const override { return defaultName; }
  void setDefaultSink(const QString& name) override {
    switches << name;
    for (const platform::AudioSink& s : sinkList)
      if (s.name == name) {
        defaultName = name;
        device = s.id;
      }
  }

  // A change made by another program.
  void outside(float v) {
    level = v;
    echo();
  }
  void outsideMute(bool m) {
    mute = m;
    echo();
  }
  void switchTo(quint32 d, float v) {
    device = d;
    level = v;
    QMetaObject::invokeMethod(this, [this] { emit defaultDeviceChanged(); }, Qt::QueuedConnection);
  }

 private:
  void echo() {
    QMetaObject::invokeMethod(this, [this] { emit levelChanged(); }, Qt::QueuedConnection);
  }
};

class FakeBacklight : public platform::Backlight {
 public:
  std::optional<float> level;  // none: no backlight
  bool settable = true;
  int writes = 0;

  std::optional<float> brightness() const override { return level; }
  bool canSet() const override { return level.has_value() && settable; }
  void setBrightness(float v) override {
    ++writes;
    level = v;
  }
  // The level changed elsewhere (the kernel's uevent).
  void change(float v) {
    level = v;
    emit changed();
  }
  // The bus answered whether the level can be written.
  void answerSettable(bool s) {
    settable = s;
    emit canSetChanged();
  }
};

class FakeMediaKeys : public platform::MediaKeys {

 public:
  bool audioFree = true;       // no other client holds the sound keys
  bool brightnessFree = true;  // nor the brightness keys
  int grabs = 0;
  bool holdsAudio = false;
  bool holdsBrightness = false;

  Grabbed grab(bool brightness) override {
    ++grabs;
    holdsAudio = holdsAudio || audioFree;
    if (brightness) holdsBrightness = holdsBrightness || brightnessFree;
    return {holdsAudio, brightness && holdsBrightness};
  }
  void release() override { holdsAudio = holdsBrightness = false; }
  void press(int code) { emit pressed(code); }
};

}  // namespace pebra::test
