/*
 * Mirrors the tracker's total and top applications as formatted text. Setting a tracker moves the
 * signal connections to it and updates at once; later, its apps and total signals each lead to
 * update(), which announces only a visible difference.
 */
#include "home/ScreenTimeWidgetModel.h"

#include <QVariantMap>

#include "productivity/ScreenTimeView.h"

namespace pebra {

ScreenTimeWidgetModel::ScreenTimeWidgetModel(QObject* parent) : QObject(parent) { update(); }

void ScreenTimeWidgetModel::setScreenTime(ScreenTimeManager* screenTime) {
  if (screenTime == m_screenTime) return;
  // Without this, the previous tracker would go on triggering updates.
  for (const auto& c : m_links) disconnect(c);
  m_links.clear();
  m_screenTime = screenTime;
  if (screenTime)
    for (auto signal : {&ScreenTimeManager::appsChanged, &ScreenTimeManager::totalChanged})
      m_links << connect(screenTime, signal, this, &ScreenTimeWidgetModel::update);
  emit screenTimeChanged();
  update();
}

QList<ScreenTimeWidgetModel::Row> ScreenTimeWidgetModel::rowsOf(const QList<ScreenTimeManager::AppRec>& apps) {
  QList<Row> rows;
  for (const ScreenTimeManager::AppRec& a : apps) {
    if (rows.size() == kRows) break;
    // The pooled row is skipped without using up a slot. The order is the tracker's own; nothing
    // is sorted here.
    if (a.bundleID == ScreenTimeManager::kPooledID) continue;
    rows.append({a.bundleID, a.name, ScreenTimeView::fmt(a.seconds)});
  }
  return rows;
}

void ScreenTimeWidgetModel::update() {
  const QString total = ScreenTimeView::fmt(m_screenTime ? m_screenTime->total() : 0);
  const QList<Row> rows = m_screenTime ? rowsOf(m_screenTime->apps()) : QList<Row>{};
  // The comparison is on formatted text, so extra seconds that do not alter the text cause no
  // redraw.
  if (total == m_total && rows == m_rows) return;
  m_total = total;
  m_rows = rows;
  emit changed();
}

QVariantList ScreenTimeWidgetModel::rowList() const {
  QVariantList out;
  for (const Row& r : m_rows) out.append(QVariantMap{{"id", r.id}, {"name", r.name}, {"time", r.time}});
  return out;
}

}  // namespace pebra
