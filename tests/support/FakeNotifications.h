#pragma once

#include <QCoreApplication>
#include <QList>
#include <QTimer>

#include "platform/NotificationServer.h"

namespace pebra::test {

// A notification server that answers (or not) on the next turn and keeps
// what it was asked to show.
class FakeNotifications : public platform::NotificationServer {
 public:
  void probe(std::function<void(bool)> done) override {
    ++probes;
    const bool a = answers;
    QTimer::singleShot(0, qApp, [done, a] { done(a); });
  }
  void show(const platform::DesktopNotification& n) override { shown.append(n); }

  bool answers = true;
  int probes = 0;  // permission reads
  QList<platform::DesktopNotification> shown;
};

}  // namespace pebra::test
