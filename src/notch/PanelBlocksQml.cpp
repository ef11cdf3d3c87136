/*
 * Registers four QML singletons of the "Pebra" 1.0 module. Each factory runs when an engine first
 * needs its singleton and returns a fresh object without a parent, which that engine then owns, so
 * C++ code must not keep or delete it.
 */
#include <QQmlEngine>

#include "app/QmlTypes.h"
#include "notch/PanelBlocks.h"
#include "notch/Springs.h"
#include "notch/SymbolTable.h"

namespace pebra {

void registerPanelBlocksQmlTypes() {
  qmlRegisterSingletonType<SymbolTable>("Pebra", 1, 0, "Symbols",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return new SymbolTable; });
  qmlRegisterSingletonType<Springs>("Pebra", 1, 0, "Springs",
                                    [](QQmlEngine*, QJSEngine*) -> QObject* { return new Springs; });
  qmlRegisterSingletonType<PanelBlocks>("Pebra", 1, 0, "PanelBlocks",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return new PanelBlocks; });
  qmlRegisterSingletonType<Meter>("Pebra", 1, 0, "Meter",
                                  [](QQmlEngine*, QJSEngine*) -> QObject* { return new Meter; });
}

}  // namespace pebra
