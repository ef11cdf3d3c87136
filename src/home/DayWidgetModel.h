#pragma once

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "home/MinuteTimeline.h"
#include "home/MonthGrid.h"

namespace pebra {

class AppSettings;

// The day widget (DayWidget.qml): today's date, where the minute stands in
// the working day between the settings' dayStart and dayEnd, and the two
// hours; redrawn every minute while shown and when either setting changes.
class DayWidgetModel : public MinuteTimeline {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("settings/AppSettings.h")
  // The shared settings when none is given.
  Q_PROPERTY(pebra::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
  Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
  Q_PROPERTY(QString label READ label NOTIFY changed)
  Q_PROPERTY(double fraction READ fraction NOTIFY changed)
  Q_PROPERTY(QString startText READ startText NOTIFY changed)
  Q_PROPERTY(QString endText READ endText NOTIFY changed)

 public:
  explicit DayWidgetModel(QObject* parent = nullptr);

  AppSettings* settings() const;
  void setSettings(AppSettings* settings);

  QString dateText() const { return m_dateText; }
  QString label() const { return m_label; }
  double fraction() const { return m_progress.fraction; }
  QString startText() const { return m_startText; }
  QString endText() const { return m_endText; }

  // The full weekday, the day and the abbreviated month in the interface
  // language's locale, its first letter upper-cased.
  static QString dateText(const QDate& day, AppLang lang);
  // "Starts in 45m", "1h 1m left", "Work day is over".
  static QString label(const DayProgress& progress);
  // "9:00", "24:00".
  static QString hourText(int hour) { return QString::number(hour) + QStringLiteral(":00"); }

 signals:
  void settingsChanged();

 protected:
  void recompute() override;

 private:
  QPointer<AppSettings> m_settings;
  QMetaObject::Connection m_startWatch;
  QMetaObject::Connection m_endWatch;
  DayProgress m_progress;
  QString m_dateText;
  QString m_label;
  QString m_startText;
  QString m_endText;
};

}  // namespace pebra
