#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Facility.h"
#include "platform/Uevents.h"

namespace pebra::platform {

// The built-in display's backlight.
class Backlight : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~Backlight() override = default;
  // The level 0...1; none without a backlight or when it cannot be read.
  virtual std::optional<float> brightness() const = 0;
  // True when the level can be written; false until that is known.
  virtual bool canSet() const = 0;
  // Writes the level 0...1 (asynchronously).
  virtual void setBrightness(float level) = 0;

 signals:
  // The level may have changed (written by anyone, or by the firmware's
  // hot keys).
  void changed();
  // canSet() has a new answer.
  void canSetChanged();
};

// Reads /sys/class/backlight, follows its changes through the kernel's
// backlight uevents, and writes through logind's Session.SetBrightness on
// the system bus (no root needed); whether logind is there is asked
// asynchronously. The device is chosen as logind does: firmware first, then
// platform, then raw.
class LinuxBacklight : public Backlight {
  Q_OBJECT

 public:
  LinuxBacklight();
  // `root` stands for /sys/class/backlight; `uevents` for the kernel's
  // backlight uevents (its socket is opened when none is given).
  LinuxBacklight(const QString& root, const QDBusConnection& systemBus, std::unique_ptr<UeventMonitor> uevents = nullptr,
                 QObject* parent = nullptr);
  ~LinuxBacklight() override;

  std::optional<float> brightness() const override;
  bool canSet() const override { return !m_device.isEmpty() && m_logind; }
  void setBrightness(float level) override;

  // The chosen device's folder name; empty without one.
  QString device() const { return m_device; }

 private:
  std::optional<qint64> readNumber(const char* file) const;

  QString m_root;
  QString m_device;
  QDBusConnection m_bus;
  std::unique_ptr<UeventMonitor> m_uevents;
  bool m_logind = false;
};

using Backlights = Facility<Backlight, LinuxBacklight>;

}  // namespace pebra::platform
