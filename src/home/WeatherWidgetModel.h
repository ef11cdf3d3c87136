#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "services/WeatherManager.h"
#include "settings/AppSettings.h"

namespace pebra {

// The weather widget (WeatherWidget.qml): the prompt without a place, the
// loading or failed note without a reading, else the face of the reading
// and the place's name. Shown (outside the layout editor), it asks the
// service for a fetch when one is due.
class WeatherWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::WeatherManager* weather READ weather WRITE setWeather NOTIFY weatherChanged)
  Q_PROPERTY(pebra::AppSettings* settings MEMBER m_settings NOTIFY settingsChanged)
  Q_PROPERTY(bool editing MEMBER m_editing NOTIFY editingChanged)
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
  // "noPlace", "loading", "failed" or "face".
  Q_PROPERTY(QString state READ state NOTIFY changed)
  // The WeatherNow of the face; undefined without one.
  Q_PROPERTY(QVariant now READ now NOTIFY changed)
  Q_PROPERTY(QString city READ city NOTIFY changed)

 public:
  explicit WeatherWidgetModel(QObject* parent = nullptr);

  WeatherManager* weather() const { return m_weather; }
  void setWeather(WeatherManager* weather);
  bool shown() const { return m_shown; }
  void setShown(bool shown);
  QString state() const;
  QVariant now() const;
  QString city() const;

  // The "Choose a city" pill: the settings window on the home page's
  // settings.
  Q_INVOKABLE void choose();

 signals:
  void weatherChanged();
  void settingsChanged();
  void editingChanged();
  void shownChanged();
  void changed();

 private:
  void refresh();

  QPointer<WeatherManager> m_weather;
  QPointer<AppSettings> m_settings;
  QList<QMetaObject::Connection> m_links;
  bool m_editing = false;
  bool m_shown = false;
};

}  // namespace pebra
