#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "core/WorkQueue.h"
#include "shelf/TrayItem.h"

namespace pebra {

class UserDefaults;
class TrayItemModel;

// The file tray: files parked on the shelf, oldest first, with a selection,
// kept across launches under "trayBookmarks" (with "trayTransferMode" and
// "trayMaxItems"). Loaded once when made; saved after the changes of the
// item list named at each operation, never after selection changes, cap
// trims or settings. Main thread only.
class TrayManager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("TrayManager::shared()")
  Q_PROPERTY(int count READ count NOTIFY itemsChanged)
  Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectedChanged)
  Q_PROPERTY(bool allSelected READ allSelected NOTIFY selectedChanged)
  // 0 copy, 1 move (the order of the mode pickers' segments).
  Q_PROPERTY(int transferModeIndex READ transferModeIndex WRITE setTransferModeIndex NOTIFY transferModeChanged)
  Q_PROPERTY(int maxItems READ maxItems WRITE setMaxItems NOTIFY maxItemsChanged)
  // The grid's rows: one per item, with its selection.
  Q_PROPERTY(QAbstractListModel* model READ model CONSTANT)

 public:
  static inline const QString key = QStringLiteral("trayBookmarks");
  static inline const QString modeKey = QStringLiteral("trayTransferMode");
  static inline const QString maxKey = QStringLiteral("trayMaxItems");
  // A changed cap trims the tray this long after the last change, so that
  // stepping through small caps on the way to a large one trims nothing.
  static constexpr double kCapDelay = 1.0;

  // Made on first use on the standard defaults; never torn down.
  static TrayManager& shared();
  explicit TrayManager(UserDefaults& defaults, WorkQueue& queue = WorkQueue::main(), QObject* parent = nullptr);
  ~TrayManager() override;

  const QList<TrayItem>& items() const { return m_items; }
  const QSet<QString>& selected() const { return m_selected; }
  int count() const { return int(m_items.size()); }
  int selectedCount() const { return int(m_selected.size()); }
  bool allSelected() const { return !m_items.isEmpty() && m_selected.size() == m_items.size(); }
  // All items without a selection, else the selected ones in tray order.
  QList<TrayItem> targets() const;
  std::optional<QString> anchorID() const { return m_anchor; }
  std::optional<TrayItem> item(const QString& id) const;

  TransferMode transferMode() const { return m_mode; }
  void setTransferMode(TransferMode mode);
  int transferModeIndex() const { return m_mode == TransferMode::move ? 1 : 0; }
  void setTransferModeIndex(int index) { setTransferMode(index == 1 ? TransferMode::move : TransferMode::copy); }
  int maxItems() const { return m_maxItems; }
  // Stores the cap at once; the tray is trimmed to it kCapDelay later.
  void setMaxItems(int value);

  // Appends the local files not yet in the tray; when any came, caps and saves.
  void add(const QList<QUrl>& urls);
  void remove(const TrayItem& item);
  Q_INVOKABLE void removeId(const QString& id);
  Q_INVOKABLE void removeSelected();
  void click(const TrayItem& item, bool shift, bool command);
  Q_INVOKABLE void clickId(const QString& id, bool shift, bool command);
  Q_INVOKABLE void selectAll();
  Q_INVOKABLE void deselectAll();
  Q_INVOKABLE void clear();
  QList<TrayItem> dragItems(const TrayItem& item) const;
  void finishMove(const QList<QUrl>& urls);
  // Copies or moves the targets into a folder under free names; a failed
  // file beeps and stays.
  Q_INVOKABLE void exportTargets(const QUrl& folder);

  // `candidate` when nothing is at its path, else "name 2.ext", "name 3.ext", …
  static QUrl uniqueDestination(const QUrl& candidate);

  QAbstractListModel* model() const;

 signals:
  void itemsChanged();
  void selectedChanged();
  void transferModeChanged();
  void maxItemsChanged();

 private:
  void load();
  void save();
  void enforceCap();
  void assignMaxItems(int value);
  void setItems(QList<TrayItem> items);
  void setSelected(QSet<QString> selected);

  UserDefaults& m_defaults;
  WorkQueue& m_queue;
  QList<TrayItem> m_items;
  QSet<QString> m_selected;
  TransferMode m_mode = TransferMode::copy;
  int m_maxItems = 0;
  std::optional<QString> m_anchor;
  std::unique_ptr<WorkItem> m_capWork;
  std::unique_ptr<TrayItemModel> m_model;
};

// The tray's items as rows for the grid: id, url, name (the file name),
// path and selected. Rows are inserted and removed as the tray changes, so
// the cards that stay are kept.
class TrayItemModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { IdRole = Qt::UserRole + 1, UrlRole, NameRole, PathRole, SelectedRole };
  explicit TrayItemModel(TrayManager& tray);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  void itemsChanged();
  void selectionChanged();

  TrayManager& m_tray;
  QList<QString> m_ids;
};

}  // namespace pebra
