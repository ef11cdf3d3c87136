#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// Texts of the alert view's answer buttons (singleton "NotchAlertLook").
class NotchAlertLook : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  // "remind.<kind>.done" in the interface language.
  Q_INVOKABLE static QString doneTitle(const QString& kindRaw);
  // "remind.later" with 10 filled in.
  Q_INVOKABLE static QString laterTitle();
};

}  // namespace pebra
