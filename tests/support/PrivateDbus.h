#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace pebra::test {

// A private dbus-daemon for one test: started by the constructor, killed by
// the destructor. Its policy is the permissive session one whichever bus it
// stands in for. With Activation::None it starts no service on demand (the
// installed .service files are not read).
class PrivateDbus {
 public:
  enum class Kind { Session, System };
  enum class Activation { ServiceFiles, None };

  explicit PrivateDbus(Kind kind = Kind::Session, Activation activation = Activation::ServiceFiles);
  ~PrivateDbus();
  PrivateDbus(const PrivateDbus&) = delete;
  PrivateDbus& operator=(const PrivateDbus&) = delete;

  // Whether dbus-daemon is installed at all.
  static bool available();

  bool ok() const { return !m_address.isEmpty(); }
  QString address() const { return m_address; }

  // Points DBUS_SESSION_BUS_ADDRESS (or DBUS_SYSTEM_BUS_ADDRESS) at this bus
  // for child processes started from now on; the old value comes back with
  // the destructor.
  void exportAddress();

  // A connection of this process to the bus.
  QDBusConnection connection();

 private:
  Kind m_kind;
  QProcess m_daemon;
  QString m_address;
  QString m_connectionName;
  bool m_exported = false;
  bool m_hadOld = false;
  QByteArray m_old;
};

}  // namespace pebra::test
