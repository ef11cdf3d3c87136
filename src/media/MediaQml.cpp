/*
 * Registers the snapshot as a metatype and the manager as a type that QML can name but not create.
 */
#include <QtQml>

#include "app/QmlTypes.h"
#include "media/NowPlayingInfo.h"
#include "media/NowPlayingManager.h"

namespace pebra {

void registerMediaQmlTypes() {
  qRegisterMetaType<NowPlayingInfo>();
  qmlRegisterUncreatableType<NowPlayingManager>("Pebra", 1, 0, "NowPlayingManager",
                                                QStringLiteral("The now-playing service is made by the application."));
}

}  // namespace pebra
