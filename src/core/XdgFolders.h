#pragma once

#include <QString>

namespace pebra {

// The folder an XDG variable names ("XDG_DATA_HOME"), or the home folder
// followed by fallback ("/.local/share") when it is unset or not absolute.
QString xdgFolder(const char* variable, const char* fallback);

// $XDG_DATA_HOME/Pebra: this program's own data files.
QString appDataFolder();

}  // namespace pebra
