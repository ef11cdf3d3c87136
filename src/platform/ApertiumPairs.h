#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "platform/Translation.h"

namespace pebra::platform::apertium {

// Bounds of one translation.
constexpr qsizetype kMaxInputBytes = 64 * 1024;
constexpr qsizetype kMaxOutputBytes = 1024 * 1024;
constexpr int kTimeoutMs = 10000;

// A translation direction in the program's language codes.
struct Pair {
  QString source;
  QString target;
  bool operator==(const Pair&) const = default;
};

// An installed direction: the mode's name ("eng-spa") and its pair.
struct Mode {
  QString name;
  Pair pair;
  bool operator==(const Mode&) const = default;
};

// The program's language an Apertium language code names: two-letter and
// three-letter codes of the languages the program offers ("eng" and "en"
// give "en"); empty for any other code.
QString languageOf(const QString& code);

// The direction a file of a modes folder stands for: "eng-spa.mode" and
// "fr-es.mode" have one; variants ("spa-eng_US.mode"), longer chains
// ("eco-es-fr.mode"), languages the program does not offer and other files
// have none.
std::optional<Mode> modeOf(const QString& fileName);

// The directions among the file names of a modes folder, in name order; of
// two files for one pair the first in that order counts.
QList<Mode> modesIn(QStringList fileNames);

// The Debian package that brings a pair (either direction), or empty.
QString packageFor(const Pair& pair);

// The failure for a pair that is not installed: the package to install, or
// no pair at all.
TranslationResult missing(const Pair& pair);

// The mode for a pair, or the failure that says what is missing.
std::variant<Mode, TranslationResult> choose(const QList<Mode>& installed, const Pair& pair);

// What language detection said of a text: up to three languages, best
// first, in the program's codes (empty for a language it does not offer or
// none), and whether it is sure.
struct Guess {
  QStringList languages;
  bool reliable = false;
};

// The mode for text of unknown language into target: the first guess with
// an installed pair into target; else, when the guess is not reliable, the
// only installed pair into target if there is exactly one; else the failure
// for the best guess.
std::variant<Mode, TranslationResult> chooseForGuess(const QList<Mode>& installed, const Guess& guess,
                                                     const QString& target);

// The translation in what the engine wrote, or none when it is too long or
// not UTF-8 text.
std::optional<QString> decodeOutput(const QByteArray& bytes);

}  // namespace pebra::platform::apertium
