#include "platform/SleepWake.h"

#include <QDBusConnection>

namespace pebra::platform {

LogindSleepWake::LogindSleepWake(QObject* parent) : SleepWake(parent) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return;
  bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
              QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
              SLOT(onPrepareForSleep(bool)));
}

void LogindSleepWake::onPrepareForSleep(bool going) {
  if (!going) emit woke();
}

}  // namespace pebra::platform
