#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace pebra {

// One file parked in the tray. `id` is made fresh whenever an item is made
// (also when the tray is loaded), so it never outlives the process; two
// items are equal when their files are.
struct TrayItem {
  QString id;
  QUrl url;

  // An item for a file with a fresh id (an upper-case UUID without braces).
  static TrayItem make(const QUrl& url);
  bool operator==(const TrayItem& other) const { return url == other.url; }
};

// Whether export and drag-out copy or move the files.
enum class TransferMode { copy, move };

namespace transferMode {
// "copy", "move".
QString raw(TransferMode mode);
std::optional<TransferMode> fromRaw(const QString& raw);
}  // namespace transferMode

namespace trayBookmark {
// The stored form of a file: its URL's encoded bytes. None for anything but
// a local file.
std::optional<QByteArray> make(const QUrl& url);
// The file a stored entry names; none when the bytes are not a local file's
// URL. Whether the file exists is not asked here.
std::optional<QUrl> resolve(const QByteArray& data);
}  // namespace trayBookmark

}  // namespace pebra
