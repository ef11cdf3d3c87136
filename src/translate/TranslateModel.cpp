/*
 * Keeps the page's texts, languages and flags, and asks for translations by raising a counter. An
 * edit passed to scheduleTranslate() waits on the work queue before the counter goes up; a swap
 * skips the wait. Whoever listens to triggerChanged does the translating and writes the result,
 * hint and busy flag back through the setters.
 */
#include "translate/TranslateModel.h"

#include <QPointer>
#include <algorithm>

#include "core/LanguageWatch.h"
#include "core/UserDefaults.h"
#include "core/WorkQueue.h"
#include "platform/ApertiumTranslation.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace {
const QString kSourceKey = QStringLiteral("translate.source");
const QString kTargetKey = QStringLiteral("translate.target");

TransLang vietnamese() {
  const auto& table = TransLang::common();
  return *std::find_if(table.begin(), table.end(), [](const TransLang& l) { return l.code == QLatin1String("vi"); });
}
}  // namespace

TranslateModel::TranslateModel(QObject* parent) : TranslateModel(AppSettings::shared(), WorkQueue::main(), parent) {}

TranslateModel::TranslateModel(AppSettings& settings, WorkQueue& queue, QObject* parent)
    : QObject(parent),
      m_settings(settings),
      m_queue(queue),
      m_sourceLang(loadLang(kSourceKey, TransLang::autoEntry())),
      m_targetLang(loadLang(kTargetKey, vietnamese())) {
  refreshCanTranslate();
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, [this] {
    if (!m_hint.isEmpty()) emit hintChanged();
  });
}

TranslateModel::~TranslateModel() = default;

TransLang TranslateModel::loadLang(const QString& key, const TransLang& fallback) {
  const UserDefaults& d = UserDefaults::standard();
  // A stored value that is not a string counts as none. With "de" stored the Deutsch entry comes
  // back; a code outside the table gives the fallback.
  if (d.type(key) != UserDefaults::Type::String) return fallback;
  const QString code = d.stringValue(key);
  if (code.isEmpty()) return TransLang::autoEntry();
  for (const TransLang& l : TransLang::common())
    if (l.code == code) return l;
  return fallback;
}

void TranslateModel::setSourceText(const QString& text) {
  if (text == m_sourceText) return;
  m_sourceText = text;
  emit sourceTextChanged();
}

void TranslateModel::setTargetText(const QString& text) {
  if (text == m_targetText) return;
  m_targetText = text;
  emit targetTextChanged();
}

void TranslateModel::setSourceLang(const TransLang& lang) {
  // Written before the comparison, so that picking the language already in use still stores it,
  // for example a default that was never saved.
  UserDefaults::standard().setValue(kSourceKey, lang.code);
  if (lang == m_sourceLang) return;
  m_sourceLang = lang;
  emit sourceLangChanged();
}

void TranslateModel::setTargetLang(const TransLang& lang) {
  UserDefaults::standard().setValue(kTargetKey, lang.code);
  if (lang == m_targetLang) return;
  m_targetLang = lang;
  emit targetLangChanged();
}

void TranslateModel::setTranslating(bool on) {
  if (on == m_translating) return;
  m_translating = on;
  emit translatingChanged();
}

void TranslateModel::incrementTrigger() {
  ++m_trigger;
  emit triggerChanged();
}

void TranslateModel::setHint(const TranslateHint& hint) {
  if (hint == m_hint) return;
  m_hint = hint;
  emit hintChanged();
}

void TranslateModel::setCanTranslate(bool can) {
  if (can == m_canTranslate) return;
  m_canTranslate = can;
  emit canTranslateChanged();
}

void TranslateModel::refreshCanTranslate() { setCanTranslate(platform::Translator::get().anyPairInstalled()); }

void TranslateModel::scheduleTranslate() {
  // An earlier wait ends even when the setting then keeps a new one from starting.
  m_debounce.reset();
  if (!m_settings.translateAuto() && !m_sourceText.isEmpty()) return;
  const QString copy = m_sourceText;
  // The queue may call back after the model is gone; the guarded pointer is null then.
  QPointer<TranslateModel> self(this);
  m_debounce = m_queue.after(kDebounce, [self, copy] {
    if (!self) return;
    const bool unchanged = self->m_sourceText == copy;
    // Cleared before the trigger, so that listeners already see no pending wait.
    self->m_debounce.reset();
    if (unchanged) self->incrementTrigger();
  });
}

void TranslateModel::cancelDebounce() { m_debounce.reset(); }

void TranslateModel::swap() {
  // Auto is a source only and cannot become the target.
  if (m_sourceLang.isAuto()) return;
  // From "en" to "de" with "cat" and "Katze", the page goes to "de" to "en" with "Katze" and
  // "cat".
  const QString text = m_sourceText;
  setSourceText(m_targetText);
  setTargetText(text);
  const TransLang source = m_sourceLang, target = m_targetLang;
  setSourceLang(target);
  setTargetLang(source);
  // A listener may have started a wait when the source text changed; the request below replaces
  // it.
  cancelDebounce();
  incrementTrigger();
}

}  // namespace pebra
