/*
 * Keeps an ordered list of files with a selection, copies or moves the files on export, and
 * mirrors the list as rows for a view. Operations edit a copy of the list or selection and hand it
 * to setItems() or setSelected(), whose signals make TrayItemModel update its rows. Saving is a
 * separate call, made once the list and selection are settled. An export does its file work on
 * FileWorker with copied paths, and changes the tray only in the closure it returns.
 */
#include "shelf/TrayManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <sys/stat.h>

#include "core/UserDefaults.h"
#include "platform/Bell.h"
#include "shelf/DropActions.h"
#include "shelf/FileWorker.h"

namespace pebra {

namespace {

// A copy of a file or folder tree at `to` (which must not exist); links are
// copied as links.
bool copyTree(const QString& from, const QString& to) {
  const QFileInfo info(from);
  // Links are tested first because isDir() follows them: a link to a parent folder would otherwise
  // be descended into again and again.
  if (info.isSymLink()) return QFile::link(info.symLinkTarget(), to);
  if (!info.isDir()) return QFile::copy(from, to);
  if (!QDir().mkdir(to)) return false;
  const QDir dir(from);
  // Hidden adds dot files and System adds broken links, which the listing would otherwise leave
  // out of the copy.
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QFileInfo& e : entries)
    if (!copyTree(e.filePath(), QDir(to).filePath(e.fileName()))) return false;
  return true;
}

bool removeTree(const QString& path) {
  const QFileInfo info(path);
  // A link to a folder is removed as a link; only a real folder is emptied recursively, so the
  // link's target is kept.
  if (info.isDir() && !info.isSymLink()) return QDir(path).removeRecursively();
  return QFile::remove(path);
}

bool sameDevice(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  // lstat looks at a link itself, since that is what moves, while the destination is followed,
  // since files land in its target. A failed call counts as a different device.
  if (::lstat(QFile::encodeName(a).constData(), &sa) != 0) return false;
  if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev;
}

// Copies `from` to a hidden name in the folder of `wanted`, then moves it
// to the free name for `wanted` without replacing anything.
bool copyInto(const QString& from, const QUrl& wanted) {
  const QString folder = QFileInfo(wanted.toLocalFile()).absolutePath();
  // The scratch copy sits in the destination folder so that the final claim stays within that
  // folder, and an unfinished copy does not appear under the wanted name.
  const QString scratch =
      QDir(folder).filePath(QStringLiteral(".pebra-") + QUuid::createUuid().toString(QUuid::Id128));
  if (!copyTree(from, scratch)) {
    removeTree(scratch);
    return false;
  }
  if (DropActions::claim(scratch, wanted)) return true;
  removeTree(scratch);
  return false;
}

bool moveInto(const QString& from, const QUrl& wanted) {
  const QString folder = QFileInfo(wanted.toLocalFile()).absolutePath();
  if (sameDevice(from, folder)) return DropActions::claim(from, wanted).has_value();
  // Another file system: a copy, then the original goes.
  if (!copyInto(from, wanted)) return false;
  removeTree(from);
  return true;
}

}  // namespace

TrayManager& TrayManager::shared() {
  static TrayManager* tray = new TrayManager(UserDefaults::standard());
  return *tray;
}

