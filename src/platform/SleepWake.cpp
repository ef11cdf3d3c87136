/*
 * Follows logind's two prepare signals and holds a delay lock, in the form of a file descriptor,
 * while the machine is up. prepare() is the path both signals share: going down it emits willSleep
 * and then drops the lock, coming back it asks for a new one through inhibit(), whose answer
 * arrives later.
 */
#include "platform/SleepWake.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace pebra::platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
constexpr int kCallTimeoutMs = 5000;
}  // namespace

LogindSleepWake::LogindSleepWake(QObject* parent) : LogindSleepWake(QDBusConnection::systemBus(), parent) {}

LogindSleepWake::LogindSleepWake(const QDBusConnection& bus, QObject* parent) : SleepWake(parent), m_bus(bus) {
  if (!m_bus.isConnected()) return;
  m_bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
  m_bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForShutdown"), this,
                SLOT(onPrepareForShutdown(bool)));
  inhibit();
}

void LogindSleepWake::inhibit() {
  // A wake and a called-off power-off both lead here, so a request under way or a lock already
  // held ends the call.
  if (m_asking || m_inhibitor.isValid() || !m_bus.isConnected()) return;
  m_asking = true;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
  call << QStringLiteral("sleep:shutdown") << QStringLiteral("Pebra") << QStringLiteral("Saving screen time")
       << QStringLiteral("delay");
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    // Cleared on failure too, so that the next wake can ask again.
    m_asking = false;
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
    if (reply.isError() || !reply.value().isValid()) return;  // no logind: sleep is not delayed
    m_inhibitor = reply.value();
    emit inhibitorTaken();
  });
}

void LogindSleepWake::prepare(bool going) {
  if (going) {
    // Directly connected handlers have returned when the emit does; with these two steps swapped,
    // the machine could sleep before they finish.
    emit willSleep();
    m_inhibitor = QDBusUnixFileDescriptor();  // closes our copy: sleep may go on
  } else {
    inhibit();
  }
}

void LogindSleepWake::onPrepareForSleep(bool going) {
  prepare(going);
  // A called-off power-off takes the lock back without woke, since the machine did not sleep.
  if (!going) emit woke();
}

void LogindSleepWake::onPrepareForShutdown(bool going) { prepare(going); }

}  // namespace pebra::platform
