/*
 * Gives the settings section its translated texts and passes its sign-in and refresh on to the
 * photo client, keeping no state of its own.
 */
#include "photos/PhotosSection.h"

#include "core/Format.h"
#include "core/Localization.h"
#include "photos/PhotoDrive.h"

namespace pebra {

QString PhotosSection::text(const QString& key) { return L(key); }

QString PhotosSection::detail(bool loading, int count) {
  if (loading) return L(QStringLiteral("photos.loading"));
  return format(L(QStringLiteral("photos.count")), {count});
}

QString PhotosSection::problemText(const QString& problem) {
  if (problem == QLatin1String("password")) return L(QStringLiteral("photos.wrong"));
  if (problem == QLatin1String("offline")) return L(QStringLiteral("photos.offline"));
  if (problem == QLatin1String("server")) return L(QStringLiteral("photos.server"));
  // An unknown name gives no line either.
  return {};
}

// A null drive is ignored, so the view may call this before it has one.
void PhotosSection::submit(PhotoDrive* drive, const QString& password) {
  if (drive) drive->signIn(password);
}

void PhotosSection::shown(PhotoDrive* drive) {
  if (drive) drive->refresh(false);
}

}  // namespace pebra
