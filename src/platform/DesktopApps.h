#pragma once

#include <QString>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// An installed application as its desktop entry names and draws it.
struct DesktopApp {
  QString name;  // the entry's Name
  QString icon;  // the entry's Icon: a theme icon name or an absolute file path; may be empty
  bool operator==(const DesktopApp&) const = default;
};

// Installed applications by their desktop entry id (the file name without
// ".desktop", e.g. "org.example.Player"; what an MPRIS player gives as its
// DesktopEntry).
class DesktopApps {
 public:
  virtual ~DesktopApps() = default;
  // The application of an id; none when no entry is installed, the id is
  // not a plain file name, or the entry is hidden or not an application.
  virtual std::optional<DesktopApp> find(const QString& id) const = 0;
};

// The XDG applications folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS).
class LinuxDesktopApps : public DesktopApps {
 public:
  std::optional<DesktopApp> find(const QString& id) const override;

  // The Icon key of an entry's main group (escapes undone); empty when
  // absent.
  static QString iconOf(const QByteArray& entry);
};

using Apps = Facility<DesktopApps, LinuxDesktopApps>;

// Makes theme icons (an entry's Icon name) findable wherever Pebra runs: the
// XDG data folders' "icons" are searched, and with no icon theme set, or a
// theme that is not installed, the theme is "hicolor", the base theme that
// applications install their icons into. Main thread; once per process.
void useIconThemeFallback();

}  // namespace pebra::platform
