#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QObject>
#include <optional>

class QSocketNotifier;

namespace pebra::platform {

// One kernel uevent: what happened to which device.
struct Uevent {
  QByteArray action;     // "add", "remove", "change", "online", ...
  QByteArray devpath;    // below /sys, e.g. "/devices/.../power_supply/BAT0"
  QByteArray subsystem;  // "power_supply", "backlight", ...
  QHash<QByteArray, QByteArray> properties;  // every KEY=VALUE of the message

  friend bool operator==(const Uevent&, const Uevent&) = default;
};

// Parses one kernel uevent datagram: the header "ACTION@DEVPATH", then
// "KEY=VALUE" fields, each ended by a NUL byte (the last one may lack it).
// None for anything else: no '@' in the header (udev's own "libudev"
// messages among them), an empty action, a device path not starting with
// '/', or no SUBSYSTEM property. Fields without '=' or with an empty key
// are skipped; a repeated key keeps its last value.
std::optional<Uevent> parseUevent(QByteArrayView datagram);

// Follows the kernel's uevents of one subsystem on a NETLINK_KOBJECT_UEVENT
// socket, through the event loop (nothing runs between events). Main thread.
class UeventMonitor : public QObject {
  Q_OBJECT

 public:
  // On the kernel's uevent socket; inactive when it cannot be opened.
  // Only messages the kernel itself sent are taken.
  explicit UeventMonitor(const QByteArray& subsystem, QObject* parent = nullptr);
  // On a datagram socket the caller opened (a socket pair in tests), of
  // which it takes ownership; every datagram on it counts.
  UeventMonitor(const QByteArray& subsystem, int fd, QObject* parent = nullptr);
  ~UeventMonitor() override;

  bool active() const { return m_fd >= 0; }
  QByteArray subsystem() const { return m_subsystem; }

  // The largest datagram taken; longer ones are dropped.
  static constexpr int maxDatagram = 8192;

 signals:
  // A uevent of the subsystem.
  void event(const pebra::platform::Uevent& uevent);
  // Uevents were lost (the socket's buffer ran full): re-read what matters.
  void overflowed();

 private:
  void watch(int fd, bool fromKernelOnly);
  void drain();

  QByteArray m_subsystem;
  int m_fd = -1;
  bool m_kernelOnly = false;
  bool m_datagrams = false;  // else a read of 0 bytes means the end
  QSocketNotifier* m_notifier = nullptr;
};

}  // namespace pebra::platform
