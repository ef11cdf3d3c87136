#pragma once

#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "home/MinuteTimeline.h"

namespace pebra {

class AppSettings;

// The clocks widget (ClocksWidget.qml): a row per zone of the settings'
// clocks with a day or night mark, the city, its offset from the local time
// and its time; redrawn every minute while shown and when the list changes.
class ClocksWidgetModel : public MinuteTimeline {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("settings/AppSettings.h")
  // The shared settings when none is given.
  Q_PROPERTY(pebra::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
  // No clock chosen: the widget offers the settings instead.
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  // Maps {id, name, offset, time, day}, in the settings' order.
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

 public:
  struct Row {
    QString id;
    QString name;
    QString offset;
    QString time;
    bool day = false;
  };

  explicit ClocksWidgetModel(QObject* parent = nullptr);

  AppSettings* settings() const;
  void setSettings(AppSettings* settings);

  bool empty() const { return m_empty; }
  QVariantList rows() const { return m_rows; }

  // The row of a zone identifier at `at`, against the local zone; none for an
  // identifier the system has no zone for.
  static std::optional<Row> row(const QString& id, const QDateTime& at, const QTimeZone& local,
                                const QLocale& locale);
  // The last non-empty piece between "/", its "_" as blanks ("New York").
  static QString cityName(const QString& id);
  // Day there: 07:00 to 18:59.
  static bool isDay(int hour) { return hour >= 7 && hour <= 18; }

  // Opens the settings where the clocks are chosen (the home page's).
  Q_INVOKABLE void choose();

 signals:
  void settingsChanged();

 protected:
  void recompute() override;

 private:
  QPointer<AppSettings> m_settings;
  QMetaObject::Connection m_watch;
  bool m_empty = true;
  QVariantList m_rows;
};

}  // namespace pebra
