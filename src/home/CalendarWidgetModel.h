#pragma once

#include <QColor>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "home/MinuteTimeline.h"
#include "home/MonthGrid.h"

namespace pebra {

// The calendar widget (CalendarWidget.qml): today's weekday, day and month,
// and the month grid in the locale of the interface language, redrawn every
// minute while shown. A tap opens the desktop's calendar application.
class CalendarWidgetModel : public MinuteTimeline {
  Q_OBJECT
  QML_ELEMENT
  // The layout editor's preview: a tap does nothing.
  Q_PROPERTY(bool editing MEMBER m_editing NOTIFY editingChanged)
  Q_PROPERTY(QString weekdayText READ weekdayText NOTIFY changed)
  Q_PROPERTY(QString dayText READ dayText NOTIFY changed)
  Q_PROPERTY(QString monthText READ monthText NOTIFY changed)
  // Seven maps {text, color}.
  Q_PROPERTY(QVariantList headers READ headers NOTIFY changed)
  // Rows of seven maps {text, color, today}.
  Q_PROPERTY(QVariantList weeks READ weeks NOTIFY changed)
  Q_PROPERTY(QColor accent READ accent CONSTANT)

 public:
  // The content type whose default application is the calendar.
  static constexpr const char* kCalendarType = "text/calendar";

  explicit CalendarWidgetModel(QObject* parent = nullptr);

  QString weekdayText() const { return m_weekdayText; }
  QString dayText() const { return m_dayText; }
  QString monthText() const { return m_monthText; }
  QVariantList headers() const { return m_headers; }
  QVariantList weeks() const { return m_weeks; }
  static QColor accent();
  static QColor weekend();

  // The grid's calendar: the user's with the interface language's locale.
  DayCalendar gridCalendar() const;
  // The header of column 0...6: the very short standalone weekday name and
  // its colour (weekend tint on the Saturday and Sunday names only).
  static QVariantMap header(int column, const DayCalendar& calendar);
  // A day cell of the month of `today` (a gap when absent).
  static QVariantMap cell(const std::optional<QDateTime>& day, const QDateTime& today, const DayCalendar& calendar);

  // Starts the default application of text/calendar; nothing without one.
  Q_INVOKABLE void open();

 signals:
  void editingChanged();

 protected:
  void recompute() override;

 private:
  bool m_editing = false;
  QString m_weekdayText;
  QString m_dayText;
  QString m_monthText;
  QVariantList m_headers;
  QVariantList m_weeks;
};

}  // namespace pebra
