#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "core/WorkQueue.h"
#include "home/DayCalendar.h"

namespace pebra {

// The base of a widget model redrawn at the start of every minute while its
// view is shown: `date` is the minute (seconds dropped), computed afresh
// when the view appears, at each minute boundary, after the machine wakes
// and when the interface language changes. Hidden, nothing runs.
class MinuteTimeline : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
  Q_PROPERTY(QDateTime date READ date NOTIFY changed)

 public:
  struct Clock {
    std::function<QDateTime()> now;  // the current moment when none
    WorkQueue* queue = nullptr;      // the event loop's precise timers when none
    std::optional<QTimeZone> zone;   // the system's when none
  };

  explicit MinuteTimeline(QObject* parent = nullptr);
  ~MinuteTimeline() override;

  // Replaces the clock; recomputes now.
  void setClock(Clock clock);

  bool shown() const { return m_shown; }
  void setShown(bool on);
  QDateTime date() const { return m_date; }
  // The moment of the last refresh, seconds and all.
  QDateTime moment() const { return m_moment; }
  // A minute boundary is waited for.
  bool ticking() const { return bool(m_tick); }

  // Milliseconds from a moment to the start of the next minute, 1...60000.
  static qint64 msToNextMinute(const QDateTime& now);

 signals:
  void shownChanged();
  void changed();

 protected:
  // The user's calendar (zone of the clock, system locale).
  DayCalendar calendar() const;
  QDateTime now() const;
  // Works out the model's values for date(); changed() follows.
  virtual void recompute() {}
  // Recomputes for the current minute and announces it.
  void refresh();

 private:
  void arm();

  Clock m_clock;
  bool m_shown = false;
  QDateTime m_date;
  QDateTime m_moment;
  QDateTime m_due;  // the boundary the armed tick waits for
  std::unique_ptr<WorkItem> m_tick;
};

}  // namespace pebra
