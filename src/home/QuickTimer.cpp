#include "home/QuickTimer.h"

namespace pebra {

QuickTimer::QuickTimer(QObject* parent) : QObject(parent) {}

QuickTimer& QuickTimer::shared() {
  static QuickTimer* timer = new QuickTimer;  // lives for the process
  return *timer;
}

void QuickTimer::setEnd(const std::optional<QDateTime>& end) {
  if (end == m_end) return;
  m_end = end;
  emit endChanged();
}

void QuickTimer::setRang(const std::optional<int>& minutes) {
  if (minutes == m_rang) return;
  m_rang = minutes;
  emit rangChanged();
}

}  // namespace pebra
