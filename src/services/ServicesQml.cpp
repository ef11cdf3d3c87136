/*
 * Registers the weather service as a QML singleton, and CalendarManager as a type that QML can
 * name but not create.
 */
#include <QJSEngine>
#include <QQmlEngine>

#include "app/QmlTypes.h"
#include "services/CalendarManager.h"
#include "services/WeatherManager.h"

namespace pebra {

void registerServicesQmlTypes() {
  // The one weather service, made on first use from QML.
  qmlRegisterSingletonType<WeatherManager>("Pebra", 1, 0, "Weather", [](QQmlEngine*, QJSEngine*) -> QObject* {
    WeatherManager* w = &WeatherManager::shared();
    // The instance is shared with C++ callers, so the engine must not delete it when the engine
    // itself goes away.
    QJSEngine::setObjectOwnership(w, QJSEngine::CppOwnership);
    return w;
  });
  qmlRegisterUncreatableType<CalendarManager>("Pebra", 1, 0, "CalendarManager",
                                              QStringLiteral("made by the application"));
}

}  // namespace pebra
