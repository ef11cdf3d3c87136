#include <QJSEngine>
#include <QQmlEngine>

#include "app/AppSettings.h"
#include "app/LanguageWatch.h"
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
  // The interface language: text bindings read L10n.revision so that they
  // follow a change of language.
  qmlRegisterSingletonType<LanguageWatch>("Pebra", 1, 0, "L10n", [](QQmlEngine*, QJSEngine*) -> QObject* {
    LanguageWatch* w = &LanguageWatch::shared();
    QJSEngine::setObjectOwnership(w, QJSEngine::CppOwnership);
    return w;
  });
}

}  // namespace pebra
