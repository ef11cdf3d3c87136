/*
 * Finds the desktop entry that starts a given executable, using two hash indexes built from the
 * .desktop files of the configured folders. Each lookup first compares the folders' modification
 * times with those of the last scan and rebuilds both indexes when they differ. A full path match
 * is preferred to a base name match.
 */
#include "platform/ProgramEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace pebra::platform {

namespace {

QString baseName(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.mid(slash + 1);
}

}  // namespace

QStringList programsOf(const DesktopEntry& entry) {
  QStringList out;
  if (const auto args = DesktopEntries::execArguments(entry.exec); args && !args->isEmpty() && !args->first().isEmpty())
    out << args->first();
  if (!entry.tryExec.isEmpty() && !out.contains(entry.tryExec)) out << entry.tryExec;
  return out;
}

int programMatch(const QString& program, const QString& path) {
  if (program.isEmpty() || path.isEmpty()) return 0;
  if (program == path) return 2;
  const QString base = baseName(path);
  // A path ending in a slash has an empty base name and matches nothing; "/usr/bin/foo" and a bare
  // "foo" give 1.
  return !base.isEmpty() && baseName(program) == base ? 1 : 0;
}

ProgramEntries::ProgramEntries(QStringList directories) : m_dirs(std::move(directories)) {}

ProgramEntries::ProgramEntries() : ProgramEntries(DesktopEntries::searchDirectories()) {}

void ProgramEntries::refresh() {
  QList<QDateTime> stamps;
  for (const QString& dir : std::as_const(m_dirs)) stamps << QFileInfo(dir).lastModified();
  // The flag is needed because an empty folder list has equal, empty stamps even before the first
  // scan.
  if (m_indexed && stamps == m_stamps) return;
  m_indexed = true;
  m_stamps = stamps;
  m_byPath.clear();
  m_byBaseName.clear();
  QSet<QString> ids;
  for (const QString& dir : std::as_const(m_dirs)) {
    const QStringList files =
        QDir(dir).entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
      if (ids.contains(file)) continue;  // a more important folder has this id
      // The id is claimed before the entry is read, so a hidden entry also masks files of that
      // name in later folders.
      ids.insert(file);
      const auto entry = DesktopEntries::read(dir + QLatin1Char('/') + file);
      if (!entry || entry->hidden || entry->type != QLatin1String("Application")) continue;
      for (const QString& program : programsOf(*entry)) {
        if (program.startsWith(QLatin1Char('/')) && !m_byPath.contains(program)) m_byPath.insert(program, *entry);
        const QString base = baseName(program);
        // The first entry to claim a key keeps it, which gives earlier folders precedence.
        if (!base.isEmpty() && !m_byBaseName.contains(base)) m_byBaseName.insert(base, *entry);
      }
    }
  }
}

std::optional<DesktopEntry> ProgramEntries::find(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  refresh();
  if (const auto it = m_byPath.constFind(path); it != m_byPath.cend()) return *it;
  if (const auto it = m_byBaseName.constFind(baseName(path)); it != m_byBaseName.cend()) return *it;
  return std::nullopt;
}

}  // namespace pebra::platform
