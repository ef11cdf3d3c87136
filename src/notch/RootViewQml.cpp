/*
 * Registers the types behind the root view with the "Pebra" 1.0 QML module, once per process.
 * Models owned by the application are uncreatable, so QML can use their type names but must be
 * handed the instances.
 */
#include <QtQml/qqml.h>

#include "home/PanelSources.h"
#include "home/QuickTimer.h"
#include "notch/LayoutMeasure.h"
#include "notch/NotchRootView.h"
#include "notch/NotchRootViewPopup.h"
#include "notch/PanelBody.h"
#include "notch/PanelParts.h"
#include "productivity/PomodoroManager.h"
#include "translate/TranslateModel.h"

namespace pebra {

// The root view, its page router, the page parts and the models it reads.
void registerRootViewQmlTypes() {
  // Later calls return here, so more than one caller may ask for the registration without adding
  // the types twice.
  static bool done = false;
  if (done) return;
  done = true;
  // These are plain values rather than QML types; registering them lets the meta-object system
  // carry them by name, as queued signal arguments need.
  qRegisterMetaType<PanelSources>();
  qRegisterMetaType<TransLang>();
  qmlRegisterSingletonType<PanelPartsObject>("Pebra", 1, 0, "PanelParts",
                                             [](QQmlEngine*, QJSEngine*) -> QObject* { return new PanelPartsObject; });
  qmlRegisterSingletonType<PanelRoutes>("Pebra", 1, 0, "PanelRoutes",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return new PanelRoutes; });
  qmlRegisterUncreatableType<LayoutMeasure>("Pebra", 1, 0, "LayoutMeasure",
                                            QStringLiteral("LayoutMeasure is an attached type"));
  // The QML name differs from the C++ class here and for the popup below, so a search for the QML
  // name will not find the class.
  qmlRegisterUncreatableType<NotchRootView>("Pebra", 1, 0, "NotchRootModel",
                                            QStringLiteral("The root view's model is made by the application"));
  qmlRegisterType<NotchRootViewPopup>("Pebra", 1, 0, "NotchPopupWindow");
  qmlRegisterUncreatableType<PomodoroManager>("Pebra", 1, 0, "PomodoroManager",
                                              QStringLiteral("The focus timer is made by the application"));
  qmlRegisterUncreatableType<QuickTimer>("Pebra", 1, 0, "QuickTimer", QStringLiteral("Use the shared countdown"));
  qmlRegisterUncreatableType<TranslateModel>("Pebra", 1, 0, "TranslateModel",
                                             QStringLiteral("The translation model is made by the application"));
}

}  // namespace pebra
