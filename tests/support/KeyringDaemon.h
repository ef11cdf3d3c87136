#pragma once

#include <QProcess>

namespace pebra::test {

class PrivateDbus;

// gnome-keyring's Secret Service on a private session bus: a login keyring
// made and unlocked with a password, kept under the test's XDG folders. The
// bus must be exported first. Killed by the destructor.
class KeyringDaemon {
 public:
  explicit KeyringDaemon(PrivateDbus& bus, const QByteArray& loginPassword = "pw");
  ~KeyringDaemon();
  KeyringDaemon(const KeyringDaemon&) = delete;
  KeyringDaemon& operator=(const KeyringDaemon&) = delete;

  static bool available();
  // It owns the Secret Service name on the bus.
  bool ok() const { return m_ok; }

 private:
  QProcess m_daemon;
  bool m_ok = false;
};

}  // namespace pebra::test
