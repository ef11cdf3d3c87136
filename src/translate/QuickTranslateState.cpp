#include "translate/QuickTranslateState.h"

namespace pebra {

void QuickTranslateState::setText(const QString& v) {
  if (v == m_text) return;
  m_text = v;
  emit textChanged();
}

void QuickTranslateState::setResult(const QString& v) {
  if (v == m_result) return;
  m_result = v;
  emit resultChanged();
}

void QuickTranslateState::setTargetCode(const QString& v) {
  if (v == m_targetCode) return;
  m_targetCode = v;
  emit targetCodeChanged();
}

void QuickTranslateState::setBusy(bool v) {
  if (v == m_busy) return;
  m_busy = v;
  emit busyChanged();
}

void QuickTranslateState::incrementToken() {
  ++m_token;
  emit tokenChanged();
}

void QuickTranslateState::setHint(const QString& v) {
  if (v == m_hint) return;
  m_hint = v;
  emit hintChanged();
}

}  // namespace pebra
