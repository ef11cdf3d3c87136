/*
 * Kernel messages arrive on a netlink socket, or on a descriptor the caller passes in. Both
 * constructors hand an open socket to watch(), which ties it to a notifier; from then on the event
 * loop calls drain(), which reads until nothing is waiting. Whole datagrams go through
 * parseUevent(), and those of the wanted subsystem leave as event(). If no socket could be opened
 * or bound, m_fd stays -1 and no signal is sent.
 */
#include "platform/Uevents.h"

#include <QSocketNotifier>
#include <cerrno>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pebra::platform {

std::optional<Uevent> parseUevent(QByteArrayView datagram) {
  Uevent out;
  bool header = true;
  qsizetype from = 0;
  while (from < datagram.size()) {
    qsizetype end = datagram.indexOf('\0', from);
    // The last field may lack its NUL: it then ends with the datagram, and `from` lands one past
    // the size, which ends the loop.
    if (end < 0) end = datagram.size();
    const QByteArrayView field = datagram.sliced(from, end - from);
    from = end + 1;
    if (header) {
      header = false;
      const qsizetype at = field.indexOf('@');
      // Position 0 means an empty action, -1 no '@' at all.
      if (at <= 0) return std::nullopt;
      out.action = field.first(at).toByteArray();
      out.devpath = field.sliced(at + 1).toByteArray();
      if (!out.devpath.startsWith('/')) return std::nullopt;
      continue;
    }
    const qsizetype eq = field.indexOf('=');
    if (eq <= 0) continue;
    out.properties.insert(field.first(eq).toByteArray(), field.sliced(eq + 1).toByteArray());
  }
  // Still set only for an empty datagram, which never enters the loop.
  if (header) return std::nullopt;
  const auto subsystem = out.properties.constFind(QByteArrayLiteral("SUBSYSTEM"));
  if (subsystem == out.properties.constEnd() || subsystem->isEmpty()) return std::nullopt;
  out.subsystem = *subsystem;
  return out;
}

UeventMonitor::UeventMonitor(const QByteArray& subsystem, QObject* parent) : QObject(parent), m_subsystem(subsystem) {
  const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
  if (fd < 0) return;
  sockaddr_nl addr{};
  addr.nl_family = AF_NETLINK;
  addr.nl_groups = 1;  // the kernel's own messages, not udev's
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return;
  }
  watch(fd, true);
}

UeventMonitor::UeventMonitor(const QByteArray& subsystem, int fd, QObject* parent)
    : QObject(parent), m_subsystem(subsystem) {
  if (fd >= 0) watch(fd, false);
}

UeventMonitor::~UeventMonitor() {
  // The notifier goes before its descriptor is closed, so that it does not watch a closed or
  // reused number.
  delete m_notifier;
  if (m_fd >= 0) ::close(m_fd);
}

void UeventMonitor::watch(int fd, bool fromKernelOnly) {
  m_fd = fd;
  m_kernelOnly = fromKernelOnly;
  int type = 0;
  socklen_t len = sizeof type;
  m_datagrams = ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) == 0 && type == SOCK_DGRAM;
  m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &UeventMonitor::drain);
}

void UeventMonitor::drain() {
  char buf[maxDatagram];
  for (;;) {
    // Fresh for each message, since recvmsg overwrites the name length and the flags.
    sockaddr_nl from{};
    iovec iov{buf, sizeof buf};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    const ssize_t n = ::recvmsg(m_fd, &msg, MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Netlink reports lost messages through this error; those still queued can be read, so the
      // loop goes on.
      if (errno == ENOBUFS) {
        emit overflowed();
        continue;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      // The socket is unusable; stop watching it.
      m_notifier->setEnabled(false);
      return;
    }
    if (n == 0 && !m_datagrams) {
      // The other end of a connected socket is gone.
      m_notifier->setEnabled(false);
      return;
    }
    // A cut datagram would parse with properties missing, so it is dropped whole.
    if (msg.msg_flags & MSG_TRUNC) continue;
    // Any local process with the right capability may send to the group;
    // only the kernel (port 0) speaks for the devices.
    if (m_kernelOnly && (msg.msg_namelen < sizeof from || from.nl_family != AF_NETLINK || from.nl_pid != 0)) continue;
    const auto uevent = parseUevent(QByteArrayView(buf, n));
    if (uevent && uevent->subsystem == m_subsystem) emit event(*uevent);
  }
}

}  // namespace pebra::platform
