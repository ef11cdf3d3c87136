#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// One audio output of the server, as it was last described.
struct AudioSink {
  quint32 id = 0;       // the device number: the server's index + 1
  QString name;         // the server's name of it
  QString description;  // the name shown to the user
  bool operator==(const AudioSink&) const = default;
};

// The volume and mute of the default audio output, and the outputs there
// are. Reads answer at once from what the backend last learnt; changes made
// anywhere (this process included) arrive as signals on the main thread.
class AudioOutput : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~AudioOutput() override = default;

  // The default output device, 0 = none.
  virtual quint32 defaultDevice() const = 0;
  // Its overall volume, the mean of its channels, 0...1 (louder than full
  // reads as 1); none when unknown.
  virtual std::optional<float> volume() const = 0;
  // Its mute state; none when unknown.
  virtual std::optional<bool> muted() const = 0;
  virtual bool volumeSettable() const = 0;
  virtual bool hasMute() const = 0;
  // Writes to the default device; the value reads back at once. The volume
  // scales every channel alike, so the balance stays.
  virtual void setVolume(float level) = 0;
  virtual void setMuted(bool muted) = 0;

  // Every output in the server's order; monitors of outputs are inputs and
  // never listed.
  virtual QList<AudioSink> sinks() const { return {}; }
  // The server's name of the default output; empty when there is none.
  virtual QString defaultSinkName() const { return {}; }
  // Makes the output of that name the default one. The device, its volume
  // and mute read as that output's at once when it is listed.
  virtual void setDefaultSink(const QString& name) { Q_UNUSED(name); }

 signals:
  // Another device became the default one (or the last one went away).
  void defaultDeviceChanged();
  // The default device's volume or mute changed.
  void levelChanged();
  // The list of outputs or the default output's name changed.
  void sinksChanged();
};

// The PulseAudio server of the session (also pipewire-pulse), through
// libpulse loaded at run time. Without the library or a server there is no
// device; a server that appears later is picked up.
class PulseAudioOutput : public AudioOutput {
  Q_OBJECT

 public:
  explicit PulseAudioOutput(QObject* parent = nullptr);
  ~PulseAudioOutput() override;

  quint32 defaultDevice() const override;
  std::optional<float> volume() const override;
  std::optional<bool> muted() const override;
  bool volumeSettable() const override;
  bool hasMute() const override;
  void setVolume(float level) override;
  void setMuted(bool muted) override;
  QList<AudioSink> sinks() const override;
  QString defaultSinkName() const override;
  void setDefaultSink(const QString& name) override;

  // True once the server answered and the default device is known (or known
  // to be absent).
  bool isReady() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> d;
};

using Audio = Facility<AudioOutput, PulseAudioOutput>;

}  // namespace pebra::platform
