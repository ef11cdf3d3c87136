#pragma once

#include <QString>

namespace pebra::platform {

// Where the system's own files under /proc and /sys are read. With
// PEBRA_SYSTEM_ROOT set to a folder, every such path is read below it
// instead (a fixture tree); otherwise the path stands as it is.
QString systemPath(const QString& absolutePath);

}  // namespace pebra::platform
