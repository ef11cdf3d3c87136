/*
 * Holds the one language table, built on the first call and shared by reference afterwards. Menus
 * hand back positions in it, so its order decides what an index means, while the stored settings
 * use codes.
 */
#include "translate/TransLang.h"

namespace pebra {

const QList<TransLang>& TransLang::common() {
  // TranslateModel takes its default target from the "vi" entry, so the table must keep one.
  static const QList<TransLang> table = {
      {QStringLiteral("en"), QStringLiteral("English")},
      {QStringLiteral("vi"), QStringLiteral("Tiếng Việt")},
      {QStringLiteral("de"), QStringLiteral("Deutsch")},
      {QStringLiteral("fr"), QStringLiteral("Français")},
      {QStringLiteral("es"), QStringLiteral("Español")},
      {QStringLiteral("it"), QStringLiteral("Italiano")},
      {QStringLiteral("pt"), QStringLiteral("Português")},
      {QStringLiteral("ru"), QStringLiteral("Русский")},
      {QStringLiteral("zh-Hans"), QStringLiteral("简体中文")},
      {QStringLiteral("zh-Hant"), QStringLiteral("繁體中文")},
      {QStringLiteral("ja"), QStringLiteral("日本語")},
      {QStringLiteral("ko"), QStringLiteral("한국어")},
      {QStringLiteral("th"), QStringLiteral("ไทย")},
      {QStringLiteral("ar"), QStringLiteral("العربية")},
      {QStringLiteral("hi"), QStringLiteral("हिन्दी")},
  };
  return table;
}

}  // namespace pebra
