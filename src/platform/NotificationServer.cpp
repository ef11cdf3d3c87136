/*
 * Sends desktop notifications over D-Bus with at most one Notify call under way per identifier.
 * show() parks the notification in m_waiting; the first one also asks for the server's
 * capabilities, and whatever is parked stays there until the answer sets m_bodyMarkup. send() then
 * hands an entry to sendNow(), whose reply handler stores the server's id in m_ids and calls
 * send() again for an update that came in meanwhile.
 */
#include "platform/NotificationServer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace pebra::platform {

namespace {
QDBusMessage call(const char* method) {
  return QDBusMessage::createMethodCall(QString::fromLatin1(FreedesktopNotificationServer::service),
                                        QString::fromLatin1(FreedesktopNotificationServer::path),
                                        QString::fromLatin1(FreedesktopNotificationServer::interface),
                                        QString::fromLatin1(method));
}
}  // namespace

FreedesktopNotificationServer::FreedesktopNotificationServer()
    : FreedesktopNotificationServer(QDBusConnection::sessionBus()) {}

FreedesktopNotificationServer::FreedesktopNotificationServer(const QDBusConnection& bus) : m_bus(bus) {
  if (m_bus.isConnected())
    m_bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(interface),
                  QStringLiteral("NotificationClosed"), this, SLOT(onClosed(quint32, quint32)));
}

QString FreedesktopNotificationServer::escapeMarkup(const QString& text) { return text.toHtmlEscaped(); }

void FreedesktopNotificationServer::probe(std::function<void(bool)> done) {
  if (!m_bus.isConnected()) {
    // The zero timer keeps done out of this call even when there is no reply to wait for.
    QTimer::singleShot(0, this, [done = std::move(done)] { done(false); });
    return;
  }
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call("GetServerInformation")), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, done = std::move(done)] {
    watcher->deleteLater();
    done(!watcher->isError());
  });
}

std::optional<quint32> FreedesktopNotificationServer::serverId(const QString& identifier) const {
  const auto it = m_ids.constFind(identifier);
  if (it == m_ids.constEnd()) return std::nullopt;
  return *it;
}

void FreedesktopNotificationServer::show(const DesktopNotification& notification) {
  if (!m_bus.isConnected()) return;
  m_waiting.insert(notification.identifier, notification);
  if (!m_capabilitiesAsked) {
    m_capabilitiesAsked = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call("GetCapabilities")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
      watcher->deleteLater();
      const QDBusPendingReply<QStringList> reply = *watcher;
      // A failed query counts as no markup support, so the waiting notifications still go out,
      // with their bodies unescaped.
      m_bodyMarkup = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
      // The keys are copied first because send() erases from m_waiting.
      const QStringList ids = m_waiting.keys();
      for (const QString& id : ids) send(id);
    });
    return;
  }
  // Tests whether the answer has come, not what it was: a known false sends too.
  if (m_bodyMarkup) send(notification.identifier);
}

void FreedesktopNotificationServer::send(const QString& identifier) {
  // The entry stays in m_waiting; the reply to the running call leads back here for it.
  if (m_inFlight.value(identifier)) return;
  const auto it = m_waiting.find(identifier);
  if (it == m_waiting.end()) return;
  // Copied before erase() destroys the entry.
  const DesktopNotification n = *it;
  m_waiting.erase(it);
  sendNow(n);
}

void FreedesktopNotificationServer::sendNow(const DesktopNotification& n) {
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("pebra"));
  if (n.sound)
    hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
  else
    hints.insert(QStringLiteral("suppress-sound"), true);

  QDBusMessage msg = call("Notify");
  // A replaced id of 0 asks for a new notification, and -1 leaves the display time to the server.
  msg << QStringLiteral("Pebra") << quint32(m_ids.value(n.identifier, 0)) << QString()
      << n.title  // the summary is always plain text
      << (m_bodyMarkup.value_or(false) ? escapeMarkup(n.body) : n.body) << QStringList() << hints << qint32(-1);
  m_inFlight.insert(n.identifier, true);
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(msg), this);
  const QString identifier = n.identifier;
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, identifier] {
    watcher->deleteLater();
    const QDBusPendingReply<quint32> reply = *watcher;
    // Cleared before send(), which would otherwise take the identifier for busy and leave the
    // waiting entry behind. The id is stored before send() as well, so that the next call replaces
    // this notification. An error clears the mark too.
    m_inFlight.remove(identifier);
    if (!reply.isError() && reply.value() != 0) m_ids.insert(identifier, reply.value());
    send(identifier);
  });
}

void FreedesktopNotificationServer::onClosed(quint32 id, quint32) {
  // The map is keyed by identifier, so the server's id has to be searched for. Afterwards the next
  // show() of that identifier starts a new notification.
  for (auto it = m_ids.begin(); it != m_ids.end();) {
    if (*it == id)
      it = m_ids.erase(it);
    else
      ++it;
  }
}

}  // namespace pebra::platform
