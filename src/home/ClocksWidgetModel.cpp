/*
 * Turns the settings' clock identifiers into the rows the widget shows. recompute() reads the list
 * afresh, sends each identifier through row() and stores what comes back as maps for QML. row()
 * takes the offset from WorldClock and the time text from SidesActivity. setSettings() decides
 * whose clocksChanged signal leads to refresh().
 */
#include "home/ClocksWidgetModel.h"

#include "home/WorldClock.h"
#include "notch/sides/SidesActivity.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"

namespace pebra {

ClocksWidgetModel::ClocksWidgetModel(QObject* parent) : MinuteTimeline(parent) { setSettings(nullptr); }

AppSettings* ClocksWidgetModel::settings() const {
  return m_settings ? m_settings.data() : &AppSettings::shared();
}

void ClocksWidgetModel::setSettings(AppSettings* settings) {
  // A null argument gets past this test, so the constructor's setSettings(nullptr) still connects
  // to the shared settings.
  if (m_settings && m_settings == settings) return;
  m_settings = settings;
  disconnect(m_watch);
  m_watch = connect(this->settings(), &AppSettings::clocksChanged, this, &ClocksWidgetModel::refresh);
  refresh();
  emit settingsChanged();
}

QString ClocksWidgetModel::cityName(const QString& id) {
  // "America/Argentina/Buenos_Aires" gives "Buenos Aires"; a text without pieces, such as "/",
  // comes back as it is.
  const QStringList pieces = id.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString name = pieces.isEmpty() ? id : pieces.last();
  return name.replace(QLatin1Char('_'), QLatin1Char(' '));
}

std::optional<ClocksWidgetModel::Row> ClocksWidgetModel::row(const QString& id, const QDateTime& at,
                                                             const QTimeZone& local, const QLocale& locale) {
  const QByteArray name = id.toUtf8();
  // An empty or unknown name would give a zone all the same (the system's).
  if (!QTimeZone::isTimeZoneIdAvailable(name)) return std::nullopt;
  const QTimeZone zone(name);
  if (!zone.isValid()) return std::nullopt;
  const QTime there = at.toTimeZone(zone).time();
  return Row{id, cityName(id), WorldClock::offset(zone, local, at), SidesActivity::clockText(there, locale),
             isDay(there.hour())};
}

void ClocksWidgetModel::choose() {
  SettingsWindowController::shared().show(*settings(), QStringLiteral("home"), std::nullopt);
}

void ClocksWidgetModel::recompute() {
  const QStringList ids = settings()->clocks();
  m_empty = ids.isEmpty();
  m_rows.clear();
  const QTimeZone local = calendar().zone;
  const QLocale locale;
  for (const QString& id : ids) {
    const std::optional<Row> r = row(id, date(), local, locale);
    // An unknown identifier only loses its row. m_empty follows the stored list, so one unknown
    // identifier leaves it false with no rows.
    if (!r) continue;
    m_rows << QVariantMap{{QStringLiteral("id"), r->id},
                          {QStringLiteral("name"), r->name},
                          {QStringLiteral("offset"), r->offset},
                          {QStringLiteral("time"), r->time},
                          {QStringLiteral("day"), r->day}};
  }
}

}  // namespace pebra
