#include "home/WaterLog.h"

#include <algorithm>
#include <climits>

#include "core/UserDefaults.h"

namespace pebra {

namespace {
const QString kDayKey = QStringLiteral("waterDay");
const QString kCountKey = QStringLiteral("waterCount");
}  // namespace

WaterLog::WaterLog(UserDefaults& defaults, QObject* parent) : QObject(parent), m_defaults(defaults) {}

WaterLog& WaterLog::shared() {
  static WaterLog* log = [] {
    auto* l = new WaterLog(UserDefaults::standard());  // lives for the process
    l->refresh(QDateTime::currentDateTime());
    return l;
  }();
  return *log;
}

QString WaterLog::key(const QDate& date) {
  return QString::number(date.year()) + u'-' + QString::number(date.month()) + u'-' + QString::number(date.day());
}

void WaterLog::setCount(int count) {
  if (count == m_count) return;
  m_count = count;
  emit countChanged();
}

void WaterLog::refresh(const QDateTime& now) {
  const QString today = key(now.toLocalTime().date());
  if (today == m_day) return;
  m_day = today;
  // A saved count out of range shows as saved (within what an int holds)
  // until the next add keeps it in range.
  const qint64 saved = m_defaults.stringValue(kDayKey) == today ? m_defaults.integerValue(kCountKey) : 0;
  setCount(int(std::clamp<qint64>(saved, INT_MIN, INT_MAX)));
}

void WaterLog::add(int glasses, const QDateTime& now) {
  refresh(now);
  setCount(int(std::clamp<qint64>(qint64(m_count) + glasses, 0, kMost)));
  m_defaults.setValue(kDayKey, m_day);
  m_defaults.setValue(kCountKey, m_count);
}

}  // namespace pebra