TrayManager::TrayManager(UserDefaults& defaults, WorkQueue& queue, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_queue(queue) {
  // The model connects to itemsChanged in its constructor, so it must exist before load() emits,
  // or the loaded items would have no rows.
  m_model = std::make_unique<TrayItemModel>(*this);
  load();
  if (m_defaults.type(modeKey) == UserDefaults::Type::String)
    if (const auto mode = transferMode::fromRaw(m_defaults.stringValue(modeKey))) setTransferMode(*mode);
  // Clamping keeps a large stored number from wrapping: 5000000000 becomes 2147483647 rather than
  // 705032704. The trim happens at once here, without kCapDelay.
  if (m_defaults.contains(maxKey)) assignMaxItems(int(std::clamp<qint64>(m_defaults.integerValue(maxKey), INT_MIN, INT_MAX)));
}

TrayManager::~TrayManager() = default;

QAbstractListModel* TrayManager::model() const { return m_model.get(); }

QList<TrayItem> TrayManager::targets() const {
  if (m_selected.isEmpty()) return m_items;
  QList<TrayItem> out;
  for (const TrayItem& i : m_items)
    if (m_selected.contains(i.id)) out.append(i);
  return out;
}

std::optional<TrayItem> TrayManager::item(const QString& id) const {
  for (const TrayItem& i : m_items)
    if (i.id == id) return i;
  return std::nullopt;
}

void TrayManager::setItems(QList<TrayItem> items) {
  m_items = std::move(items);
  emit itemsChanged();
}

void TrayManager::setSelected(QSet<QString> selected) {
  if (selected == m_selected) return;
  m_selected = std::move(selected);
  emit selectedChanged();
}

void TrayManager::setTransferMode(TransferMode mode) {
  const bool changed = mode != m_mode;
  m_mode = mode;
  m_defaults.setValue(modeKey, transferMode::raw(mode));
  if (changed) emit transferModeChanged();
}

void TrayManager::assignMaxItems(int value) {
  const bool changed = value != m_maxItems;
  m_maxItems = value;
  m_defaults.setValue(maxKey, value);
  if (changed) emit maxItemsChanged();
  enforceCap();
}

void TrayManager::setMaxItems(int value) {
  const bool changed = value != m_maxItems;
  m_maxItems = value;
  m_defaults.setValue(maxKey, value);
  if (changed) emit maxItemsChanged();
  // m_capWork holds one pending trim at a time: the assignment destroys the earlier one, and
  // enforceCap() reads whatever m_maxItems is by then.
  m_capWork = m_queue.after(kCapDelay, [this] {
    m_capWork.reset();
    enforceCap();
  });
}

void TrayManager::load() {
  if (m_defaults.type(key) != UserDefaults::Type::List) return;
  const QVariantList stored = m_defaults.value(key).toList();
  // One entry of another type rejects the whole stored list, whereas an entry that names no
  // existing local file is merely skipped below.
  for (const QVariant& v : stored)
    if (UserDefaults::typeOf(v) != UserDefaults::Type::Data) return;
  QList<TrayItem> items;
  for (const QVariant& v : stored) {
    const auto url = trayBookmark::resolve(v.toByteArray());
    if (!url || !QFileInfo::exists(url->toLocalFile())) continue;
    items.append(TrayItem::make(*url));
  }
  setItems(std::move(items));
}

void TrayManager::save() {
  QVariantList out;
  for (const TrayItem& i : std::as_const(m_items))
    if (const auto data = trayBookmark::make(i.url)) out.append(*data);
  m_defaults.setValue(key, out);
}

void TrayManager::enforceCap() {
  // A cap of 0 or less means no limit.
  if (m_maxItems <= 0 || m_items.size() <= m_maxItems) return;
  const qsizetype excess = m_items.size() - m_maxItems;
  QSet<QString> selected = m_selected;
  // With 5 items and a cap of 3, excess is 2, so the oldest two, at 0 and 1, go. Their ids leave
  // the selection before the list changes.
  for (qsizetype i = 0; i < excess; ++i) selected.remove(m_items[i].id);
  setSelected(std::move(selected));
  setItems(m_items.mid(excess));
}

void TrayManager::add(const QList<QUrl>& urls) {
  QList<TrayItem> items = m_items;
  bool added = false;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    // The search covers the growing copy, so a URL given twice in one call is added once.
    const bool known = std::any_of(items.cbegin(), items.cend(), [&](const TrayItem& i) { return i.url == url; });
    if (known) continue;
    items.append(TrayItem::make(url));
    added = true;
  }
  if (!added) return;
  setItems(std::move(items));
  enforceCap();
  save();
}

void TrayManager::remove(const TrayItem& item) { removeId(item.id); }

void TrayManager::removeId(const QString& id) {
  QList<TrayItem> items = m_items;
  items.removeIf([&](const TrayItem& i) { return i.id == id; });
  if (items.size() != m_items.size()) setItems(std::move(items));
  QSet<QString> selected = m_selected;
  selected.remove(id);
  setSelected(std::move(selected));
  save();
}

void TrayManager::removeSelected() {
  QSet<QString> gone;
  // With nothing selected targets() is the whole tray, so this then empties it.
  for (const TrayItem& t : targets()) gone.insert(t.id);
  QList<TrayItem> items = m_items;
  items.removeIf([&](const TrayItem& i) { return gone.contains(i.id); });
  if (items.size() != m_items.size()) setItems(std::move(items));
  setSelected({});
  save();
}

void TrayManager::click(const TrayItem& item, bool shift, bool command) {
  if (command) {
    QSet<QString> selected = m_selected;
    if (!selected.remove(item.id)) selected.insert(item.id);
    setSelected(std::move(selected));
    m_anchor = item.id;
    return;
  }
  if (shift && m_anchor) {
    const auto indexOf = [this](const QString& id) -> qsizetype {
      for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == id) return i;
      return -1;
    };
    const qsizetype a = indexOf(*m_anchor);
    const qsizetype b = indexOf(item.id);
    // The range replaces the selection and leaves the anchor alone: with the anchor at 4,
    // shift-clicking 1 selects 1 to 4, and then 6 selects 4 to 6. If the anchor's item has left
    // the tray, its index is -1 and the click acts as a plain one.
    if (a >= 0 && b >= 0) {
      QSet<QString> range;
      for (qsizetype i = std::min(a, b); i <= std::max(a, b); ++i) range.insert(m_items[i].id);
      setSelected(std::move(range));
      return;
    }
  }
  setSelected({item.id});
  m_anchor = item.id;
}

void TrayManager::clickId(const QString& id, bool shift, bool command) {
  if (const auto i = item(id)) click(*i, shift, command);
}

void TrayManager::selectAll() {
  QSet<QString> all;
  for (const TrayItem& i : std::as_const(m_items)) all.insert(i.id);
  setSelected(std::move(all));
}

void TrayManager::deselectAll() { setSelected({}); }

void TrayManager::clear() {
  if (!m_items.isEmpty()) setItems({});
  setSelected({});
  save();
}

