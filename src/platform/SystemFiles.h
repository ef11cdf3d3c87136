#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// Size of a mounted volume, bytes.
struct VolumeSpace {
  double total = 0;
  // What an unprivileged user may still write.
  double available = 0;
};

// One IPv4 address of a network interface.
struct InterfaceAddress {
  QString name;
  QString address;  // dotted text
  bool up = false;
};

// Read-only access to the kernel's /proc and /sys trees (and the few
// system calls the monitor needs beside them). Paths are written as on the
// machine ("/proc/stat") and resolved under a root folder, so a whole
// machine can be stood in by a folder of files. Every call is safe from any
// thread and never blocks on anything but the kernel.
class SystemFiles {
 public:
  virtual ~SystemFiles() = default;

  // The file's contents, at most `limit` bytes; nothing when it cannot be read.
  virtual std::optional<QByteArray> read(const QString& path, qsizetype limit = 1 << 20) const = 0;
  // Entry names of a folder (no "." or ".."), in no particular order;
  // nothing when it cannot be listed.
  virtual std::optional<QStringList> list(const QString& path) const = 0;
  // Whether an entry exists, a dangling link included.
  virtual bool exists(const QString& path) const = 0;
  // The text of a symbolic link; empty when the entry is no readable link.
  virtual QString linkTarget(const QString& path) const = 0;
  // Capacity of the volume holding `path`.
  virtual std::optional<VolumeSpace> volume(const QString& path) const = 0;
  // IPv4 addresses of the interfaces, in the system's order.
  virtual QList<InterfaceAddress> ipv4Addresses() const = 0;
  // Kernel clock ticks per second (the unit of /proc/[pid]/stat times).
  virtual long clockTicks() const = 0;
  // Bytes per memory page (the unit of /proc/[pid]/statm).
  virtual long pageSize() const = 0;
};

// The running machine, under `root`: "/" by default, or the folder named by
// PEBRA_SYSTEM_ROOT. Under any root other than "/" there are no interface
// addresses (they come from the kernel, not from files).
class LinuxSystemFiles : public SystemFiles {
 public:
  LinuxSystemFiles();
  explicit LinuxSystemFiles(const QString& root);

  // PEBRA_SYSTEM_ROOT when set and not empty, else "/".
  static QString defaultRoot();
  QString root() const;

  std::optional<QByteArray> read(const QString& path, qsizetype limit = 1 << 20) const override;
  std::optional<QStringList> list(const QString& path) const override;
  bool exists(const QString& path) const override;
  QString linkTarget(const QString& path) const override;
  std::optional<VolumeSpace> volume(const QString& path) const override;
  QList<InterfaceAddress> ipv4Addresses() const override;
  long clockTicks() const override;
  long pageSize() const override;

 private:
  QByteArray full(const QString& path) const;

  QByteArray m_prefix;  // the root without its trailing "/"; empty for "/"
};

// Where the running machine's file `path` ("/sys/class/backlight") is
// found: under LinuxSystemFiles::defaultRoot().
QString systemPath(const QString& path);

// Whether the device folder `device` ("/sys/class/drm/card0/device/") is
// runtime-suspended: reading a sleeping device's counters wakes it.
bool runtimeSuspended(const SystemFiles& files, const QString& device);

using Kernel = Facility<SystemFiles, LinuxSystemFiles>;

}  // namespace pebra::platform
