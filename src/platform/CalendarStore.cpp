/*
 * Reads calendar events from a folder of subfolders and keeps each parsed file until its time or
 * size changes. Each events() call walks the folder afresh, reuses or parses the items, forgets
 * those of vanished files and renews the list of watched folders. Changes in those folders are
 * gathered by a timer into one changed() signal. That signal carries no data: the receiver calls
 * events() again, which also picks up new calendars to follow.
 */
#include "platform/CalendarStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/FolderChanges.h"
#include "platform/IcalItems.h"

#include <sys/stat.h>

namespace pebra::platform {

namespace {

const QString kIcs = QStringLiteral(".ics");

}  // namespace

struct VdirCalendarStore::Item {
  qint64 modified = 0;  // ns since 1970
  qint64 size = -1;
  std::unique_ptr<IcalItems> items;  // none for a file that does not parse
};

VdirCalendarStore::VdirCalendarStore(QString folder, QObject* parent)
    : CalendarStore(parent), m_folder(QDir::cleanPath(std::move(folder))) {
  m_coalesce.setSingleShot(true);
  m_coalesce.setInterval(kCoalesceMs);
  connect(&m_coalesce, &QTimer::timeout, this, &CalendarStore::changed);
}

VdirCalendarStore::~VdirCalendarStore() = default;

QString VdirCalendarStore::defaultFolder() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative path in the variable counts as unset.
  if (data.isEmpty() || QDir::isRelativePath(data)) data = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(data + QStringLiteral("/calendars"));
}

// The length, "#" included, picks the form. "#3366CC80" is read as one number and split by bytes
// into red 51, green 102, blue 204 and alpha 128.
QColor VdirCalendarStore::colorFrom(const QByteArray& text) {
  const QByteArray t = text.trimmed();
  if ((t.size() != 7 && t.size() != 9) || t.at(0) != '#') return {};
  bool ok = false;
  const uint v = t.mid(1).toUInt(&ok, 16);
  if (!ok) return {};
  if (t.size() == 7) return QColor::fromRgb(QRgb(0xff000000u | v));
  return QColor(int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff));
}

CalendarStore::Status VdirCalendarStore::status() const {
  if (QFileInfo(m_folder).isDir()) return Status::granted;
  return m_asked ? Status::denied : Status::notDetermined;
}

// Nobody is prompted: asking only turns a missing folder's status from notDetermined to denied.
// The answer is looked up when the callback runs, and it is dropped if the store is destroyed
// before that.
void VdirCalendarStore::requestAccess(std::function<void(bool)> answered) {
  m_asked = true;
  QTimer::singleShot(0, this, [this, answered = std::move(answered)] {
    if (answered) answered(status() == Status::granted);
  });
}

void VdirCalendarStore::watch() {
  if (m_watching) return;
  m_watching = true;
  m_watcher = std::make_unique<FolderChanges>();
  connect(m_watcher.get(), &FolderChanges::changed, this, &VdirCalendarStore::touched);
  if (!QFileInfo(m_folder).isDir()) follow({});
  // With the folder in place, the first events() call lists what to follow.
}

void VdirCalendarStore::touched() {
  // A running timer is not restarted, so a steady stream of changes cannot put the signal off
  // forever.
  if (!m_coalesce.isActive()) m_coalesce.start();
}

// Does nothing until watch() has made the watcher. An empty list stands for a missing folder.
void VdirCalendarStore::follow(const QStringList& dirs) {
  if (!m_watcher) return;
  QStringList wanted = dirs;
  if (dirs.isEmpty()) {
    // Without the folder, its parent tells when it appears.
    const QString parent = QFileInfo(m_folder).absolutePath();
    if (QFileInfo(parent).isDir()) wanted << parent;
  }
  m_watcher->setFolders(wanted);
}

// The returned pointer belongs to the cache and holds until the file's entry is replaced or
// erased. Null means that the file gives no items.
const IcalItems* VdirCalendarStore::itemAt(const QString& path, qint64 modified, qint64 size) {
  std::shared_ptr<Item>& slot = m_items[path];
  if (slot && slot->modified == modified && slot->size == size) return slot->items.get();
  // The stamp is stored before the file is tried, so one that is too large, unreadable or
  // unparsable is not tried again until it changes.
  slot = std::make_shared<Item>();
  slot->modified = modified;
  slot->size = size;
  if (size > kMaxFileBytes) return nullptr;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return nullptr;
  // The limit on the read holds even if the file has grown since its size was taken.
  slot->items = IcalItems::parse(f.read(kMaxFileBytes + 1));
  return slot->items.get();
}

QList<CalendarEvent> VdirCalendarStore::events(const QDateTime& from, const QDateTime& to, const QTimeZone& local) {
  QList<CalendarEvent> out;
  const QDir root(m_folder);
  if (!QFileInfo(m_folder).isDir()) {
    m_items.clear();
    follow({});
    return out;
  }
  // The top folder is followed as well, so that added or removed calendars are noticed.
  QStringList dirs{m_folder};
  QSet<QString> present;
  const QFileInfoList calendars = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& cal : calendars) {
    const QString calPath = cal.absoluteFilePath();
    dirs << calPath;
    QColor color;
    QFile colorFile(calPath + QStringLiteral("/color"));
    // A colour needs few bytes, so only the start of the file is read; without a valid one the
    // events get an invalid colour.
    if (colorFile.open(QIODevice::ReadOnly)) color = colorFrom(colorFile.read(64));
    const QStringList names = QDir(calPath).entryList({QStringLiteral("*") + kIcs}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
      const QString path = calPath + QLatin1Char('/') + name;
      // stat() directly: QFileInfo's local-time stamps cost a zone
      // conversion per file.
      struct stat st {};
      // A file that vanished after the listing is skipped, and its cached items are dropped below.
      if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      present.insert(path);
      // Seconds and nanoseconds are joined into one count, so two writes within the same second
      // can still be told apart.
      const IcalItems* items = itemAt(path, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, st.st_size);
      if (!items) continue;
      for (CalendarEvent& ev : items->occurrences(from, to, local)) {
        ev.color = color;
        out.append(std::move(ev));
      }
    }
  }
  // Forget the items of files that are gone.
  for (auto it = m_items.begin(); it != m_items.end();) {
    if (present.contains(it.key())) ++it;
    else it = m_items.erase(it);
  }
  follow(dirs);
  return out;
}

}  // namespace pebra::platform
