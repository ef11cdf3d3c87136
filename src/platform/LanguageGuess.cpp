/*
 * Guesses the languages of a text with CLD2 and turns its codes into the program's, passing on
 * CLD2's own verdict on reliability.
 */
#include "platform/LanguageGuess.h"

// CLD2's headers use size_t and friends without including them.
#include <cstdio>
#include <cstddef>

#include <cld2/public/compact_lang_det.h>

namespace pebra::platform {

namespace {

// CLD2 writes simplified Chinese as "zh".
QString programCode(CLD2::Language language) {
  if (language == CLD2::UNKNOWN_LANGUAGE) return {};
  const QString code = QString::fromLatin1(CLD2::LanguageCode(language));
  if (code == QLatin1String("zh")) return QStringLiteral("zh-Hans");
  if (code == QLatin1String("zh-Hant")) return code;
  // A code passes only if languageOf() gives it back unchanged; any other becomes empty.
  return apertium::languageOf(code) == code ? code : QString();
}

}  // namespace

apertium::Guess guessLanguage(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  CLD2::Language three[3] = {CLD2::UNKNOWN_LANGUAGE, CLD2::UNKNOWN_LANGUAGE, CLD2::UNKNOWN_LANGUAGE};
  int percent[3] = {0, 0, 0};
  int textBytes = 0;
  bool reliable = false;
  // The true tells CLD2 that the input is plain text, not HTML.
  CLD2::DetectLanguageSummary(utf8.constData(), int(utf8.size()), true, three, percent, &textBytes, &reliable);
  apertium::Guess guess;
  guess.reliable = reliable;
  // Empty codes are appended too, so the places keep CLD2's order.
  for (CLD2::Language l : three) guess.languages.append(programCode(l));
  return guess;
}

}  // namespace pebra::platform
