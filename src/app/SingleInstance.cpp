#include "app/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>
#include <unistd.h>

namespace pebra {

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(QDBusConnection::sessionBus(), parent) {}

SingleInstance::SingleInstance(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {}

SingleInstance::~SingleInstance() {
  if (m_owner && m_bus.isConnected()) {
    m_bus.unregisterObject(QString::fromLatin1(objectPath));
    m_bus.unregisterService(QString::fromLatin1(serviceName));
  }
}

SingleInstance::Outcome SingleInstance::claim() {
  if (!m_bus.isConnected() || !m_bus.interface()) return Outcome::unavailable;
  const QString name = QString::fromLatin1(serviceName);
  // The object first, so that a Reopen arriving right after the name is
  // taken finds it.
  m_bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots);
  const auto reply = m_bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
  if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
    m_owner = true;
    return Outcome::primary;
  }
  m_bus.unregisterObject(QString::fromLatin1(objectPath));
  QDBusMessage call = QDBusMessage::createMethodCall(name, QString::fromLatin1(objectPath), name,
                                                     QStringLiteral("Reopen"));
  const QDBusMessage answer = m_bus.call(call, QDBus::Block, 5000);
  if (answer.type() == QDBusMessage::ReplyMessage) return Outcome::reopened;
  // The owner did not answer; run alone rather than not at all.
  return Outcome::unavailable;
}

void SingleInstance::Reopen() {
  // Only a process of this user may ask.
  if (calledFromDBus()) {
    const auto uid = connection().interface()->serviceUid(message().service());
    if (!uid.isValid() || uid.value() != ::getuid()) return;
  }
  // Answer the caller first; open the window from the event loop.
  QTimer::singleShot(0, this, [this] {
    if (onReopen) onReopen();
  });
}

}  // namespace pebra
