#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace pebra::test {

// A temporary folder standing for one /sys/class folder: device folders of
// attribute files. `below` places the class folder under the temporary root
// (e.g. "sys/class/power_supply", for PEBRA_SYSTEM_ROOT = root()).
class SysfsFixture {
 public:
  explicit SysfsFixture(const QString& below = {}) : m_below(below) {}

  QString root() const { return m_dir.path(); }
  QString folder() const { return m_below.isEmpty() ? m_dir.path() : m_dir.filePath(m_below); }

  // Writes one attribute, as the kernel shows it (a line).
  bool write(const QString& device, const QString& file, const QByteArray& value) const {
    QDir().mkpath(folder() + "/" + device);
    QFile f(folder() + "/" + device + "/" + file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(value + "\n") == value.size() + 1;
  }

  // A power_supply folder's mains adapter "AC" and battery "BAT0".
  bool powerSupply(int capacity, bool online) const {
    return write("AC", "type", "Mains") && write("AC", "online", online ? "1" : "0") &&
           write("BAT0", "type", "Battery") && write("BAT0", "present", "1") &&
           write("BAT0", "capacity", QByteArray::number(capacity)) &&
           write("BAT0", "status", online ? "Charging" : "Discharging");
  }

 private:
  QTemporaryDir m_dir;
  QString m_below;
};

}  // namespace pebra::test
