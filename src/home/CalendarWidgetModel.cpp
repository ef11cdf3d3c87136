/*
 * Prepares the calendar widget's texts and colours so that QML only reads finished values.
 * recompute() derives everything from the current date: the user's calendar decides which day it
 * is, and a copy with the interface language's locale supplies the names and the grid. open()
 * stands apart from this and launches a desktop application.
 */
#include "home/CalendarWidgetModel.h"

#include "platform/AppLauncher.h"
#include "platform/FileApps.h"

namespace pebra {

namespace {

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

QColor faded(QColor c, double opacity) {
  c.setAlphaF(float(opacity));
  return c;
}

}  // namespace

CalendarWidgetModel::CalendarWidgetModel(QObject* parent) : MinuteTimeline(parent) { refresh(); }

QColor CalendarWidgetModel::accent() { return QColor::fromRgbF(1.0f, 0.36f, 0.36f); }

QColor CalendarWidgetModel::weekend() { return QColor::fromRgbF(1.0f, 0.6f, 0.56f); }

DayCalendar CalendarWidgetModel::gridCalendar() const {
  DayCalendar c = calendar();
  c.locale = DayCalendar::localeOf(appLang::current());
  return c;
}

QVariantMap CalendarWidgetModel::header(int column, const DayCalendar& calendar) {
  // With firstWeekday() at 2, column 0 gives 1 (Monday) and column 6 gives 7 % 7 = 0 (Sunday).
  // QLocale numbers Sunday 7, hence the swap on the next line.
  const int s = (calendar.firstWeekday() - 1 + column) % 7;  // 0 = Sunday
  const QString name = calendar.locale.standaloneDayName(s == 0 ? 7 : s, QLocale::NarrowFormat);
  const bool tinted = s == 0 || s == 6;
  return {{QStringLiteral("text"), name},
          {QStringLiteral("color"), tinted ? faded(weekend(), 0.7) : white(0.4)}};
}

QVariantMap CalendarWidgetModel::cell(const std::optional<QDateTime>& day, const QDateTime& today,
                                      const DayCalendar& calendar) {
  // A gap carries the same keys as a day, so QML can bind to every cell alike.
  if (!day) {
    return {{QStringLiteral("text"), QString()},
            {QStringLiteral("color"), white(0.9)},
            {QStringLiteral("today"), false}};
  }
  const QDate d = calendar.dayOf(*day);
  const QDate now = calendar.dayOf(today);
  const bool isToday = d == now;
  QColor color = Qt::white;
  if (!isToday) {
    // Days before today are dimmed to 0.45 and later ones get 0.9; today skips this and stays
    // fully white, even on a weekend.
    const double opacity = *day < calendar.startOfDay(now) ? 0.45 : 0.9;
    color = faded(calendar.isWeekend(d) ? weekend() : QColor(Qt::white), opacity);
  }
  return {{QStringLiteral("text"), QString::number(d.day())},
          {QStringLiteral("color"), color},
          {QStringLiteral("today"), isToday}};
}

void CalendarWidgetModel::recompute() {
  // Read once, so the texts and the grid cannot fall on different days around midnight.
  const QDateTime today = date();
  const DayCalendar plain = calendar();
  const DayCalendar grid = gridCalendar();
  const QDate day = plain.dayOf(today);
  m_weekdayText = grid.locale.dayName(day.dayOfWeek(), QLocale::ShortFormat);
  m_dayText = QString::number(day.day());
  m_monthText = grid.locale.monthName(day.month(), QLocale::ShortFormat);
  m_headers.clear();
  for (int i = 0; i < 7; ++i) m_headers.append(header(i, grid));
  m_weeks.clear();
  for (const monthGrid::Week& week : monthGrid::weeks(today, grid)) {
    QVariantList row;
    for (const auto& d : week) row.append(cell(d, today, grid));
    // The QVariant wrapper keeps the row nested; appending the bare list would splice its seven
    // cells into m_weeks.
    m_weeks.append(QVariant(row));
  }
}

void CalendarWidgetModel::open() {
  if (m_editing) return;
  const auto app = platform::OpenWithApps::get().defaultFor(QString::fromLatin1(kCalendarType));
  if (!app) return;
  platform::Launcher::get().launch(app->id);
}

}  // namespace pebra
