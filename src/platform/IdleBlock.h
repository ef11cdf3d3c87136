#pragma once

#include <QDBusConnection>
#include <QString>
#include <memory>

#include "platform/Facility.h"

namespace pebra::platform {

// Keeps the machine from going to sleep when idle while a hold lives; a
// suspend the user asks for still happens.
class IdleBlocker {
 public:
  // Let go by destroying it.
  class Hold {
   public:
    virtual ~Hold() = default;
  };

  virtual ~IdleBlocker() = default;
  // Asks for a hold with the reason shown to the user; never blocks. Without
  // the service the hold holds nothing.
  virtual std::unique_ptr<Hold> hold(const QString& reason) = 0;
};

// logind on the system bus: Inhibit("idle", "Pebra", reason, "block"),
// asynchronous and bounded; the descriptor it gives is kept by the hold and
// closed with it. A hold let go before the answer closes the descriptor as
// it arrives.
class LogindIdleBlocker : public IdleBlocker {
 public:
  static constexpr int kTimeoutMs = 5000;

  LogindIdleBlocker();
  explicit LogindIdleBlocker(const QDBusConnection& bus);

  std::unique_ptr<Hold> hold(const QString& reason) override;

 private:
  QDBusConnection m_bus;
};

using IdleBlocks = Facility<IdleBlocker, LogindIdleBlocker>;

}  // namespace pebra::platform
