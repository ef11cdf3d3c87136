/*
 * Gives QML the shared home models; the getters here mark theirs as C++-owned before handing it
 * over, so the QML engine's garbage collector does not delete an object the whole process uses.
 */
#include "home/HomeModels.h"

#include <QJSEngine>

namespace pebra {

HomeModels* HomeModels::create(QQmlEngine*, QJSEngine*) { return new HomeModels; }

QuickTimer* HomeModels::quickTimer() {
  QJSEngine::setObjectOwnership(&QuickTimer::shared(), QJSEngine::CppOwnership);
  return &QuickTimer::shared();
}

WaterLog* HomeModels::waterLog() {
  QJSEngine::setObjectOwnership(&WaterLog::shared(), QJSEngine::CppOwnership);
  return &WaterLog::shared();
}

ColorPicks* HomeModels::colorPicks() {
  QJSEngine::setObjectOwnership(&ColorPicks::shared(), QJSEngine::CppOwnership);
  return &ColorPicks::shared();
}

}  // namespace pebra
