/*
 * Turns text keys into interface strings from a table compiled into the program, and picks one of
 * three languages for them. A lookup goes through a hash built on first use, whose values point
 * into the constant row array. When the caller names no language, it is worked out again from the
 * stored override and the system's list, so a changed setting shows at the next lookup with no
 * cache to clear.
 */
#include "core/Localization.h"

#include <QHash>

#include "core/UserDefaults.h"
#include "platform/SystemLanguages.h"

namespace pebra {

namespace {

struct Row {
  const char* key;
  const char* texts[3];
};

// One row per line: { "key", { "English", "Vietnamese", "Chinese" } },
constexpr Row kRows[] = {
#include "core/L10nTable.inc"
};

struct Table {
  // Points into kRows, which has static storage, so the pointers stay valid for the whole run.
  QHash<QString, const Row*> byKey;
  QStringList order;
};

// Built once (thread-safe static initialisation), read-only afterwards.
const Table& table() {
  static const Table t = [] {
    Table t;
    t.byKey.reserve(int(std::size(kRows)));
    for (const Row& r : kRows) {
      const QString key = QString::fromUtf8(r.key);
      // A repeated key replaces the earlier row here, yet is listed twice in `order`.
      t.byKey.insert(key, &r);
      t.order.append(key);
    }
    return t;
  }();
  return t;
}

}  // namespace

namespace appLang {

QString code(AppLang lang) {
  switch (lang) {
    case AppLang::English: return QStringLiteral("en");
    case AppLang::Vietnamese: return QStringLiteral("vi");
    case AppLang::Chinese: return QStringLiteral("zh");
  }
  return QStringLiteral("en");
}

AppLang decide(const QString& storedOverride, const QStringList& preferredLanguages) {
  if (storedOverride == QLatin1String("en")) return AppLang::English;
  if (storedOverride == QLatin1String("vi")) return AppLang::Vietnamese;
  if (storedOverride == QLatin1String("zh")) return AppLang::Chinese;
  // Only the first entry counts: {"fr-FR", "vi-VN"} gives English, while "zh-Hant-TW" gives
  // Chinese by its prefix.
  const QString first = preferredLanguages.isEmpty() ? QStringLiteral("en") : preferredLanguages.first().toLower();
  if (first.startsWith(QLatin1String("vi"))) return AppLang::Vietnamese;
  if (first.startsWith(QLatin1String("zh"))) return AppLang::Chinese;
  return AppLang::English;
}

AppLang current() {
  return decide(UserDefaults::standard().stringValue(QStringLiteral("pebra.lang")),
                platform::Languages::get().preferredLanguages());
}

}  // namespace appLang

QString L(const QString& key, AppLang lang) {
  const Row* r = table().byKey.value(key, nullptr);
  if (!r) return key;
  const char* text = r->texts[int(lang)];
  // A row written with fewer than three texts leaves the rest null, so the pointer is tested
  // before its first character.
  if (text && *text) return QString::fromUtf8(text);
  return QString::fromUtf8(r->texts[0]);
}

QString L(const QString& key) { return L(key, appLang::current()); }

namespace l10n {

QStringList keys() { return table().order; }

QStringList row(const QString& key) {
  const Row* r = table().byKey.value(key, nullptr);
  if (!r) return {};
  return {QString::fromUtf8(r->texts[0]), QString::fromUtf8(r->texts[1]), QString::fromUtf8(r->texts[2])};
}

}  // namespace l10n

}  // namespace pebra
