/*
 * Runs one translation at a time in a session opened for a language pair, and turns a failed
 * result into a hint. A caller configures the pair before it runs a text. Dropping the job is what
 * silences a translation.
 */
#include "translate/TranslationRunner.h"

#include "core/Format.h"
#include "core/Localization.h"
#include "platform/ApertiumTranslation.h"

namespace pebra {

TranslationRunner::TranslationRunner() = default;

TranslationRunner::~TranslationRunner() = default;

bool TranslationRunner::configure(const Config& config) {
  // The session is tested too, so that a pair left without one is opened again on the next call.
  if (m_config == config && m_session) return true;
  m_job.reset();
  m_config = config;
  m_session = platform::Translator::get().openSession(config.source, config.target);
  return false;
}

void TranslationRunner::run(const QString& text, std::function<void(const platform::TranslationResult&)> done) {
  m_job.reset();
  if (!m_session) return;
  m_session->prepare();
  // The job is dropped before the result is handed on, so that done may
  // start the next run.
  m_job = m_session->translate(text, [this, done = std::move(done)](const platform::TranslationResult& result) {
    auto finished = std::move(m_job);
    done(result);
  });
}

void TranslationRunner::stop() { m_job.reset(); }

TranslateHint TranslateHint::of(const platform::TranslationResult& result) {
  if (result.ok) return {};
  if (result.hintKey == QLatin1String("translate.install")) return {result.hintKey, result.package};
  if (result.hintKey == QLatin1String("translate.noPair")) return {result.hintKey, {}};
  // Other failures give no hint, since only the two keys above speak of a missing pair.
  return {};
}

QString TranslateHint::text() const {
  if (key.isEmpty()) return {};
  return key == QLatin1String("translate.install") ? format(L(key), {package}) : L(key);
}

}  // namespace pebra
