#pragma once

#include <QHash>
#include <QSet>

#include "platform/SystemFiles.h"

namespace pebra::test {

// A machine's /proc and /sys held in memory. Folders exist when something
// lies inside them (or when added with `folder`); links are entries of
// their own and are never followed.
class FakeSystemFiles : public platform::SystemFiles {
 public:
  // Copies every file and link of the folder `root` in, as if it were "/".
  void loadTree(const QString& root);

  void set(const QString& path, const QByteArray& contents) { m_files.insert(path, contents); }
  void link(const QString& path, const QString& target) { m_links.insert(path, target); }
  void folder(const QString& path) { m_folders.insert(path); }
  // Removes `path` and everything below it.
  void remove(const QString& path);
  // Reads and listings of `path` fail while it is in here.
  QSet<QString> failing;

  std::optional<platform::VolumeSpace> disk = platform::VolumeSpace{500e9, 120e9};
  QList<platform::InterfaceAddress> addresses;
  long ticks = 100;
  long page = 4096;

  std::optional<QByteArray> read(const QString& path, qsizetype limit = 1 << 20) const override;
  std::optional<QStringList> list(const QString& path) const override;
  bool exists(const QString& path) const override;
  QString linkTarget(const QString& path) const override { return m_links.value(path); }
  std::optional<platform::VolumeSpace> volume(const QString&) const override { return disk; }
  QList<platform::InterfaceAddress> ipv4Addresses() const override { return addresses; }
  long clockTicks() const override { return ticks; }
  long pageSize() const override { return page; }

 private:
  QHash<QString, QByteArray> m_files;
  QHash<QString, QString> m_links;
  QSet<QString> m_folders;
};

}  // namespace pebra::test
