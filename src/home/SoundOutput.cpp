/*
 * Keeps a copy of the audio facility's state and signals the differences. refresh() pulls
 * everything from the facility into the members. setVolume() and setMuted() write to the facility
 * and update the member at once, so listeners needn't wait for the next refresh(). choose()
 * instead switches the default and lets refresh() pick up the result.
 */
#include "home/SoundOutput.h"

#include <QJSEngine>
#include <algorithm>

#include "platform/PulseAudioOutput.h"

namespace pebra {

SoundOutput::SoundOutput(platform::AudioOutput& audio, QObject* parent) : QObject(parent), m_audio(audio) {}

SoundOutput& SoundOutput::shared() {
  static SoundOutput* sound = [] {
    auto* s = new SoundOutput(platform::Audio::get());  // lives for the process
    // Without this, the QML engine could claim a parentless object handed to it and collect it,
    // leaving the static pointer dangling.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
  }();
  return *sound;
}

QList<SoundOutput::Device> SoundOutput::outputs() const {
  QList<Device> out;
  // Sinks with id 0 are dropped because 0 stands for no device; those without a description would
  // be blank entries.
  for (const platform::AudioSink& s : m_audio.sinks())
    if (s.id != 0 && !s.description.isEmpty()) out.append({s.id, s.description});
  return out;
}

QString SoundOutput::name() const {
  for (const Device& d : m_devices)
    if (d.id == m_current) return d.name;
  return {};
}

void SoundOutput::refresh() {
  const quint32 current = m_audio.defaultDevice();
  const QList<Device> devices = outputs();
  std::optional<double> volume;
  bool muted = false;
  if (current != 0) {
    if (const std::optional<float> v = m_audio.volume()) volume = double(*v);
    muted = m_audio.hasMute() && m_audio.muted().value_or(false);
  }
  // The name depends on both m_current and m_devices, so it is taken before either changes and
  // compared after both. If the default moves from 5 to a newly added 7, name() is empty during
  // currentChanged and right again by nameChanged.
  const QString before = name();
  if (current != m_current) {
    m_current = current;
    emit currentChanged();
  }
  if (devices != m_devices) {
    m_devices = devices;
    emit devicesChanged();
  }
  if (name() != before) emit nameChanged();
  if (volume != m_volume) {
    m_volume = volume;
    emit volumeChanged();
  }
  if (muted != m_muted) {
    m_muted = muted;
    emit mutedChanged();
  }
}

void SoundOutput::setVolume(double level) {
  if (!m_volume) return;
  const double v = std::clamp(level, 0.0, 1.0);
  if (m_current != 0 && m_audio.volumeSettable()) m_audio.setVolume(float(v));
  // Raising the level while muted, say to 0.4, would otherwise leave the device silent.
  if (m_muted && v > 0) setMuted(false);
  if (m_volume != v) {
    m_volume = v;
    emit volumeChanged();
  }
}

void SoundOutput::setMuted(bool muted) {
  if (m_current != 0 && m_audio.hasMute()) m_audio.setMuted(muted);
  if (muted != m_muted) {
    m_muted = muted;
    emit mutedChanged();
  }
}

void SoundOutput::choose(uint id) {
  // Looks through the live sinks because Device doesn't keep the sink name that setDefaultSink()
  // needs. An id that is gone switches nothing, but the refresh still updates the list.
  for (const platform::AudioSink& s : m_audio.sinks())
    if (s.id == id) {
      m_audio.setDefaultSink(s.name);
      break;
    }
  refresh();
}

QVariantList SoundOutput::devicesList() const {
  QVariantList out;
  for (const Device& d : m_devices) out.append(QVariantMap{{"id", d.id}, {"name", d.name}});
  return out;
}

}  // namespace pebra
