#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/Facility.h"

namespace pebra::platform {

// Asks `bus` whether `name` has an owner, without waiting: `done` runs later
// on the main thread, unless `context` is gone by then; false without a
// bus, on an error and when no answer came within `timeoutMs`.
void askNameOwned(const QDBusConnection& bus, const QString& name, int timeoutMs, QObject* context,
                  std::function<void(bool)> done);

// Which system services answer on the message buses.
class DBusPeers {
 public:
  virtual ~DBusPeers() = default;
  // Whether BlueZ owns its name on the system bus; `done` runs later, on
  // the main thread, unless `context` is gone by then.
  virtual void probeBluez(QObject* context, std::function<void(bool)> done) = 0;
};

class LinuxDBusPeers : public DBusPeers {
 public:
  LinuxDBusPeers();  // the system bus
  explicit LinuxDBusPeers(const QDBusConnection& systemBus, int timeoutMs = 5000);

  void probeBluez(QObject* context, std::function<void(bool)> done) override;

  static constexpr const char* bluezService = "org.bluez";

 private:
  QDBusConnection m_system;
  int m_timeoutMs;
};

using Peers = Facility<DBusPeers, LinuxDBusPeers>;

}  // namespace pebra::platform
