#include <QJSEngine>
#include <QQmlEngine>

#include "app/AppSettings.h"
#include "app/QmlTypes.h"

namespace pebra {

void registerAppQmlTypes() {
  // The one settings object, made on first use from QML; QML writes run its
  // setters.
  qmlRegisterSingletonType<AppSettings>("Pebra", 1, 0, "AppSettings", [](QQmlEngine*, QJSEngine*) -> QObject* {
    AppSettings* s = &AppSettings::shared();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
  });
}

}  // namespace pebra
