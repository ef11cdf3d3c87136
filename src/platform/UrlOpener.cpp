/*
 * Passes the address to Qt and returns Qt's own answer.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace pebra::platform {

bool DesktopUrlOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace pebra::platform
