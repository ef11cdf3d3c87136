#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>

namespace pebra {

// Keeps Pebra to one process per session: the first process owns the bus
// name "org.pebra.Pebra" on the session bus and answers Reopen; a later
// launch finds the name taken and asks the owner to reopen instead. Nothing
// waits for the bus: the outcome arrives through the event loop.
class SingleInstance : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.pebra.Pebra")

 public:
  static constexpr const char* serviceName = "org.pebra.Pebra";
  static constexpr const char* objectPath = "/org/pebra/Pebra";

  enum class Outcome {
    primary,      // this process owns the name now
    reopened,     // another process owns it and was asked to reopen
    unavailable,  // no session bus: this process runs alone
  };

  static constexpr int reopenTimeoutMs = 5000;

  explicit SingleInstance(QObject* parent = nullptr);  // the session bus
  // Calls on the bus are bounded by timeoutMs.
  SingleInstance(const QDBusConnection& bus, int timeoutMs = reopenTimeoutMs, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the name, or asks its owner to reopen; `done` runs once, later,
  // with the outcome. An owner that does not answer in time counts as gone:
  // this process then runs alone.
  void claim(std::function<void(Outcome)> done);

  // Run when another launch asks this process to reopen.
  std::function<void()> onReopen;

 public slots:
  // D-Bus method org.pebra.Pebra.Reopen.
  Q_SCRIPTABLE void Reopen();

 private:
  QDBusConnection m_bus;
  int m_timeoutMs;
  bool m_owner = false;
};

}  // namespace pebra
