#pragma once

#include <QByteArray>
#include <QList>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/Uevents.h"

namespace pebra::test {

// A datagram socket pair that stands in for the kernel's uevent socket: a
// monitor reads one end, the test writes kernel-format messages to the other.
class UeventPair {
 public:
  UeventPair() {
    if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, m_fds) != 0) m_fds[0] = m_fds[1] = -1;
  }
  ~UeventPair() {
    if (m_fds[0] >= 0) ::close(m_fds[0]);
    if (m_fds[1] >= 0) ::close(m_fds[1]);
  }
  UeventPair(const UeventPair&) = delete;
  UeventPair& operator=(const UeventPair&) = delete;

  bool ok() const { return m_fds[1] >= 0; }

  // A monitor of subsystem on the reading end (handed over once).
  std::unique_ptr<platform::UeventMonitor> monitor(const QByteArray& subsystem) {
    const int fd = m_fds[0];
    m_fds[0] = -1;
    return std::make_unique<platform::UeventMonitor>(subsystem, fd);
  }

  bool send(const QByteArray& datagram) {
    return ::send(m_fds[1], datagram.constData(), size_t(datagram.size()), 0) == datagram.size();
  }

  // The kernel's form: "ACTION@DEVPATH", ACTION, DEVPATH, SUBSYSTEM, the
  // extra "KEY=VALUE" fields and SEQNUM, each ended by a NUL byte.
  static QByteArray message(const QByteArray& action, const QByteArray& devpath, const QByteArray& subsystem,
                            const QList<QByteArray>& extra = {}) {
    static int seqnum = 1000;
    QByteArray m = action + '@' + devpath + '\0';
    m += "ACTION=" + action + '\0';
    m += "DEVPATH=" + devpath + '\0';
    m += "SUBSYSTEM=" + subsystem + '\0';
    for (const QByteArray& e : extra) m += e + '\0';
    m += "SEQNUM=" + QByteArray::number(++seqnum) + '\0';
    return m;
  }

 private:
  int m_fds[2] = {-1, -1};
};

}  // namespace pebra::test
