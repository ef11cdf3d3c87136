/*
 * Compares the language in effect with the remembered one after a write of the language key, and
 * signals only a real change.
 */
#include "core/LanguageWatch.h"

#include "core/UserDefaults.h"

namespace pebra {

LanguageWatch& LanguageWatch::shared() {
  static LanguageWatch* watch = new LanguageWatch;  // lives for the process
  return *watch;
}

LanguageWatch::LanguageWatch() : m_language(appLang::current()) {
  connect(&UserDefaults::standard(), &UserDefaults::changed, this, [this](const QString& key) {
    if (key == QLatin1String("pebra.lang")) check();
  });
}

void LanguageWatch::check() {
  const AppLang now = appLang::current();
  if (now == m_language) return;
  m_language = now;
  ++m_revision;
  // Emitted last, so handlers already read the new language and revision.
  emit changed();
}

}  // namespace pebra
