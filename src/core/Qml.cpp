/*
 * Builds the resource address of a QML file, capitalising each folder part and skipping empty
 * ones, so "notch//surface" and "notch/surface" agree.
 */
#include "core/Qml.h"

namespace pebra {

QUrl qmlFile(const QString& folder, const QString& name) {
  QString path = QStringLiteral("qrc:/qt-project.org/imports/Pebra");
  for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    path += QLatin1Char('/') + part.left(1).toUpper() + part.mid(1);
  return QUrl(path + QLatin1Char('/') + name + QStringLiteral(".qml"));
}

}  // namespace pebra
