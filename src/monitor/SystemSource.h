#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "monitor/Reading.h"
#include "monitor/SystemReader.h"
#include "monitor/SystemSnapshot.h"
#include "platform/ThermalState.h"

namespace pebra {

namespace platform {
class SystemFiles;
}

// What the sampling service reads of the machine. Everything but
// batteryHealth() is called from the sampling queue's one thread only.
class SystemSource {
 public:
  virtual ~SystemSource() = default;
  virtual SystemSnapshot read(bool full, const QSet<Reading>& wanted) = 0;
  virtual QList<ProcessUse> processes() = 0;
  virtual void forgetProcessTimes() = 0;
  virtual platform::ThermalState thermalState() = 0;
  // Touches no state of the source; from any thread.
  virtual std::optional<QString> batteryHealth() const = 0;
};

// The running machine: the system reader and the thermal zones over the
// kernel's files.
class MachineSource : public SystemSource {
 public:
  MachineSource();  // platform::Kernel
  explicit MachineSource(const platform::SystemFiles& files);

  SystemSnapshot read(bool full, const QSet<Reading>& wanted) override { return m_reader.read(full, wanted); }
  QList<ProcessUse> processes() override { return m_reader.processes(); }
  void forgetProcessTimes() override { m_reader.forgetProcessTimes(); }
  platform::ThermalState thermalState() override { return m_thermal.state(); }
  std::optional<QString> batteryHealth() const override { return SystemReader::batteryHealth(m_files); }

 private:
  const platform::SystemFiles& m_files;
  SystemReader m_reader;
  platform::ThermalZones m_thermal;
};

}  // namespace pebra
