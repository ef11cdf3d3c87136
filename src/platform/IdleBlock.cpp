/*
 * Asks logind over D-Bus for an inhibitor and returns a hold at once, before the answer is in. The
 * reply handler later stores the received file descriptor in that same hold, and logind keeps the
 * inhibitor for as long as the descriptor stays open.
 */
#include "platform/IdleBlock.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace pebra::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

// The answer's watcher is a child of the hold: letting go before the answer
// drops the watcher, and with it the descriptor when it comes.
class LogindHold : public IdleBlocker::Hold {
 public:
  QObject owner;
  QDBusUnixFileDescriptor descriptor;
};

}  // namespace

LogindIdleBlocker::LogindIdleBlocker() : LogindIdleBlocker(QDBusConnection::systemBus()) {}

LogindIdleBlocker::LogindIdleBlocker(const QDBusConnection& bus) : m_bus(bus) {}

std::unique_ptr<IdleBlocker::Hold> LogindIdleBlocker::hold(const QString& reason) {
  auto hold = std::make_unique<LogindHold>();
  if (!m_bus.isConnected()) return hold;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
  call << QStringLiteral("idle") << QStringLiteral("Pebra") << reason << QStringLiteral("block");
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kTimeoutMs), &hold->owner);
  // Moving the unique_ptr to the caller does not move the object, so this pointer stays good; the
  // handler can run only while owner, a member of that object, exists.
  LogindHold* raw = hold.get();
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &hold->owner, [raw](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
    // On an error, a timeout included, the hold lives on without a descriptor.
    if (!reply.isError() && reply.value().isValid()) raw->descriptor = reply.value();
  });
  return hold;
}

}  // namespace pebra::platform
