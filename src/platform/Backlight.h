#pragma once

#include <QString>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// The built-in display's backlight.
class Backlight {
 public:
  virtual ~Backlight() = default;
  // The level 0...1; none without a backlight or when it cannot be read.
  virtual std::optional<float> brightness() const = 0;
  // True when the level can be written.
  virtual bool canSet() const = 0;
  // Writes the level 0...1 (asynchronously).
  virtual void setBrightness(float level) = 0;
};

// Reads /sys/class/backlight and writes through logind's
// Session.SetBrightness on the system bus (no root needed). The device is
// chosen as logind does: firmware first, then platform, then raw.
class LinuxBacklight : public Backlight {
 public:
  explicit LinuxBacklight(const QString& root = QStringLiteral("/sys/class/backlight"));

  std::optional<float> brightness() const override;
  bool canSet() const override;
  void setBrightness(float level) override;

  // The chosen device's folder name; empty without one.
  QString device() const { return m_device; }

 private:
  std::optional<qint64> readNumber(const char* file) const;

  QString m_root;
  QString m_device;
  mutable std::optional<bool> m_logind;
};

using Backlights = Facility<Backlight, LinuxBacklight>;

}  // namespace pebra::platform
