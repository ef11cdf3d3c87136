/*
 * Makes tray items and converts the transfer mode and file URLs to and from their stored forms,
 * returning none for input it does not accept.
 */
#include "shelf/TrayItem.h"

#include <QUuid>

namespace pebra {

TrayItem TrayItem::make(const QUrl& url) {
  return {QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), url};
}

namespace transferMode {

QString raw(TransferMode mode) { return mode == TransferMode::move ? QStringLiteral("move") : QStringLiteral("copy"); }

std::optional<TransferMode> fromRaw(const QString& raw) {
  if (raw == QLatin1String("copy")) return TransferMode::copy;
  if (raw == QLatin1String("move")) return TransferMode::move;
  return std::nullopt;
}

}  // namespace transferMode

namespace trayBookmark {

std::optional<QByteArray> make(const QUrl& url) {
  if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty()) return std::nullopt;
  return url.toEncoded();
}

std::optional<QUrl> resolve(const QByteArray& data) {
  if (data.isEmpty()) return std::nullopt;
  // Strict parsing rejects malformed bytes instead of repairing them.
  const QUrl url = QUrl::fromEncoded(data, QUrl::StrictMode);
  if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
  const QString path = url.toLocalFile();
  // The path must be absolute, as a relative one would depend on the working directory, and free
  // of null characters, which would end it early in system calls.
  if (path.isEmpty() || !path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) return std::nullopt;
  return url;
}

}  // namespace trayBookmark

}  // namespace pebra
