#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/DesktopEntries.h"
#include "platform/Facility.h"

namespace pebra::platform {

// Starts the application a stored id names.
class AppLauncher {
 public:
  virtual ~AppLauncher() = default;
  // Launches it; false when no such application can be started.
  virtual bool launch(const QString& id) = 0;
};

// The id is an XDG desktop entry's file name ("org.example.App" or
// "org.example.App.desktop"); its Exec line starts as a detached process
// with an argument list, never through a shell.
class DesktopAppLauncher : public AppLauncher {
 public:
  using Start = std::function<bool(const LaunchCommand&)>;

  // The folders of DesktopEntries::searchDirectories() at each launch, and
  // startDetached().
  DesktopAppLauncher();
  // Fixed folders and a given way to start the command (tests).
  DesktopAppLauncher(QStringList directories, Start start);

  bool launch(const QString& id) override;

  // QProcess::startDetached with the command's program, arguments and
  // working directory.
  static bool startDetached(const LaunchCommand& command);

 private:
  std::optional<QStringList> m_directories;
  Start m_start;
};

using Launcher = Facility<AppLauncher, DesktopAppLauncher>;

}  // namespace pebra::platform
