/*
 * Derives the day widget's texts and progress from the clock and the working hours in the
 * settings. recompute() fills the members that the getters return, with the static helpers doing
 * the wording. setSettings() ties both hour settings to refresh(), so either one can start an
 * update.
 */
#include "home/DayWidgetModel.h"

#include "core/Format.h"
#include "settings/AppSettings.h"

namespace pebra {

DayWidgetModel::DayWidgetModel(QObject* parent)
    : MinuteTimeline(parent), m_progress(QDateTime::currentDateTime(), 9, 18, DayCalendar::current()) {
  // The hours 9 and 18 above only give m_progress a value until recompute() puts in the settings'
  // hours.
  setSettings(nullptr);
}

AppSettings* DayWidgetModel::settings() const { return m_settings ? m_settings.data() : &AppSettings::shared(); }

void DayWidgetModel::setSettings(AppSettings* settings) {
  if (m_settings && m_settings == settings) return;
  m_settings = settings;
  disconnect(m_startWatch);
  disconnect(m_endWatch);
  // The resolved object, as the parameter may be null while the signals need a real sender.
  AppSettings* s = this->settings();
  m_startWatch = connect(s, &AppSettings::dayStartChanged, this, &DayWidgetModel::refresh);
  m_endWatch = connect(s, &AppSettings::dayEndChanged, this, &DayWidgetModel::refresh);
  refresh();
  emit settingsChanged();
}

QString DayWidgetModel::dateText(const QDate& day, AppLang lang) {
  const QLocale locale = DayCalendar::localeOf(lang);
  QString pattern;
  // 5 March 2024 reads "Tuesday, Mar 5" in English and "3月5日星期二" in Chinese.
  switch (lang) {
    case AppLang::Vietnamese:
      pattern = QStringLiteral("dddd, d MMM");
      break;
    case AppLang::Chinese:
      pattern = QStringLiteral("M月d日dddd");
      break;
    case AppLang::English:
      pattern = QStringLiteral("dddd, MMM d");
      break;
  }
  QString text = locale.toString(day, pattern);
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

QString DayWidgetModel::label(const DayProgress& progress) {
  switch (progress.phase) {
    case DayProgress::Phase::before:
      return format(L(QStringLiteral("day.before")), {DayProgress::text(progress.remaining)});
    case DayProgress::Phase::during:
      return format(L(QStringLiteral("day.during")), {DayProgress::text(progress.remaining)});
    case DayProgress::Phase::after:
      // Leaves the switch for the text below, the one label without a remaining time.
      break;
  }
  return L(QStringLiteral("day.after"));
}

void DayWidgetModel::recompute() {
  const AppSettings* s = settings();
  const DayCalendar cal = calendar();
  // Read once, so the progress and the date text describe the same moment, even around midnight.
  const QDateTime now = moment();
  m_progress = DayProgress(now, s->dayStart(), s->dayEnd(), cal);
  m_dateText = dateText(cal.dayOf(now), appLang::current());
  m_label = label(m_progress);
  m_startText = hourText(s->dayStart());
  m_endText = hourText(s->dayEnd());
}

}  // namespace pebra
