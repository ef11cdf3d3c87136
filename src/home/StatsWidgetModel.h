#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace pebra {

class SystemStatsManager;

// The base of a widget model over the sampling service: `stats` (the
// SystemStatsManager of the panel's sources), with update() run when it is
// set and after every sample it publishes.
class StatsWidgetModel : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QObject* stats READ stats WRITE setStats NOTIFY statsChanged)

 public:
  using QObject::QObject;

  QObject* stats() const;
  void setStats(QObject* stats);

 signals:
  void statsChanged();

 protected:
  SystemStatsManager* service() const;
  // Works the model's values out again from service() (which may be none).
  virtual void update() = 0;

 private:
  QPointer<SystemStatsManager> m_stats;
  QMetaObject::Connection m_published;
};

}  // namespace pebra
