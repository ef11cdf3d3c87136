/*
 * Runs a translation whenever the state's token changes and writes the outcome back into the
 * state, whose signals then refresh what the card shows. The state holds text, target, result and
 * busy flag; this object adds only the measured height and the copied mark.
 */
#include "translate/QuickTranslateContent.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "translate/QuickTranslateState.h"

namespace pebra {

QuickTranslateContent::QuickTranslateContent(QuickTranslateState& state, QObject* parent)
    : QObject(parent), m_state(state) {
  connect(&state, &QuickTranslateState::tokenChanged, this, &QuickTranslateContent::restart);
  // A new result ends the copied mark, which spoke of the old text.
  connect(&state, &QuickTranslateState::resultChanged, this, [this] {
    setCopied(false);
    emit shownResultChanged();
  });
  connect(&state, &QuickTranslateState::busyChanged, this, &QuickTranslateContent::shownResultChanged);
  // As when the card is first shown.
  restart();
}

QuickTranslateContent::~QuickTranslateContent() = default;

void QuickTranslateContent::setResultH(qreal h) {
  if (h == m_resultH) return;
  m_resultH = h;
  emit resultHChanged();
}

// A measured height of 20 gives 56, and 300 gives 240.
qreal QuickTranslateContent::areaHeight() const { return std::clamp(m_resultH, kMinResultH, kMaxResultH); }

QString QuickTranslateContent::shownResult() const {
  if (!m_state.result().isEmpty()) return m_state.result();
  return m_state.busy() ? QStringLiteral("…") : QString();
}

bool QuickTranslateContent::canCopy() const { return !m_state.result().isEmpty(); }

void QuickTranslateContent::restart() {
  m_runner.configure({QString(), m_state.targetCode()});
  const QString text = m_state.text();
  if (text.isEmpty()) return;
  // Set before the run, so that an immediate answer can still clear it.
  m_state.setBusy(true);
  m_runner.run(text, [this](const platform::TranslationResult& result) {
    // The result goes in before busy ends; the other way round, shownResult() would be empty for a
    // moment.
    m_state.setResult(result.ok ? result.text : QString());
    m_state.setHint(TranslateHint::of(result));
    m_state.setBusy(false);
  });
}

void QuickTranslateContent::copyResult() {
  if (m_state.result().isEmpty()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(m_state.result());
  setCopied(true);
}

void QuickTranslateContent::setCopied(bool copied) {
  if (copied == m_copied) return;
  m_copied = copied;
  emit copiedChanged();
}

}  // namespace pebra
