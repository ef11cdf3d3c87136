/*
 * Decides from file names alone which installed Apertium mode serves a translation, and checks the
 * text the engine wrote. modesIn() builds the list of modes through modeOf(), which maps both
 * codes with languageOf(); choose() and chooseForGuess() search that list and fall back on
 * missing() for the failure. The only state is constant tables.
 */
#include "platform/ApertiumPairs.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace pebra::platform::apertium {

namespace {

const QHash<QString, QString>& codes() {
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> t;
    const auto add = [&t](const char* language, std::initializer_list<const char*> names) {
      // Each language also maps to itself, so "de", "deu" and "ger" all give "de".
      t.insert(QString::fromLatin1(language), QString::fromLatin1(language));
      for (const char* n : names) t.insert(QString::fromLatin1(n), QString::fromLatin1(language));
    };
    add("en", {"eng"});
    add("vi", {"vie"});
    add("de", {"deu", "ger"});
    add("fr", {"fra", "fre"});
    add("es", {"spa"});
    add("it", {"ita"});
    add("pt", {"por"});
    add("ru", {"rus"});
    add("ja", {"jpn"});
    add("ko", {"kor"});
    add("th", {"tha"});
    add("ar", {"ara"});
    add("hi", {"hin"});
    return t;
  }();
  return table;
}

// The pairs Debian packages, one package for both directions.
struct Package {
  // These two must be the codes that languageOf() returns, because packageFor() compares them with
  // a Pair; the package name may spell them differently.
  const char* a;
  const char* b;
  const char* name;
};
constexpr Package kPackages[] = {
    {"en", "es", "apertium-eng-spa"},
    {"fr", "es", "apertium-fr-es"},
    {"es", "pt", "apertium-es-pt"},
    {"es", "it", "apertium-spa-ita"},
};

}  // namespace

QString languageOf(const QString& code) { return codes().value(code); }

std::optional<Mode> modeOf(const QString& fileName) {
  static const QRegularExpression shape(
      QRegularExpression::anchoredPattern(QStringLiteral("([a-z]{2,3})-([a-z]{2,3})\\.mode")));
  const QRegularExpressionMatch m = shape.match(fileName);
  if (!m.hasMatch()) return std::nullopt;
  const QString source = languageOf(m.captured(1));
  const QString target = languageOf(m.captured(2));
  // Two spellings of one language, as in "eng-en.mode", are no direction either.
  if (source.isEmpty() || target.isEmpty() || source == target) return std::nullopt;
  // Dropping the 5 characters of ".mode" leaves the name as the file spells it: "eng-spa.mode"
  // gives the name "eng-spa" with the pair en to es.
  return Mode{fileName.chopped(5), {source, target}};
}

QList<Mode> modesIn(QStringList fileNames) {
  // Sorting makes the choice between duplicates independent of the order passed in: "en-es.mode"
  // comes before "eng-spa.mode" and wins.
  std::sort(fileNames.begin(), fileNames.end());
  QList<Mode> out;
  for (const QString& name : fileNames) {
    const auto mode = modeOf(name);
    if (!mode) continue;
    const bool known = std::any_of(out.begin(), out.end(), [&](const Mode& m) { return m.pair == mode->pair; });
    if (!known) out.append(*mode);
  }
  return out;
}

QString packageFor(const Pair& pair) {
  for (const Package& p : kPackages) {
    const QString a = QString::fromLatin1(p.a), b = QString::fromLatin1(p.b);
    if ((pair.source == a && pair.target == b) || (pair.source == b && pair.target == a))
      return QString::fromLatin1(p.name);
  }
  return {};
}

TranslationResult missing(const Pair& pair) {
  TranslationResult r;
  r.package = packageFor(pair);
  r.hintKey = r.package.isEmpty() ? QStringLiteral("translate.noPair") : QStringLiteral("translate.install");
  return r;
}

std::variant<Mode, TranslationResult> choose(const QList<Mode>& installed, const Pair& pair) {
  for (const Mode& m : installed)
    if (m.pair == pair) return m;
  return missing(pair);
}

std::variant<Mode, TranslationResult> chooseForGuess(const QList<Mode>& installed, const Guess& guess,
                                                     const QString& target) {
  // The order of guesses decides, not the order of modes: a second guess is tried only when the
  // first has no installed pair into the target.
  for (const QString& language : guess.languages) {
    if (language.isEmpty()) continue;
    for (const Mode& m : installed)
      if (m.pair == Pair{language, target}) return m;
  }
  // A sure guess is not overridden, so text known to be in a language without a pair fails rather
  // than going through the wrong mode.
  if (!guess.reliable) {
    QList<Mode> into;
    for (const Mode& m : installed)
      if (m.pair.target == target) into.append(m);
    if (into.size() == 1) return into.first();
  }
  // With no guesses at all, value(0) is empty, no package matches and the hint is
  // "translate.noPair".
  return missing({guess.languages.value(0), target});
}

std::optional<QString> decodeOutput(const QByteArray& bytes) {
  if (bytes.size() > kMaxOutputBytes) return std::nullopt;
  // Stateless makes a character cut off at the end an error instead of something held for a next
  // call.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  // Decoding takes place in the conversion to QString above, so the error can only be asked for
  // afterwards.
  if (decoder.hasError()) return std::nullopt;
  return text;
}

}  // namespace pebra::platform::apertium
