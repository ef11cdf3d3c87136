#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/Facility.h"

namespace pebra::platform {

// Keeps Pebra to one process per session: the first process claims the
// session, a later launch finds it claimed and asks the first to reopen
// instead. Nothing waits: the outcome arrives through the event loop.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class Outcome {
    primary,      // this process holds the session now
    reopened,     // another process holds it and was asked to reopen
    unavailable,  // no way to tell: this process runs alone
  };

  using QObject::QObject;

  // Claims the session, or asks its holder to reopen; `done` runs once,
  // later, with the outcome.
  virtual void claim(std::function<void(Outcome)> done) = 0;

  // Run when another launch asks this process to reopen.
  std::function<void()> onReopen;
};

// The session bus: the first process owns the bus name "org.pebra.Pebra" and
// answers Reopen, from a process of the same user only. An owner that does
// not answer in time counts as gone.
class DBusSingleInstance : public SingleInstance, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.pebra.Pebra")

 public:
  static constexpr const char* serviceName = "org.pebra.Pebra";
  static constexpr const char* objectPath = "/org/pebra/Pebra";
  static constexpr int reopenTimeoutMs = 5000;

  DBusSingleInstance();  // the session bus
  // Calls on the bus are bounded by timeoutMs.
  explicit DBusSingleInstance(const QDBusConnection& bus, int timeoutMs = reopenTimeoutMs);
  ~DBusSingleInstance() override;

  void claim(std::function<void(Outcome)> done) override;

 public slots:
  // D-Bus method org.pebra.Pebra.Reopen.
  Q_SCRIPTABLE void Reopen();

 private:
  QDBusConnection m_bus;
  int m_timeoutMs;
  bool m_owner = false;
};

using Instances = Facility<SingleInstance, DBusSingleInstance>;

}  // namespace pebra::platform
