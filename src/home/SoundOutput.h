#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pebra {

namespace platform {
class AudioOutput;
}

// The sound widget's model: the outputs the user can switch to, which one
// is the default, and its volume and mute, as the audio facility last
// learnt them. Nothing listens: refresh() re-reads the facility's cached
// state and publishes each field only when it changed. Main thread only.
class SoundOutput : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Use the shared sound output")
  // {id, name} per device, in the server's order.
  Q_PROPERTY(QVariantList devices READ devicesList NOTIFY devicesChanged)
  Q_PROPERTY(uint current READ current NOTIFY currentChanged)
  // The volume 0...1; undefined when there is none.
  Q_PROPERTY(QVariant volume READ volumeValue NOTIFY volumeChanged)
  Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
  Q_PROPERTY(QString name READ name NOTIFY nameChanged)

 public:
  struct Device {
    quint32 id = 0;  // 0 is no device
    QString name;
    bool operator==(const Device&) const = default;
  };

  // Empty, no device, no volume; reads nothing until refresh().
  explicit SoundOutput(platform::AudioOutput& audio, QObject* parent = nullptr);

  // Over the process's audio facility; made on first use, never torn down.
  static SoundOutput& shared();

  const QList<Device>& devices() const { return m_devices; }
  quint32 current() const { return m_current; }
  std::optional<double> volume() const { return m_volume; }
  bool muted() const { return m_muted; }
  // The name of the current device; empty when it is not listed.
  QString name() const;

  // Reads the default device, the device list, then its volume and mute;
  // publishes current, devices, volume and muted, each only on a change.
  Q_INVOKABLE void refresh();
  // Clamped to 0...1 and written to the current device; nothing without a
  // volume. Above 0 it unmutes; 0 does not mute.
  Q_INVOKABLE void setVolume(double level);
  // Written when the device has a mute; published either way.
  Q_INVOKABLE void setMuted(bool muted);
  // Makes the listed device the default output, then refreshes.
  Q_INVOKABLE void choose(uint id);

  QVariantList devicesList() const;
  QVariant volumeValue() const { return m_volume ? QVariant(*m_volume) : QVariant(); }

 signals:
  void devicesChanged();
  void currentChanged();
  void volumeChanged();
  void mutedChanged();
  void nameChanged();

 private:
  QList<Device> outputs() const;

  platform::AudioOutput& m_audio;
  QList<Device> m_devices;
  quint32 m_current = 0;
  std::optional<double> m_volume;
  bool m_muted = false;
};

}  // namespace pebra
