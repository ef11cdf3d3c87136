#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>

namespace pebra {

// Keeps Pebra to one process per session: the first process owns the bus
// name "org.pebra.Pebra" on the session bus and answers Reopen; a later
// launch finds the name taken and asks the owner to reopen instead.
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

  explicit SingleInstance(QObject* parent = nullptr);  // the session bus
  SingleInstance(const QDBusConnection& bus, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the name, or asks its owner to reopen.
  Outcome claim();

  // Run when another launch asks this process to reopen.
  std::function<void()> onReopen;

 public slots:
  // D-Bus method org.pebra.Pebra.Reopen.
  Q_SCRIPTABLE void Reopen();

 private:
  QDBusConnection m_bus;
  bool m_owner = false;
};

}  // namespace pebra
