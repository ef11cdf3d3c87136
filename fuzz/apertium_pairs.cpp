// The modes folder as Apertium's packages leave it: any file names. Only
// two-code directions of the program's languages count, one per pair, and
// the choice for a text of known or guessed language is an installed mode
// into the target or the hint for what is missing.
#include <QRegularExpression>
#include <QSet>

#include "FuzzMain.h"
#include "platform/ApertiumPairs.h"

using namespace pebra::platform;
using namespace pebra::platform::apertium;

namespace {

const QStringList kCodes = {"en",      "vi",      "de", "fr", "es", "it", "pt", "ru",
                            "zh-Hans", "zh-Hant", "ja", "ko", "th", "ar", "hi", ""};

void checkChoice(const std::variant<Mode, TranslationResult>& choice, const QList<Mode>& installed,
                 const QString& target) {
  if (const auto* mode = std::get_if<Mode>(&choice)) {
    FUZZ_CHECK(installed.contains(*mode));
    FUZZ_CHECK(mode->pair.target == target);
    return;
  }
  const auto& failed = std::get<TranslationResult>(choice);
  FUZZ_CHECK(!failed.ok && failed.text.isEmpty());
  FUZZ_CHECK(failed.hintKey == QLatin1String("translate.install")
                 ? !failed.package.isEmpty()
                 : failed.hintKey == QLatin1String("translate.noPair") && failed.package.isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  QStringList names;
  while (in.remaining_bytes() > 4 && names.size() < 64) names << pebra::fuzz::text(in, 24);
  const QList<Mode> installed = modesIn(names);

  QSet<QString> pairs;
  static const QRegularExpression shape(QRegularExpression::anchoredPattern("[a-z]{2,3}-[a-z]{2,3}"));
  for (const Mode& m : installed) {
    FUZZ_CHECK(shape.match(m.name).hasMatch());
    FUZZ_CHECK(names.contains(m.name + QStringLiteral(".mode")));
    FUZZ_CHECK(modeOf(m.name + QStringLiteral(".mode")) == m);
    FUZZ_CHECK(!m.pair.source.isEmpty() && !m.pair.target.isEmpty() && m.pair.source != m.pair.target);
    FUZZ_CHECK(!pairs.contains(m.pair.source + u'>' + m.pair.target));
    pairs.insert(m.pair.source + u'>' + m.pair.target);
  }

  const QString source = kCodes.value(in.ConsumeIntegralInRange<int>(0, int(kCodes.size()) - 1));
  const QString target = kCodes.value(in.ConsumeIntegralInRange<int>(0, int(kCodes.size()) - 2));
  checkChoice(choose(installed, {source, target}), installed, target);
  Guess guess;
  for (int i = 0; i < 3; ++i)
    guess.languages << kCodes.value(in.ConsumeIntegralInRange<int>(0, int(kCodes.size()) - 1));
  guess.reliable = in.ConsumeBool();
  checkChoice(chooseForGuess(installed, guess, target), installed, target);
  return 0;
}
