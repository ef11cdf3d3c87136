#pragma once

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include "core/Localization.h"
#include "monitor/SystemStatsManager.h"
#include "notch/sides/SideItem.h"

namespace pebra {

// The model of the closed notch's side items (SidesActivityView.qml):
// what each of the two sides shows, refreshed at the start of every minute
// while on screen (re-aligned after wake) and whenever an input changes.
//
// Inputs are bound by the root view: the two sides, the power state, the
// agenda, the weather, the sampling service and the water count.
class SidesActivity : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString left READ left WRITE setLeft NOTIFY inputsChanged)
  Q_PROPERTY(QString right READ right WRITE setRight NOTIFY inputsChanged)
  // True while the view is on screen; only then the minute timer runs.
  Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
  Q_PROPERTY(bool hasPower MEMBER m_hasPower WRITE setHasPower NOTIFY inputsChanged)
  Q_PROPERTY(int powerPercent MEMBER m_powerPercent WRITE setPowerPercent NOTIFY inputsChanged)
  Q_PROPERTY(bool powerPlugged MEMBER m_powerPlugged WRITE setPowerPlugged NOTIFY inputsChanged)
  // Today's and tomorrow's agenda sorted by start: maps {start, allDay, color}.
  Q_PROPERTY(QVariantList agenda MEMBER m_agenda WRITE setAgenda NOTIFY inputsChanged)
  // The current temperature in Celsius; undefined before the first fetch
  // (WeatherManager's `now`).
  Q_PROPERTY(QVariant weatherCelsius MEMBER m_weatherCelsius WRITE setWeatherCelsius NOTIFY inputsChanged)
  Q_PROPERTY(QString weatherSymbol MEMBER m_weatherSymbol WRITE setWeatherSymbol NOTIFY inputsChanged)
  // The sampling service (SystemStatsManager) whose `now` the meters and
  // the network item show; without one they show "--".
  Q_PROPERTY(pebra::SystemStatsManager* stats READ stats WRITE setStats NOTIFY inputsChanged)
  Q_PROPERTY(int waterCount MEMBER m_waterCount WRITE setWaterCount NOTIFY inputsChanged)
  Q_PROPERTY(int waterGoal MEMBER m_waterGoal WRITE setWaterGoal NOTIFY inputsChanged)
  // What each side shows (see look()).
  Q_PROPERTY(QVariantMap leftLook READ leftLook NOTIFY looksChanged)
  Q_PROPERTY(QVariantMap rightLook READ rightLook NOTIFY looksChanged)
  Q_PROPERTY(QDateTime minute READ minute NOTIFY looksChanged)

 public:
  struct AgendaEntry {
    QDateTime start;
    bool allDay = false;
    QColor color;
  };

  explicit SidesActivity(QObject* parent = nullptr);

  // The clock (default: the wall clock), the locale of the time texts and
  // the zone of "today" (defaults: the system's).
  void setClock(std::function<QDateTime()> now);
  void setLocale(const QLocale& locale);
  void setZone(const QTimeZone& zone);

  QString left() const { return enumName::rawValue(m_left); }
  QString right() const { return enumName::rawValue(m_right); }
  void setLeft(const QString& raw);
  void setRight(const QString& raw);
  bool running() const { return m_running; }
  void setRunning(bool on);
  void setHasPower(bool v);
  void setPowerPercent(int v);
  void setPowerPlugged(bool v);
  void setAgenda(const QVariantList& v);
  void setWeatherCelsius(const QVariant& v);
  void setWeatherSymbol(const QString& v);
  SystemStatsManager* stats() const { return m_stats; }
  void setStats(SystemStatsManager* stats);
  void setWaterCount(int v);
  void setWaterGoal(int v);

  // The current minute (seconds dropped).
  QDateTime minute() const { return m_minute; }

  // What one item shows, as a map with "kind" one of:
  //   "label":   icon ("" for none), tint, text
  //   "battery": fraction, fillWidth, markColor, text, textColor
  //   "meter":   color, trackColor, arcColor, fraction, text
  //   "weather": symbol, text, color
  //   "none"
  QVariantMap look(SideItem item) const;
  QVariantMap leftLook() const { return look(m_left); }
  QVariantMap rightLook() const { return look(m_right); }

  // "Mon 15": the weekday piece of "side.weekdays" and the day of the month.
  static QString day(const QDate& date);
  // The short time of the locale, without a date.
  static QString clockText(const QTime& time, const QLocale& locale);
  // "d/m" of the lunar date of a moment, in UTC+8 for the Chinese interface
  // and UTC+7 otherwise.
  static QString lunarText(const QDateTime& moment, AppLang lang);
  // The first timed event starting after `now` on the same day of `zone`.
  static std::optional<AgendaEntry> nextEvent(const QList<AgendaEntry>& items, const QDateTime& now,
                                              const QTimeZone& zone);
  // Battery mark and text colours.
  static QColor batteryMarkColor(int percent, bool plugged);
  static QColor batteryTextColor(bool plugged);
  // Width of the mark's fill: max(fraction × 18, 2).
  static double batteryFillWidth(double fraction);
  // "9/8".
  static QString waterText(int count, int goal) {
    return QString::number(count) + QLatin1Char('/') + QString::number(goal);
  }

  // Milliseconds from `now` to the start of the next minute.
  static int msToNextMinute(const QDateTime& now);

  // Re-aligns the minute timer (after wake).
  void realign();

  static constexpr int weatherRefreshMs = 600 * 1000;

 signals:
  void inputsChanged();
  void looksChanged();
  void runningChanged();
  // The weather wants a refresh (on show, then every 10 minutes while shown).
  void refreshWeather();
  // The water count wants its day checked (each time the item comes on screen).
  void refreshWater(const QDateTime& now);

 private:
  void refresh();
  void arm();
  void shown();
  bool showing(SideItem item) const { return m_left == item || m_right == item; }

  std::function<QDateTime()> m_now;
  QLocale m_locale;
  QTimeZone m_zone = QTimeZone::systemTimeZone();
  SideItem m_left = SideItem::none;
  SideItem m_right = SideItem::none;
  bool m_running = false;
  bool m_hasPower = false;
  int m_powerPercent = 0;
  bool m_powerPlugged = false;
  QVariantList m_agenda;
  QVariant m_weatherCelsius;
  QString m_weatherSymbol;
  QPointer<SystemStatsManager> m_stats;
  QMetaObject::Connection m_statsSamples;
  int m_waterCount = 0;
  int m_waterGoal = 8;
  QDateTime m_minute;
  QTimer m_minuteTimer;
  QTimer m_weatherTimer;
};

}  // namespace pebra
