#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace pebra::test {

// A peer on a bus that owns the given names and never answers a call to
// them (support/hung-peer.py on Debian's /usr/bin/python3 with python3-dbus):
// a hung daemon. Started by the constructor, which waits until it owns its
// names; ended by the destructor.
class HungPeer {
 public:
  HungPeer(const QString& busAddress, const QStringList& names);
  ~HungPeer();
  HungPeer(const HungPeer&) = delete;
  HungPeer& operator=(const HungPeer&) = delete;

  // Whether /usr/bin/python3 with python3-dbus is there.
  static bool available();

  bool ok() const { return m_ok; }
  // The calls held so far, as "INTERFACE MEMBER PATH".
  QStringList calls();
  // True once a call of that member (e.g. "GetAll") is held.
  bool holds(const QString& member);

 private:
  QProcess m_proc;
  QByteArray m_out;
  bool m_ok = false;
};

}  // namespace pebra::test
