#include "platform/DBusPeers.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace pebra::platform {

LinuxDBusPeers::LinuxDBusPeers() : LinuxDBusPeers(QDBusConnection::systemBus()) {}

LinuxDBusPeers::LinuxDBusPeers(const QDBusConnection& systemBus) : m_system(systemBus) {}

bool LinuxDBusPeers::bluezAnswers() const {
  if (!m_system.isConnected()) return false;
  QDBusConnectionInterface* bus = m_system.interface();
  if (!bus) return false;
  const QDBusReply<bool> owned = bus->isServiceRegistered(QString::fromLatin1(bluezService));
  return owned.isValid() && owned.value();
}

}  // namespace pebra::platform
