/*
 * Combines the log's count with the goal from the settings and derives the texts and cells on each
 * read, so nothing derived can go stale. join() relinks both sources whenever one is replaced and
 * routes their signals into changed(). Day changes are noticed only through refresh() and add(),
 * which pass the current moment to the log.
 */
#include "home/WaterWidgetModel.h"

#include "core/Format.h"
#include "core/LanguageWatch.h"
#include "core/Localization.h"
#include "settings/AppSettings.h"

namespace pebra {

WaterWidgetModel::WaterWidgetModel(QObject* parent) : QObject(parent) {
  // The goal and status texts are translated, so a new language changes them while the numbers
  // stay put.
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, &WaterWidgetModel::changed);
}

void WaterWidgetModel::setWater(WaterLog* water) {
  if (water == m_water) return;
  m_water = water;
  join();
  // Runs after join(), so a count reset by a new day already reaches this model's listeners.
  refresh();
}

AppSettings* WaterWidgetModel::settings() const { return m_settings; }

void WaterWidgetModel::setSettings(AppSettings* settings) {
  if (settings == m_settings) return;
  m_settings = settings;
  join();
}

void WaterWidgetModel::join() {
  for (const auto& c : m_links) disconnect(c);
  m_links.clear();
  if (m_water) m_links << connect(m_water, &WaterLog::countChanged, this, &WaterWidgetModel::changed);
  if (m_settings) m_links << connect(m_settings, &AppSettings::waterGoalChanged, this, &WaterWidgetModel::changed);
  emit sourcesChanged();
  emit changed();
}

void WaterWidgetModel::setShown(bool on) {
  if (on == m_shown) return;
  m_shown = on;
  emit shownChanged();
  refresh();
}

void WaterWidgetModel::refresh() {
  // A hidden widget leaves the log alone; becoming visible calls this again.
  if (m_shown && m_water) m_water->refresh(now());
}

int WaterWidgetModel::goal() const { return m_settings ? m_settings->waterGoal() : 8; }

QString WaterWidgetModel::goalText() const { return format(L(QStringLiteral("widget.water.goal")), {goal()}); }

QVariantList WaterWidgetModel::cells() const {
  QVariantList out;
  const int n = count();
  // Count 3 of goal 8 gives three true and five false; count 10 fills all 8 and adds no cell.
  for (int i = 0; i < goal(); ++i) out.append(i < n);
  return out;
}

QString WaterWidgetModel::status() const {
  // Zero or negative means the goal is met or passed, so 8 and 10 of 8 both read as done.
  const int left = goal() - count();
  if (left > 0) return format(L(QStringLiteral("widget.water.left")), {left});
  return L(QStringLiteral("widget.water.done"));
}

void WaterWidgetModel::add(int glasses) {
  // Works even while hidden, and the log moves to today before adding, so a glass after midnight
  // counts from 0.
  if (m_water) m_water->add(glasses, now());
}

}  // namespace pebra
