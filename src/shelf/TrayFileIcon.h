#pragma once

#include <QImage>
#include <QString>

namespace pebra::trayFileIcon {

// The icon of a file's type (by its name) from the icon theme, `side`
// pixels square; null when the theme has none. Main thread; cached per type
// and side.
QImage of(const QString& path, int side);

}  // namespace pebra::trayFileIcon
