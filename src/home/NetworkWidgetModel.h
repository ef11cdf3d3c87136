#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "home/StatsWidgetModel.h"

namespace pebra {

// The network widget: the latest download and upload rates as text and the
// end of the history chart, the moment of the latest publication; all
// changed only at a sample.
class NetworkWidgetModel : public StatsWidgetModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString down READ down NOTIFY changed)
  Q_PROPERTY(QString up READ up NOTIFY changed)
  // Seconds since 2001-01-01 UTC on the service's clock.
  Q_PROPERTY(double end READ end NOTIFY changed)

 public:
  static constexpr double kSpan = 180;

  explicit NetworkWidgetModel(QObject* parent = nullptr);

  QString down() const { return m_down; }
  QString up() const { return m_up; }
  double end() const { return m_end; }

 signals:
  void changed();

 private:
  void update() override;

  QString m_down;
  QString m_up;
  double m_end = 0;
};

}  // namespace pebra
