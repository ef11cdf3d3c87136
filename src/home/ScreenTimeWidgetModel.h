#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "productivity/ScreenTimeManager.h"

namespace pebra {

// The screen-time widget: today's total and the two applications used
// longest, leaving out the pooled row of system processes, as the tracker
// last published them.
class ScreenTimeWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::ScreenTimeManager* screenTime READ screenTime WRITE setScreenTime NOTIFY screenTimeChanged)
  Q_PROPERTY(QString total READ total NOTIFY changed)
  // {id, name, time}
  Q_PROPERTY(QVariantList rows READ rowList NOTIFY changed)

 public:
  static constexpr int kRows = 2;

  struct Row {
    QString id;
    QString name;
    QString time;
    bool operator==(const Row&) const = default;
  };

  explicit ScreenTimeWidgetModel(QObject* parent = nullptr);

  ScreenTimeManager* screenTime() const { return m_screenTime; }
  void setScreenTime(ScreenTimeManager* screenTime);

  QString total() const { return m_total; }
  const QList<Row>& rows() const { return m_rows; }
  QVariantList rowList() const;

  // The first two applications that are not the pooled system row.
  static QList<Row> rowsOf(const QList<ScreenTimeManager::AppRec>& apps);

 signals:
  void screenTimeChanged();
  void changed();

 private:
  void update();

  QPointer<ScreenTimeManager> m_screenTime;
  QList<QMetaObject::Connection> m_links;
  QString m_total;
  QList<Row> m_rows;
};

}  // namespace pebra
