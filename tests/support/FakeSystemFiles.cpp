/*
 * Answers file queries from three flat tables keyed by absolute path: contents, link targets and
 * folders. Tests fill them by hand or from a real directory, and listings work out the folder
 * structure from key prefixes.
 */
#include "support/FakeSystemFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace pebra::test {

namespace {
// The added slash keeps "/proc/10" from counting as inside "/proc/1"; a folder is not below
// itself.
bool below(const QString& path, const QString& folder) {
  const QString f = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  return path.startsWith(f) && path.size() > f.size();
}
QString clean(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
  return p;
}
}  // namespace

void FakeSystemFiles::loadTree(const QString& root) {
  QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString abs = it.next();
    // The root must come without a trailing slash: "/tmp/t" turns "/tmp/t/proc/stat" into
    // "/proc/stat", keeping the leading slash that lookups use.
    const QString rel = abs.mid(root.size());
    const QFileInfo info = it.fileInfo();
    // Tested first because isDir() follows links and would file a link to a directory as a folder.
    if (info.isSymLink()) {
      char buf[4096];
      const ssize_t n = ::readlink(QFile::encodeName(abs).constData(), buf, sizeof buf);
      // readlink() adds no terminating null, so the length comes from n.
      if (n > 0) m_links.insert(rel, QFile::decodeName(QByteArray(buf, n)));
    } else if (info.isDir()) {
      m_folders.insert(rel);
    } else {
      QFile f(abs);
      if (f.open(QIODevice::ReadOnly)) m_files.insert(rel, f.readAll());
    }
  }
}

void FakeSystemFiles::remove(const QString& path) {
  const auto gone = [&](const QString& key) { return key == path || below(key, path); };
  m_files.removeIf([&](auto it) { return gone(it.key()); });
  m_links.removeIf([&](auto it) { return gone(it.key()); });
  m_folders.removeIf(gone);
}

std::optional<QByteArray> FakeSystemFiles::read(const QString& path, qsizetype limit) const {
  if (failing.contains(path)) return std::nullopt;
  const auto it = m_files.constFind(path);
  if (it == m_files.cend()) return std::nullopt;
  return it->left(limit);
}

std::optional<QStringList> FakeSystemFiles::list(const QString& path) const {
  const QString folder = clean(path);
  if (failing.contains(folder) || m_files.contains(folder) || m_links.contains(folder)) return std::nullopt;
  QSet<QString> names;
  const QString prefix = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
  const auto add = [&](const QString& key) {
    if (!below(key, folder)) return;
    // Keeps only the direct child: listing "/proc" turns "/proc/1/stat" into "1", and the set
    // merges repeats.
    names.insert(key.mid(prefix.size()).section(QLatin1Char('/'), 0, 0));
  };
  for (auto it = m_files.keyBegin(); it != m_files.keyEnd(); ++it) add(*it);
  for (auto it = m_links.keyBegin(); it != m_links.keyEnd(); ++it) add(*it);
  for (const QString& f : m_folders) add(f);
  // A folder added explicitly may list as empty; an unknown path gives no list.
  if (names.isEmpty() && !m_folders.contains(folder)) return std::nullopt;
  QStringList out(names.begin(), names.end());
  // Set order is arbitrary, so sorting keeps results repeatable.
  out.sort();
  return out;
}

bool FakeSystemFiles::exists(const QString& path) const {
  const QString p = clean(path);
  if (m_files.contains(p) || m_links.contains(p) || m_folders.contains(p)) return true;
  for (auto it = m_files.keyBegin(); it != m_files.keyEnd(); ++it)
    if (below(*it, p)) return true;
  return false;
}

}  // namespace pebra::test
