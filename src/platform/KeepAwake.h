#pragma once

#include <QDBusConnection>
#include <QString>
#include <optional>

#include "platform/Facility.h"

struct xcb_connection_t;

namespace pebra::platform {

// Keeps the displays from going to sleep while held.
class KeepAwake {
 public:
  virtual ~KeepAwake() = default;
  // Asked for and not refused (yet): a request on its way counts as held.
  virtual bool held() const = 0;
  // Lets go of what is held, then, when `on`, asks anew.
  virtual void set(bool on) = 0;
};

// org.freedesktop.ScreenSaver Inhibit("Pebra", "Pebra: keep awake") on the
// session bus (asynchronous, bounded at 1 s; the cookie kept only from a
// good reply) and UnInhibit(cookie) to let go; where that service does not
// answer, the X screen saver suspended on a connection of its own (the
// server ends the suspension with the connection).
class LinuxKeepAwake : public KeepAwake {
 public:
  static constexpr int kTimeoutMs = 1000;

  // The session bus and $DISPLAY.
  LinuxKeepAwake();
  // A disconnected bus: no screen-saver service; `display` empty: no X.
  LinuxKeepAwake(const QDBusConnection& bus, const QString& display);
  ~LinuxKeepAwake() override;

  bool held() const override { return m_pending || m_cookie || m_suspended; }
  void set(bool on) override;

  std::optional<uint> cookie() const { return m_cookie; }
  bool suspended() const { return m_suspended; }

 private:
  void release();
  void unInhibit(uint cookie);
  bool suspendX(bool on);

  QDBusConnection m_bus;
  QString m_display;
  xcb_connection_t* m_x = nullptr;
  bool m_pending = false;
  int m_request = 0;  // bumped by every set(), so a late reply is let go
  std::optional<uint> m_cookie;
  bool m_suspended = false;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

using Awake = Facility<KeepAwake, LinuxKeepAwake>;

}  // namespace pebra::platform
