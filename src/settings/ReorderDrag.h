#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pebra {

namespace reorder {
// An element's identity: its member `idKey` when that is set (a map
// element), else the element itself (a text element).
QVariant identity(const QVariant& element, const QString& idKey);
}  // namespace reorder

// The drag of one row of a ReorderList (ReorderList.qml), in the list's
// coordinates. The list hands every pointer event over with the host's
// array as it is at that event; the element is found by its identity each
// time, never by a remembered index. A move gives the whole array with the
// element at its new place, written by the host at once.
//
// An element's identity is its member `idKey` when that is set (a map
// element), else the element itself (a text element).
class ReorderDrag : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double rowHeight READ rowHeight WRITE setRowHeight NOTIFY rowHeightChanged)
  Q_PROPERTY(QString idKey READ idKey WRITE setIdKey NOTIFY idKeyChanged)
  // The identity of the dragged element; null while idle.
  Q_PROPERTY(QVariant dragged READ dragged NOTIFY draggedChanged)
  Q_PROPERTY(bool dragging READ dragging NOTIFY draggedChanged)
  // The dragged row's top edge, and the pointer's depth inside it.
  Q_PROPERTY(double top READ top NOTIFY topChanged)
  Q_PROPERTY(double grab READ grab NOTIFY grabChanged)

 public:
  // A press becomes a drag once the pointer has moved this far.
  static constexpr double kMinimumDistance = 2;

  // One change event of a drag: where the dragged row is drawn and where
  // the element belongs.
  struct Step {
    int from = 0;
    int to = 0;
    double top = 0;
    double grab = 0;
  };
  // `grab` is the depth fixed at the first change event, none before it.
  static Step step(int from, int count, double rowHeight, double startY, double y, std::optional<double> grab);
  // items with the element at `from` moved to `to`.
  static QVariantList moved(const QVariantList& items, int from, int to);

  explicit ReorderDrag(QObject* parent = nullptr);

  double rowHeight() const { return m_rowHeight; }
  void setRowHeight(double height);
  QString idKey() const { return m_idKey; }
  void setIdKey(const QString& key);
  QVariant dragged() const { return m_dragged ? *m_dragged : QVariant::fromValue(nullptr); }
  bool dragging() const { return m_dragged.has_value(); }
  double top() const { return m_top; }
  double grab() const { return m_grab; }

  Q_INVOKABLE QVariant identity(const QVariant& element) const;
  // The identity of the row at resting height y, null below and above the
  // rows.
  Q_INVOKABLE QVariant identityAt(const QVariantList& items, double y) const;
  // The first index of the element with that identity, -1 when none.
  Q_INVOKABLE int indexOf(const QVariantList& items, const QVariant& identity) const;

  // The handle of the element `identity` is pressed at (x, y).
  Q_INVOKABLE void press(const QVariant& identity, double x, double y);
  // The pointer is at (x, y): the array with the element at its new index
  // when it moved, else undefined (no write).
  Q_INVOKABLE QVariant move(const QVariantList& items, double x, double y);
  // The pointer is released (or the press is taken away): back to idle.
  Q_INVOKABLE void release();

 signals:
  void rowHeightChanged();
  void idKeyChanged();
  void draggedChanged();
  void topChanged();
  void grabChanged();

 private:
  void setTop(double top);
  void setGrab(double grab);

  double m_rowHeight = 38;
  QString m_idKey;
  // The pressed element and where the press began, until the release.
  std::optional<QVariant> m_pressed;
  double m_startX = 0;
  double m_startY = 0;
  std::optional<QVariant> m_dragged;
  double m_top = 0;
  double m_grab = 0;
};

}  // namespace pebra
