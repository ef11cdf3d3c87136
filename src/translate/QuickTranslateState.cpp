/*
 * Holds the card's values and signals a change only when a setter brings a different one, so
 * writing back the same value ends there. The token is the exception: each increment signals, even
 * when the same text is presented twice.
 */
#include "translate/QuickTranslateState.h"

#include "core/LanguageWatch.h"

namespace pebra {

QuickTranslateState::QuickTranslateState(QObject* parent) : QObject(parent) {
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, [this] {
    // The text is made on reading, so a new language changes it while m_hint stays equal.
    if (!m_hint.isEmpty()) emit hintChanged();
  });
}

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

void QuickTranslateState::setHint(const TranslateHint& v) {
  if (v == m_hint) return;
  m_hint = v;
  emit hintChanged();
}

}  // namespace pebra
