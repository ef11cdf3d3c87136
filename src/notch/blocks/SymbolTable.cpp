/*
 * Maps symbol names to glyphs of an icon font and finds and loads that font. Lookups go through
 * find, a binary search over a constant table; codePoint then applies the level-dependent steps or
 * falls back for unknown names, and glyph turns the result into a string. The font path and family
 * are worked out once and cached for the life of the process.
 */
#include "notch/blocks/SymbolTable.h"

#include <QFile>
#include <QFontDatabase>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace pebra {

namespace {

// The entries must be sorted by name in strcmp's byte order, because find searches them by halves;
// an entry out of place could be missed.
constexpr SymbolTable::Entry kEntries[] = {
#include "notch/blocks/Symbols.inc"
};

// Steps of a symbol drawn with a variable value: the first step whose bound
// the value is below wins; a value past every bound keeps the table glyph.
struct VariableStep {
  const char* name;
  double below;
  char32_t codePoint;
};

constexpr char32_t kVolumeLow = 0xF57F;     // volume-low: the speaker alone
constexpr char32_t kVolumeMedium = 0xF580;  // volume-medium: one wave
// Bounds for one name must ascend, since the first match wins. A value of 0 gives the low glyph
// and 0.3 the medium one, while 0.5 matches neither step and keeps the table's glyph.
constexpr VariableStep kSteps[] = {
    // Any level above zero shows at least one wave.
    {"speaker.wave.3.fill", 1e-6, kVolumeLow},
    {"speaker.wave.3.fill", 0.5, kVolumeMedium},
};

const SymbolTable::Entry* find(const QString& name) {
  const QByteArray key = name.toUtf8();
  auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), key,
                             [](const SymbolTable::Entry& e, const QByteArray& k) {
                               return std::strcmp(e.name, k.constData()) < 0;
                             });
  // The search yields the first entry not less than the key, which may be a different name, so
  // equality still has to be checked.
  if (it == std::end(kEntries) || key != it->name) return nullptr;
  return it;
}

// A code point above U+FFFF becomes a surrogate pair, so the string can hold two QChars for one
// glyph.
QString text(char32_t cp) { return QString::fromUcs4(&cp, 1); }

}  // namespace

SymbolTable::SymbolTable(QObject* parent) : QObject(parent) {}

char32_t SymbolTable::codePoint(const QString& name, double variableValue) {
  const Entry* e = find(name);
  if (!e) return kFallbackCodePoint;
  // A negative or NaN value skips the steps and gives the plain table glyph.
  if (variableValue >= 0) {
    const QByteArray key = name.toUtf8();
    for (const VariableStep& s : kSteps) {
      if (key == s.name && variableValue < s.below) return s.codePoint;
    }
  }
  return e->codePoint;
}

QString SymbolTable::glyph(const QString& name, double variableValue) {
  return text(codePoint(name, variableValue));
}

bool SymbolTable::contains(const QString& name) { return find(name) != nullptr; }

QString SymbolTable::fallback() { return text(kFallbackCodePoint); }

QString SymbolTable::fontPath() {
  // The first existing candidate wins. An empty result is cached too, so a font installed while
  // the program runs is not noticed until it restarts.
  static const QString path = [] {
    const char* const candidates[] = {
        "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf",
        "/usr/local/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf",
    };
    for (const char* c : candidates) {
      if (QFile::exists(QString::fromLatin1(c))) return QString::fromLatin1(c);
    }
    return QString();
  }();
  return path;
}

QString SymbolTable::fontFamily() {
  // Loaded once, on first use, into the application's font database.
  static const QString family = [] {
    const QString path = fontPath();
    if (path.isEmpty()) return QString();
    const int id = QFontDatabase::addApplicationFont(path);
    // A font that cannot be loaded gives a negative id. The empty family is then kept for good, so
    // the first call should come after the QGuiApplication exists, which the font database needs.
    if (id < 0) return QString();
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  }();
  return family;
}

QStringList SymbolTable::names() {
  QStringList out;
  out.reserve(int(std::size(kEntries)));
  for (const Entry& e : kEntries) out << QString::fromLatin1(e.name);
  return out;
}

// The returned array is static and must not be freed; count may be null if the caller does not
// need the length.
const SymbolTable::Entry* SymbolTable::entries(int* count) {
  if (count) *count = int(std::size(kEntries));
  return kEntries;
}

}  // namespace pebra
