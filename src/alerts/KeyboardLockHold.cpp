/*
 * Times the hold with a single-shot timer that a press starts and a release or too long a move
 * stops. Changes of state go through setHolding, which also refreshes the label.
 */
#include "alerts/KeyboardLockHold.h"

#include <QLineF>

#include "core/LanguageWatch.h"

namespace pebra {

KeyboardLockHold::KeyboardLockHold(QObject* parent) : QObject(parent) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(kHoldMs);
  m_timer.setTimerType(Qt::PreciseTimer);
  connect(&m_timer, &QTimer::timeout, this, [this] {
    // Holding ends before completed goes out, so its receivers already see the idle state.
    setHolding(false);
    emit completed();
  });
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, &KeyboardLockHold::textsChanged);
}

QString KeyboardLockHold::label() const {
  return L(m_holding ? QStringLiteral("kb.unlocking") : QStringLiteral("kb.holdToUnlock"));
}

QString KeyboardLockHold::title() { return L(QStringLiteral("kb.locked.title")); }

QString KeyboardLockHold::subtitle() { return L(QStringLiteral("kb.locked.subtitle")); }

void KeyboardLockHold::press(double x, double y) {
  m_start = QPointF(x, y);
  m_timer.start();
  setHolding(true);
}

void KeyboardLockHold::move(double x, double y) {
  if (!m_holding) return;
  // Measures from the press point, not along the path: an offset of (48, 64) is exactly 80 and
  // keeps the hold.
  if (QLineF(m_start, QPointF(x, y)).length() > kMaxMovement) release();
}

void KeyboardLockHold::release() {
  m_timer.stop();
  setHolding(false);
}

void KeyboardLockHold::setHolding(bool on) {
  if (m_holding == on) return;
  m_holding = on;
  emit holdingChanged();
  emit textsChanged();
}

}  // namespace pebra
