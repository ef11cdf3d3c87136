#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace pebra {

// The inline date picker: edits one moment (seconds since 2001) through a
// getter and a setter, with all calendar arithmetic in one time zone. It
// keeps no state of its own; what it shows is read from the moment.
class InlineCalendar : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A picker belongs to the editor that owns its moment")
  // "Wed, Mar 4, 2026" in the user's locale.
  Q_PROPERTY(QString dayText READ dayText NOTIFY dateChanged)
  // Two digits, 24-hour form.
  Q_PROPERTY(QString hourText READ hourText NOTIFY dateChanged)
  Q_PROPERTY(QString minuteText READ minuteText NOTIFY dateChanged)
  // "Today", "Tomorrow", "+1w", "+1mo": the same words in every language.
  Q_PROPERTY(QStringList chips READ chips CONSTANT)

 public:
  enum class Component { hour, minute };

  struct Binding {
    std::function<double()> get;
    std::function<void(double)> set;
  };

  InlineCalendar(Binding date, std::function<double()> now, QTimeZone zone, QObject* parent = nullptr);

  QString dayText() const;
  QString hourText() const;
  QString minuteText() const;
  static QStringList chips();

  // The chip of that index (0 "Today" ... 3 "+1mo").
  Q_INVOKABLE void chip(int index);
  // The day stepper.
  Q_INVOKABLE void addDay(int days);
  // The time boxes: the hour moves by step hours, the minute by step minutes.
  Q_INVOKABLE void adjustHour(int step) { adjust(Component::hour, step); }
  Q_INVOKABLE void adjustMinute(int step) { adjust(Component::minute, step); }

  void setDay(double day);
  void adjust(Component component, int step);
  void addMonth();

  // Tells the view that the moment changed; the owner calls it.
  void refresh() { emit dateChanged(); }
  void setZone(const QTimeZone& zone);

  // The rules, on moments as date-times; none where the calendar gives no
  // date. setDayOf keeps the hour and minute of date on the day of `day`,
  // seconds 0: a wall time in a daylight-saving gap becomes the first moment
  // after the gap, one that occurs twice its first occurrence.
  static std::optional<QDateTime> setDayOf(const QDateTime& date, const QDateTime& day, const QTimeZone& zone);
  static std::optional<QDateTime> addDays(const QDateTime& date, int days, const QTimeZone& zone);
  static std::optional<QDateTime> addMonths(const QDateTime& date, int months, const QTimeZone& zone);
  static std::optional<QDateTime> adjusted(const QDateTime& date, Component component, int step);
  // The first moment at which the clocks of zone show `time` on `date`, or
  // the first moment after, when they skip it.
  static std::optional<QDateTime> wallTime(QDate date, QTime time, const QTimeZone& zone);

 signals:
  void dateChanged();

 private:
  QDateTime current() const;
  void write(const std::optional<QDateTime>& date);

  Binding m_date;
  std::function<double()> m_now;
  QTimeZone m_zone;
};

}  // namespace pebra
