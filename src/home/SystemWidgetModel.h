#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "home/StatsWidgetModel.h"
#include <optional>

namespace pebra {

// The system widget's three rows (processor, memory, battery) from the
// sampling service's latest sample, worked out again at every sample and
// announced only when they changed. A critical row's bar is orange:
// processor and memory above 0.9, the battery below 0.2. Without a battery
// its row reads "--" over an empty bar.
class SystemWidgetModel : public StatsWidgetModel {
  Q_OBJECT
  QML_ELEMENT
  // {id, label, fraction, color, percent}
  Q_PROPERTY(QVariantList rows READ rowList NOTIFY changed)

 public:
  struct Row {
    QString id;  // "cpu", "memory", "battery"
    QString label;
    double fraction = 0;
    QColor color;
    QString percent;
    bool operator==(const Row&) const = default;
  };

  explicit SystemWidgetModel(QObject* parent = nullptr);

  const QList<Row>& rows() const { return m_rows; }
  QVariantList rowList() const;

  // The rows of these fractions; no battery: none.
  static QList<Row> rowsOf(double cpu, double memory, std::optional<double> battery);

 signals:
  void changed();

 private:
  void update() override;

  QList<Row> m_rows;
};

}  // namespace pebra
