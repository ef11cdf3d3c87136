#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace pebra {

class NotesManager;

// The store's notes as a list model for the page's rows: an edit changes
// one row, an addition inserts one, so the other rows stay as they are.
// Roles: id, title, preview.
class NotesList : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The list of a notes store")

 public:
  enum Role { IdRole = Qt::UserRole + 1, TitleRole, PreviewRole };

  explicit NotesList(const NotesManager& store, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Told by the store after its list changed.
  void changedAt(int row);
  void insertedAt(int row);
  void reset();

 private:
  const NotesManager& m_store;
  int m_rows = 0;
};

}  // namespace pebra