QList<TrayItem> TrayManager::dragItems(const TrayItem& item) const {
  if (m_selected.contains(item.id) && m_selected.size() >= 2) return targets();
  return {item};
}

// Drops the items whose files were moved, matched by path rather than id, then clears the whole
// selection.
void TrayManager::finishMove(const QList<QUrl>& urls) {
  QSet<QString> paths;
  for (const QUrl& u : urls) paths.insert(u.toLocalFile());
  QList<TrayItem> items = m_items;
  items.removeIf([&](const TrayItem& i) { return paths.contains(i.url.toLocalFile()); });
  if (items.size() != m_items.size()) setItems(std::move(items));
  setSelected({});
  save();
}

void TrayManager::exportTargets(const QUrl& folder) {
  const QString dir = folder.isLocalFile() ? folder.toLocalFile() : QString();
  const bool move = m_mode == TransferMode::move;
  QList<std::pair<QString, QString>> files;  // id, path
  for (const TrayItem& t : targets()) files.append({t.id, t.url.toLocalFile()});
  QPointer<TrayManager> self(this);
  FileWorker::shared().post([self, dir, move, files]() -> FileWorker::Done {
    QSet<QString> moved;
    int failed = 0;
    for (const auto& [id, path] : files) {
      const QUrl wanted = QUrl::fromLocalFile(QDir(dir).filePath(QFileInfo(path).fileName()));
      // Checked for each file, so an unusable folder makes every target count as failed and beep
      // once. An empty dir must not reach QDir, where it would mean the current folder.
      const bool ok = !dir.isEmpty() && !path.isEmpty() && QFileInfo(dir).isDir() &&
                      (move ? moveInto(path, wanted) : copyInto(path, wanted));
      if (!ok) ++failed;
      else if (move) moved.insert(id);
    }
    return [self, moved, failed] {
      for (int i = 0; i < failed; ++i) platform::SystemBell::get().beep();
      if (!self || moved.isEmpty()) return;
      QList<TrayItem> items = self->m_items;
      // Matching by id removes just the exported entries: files added meanwhile stay, and so does
      // one removed and added again, as it has a new id.
      items.removeIf([&](const TrayItem& i) { return moved.contains(i.id); });
      if (items.size() != self->m_items.size()) self->setItems(std::move(items));
      self->setSelected(self->m_selected - moved);
      self->save();
    };
  });
}

QUrl TrayManager::uniqueDestination(const QUrl& candidate) { return DropActions::unique(candidate); }

// The rows follow the tray: items only ever leave from anywhere and arrive
// at the end, so removals and one insertion at the end say every change.
TrayItemModel::TrayItemModel(TrayManager& tray) : m_tray(tray) {
  connect(&tray, &TrayManager::itemsChanged, this, &TrayItemModel::itemsChanged);
  connect(&tray, &TrayManager::selectedChanged, this, &TrayItemModel::selectionChanged);
}

int TrayItemModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_ids.size()); }

QVariant TrayItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_ids.size()) return {};
  // Rows are removed one at a time after the tray has already changed, so a row may name an item
  // no longer there; it then reads as empty.
  const auto found = m_tray.item(m_ids[index.row()]);
  if (!found) return {};
  const TrayItem& i = *found;
  switch (role) {
    case IdRole: return i.id;
    case UrlRole: return i.url;
    case NameRole: return i.url.fileName();
    case PathRole: return i.url.toLocalFile();
    case SelectedRole: return m_tray.selected().contains(i.id);
    default: return {};
  }
}

QHash<int, QByteArray> TrayItemModel::roleNames() const {
  return {{IdRole, "itemId"}, {UrlRole, "url"}, {NameRole, "name"}, {PathRole, "path"}, {SelectedRole, "selected"}};
}

void TrayItemModel::itemsChanged() {
  QList<QString> now;
  for (const TrayItem& i : m_tray.items()) now.append(i.id);
  const QSet<QString> kept(now.cbegin(), now.cend());
  // Going backwards keeps the lower indexes valid. From [A, B, C] to [B, C, D], row 0 goes first,
  // then D is inserted as row 2.
  for (qsizetype r = m_ids.size() - 1; r >= 0; --r) {
    if (kept.contains(m_ids[r])) continue;
    beginRemoveRows({}, int(r), int(r));
    m_ids.removeAt(r);
    endRemoveRows();
  }
  // The rows that remain must be the start of the new list; any other order cannot be told as an
  // append, so the model resets.
  if (now.mid(0, m_ids.size()) != m_ids) {
    beginResetModel();
    m_ids = now;
    endResetModel();
    return;
  }
  if (now.size() > m_ids.size()) {
    beginInsertRows({}, int(m_ids.size()), int(now.size() - 1));
    m_ids = now;
    endInsertRows();
  }
}

void TrayItemModel::selectionChanged() {
  // Without rows the last index would be invalid. The whole range is reported because the signal
  // does not say which ids changed.
  if (m_ids.isEmpty()) return;
  emit dataChanged(index(0), index(int(m_ids.size()) - 1), {SelectedRole});
}

}  // namespace pebra
