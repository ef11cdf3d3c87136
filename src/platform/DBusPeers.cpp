/*
 * Asks the bus daemon whether a name has an owner and passes the answer to a callback; the BlueZ
 * probe is the same question with a fixed name.
 */
#include "platform/DBusPeers.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QTimer>

namespace pebra::platform {

void askNameOwned(const QDBusConnection& bus, const QString& name, int timeoutMs, QObject* context,
                  std::function<void(bool)> done) {
  if (!bus.isConnected()) {
    // Even this known answer waits for a later turn, so done does not run inside the caller's own
    // call.
    QTimer::singleShot(0, context, [done = std::move(done)] { done(false); });
    return;
  }
  QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  ask << name;
  // The context owns the watcher and scopes the connection below, so deleting it early drops the
  // question along with the callback.
  auto* w = new QDBusPendingCallWatcher(bus.asyncCall(ask, timeoutMs), context);
  QObject::connect(w, &QDBusPendingCallWatcher::finished, context, [w, done = std::move(done)] {
    // Deferred because the watcher is still emitting and is read just below.
    w->deleteLater();
    const QDBusPendingReply<bool> owned = *w;
    done(!owned.isError() && owned.value());
  });
}

LinuxDBusPeers::LinuxDBusPeers() : LinuxDBusPeers(QDBusConnection::systemBus()) {}

LinuxDBusPeers::LinuxDBusPeers(const QDBusConnection& systemBus, int timeoutMs)
    : m_system(systemBus), m_timeoutMs(timeoutMs) {}

void LinuxDBusPeers::probeBluez(QObject* context, std::function<void(bool)> done) {
  askNameOwned(m_system, QString::fromLatin1(bluezService), m_timeoutMs, context, std::move(done));
}

}  // namespace pebra::platform
