/*
 * Serves note fields straight from the store and keeps only a row count of its own. The store
 * changes its list first and then calls the matching notifier, which brings the count up to date
 * between Qt's begin and end calls.
 */
#include "productivity/NotesList.h"

#include "productivity/NotesManager.h"

namespace pebra {

NotesList::NotesList(const NotesManager& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store), m_rows(store.count()) {}

int NotesList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

QVariant NotesList::data(const QModelIndex& index, int role) const {
  // Checked against the live store, which may already be shorter than m_rows before reset() runs.
  if (!index.isValid() || index.row() >= m_store.count()) return {};
  const Note& n = m_store.notes().at(index.row());
  switch (role) {
    case IdRole: return n.idText();
    case TitleRole: return n.title;
    case PreviewRole: return n.preview();
  }
  return {};
}

QHash<int, QByteArray> NotesList::roleNames() const {
  return {{IdRole, "noteId"}, {TitleRole, "title"}, {PreviewRole, "preview"}};
}

void NotesList::changedAt(int row) { emit dataChanged(index(row), index(row)); }

void NotesList::insertedAt(int row) {
  beginInsertRows({}, row, row);
  m_rows = m_store.count();
  endInsertRows();
}

void NotesList::reset() {
  beginResetModel();
  m_rows = m_store.count();
  endResetModel();
}

}  // namespace pebra
