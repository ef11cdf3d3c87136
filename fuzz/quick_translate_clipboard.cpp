// The clipboard's text after a double copy: any UTF-16, lone surrogates
// included. What the popup gets is trimmed and never empty; its language is
// guessed among the program's codes, and the direction chosen for it is an
// installed one into the target, or the hint for what is missing.
#include <vector>

#include "FuzzMain.h"
#include "platform/ApertiumPairs.h"
#include "platform/LanguageGuess.h"
#include "translate/QuickTranslateController.h"

using namespace pebra;
using namespace pebra::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const QString target = in.ConsumeBool() ? QStringLiteral("en") : QStringLiteral("es");
  std::vector<char16_t> units;
  while (in.remaining_bytes() >= 2) units.push_back(in.ConsumeIntegral<char16_t>());
  const QString clipboard(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));

  const std::optional<QString> text = QuickTranslateController::copiedText(clipboard);
  if (!text) {
    FUZZ_CHECK(clipboard.trimmed().isEmpty());
    return 0;
  }
  FUZZ_CHECK(!text->isEmpty() && !text->front().isSpace() && !text->back().isSpace());

  const apertium::Guess guess = guessLanguage(*text);
  FUZZ_CHECK(guess.languages.size() == 3);
  for (const QString& code : guess.languages)
    FUZZ_CHECK(code.isEmpty() || code == QLatin1String("zh-Hans") || code == QLatin1String("zh-Hant") ||
               apertium::languageOf(code) == code);
  static const QList<apertium::Mode> installed =
      apertium::modesIn({"eng-spa.mode", "spa-eng.mode", "fr-es.mode", "es-pt.mode"});
  const auto choice = apertium::chooseForGuess(installed, guess, target);
  if (const auto* mode = std::get_if<apertium::Mode>(&choice)) {
    FUZZ_CHECK(mode->pair.target == target);
  } else {
    FUZZ_CHECK(!std::get<TranslationResult>(choice).hintKey.isEmpty());
  }
  return 0;
}
