#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QVariantList>

namespace pebra::test {

// One python3-dbusmock template ("bluez5", "upower", "logind", ...) served on
// a given bus address, started by the constructor and ended by the
// destructor.
class DbusMock {
 public:
  enum class Bus { Session, System };

  // `busName` is the name the template takes (e.g. "org.bluez"); the
  // constructor waits until it is on the bus. `parameters` is the template's
  // JSON parameter text, if any.
  DbusMock(const QString& address, const QDBusConnection& connection, const QString& templateName,
           const QString& busName, Bus bus = Bus::System, const QString& parameters = {});
  ~DbusMock();
  DbusMock(const DbusMock&) = delete;
  DbusMock& operator=(const DbusMock&) = delete;

  // Whether python3-dbusmock is installed.
  static bool available();

  bool ok() const { return m_ok; }
  QString busName() const { return m_name; }

  // A blocking call to the mock (5 s bound).
  QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                    const QVariantList& args = {});
  // The calls an object received, as "Method arg1 arg2" (the mock's call log).
  QStringList callsOf(const QString& path);
  void clearCalls(const QString& path);
  // What the logind template's ListInhibitors gives, one "what|who|why|mode"
  // per inhibitor; {"no answer"} without a reply.
  QStringList inhibitors();

  // Freezes the mock process so that it answers nothing; resume() thaws it.
  void freeze();
  void resume();

 private:
  QDBusConnection m_conn;
  QString m_name;
  QProcess m_proc;
  bool m_ok = false;
  bool m_frozen = false;
};

}  // namespace pebra::test
