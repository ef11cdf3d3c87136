/*
 * Reduces the weather service to one state name, a reading and a city for the widget. Changes of
 * place, reading or failure are forwarded as the single signal changed(), and refresh() asks the
 * service for data when a service is set or the widget's visibility changes.
 */
#include "home/WeatherWidgetModel.h"

#include "notch/strips/ActionRunner.h"

namespace pebra {

WeatherWidgetModel::WeatherWidgetModel(QObject* parent) : QObject(parent) {}

void WeatherWidgetModel::setWeather(WeatherManager* weather) {
  if (weather == m_weather) return;
  // The old service may live on, so its links are cut first; otherwise it would keep triggering
  // changed().
  for (const auto& c : m_links) disconnect(c);
  m_links.clear();
  m_weather = weather;
  if (weather) {
    for (auto signal : {&WeatherManager::placeChanged, &WeatherManager::nowChanged, &WeatherManager::failedChanged})
      m_links << connect(weather, signal, this, &WeatherWidgetModel::changed);
  }
  emit weatherChanged();
  emit changed();
  refresh();
}

void WeatherWidgetModel::setShown(bool shown) {
  if (shown == m_shown) return;
  m_shown = shown;
  emit shownChanged();
  refresh();
}

void WeatherWidgetModel::refresh() {
  if (m_shown && !m_editing && m_weather) m_weather->refreshIfNeeded();
}

QString WeatherWidgetModel::state() const {
  if (!m_weather || !m_weather->place()) return QStringLiteral("noPlace");
  if (!m_weather->now()) return m_weather->failed() ? QStringLiteral("failed") : QStringLiteral("loading");
  return QStringLiteral("face");
}

// The state "face" implies a live service with a reading, which makes the dereference valid.
QVariant WeatherWidgetModel::now() const {
  return state() == QLatin1String("face") ? m_weather->nowValue() : QVariant();
}

QString WeatherWidgetModel::city() const { return m_weather && m_weather->place() ? m_weather->place()->name : QString(); }

void WeatherWidgetModel::choose() {
  if (m_editing) return;
  ActionRunner::openSettings(m_settings ? *m_settings : AppSettings::shared(), QStringLiteral("home"));
}

}  // namespace pebra
