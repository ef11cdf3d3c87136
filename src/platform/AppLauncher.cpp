/*
 * Looks up a stored id among the desktop entries and hands the resulting command to m_start, which
 * by default is a detached QProcess with its three standard streams on the null device.
 */
#include "platform/AppLauncher.h"

#include <QProcess>

namespace pebra::platform {

DesktopAppLauncher::DesktopAppLauncher() : m_start(&DesktopAppLauncher::startDetached) {}

DesktopAppLauncher::DesktopAppLauncher(QStringList directories, Start start)
    : m_directories(std::move(directories)), m_start(std::move(start)) {}

bool DesktopAppLauncher::launch(const QString& id) {
  const QStringList dirs = m_directories ? *m_directories : DesktopEntries::searchDirectories();
  const std::optional<LaunchCommand> cmd = DesktopEntries::command(id, dirs);
  // Calling an empty std::function would throw, so a missing m_start counts as a failed launch,
  // just like an unknown id.
  if (!cmd || !m_start) return false;
  return m_start(*cmd);
}

bool DesktopAppLauncher::startDetached(const LaunchCommand& command) {
  QProcess p;
  p.setProgram(command.program);
  p.setArguments(command.arguments);
  if (!command.workingDirectory.isEmpty()) p.setWorkingDirectory(command.workingDirectory);
  p.setStandardInputFile(QProcess::nullDevice());
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  return p.startDetached();
}

}  // namespace pebra::platform
