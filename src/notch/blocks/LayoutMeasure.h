#pragma once

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQuickItem;

namespace pebra {

// The frames that measured views report, by key: merging a later value into
// an earlier one replaces the rectangle under a key both hold.
struct LayoutFrameKey {
  using Value = QMap<QString, QRectF>;
  static Value defaultValue() { return {}; }
  static void reduce(Value& value, const Value& next);
};

// Frame reporting for the layout editor, as an attached object on any Item:
//
//   LayoutMeasure.editing: true            the layout-editing flag; set on an
//                                          item, every item below reads it
//                                          (default false)
//   LayoutMeasure.spaceName: LayoutMeasure.space
//                                          declares the "layout" coordinate
//                                          space; that item collects the
//                                          frames reported below it in
//                                          LayoutMeasure.frames
//   LayoutMeasure.key: "notch"             reports the item's frame under key
//   LayoutMeasure.part: "cover"            marks the item as a page part: only
//                                          while editing, reports its frame
//                                          under "part" + id ("partcover")
//
// Frames are rectangles in the space item's coordinates, re-reported after
// any geometry change of the item or its ancestors up to the space; they are
// withdrawn when the item stops reporting or goes away. Nothing is tracked
// while an item neither has a key nor is a part being edited.
class LayoutMeasure : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("LayoutMeasure is an attached type")
  QML_ATTACHED(LayoutMeasure)
  Q_PROPERTY(QString space READ space CONSTANT)
  Q_PROPERTY(bool editing READ editing WRITE setEditing RESET resetEditing NOTIFY editingChanged)
  Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
  Q_PROPERTY(QString part READ part WRITE setPart NOTIFY partChanged)
  Q_PROPERTY(QString spaceName READ spaceName WRITE setSpaceName NOTIFY spaceNameChanged)
  Q_PROPERTY(QVariantMap frames READ framesMap NOTIFY framesChanged)

 public:
  static constexpr const char* kSpace = "layout";
  static constexpr const char* kPartPrefix = "part";

  explicit LayoutMeasure(QObject* attachee);
  ~LayoutMeasure() override;

  static LayoutMeasure* qmlAttachedProperties(QObject* object);
  // The attached object of an item, made when `create` is set.
  static LayoutMeasure* of(QObject* item, bool create = false);

  static QString space() { return QString::fromLatin1(kSpace); }

  // The resolved flag: set on this item, else on the nearest ancestor that
  // sets it, else false.
  bool editing() const { return m_editing; }
  void setEditing(bool editing);
  void resetEditing();

  QString key() const { return m_key; }
  void setKey(const QString& key);
  QString part() const { return m_part; }
  void setPart(const QString& part);
  QString spaceName() const { return m_spaceName; }
  void setSpaceName(const QString& name);

  // The key this item reports under now; empty when it reports nothing.
  QString measuredKey() const;

  // Collected frames, on the item that declares the space.
  LayoutFrameKey::Value frames() const { return m_frames; }
  QVariantMap framesMap() const;

 signals:
  void editingChanged();
  void keyChanged();
  void partChanged();
  void spaceNameChanged();
  void framesChanged();

 private:
  struct Report {
    QPointer<LayoutMeasure> from;
    QString key;
    QRectF rect;
  };

  void resolveEditing();
  void refresh();       // re-finds the space and re-tracks geometry
  void scheduleUpdate();
  void update();        // measures and reports now
  void withdraw();
  void untrack();
  LayoutMeasure* findSpace() const;
  void receive(LayoutMeasure* from, const QString& key, const QRectF& rect);
  void drop(LayoutMeasure* from);
  void recombine();

  QQuickItem* m_item = nullptr;
  std::optional<bool> m_explicitEditing;
  bool m_editing = false;
  QString m_key;
  QString m_part;
  QString m_spaceName;

  QPointer<LayoutMeasure> m_space;  // where this item reports
  QList<QMetaObject::Connection> m_tracking;
  bool m_updatePending = false;

  // As the space: the reports in arrival order, and their merge.
  QList<Report> m_reports;
  LayoutFrameKey::Value m_frames;
};

}  // namespace pebra
