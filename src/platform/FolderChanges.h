#pragma once

#include <QHash>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <memory>

namespace pebra::platform {

// Tells when something changes in a set of folders: an entry is added,
// removed or renamed, or a file in one is written or has its attributes
// changed. One inotify watch per folder, whatever the number of files in
// it (QFileSystemWatcher needs one per file to see writes). Main thread
// only; without inotify nothing is ever told.
class FolderChanges : public QObject {
  Q_OBJECT

 public:
  explicit FolderChanges(QObject* parent = nullptr);
  ~FolderChanges() override;

  // Follows exactly these folders from now on.
  void setFolders(const QStringList& folders);
  QStringList folders() const { return m_byPath.keys(); }

 signals:
  // Once per batch of changes the system reports together.
  void changed();

 private:
  void readEvents();

  int m_fd = -1;
  std::unique_ptr<QSocketNotifier> m_notifier;
  QHash<QString, int> m_byPath;
  QHash<int, QString> m_byWatch;
};

}  // namespace pebra::platform
