#include "photos/PhotoDrive.h"

#include "app/UserDefaults.h"

namespace pebra {

std::optional<QUrl> PhotoDrive::addressFrom(const QVariant& stored) {
  if (UserDefaults::typeOf(stored) != UserDefaults::Type::String) return std::nullopt;
  const QUrl url(stored.toString(), QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("https")) return std::nullopt;
  return url;
}

std::optional<QUrl> PhotoDrive::address() {
  static const std::optional<QUrl> value =
      addressFrom(UserDefaults::standard().value(QStringLiteral("photosServer")));
  return value;
}

bool PhotoDrive::available() {
  static const bool value = address().has_value();
  return value;
}

}  // namespace pebra
