#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The rows of a ReorderList, keyed by identity: a new array from the host
// is applied as the removals, moves, insertions and changes that turn the
// shown rows into it, so a row whose element is still there keeps its
// delegate (and a drag, a popover or a text field's focus in it), also
// across its own move. Equal identities are told apart by their order.
//
// An element's identity is its member `idKey` when that is set, else the
// element itself. Roles: "item" (the element), "identity".
class ReorderModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
  Q_PROPERTY(QString idKey READ idKey WRITE setIdKey NOTIFY idKeyChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { ItemRole = Qt::UserRole + 1, IdentityRole };

  explicit ReorderModel(QObject* parent = nullptr);

  QVariantList items() const { return m_items; }
  void setItems(const QVariantList& items);
  QString idKey() const { return m_idKey; }
  void setIdKey(const QString& key);
  int count() const { return int(m_items.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void itemsChanged();
  void idKeyChanged();
  void countChanged();

 private:
  // (identity, how many equal identities come before it).
  struct Key {
    QVariant identity;
    int occurrence = 0;
    bool operator==(const Key& other) const = default;
  };
  QList<Key> keys(const QVariantList& items) const;
  QVariant identity(const QVariant& element) const;

  QVariantList m_items;
  QString m_idKey;
};

}  // namespace pebra
