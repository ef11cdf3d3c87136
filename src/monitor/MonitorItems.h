#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "monitor/SystemStatsManager.h"

namespace pebra {

// The history chart of one reading (QML "HistoryBars"): the service's
// `recent` points for a span of 180 s or less, its `minutes` above, ending
// at `end` (seconds since 2001-01-01 UTC) or, while `end` is 0, at the
// newest recent point or the service's current time when there is none.
// Painted in one pass; repainted when the service publishes, the span or
// the size changes.
class HistoryBarsItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(HistoryBars)
  Q_PROPERTY(pebra::SystemStatsManager* stats READ stats WRITE setStats NOTIFY statsChanged)
  Q_PROPERTY(QString reading READ reading WRITE setReading NOTIFY readingChanged)
  Q_PROPERTY(double span READ span WRITE setSpan NOTIFY spanChanged)
  Q_PROPERTY(double end READ end WRITE setEnd NOTIFY endChanged)

 public:
  explicit HistoryBarsItem(QQuickItem* parent = nullptr);

  SystemStatsManager* stats() const;
  void setStats(SystemStatsManager* s);
  QString reading() const { return m_reading; }
  void setReading(const QString& r);
  double span() const { return m_span; }
  void setSpan(double s);
  double end() const { return m_end; }
  void setEnd(double e);

  // The right edge the chart draws now.
  double drawnEnd() const;
  void paint(QPainter* painter) override;

 signals:
  void statsChanged();
  void readingChanged();
  void spanChanged();
  void endChanged();

 private:
  QPointer<SystemStatsManager> m_stats;
  QMetaObject::Connection m_published;
  QString m_reading = QStringLiteral("cpu");
  double m_span = 180;
  double m_end = 0;
};

// A ring's two layers (QML "RingArc", drawn by Ring.qml): the track, white
// at 17 %, and the arc of `fraction` (clamped) in `color` from 12 o'clock
// clockwise, both `line` wide inside the item's square.
class RingArc : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY fractionChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  Q_PROPERTY(double line READ line WRITE setLine NOTIFY lineChanged)

 public:
  explicit RingArc(QQuickItem* parent = nullptr);

  double fraction() const { return m_fraction; }
  void setFraction(double f);
  QColor color() const { return m_color; }
  void setColor(const QColor& c);
  double line() const { return m_line; }
  void setLine(double l);

  void paint(QPainter* painter) override;

 signals:
  void fractionChanged();
  void colorChanged();
  void lineChanged();

 private:
  double m_fraction = 0;
  QColor m_color = Qt::white;
  double m_line = 3.5;
};

}  // namespace pebra
