/*
 * Keeps one set of inotify watches in step with a list of folders and turns their events into a
 * single signal. setFolders() changes only the difference between the old and new lists, and
 * readEvents() drops a folder once the kernel ends its watch. Both maintain m_byPath and
 * m_byWatch, so a folder that vanished is followed again only after another setFolders() call.
 */
#include "platform/FolderChanges.h"

#include <QFile>
#include <QSet>
#include <algorithm>

#include <sys/inotify.h>
#include <unistd.h>

namespace pebra::platform {

namespace {

constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE |
                           IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

FolderChanges::FolderChanges(QObject* parent) : QObject(parent) {
  m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_fd < 0) return;
  m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, &FolderChanges::readEvents);
}

FolderChanges::~FolderChanges() {
  m_notifier.reset();
  if (m_fd >= 0) ::close(m_fd);
}

void FolderChanges::setFolders(const QStringList& folders) {
  if (m_fd < 0) return;
  const QSet<QString> wanted(folders.begin(), folders.end());
  for (auto it = m_byPath.begin(); it != m_byPath.end();) {
    if (wanted.contains(it.key())) {
      ++it;
      continue;
    }
    const int wd = it.value();
    it = m_byPath.erase(it);
    // A folder reached by two paths (a link) has one watch for both.
    if (std::find(m_byPath.cbegin(), m_byPath.cend(), wd) == m_byPath.cend()) {
      inotify_rm_watch(m_fd, wd);
      m_byWatch.remove(wd);
    }
  }
  for (const QString& folder : wanted) {
    if (m_byPath.contains(folder)) continue;
    // The kernel returns the existing descriptor for a folder already watched under another path,
    // so two paths can share one. A folder that cannot be watched is skipped and stays out of
    // folders().
    const int wd = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kMask);
    if (wd < 0) continue;
    m_byWatch.insert(wd, folder);
    m_byPath.insert(folder, wd);
  }
}

void FolderChanges::readEvents() {
  alignas(inotify_event) char buffer[16 * 1024];
  bool any = false;
  while (true) {
    // The descriptor is non-blocking, so an empty queue gives -1 and ends the loop.
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
      // `len` includes the name's padding: a 16-byte header with "a.txt" padded to 16 advances by
      // 32.
      at += ssize_t(sizeof(inotify_event)) + ssize_t(ev->len);
      // This also arrives after setFolders() removes a watch; the entries are gone by then and the
      // removals find nothing.
      if (ev->mask & IN_IGNORED) {
        // The folder is gone; its watch with it.
        m_byWatch.remove(ev->wd);
        m_byPath.removeIf([wd = ev->wd](const auto& entry) { return entry.value() == wd; });
      }
      any = true;
    }
  }
  if (any) emit changed();
}

}  // namespace pebra::platform
