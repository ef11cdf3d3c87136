#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

namespace pebra::test {

// A python3-dbusmock template served on a private bus; the calls it
// receives are logged to a file.
class DbusMockServer {
 public:
  // systemBus: the template is served as on the system bus (the bus's
  // address is handed over as the system bus's).
  DbusMockServer(const PrivateDbus& bus, const QString& templateName, bool systemBus = false,
                 const QString& parametersJson = {});
  ~DbusMockServer();
  DbusMockServer(const DbusMockServer&) = delete;
  DbusMockServer& operator=(const DbusMockServer&) = delete;

  // Waits (at most timeoutMs) until the service's name is owned on the bus.
  bool waitForName(const QString& name, int timeoutMs = kPatienceMs);
  // Logged calls, one per line: "<time> <Method> <arguments…>".
  QStringList calls() const;
  void stop();

 private:
  const PrivateDbus& m_bus;
  QProcess m_mock;
  QString m_logPath;
};

}  // namespace pebra::test
