/*
 * Asks the file manager over D-Bus to show a file, and opens the file's folder through Urls when
 * the bus is disconnected or the call fails. reveal() returns once the call is sent; the outcome
 * is handled later in the watcher's finished handler.
 */
#include "platform/FileReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>

#include "platform/UrlOpener.h"

namespace pebra::platform {

FileManagerReveal::FileManagerReveal() : m_bus(QDBusConnection::sessionBus()) {}

void FileManagerReveal::reveal(const QUrl& file) {
  if (!file.isLocalFile()) return;
  const QUrl folder = QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
  if (!m_bus.isConnected()) {
    Urls::get().open(folder);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kTimeoutMs), this);
  // A timeout counts as an error too, so the fallback also covers a silent file manager. `folder`
  // is captured by value because reveal() has returned by then.
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, folder] {
    watcher->deleteLater();
    if (watcher->isError()) Urls::get().open(folder);
  });
}

}  // namespace pebra::platform
