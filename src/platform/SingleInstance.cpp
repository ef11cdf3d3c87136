/*
 * Uses ownership of a name on the session bus as the lock between processes. claim() exports the
 * object and then requests the name: the winner stays reachable for Reopen, while a loser
 * withdraws its object and calls the winner's Reopen. That method asks the bus for the caller's
 * user id before it answers and runs onReopen. Replies arrive through watchers that are children
 * of this object, so destroying it drops the pending callbacks.
 */
#include "platform/SingleInstance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <unistd.h>

namespace pebra::platform {

namespace {
// RequestName's flag and answers.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;

QDBusMessage busCall(const QString& method) {
  return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                        QStringLiteral("org.freedesktop.DBus"), method);
}
}  // namespace

DBusSingleInstance::DBusSingleInstance() : DBusSingleInstance(QDBusConnection::sessionBus()) {}

DBusSingleInstance::DBusSingleInstance(const QDBusConnection& bus, int timeoutMs) : m_bus(bus), m_timeoutMs(timeoutMs) {}

DBusSingleInstance::~DBusSingleInstance() {
  // m_owner is set once the bus has granted the name, so a process that lost the claim does not
  // try to release it.
  if (m_owner && m_bus.isConnected()) {
    m_bus.unregisterObject(QString::fromLatin1(objectPath));
    // Sent without waiting; the bus frees the name with the connection anyway.
    QDBusMessage release = busCall(QStringLiteral("ReleaseName"));
    release << QString::fromLatin1(serviceName);
    m_bus.asyncCall(release);
  }
}

void DBusSingleInstance::claim(std::function<void(Outcome)> done) {
  if (!m_bus.isConnected()) {
    // Deferred so that done runs after claim() has returned, as it does on the bus path.
    QTimer::singleShot(0, this, [done = std::move(done)] { done(Outcome::unavailable); });
    return;
  }
  const QString name = QString::fromLatin1(serviceName);
  // The object first, so that a Reopen arriving right after the name is
  // taken finds it.
  m_bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots);
  QDBusMessage request = busCall(QStringLiteral("RequestName"));
  request << name << uint(kDoNotQueue);
  auto* w = new QDBusPendingCallWatcher(m_bus.asyncCall(request, m_timeoutMs), this);
  connect(w, &QDBusPendingCallWatcher::finished, this, [this, w, name, done = std::move(done)] {
    w->deleteLater();
    const QDBusPendingReply<uint> reply = *w;
    if (reply.isError()) return done(Outcome::unavailable);
    // kAlreadyOwner is the answer when this connection claims a second time.
    if (reply.value() == kPrimaryOwner || reply.value() == kAlreadyOwner) {
      m_owner = true;
      return done(Outcome::primary);
    }
    m_bus.unregisterObject(QString::fromLatin1(objectPath));
    const QDBusMessage call = QDBusMessage::createMethodCall(name, QString::fromLatin1(objectPath), name,
                                                             QStringLiteral("Reopen"));
    // An error here may also be the holder's AccessDenied, sent when it runs as another user; that
    // too ends in unavailable.
    auto* ask = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMs), this);
    connect(ask, &QDBusPendingCallWatcher::finished, this, [ask, done] {
      ask->deleteLater();
      // An owner that did not answer: run alone rather than not at all.
      done(ask->isError() ? Outcome::unavailable : Outcome::reopened);
    });
  });
}

void DBusSingleInstance::Reopen() {
  // A direct call from within the process has no bus caller to check.
  if (!calledFromDBus()) {
    QTimer::singleShot(0, this, [this] {
      if (onReopen) onReopen();
    });
    return;
  }
  // Only a process of this user may ask; the bus says whose the caller is.
  setDelayedReply(true);
  // The D-Bus context is valid just during this call, so message and connection are copied for the
  // later reply.
  const QDBusMessage request = message();
  QDBusConnection bus = connection();
  QDBusMessage who = busCall(QStringLiteral("GetConnectionUnixUser"));
  who << request.service();
  auto* w = new QDBusPendingCallWatcher(bus.asyncCall(who, m_timeoutMs), this);
  connect(w, &QDBusPendingCallWatcher::finished, this, [this, w, request, bus] {
    w->deleteLater();
    const QDBusPendingReply<uint> uid = *w;
    if (uid.isError() || uid.value() != ::getuid()) {
      bus.send(request.createErrorReply(QDBusError::AccessDenied, QString()));
      return;
    }
    // The reply goes out before onReopen runs, so the caller does not wait for the handler.
    bus.send(request.createReply());
    if (onReopen) onReopen();
  });
}

}  // namespace pebra::platform
