/*
 * Applies a new array to the list as single row operations, so that views can keep the delegates
 * of surviving rows. setItems() compares keys of the shown and the wanted rows: it removes what is
 * gone, then walks from the top, moving or inserting until each row matches. During this, the
 * local `shown` must change in step with m_items, since its indexes are used for both.
 */
#include "settings/ReorderModel.h"

#include <QJSValue>

#include "settings/ReorderDrag.h"

namespace pebra {

ReorderModel::ReorderModel(QObject* parent) : QAbstractListModel(parent) {}

QVariant ReorderModel::identity(const QVariant& element) const { return reorder::identity(element, m_idKey); }

// Items a, b, a give (a, 0), (b, 0), (a, 1). Each item is compared with all before it, so the cost
// grows with the square of the length.
QList<ReorderModel::Key> ReorderModel::keys(const QVariantList& items) const {
  QList<Key> out;
  out.reserve(items.size());
  for (const QVariant& e : items) {
    Key k{identity(e), 0};
    for (const Key& before : out)
      if (before.identity == k.identity) ++k.occurrence;
    out.append(k);
  }
  return out;
}

void ReorderModel::setItems(const QVariantList& given) {
  // QML may hand elements over as script values.
  QVariantList items;
  items.reserve(given.size());
  for (const QVariant& e : given)
    items.append(e.metaType() == QMetaType::fromType<QJSValue>() ? e.value<QJSValue>().toVariant() : e);
  const int oldCount = count();
  const QList<Key> wanted = keys(items);
  QList<Key> shown = keys(m_items);

  // Rows whose element is gone.
  for (qsizetype i = shown.size() - 1; i >= 0; --i) {
    if (wanted.contains(shown[i])) continue;
    beginRemoveRows({}, int(i), int(i));
    m_items.removeAt(i);
    shown.removeAt(i);
    endRemoveRows();
  }
  // Row by row: the element that belongs there, moved up from further
  // down or inserted, then its content.
  for (qsizetype i = 0; i < wanted.size(); ++i) {
    // Rows above i already match. For shown a, b, c and wanted c, a, b, row 0 finds c at 2 and
    // moves it up, after which the other rows match without further moves.
    if (i >= shown.size() || shown[i] != wanted[i]) {
      const qsizetype j = shown.indexOf(wanted[i], i);
      if (j > i) {
        beginMoveRows({}, int(j), int(j), {}, int(i));
        m_items.move(j, i);
        shown.move(j, i);
        endMoveRows();
      } else {
        beginInsertRows({}, int(i), int(i));
        m_items.insert(i, items[i]);
        shown.insert(i, wanted[i]);
        endInsertRows();
        // The inserted row already carries its new content.
        continue;
      }
    }
    // Same identity but different content: the row is updated in place and keeps its position.
    if (m_items[i] != items[i]) {
      m_items[i] = items[i];
      const QModelIndex at = index(int(i));
      emit dataChanged(at, at, {ItemRole});
    }
  }
  emit itemsChanged();
  if (count() != oldCount) emit countChanged();
}

void ReorderModel::setIdKey(const QString& key) {
  if (key == m_idKey) return;
  // A new key changes what identifies the rows, so the model is reset instead of compared.
  beginResetModel();
  m_idKey = key;
  endResetModel();
  emit idKeyChanged();
}

// The list is flat: a valid parent has no children.
int ReorderModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ReorderModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const QVariant& e = m_items.at(index.row());
  switch (role) {
    case ItemRole: return e;
    case IdentityRole: return identity(e);
    default: return {};
  }
}

QHash<int, QByteArray> ReorderModel::roleNames() const {
  return {{ItemRole, QByteArrayLiteral("item")}, {IdentityRole, QByteArrayLiteral("identity")}};
}

}  // namespace pebra
