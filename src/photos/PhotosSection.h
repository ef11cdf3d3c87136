#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pebra {

class PhotoDrive;

// The decisions and texts of the photo server's settings section, for its
// QML view (singleton "PhotosSection").
class PhotosSection : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The section's header: the server's product name in every language.
  Q_PROPERTY(QString header READ header CONSTANT)

 public:
  using QObject::QObject;

  static QString header() { return QStringLiteral("Vistrel"); }
  // Text of a key in the interface language.
  Q_INVOKABLE static QString text(const QString& key);
  // Under "Connected": "Loading photos" while loading, else the item count.
  Q_INVOKABLE static QString detail(bool loading, int count);
  // The red line for a problem ("password", "offline", "server"); empty for
  // none.
  Q_INVOKABLE static QString problemText(const QString& problem);
  // Whether "Sign in" is enabled.
  Q_INVOKABLE static bool canSubmit(const QString& password, bool loading) { return !password.isEmpty() && !loading; }
  // Hands the typed password to the drive once (it ignores an empty one or
  // one typed while loading); the view empties its field afterwards.
  Q_INVOKABLE static void submit(pebra::PhotoDrive* drive, const QString& password);
  // The section came on screen.
  Q_INVOKABLE static void shown(pebra::PhotoDrive* drive);
};

}  // namespace pebra
