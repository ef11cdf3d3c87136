#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "home/QuickTimer.h"

namespace pebra {

class WorkItem;

// What the countdown's views show of a running countdown, refreshed once a
// second on a schedule anchored at `end` (each refresh when the seconds
// left reach a whole number) while `shown`; nothing runs otherwise.
// `timer` gives the clock (the wall clock and the event loop when none).
class CountdownTicker : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::QuickTimer* timer READ timer WRITE setTimer NOTIFY inputsChanged)
  // Invalid: no countdown.
  Q_PROPERTY(QDateTime end READ end WRITE setEnd NOTIFY inputsChanged)
  Q_PROPERTY(double total READ total WRITE setTotal NOTIFY inputsChanged)
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY inputsChanged)
  // Seconds left, at least 0.
  Q_PROPERTY(double left READ left NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)
  // left ÷ total, 0 without a total.
  Q_PROPERTY(double fraction READ fraction NOTIFY changed)
  // The end as the locale's short time.
  Q_PROPERTY(QString endText READ endText NOTIFY changed)

 public:
  explicit CountdownTicker(QObject* parent = nullptr);
  ~CountdownTicker() override;

  QuickTimer* timer() const { return m_timer; }
  void setTimer(QuickTimer* timer);
  QDateTime end() const { return m_end; }
  void setEnd(const QDateTime& end);
  double total() const { return m_total; }
  void setTotal(double total);
  bool shown() const { return m_shown; }
  void setShown(bool on);

  double left() const { return m_left; }
  QString text() const { return QuickTimer::text(m_left); }
  double fraction() const { return m_total > 0 ? m_left / m_total : 0; }
  QString endText() const;
  // A refresh is waited for.
  bool ticking() const { return bool(m_tick); }

  // Milliseconds from a moment `leftMs` before the end to the next moment a
  // whole number of seconds before it (1...1000).
  static qint64 msToNextSecond(qint64 leftMs);

 signals:
  void inputsChanged();
  void changed();

 private:
  void refresh();
  QDateTime now() const;

  QPointer<QuickTimer> m_timer;
  QDateTime m_end;
  double m_total = 0;
  bool m_shown = false;
  double m_left = 0;
  std::unique_ptr<WorkItem> m_tick;
};

}  // namespace pebra
