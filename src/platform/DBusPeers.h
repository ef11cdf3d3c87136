#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>

#include "platform/Facility.h"

namespace pebra::platform {

// Which system services answer on the message buses.
class DBusPeers {
 public:
  virtual ~DBusPeers() = default;
  // BlueZ owns its name on the system bus.
  virtual bool bluezAnswers() const = 0;
};

class LinuxDBusPeers : public DBusPeers {
 public:
  LinuxDBusPeers();  // the system bus
  explicit LinuxDBusPeers(const QDBusConnection& systemBus);

  bool bluezAnswers() const override;

  static constexpr const char* bluezService = "org.bluez";

 private:
  QDBusConnection m_system;
};

using Peers = Facility<DBusPeers, LinuxDBusPeers>;

}  // namespace pebra::platform
