#pragma once

#include <QJSEngine>
#include <QString>
#include <QUrl>

class QQmlEngine;

namespace pebra {

// A process-wide instance handed to QML as a singleton: QML uses it and
// never deletes it.
template <class T>
T* qmlShared(T& instance) {
  QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
  return &instance;
}

// Where a QML file of a folder's module is compiled in: qmlFile("notch",
// "NotchRootView") is qrc:/qt-project.org/imports/Pebra/Notch/NotchRootView.qml,
// qmlFile("notch/surface", "NotchWindowContent") lies under Pebra/Notch/Surface.
QUrl qmlFile(const QString& folder, const QString& name);

}  // namespace pebra
