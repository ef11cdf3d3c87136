#pragma once

#include <QTimer>
#include <functional>
#include <memory>

#include "platform/DBusPeers.h"
#include "platform/NotificationServer.h"
#include "platform/X11Session.h"
#include "support/FakeNotifications.h"

namespace pebra::test {

// The display session the Accessibility permission reads.
struct FakeSession : platform::DisplaySession {
  bool x11 = true;
  bool isX11() const override { return x11; }
};

// BlueZ on the system bus, answering (or not) on the next turn.
struct FakePeers : platform::DBusPeers {
  bool bluez = true;
  void probeBluez(QObject* context, std::function<void(bool)> done) override {
    QTimer::singleShot(0, context, [done, b = bluez] { done(b); });
  }
};

// The facilities the permission states are read from, as fakes installed
// for the object's life.
struct PermissionFakes {
  FakeSession* session = nullptr;
  FakePeers* peers = nullptr;
  FakeNotifications* server = nullptr;

  PermissionFakes() {
    auto s = std::make_unique<FakeSession>();
    auto p = std::make_unique<FakePeers>();
    auto n = std::make_unique<FakeNotifications>();
    session = s.get();
    peers = p.get();
    server = n.get();
    platform::Session::install(std::move(s));
    platform::Peers::install(std::move(p));
    platform::Notifications::install(std::move(n));
  }
  ~PermissionFakes() {
    platform::Session::reset();
    platform::Peers::reset();
    platform::Notifications::reset();
  }
  PermissionFakes(const PermissionFakes&) = delete;
  PermissionFakes& operator=(const PermissionFakes&) = delete;
};

}  // namespace pebra::test
