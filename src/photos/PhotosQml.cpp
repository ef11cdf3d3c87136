#include <QQmlEngine>

#include "photos/DrivePhoto.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotosSection.h"

namespace pebra {

// The photo client and the helpers of its views.
void registerPhotosQmlTypes() {
  qRegisterMetaType<DrivePhoto>();
  qRegisterMetaType<DriveUpload>();
  qmlRegisterUncreatableType<PhotoDrive>("Pebra", 1, 0, "PhotoDriveType", QStringLiteral("made in C++"));
  // The one client, made on first use.
  qmlRegisterSingletonType<PhotoDrive>("Pebra", 1, 0, "PhotoDrive", [](QQmlEngine*, QJSEngine*) -> QObject* {
    PhotoDrive* drive = &PhotoDrive::shared();
    QQmlEngine::setObjectOwnership(drive, QQmlEngine::CppOwnership);
    return drive;
  });
  qmlRegisterSingletonType<PhotosSection>("Pebra", 1, 0, "PhotosSection",
                                          [](QQmlEngine*, QJSEngine*) -> QObject* { return new PhotosSection; });
}

}  // namespace pebra
