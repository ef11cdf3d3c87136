#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/DesktopEntries.h"

namespace pebra::platform {

// The programs a desktop entry starts: the program of its Exec command and
// its TryExec, each at most once, in that order.
QStringList programsOf(const DesktopEntry& entry);

// How an entry's program names the executable at `path`: 2 for the same
// path, 1 for the same base name (the program written with or without a
// folder), 0 for no match.
int programMatch(const QString& program, const QString& path);

// Desktop entries by the executable they start. The index of every usable
// entry (an Application that is not hidden) of the applications folders is
// made on first use and again when a folder changes.
class ProgramEntries {
 public:
  explicit ProgramEntries(QStringList directories);
  // The XDG applications folders.
  ProgramEntries();

  // The entry whose program is `path`, else the first whose program has the
  // path's base name; more important folders first, files in name order.
  std::optional<DesktopEntry> find(const QString& path);

 private:
  void refresh();

  QStringList m_dirs;
  QList<QDateTime> m_stamps;
  bool m_indexed = false;
  QHash<QString, DesktopEntry> m_byPath;
  QHash<QString, DesktopEntry> m_byBaseName;
};

}  // namespace pebra::platform
