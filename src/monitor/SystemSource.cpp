/*
 * Builds the machine's source; the default constructor passes the kernel's files to the other.
 */
#include "monitor/SystemSource.h"

#include "platform/SystemFiles.h"

namespace pebra {

MachineSource::MachineSource() : MachineSource(platform::Kernel::get()) {}

MachineSource::MachineSource(const platform::SystemFiles& files) : m_files(files), m_reader(files), m_thermal(files) {}

}  // namespace pebra
