#pragma once

#include <QString>
#include <QStringList>

namespace pebra {

// The interface languages; the numeric value is the column of the text table.
enum class AppLang { English = 0, Vietnamese = 1, Chinese = 2 };

namespace appLang {
// "en", "vi" or "zh".
QString code(AppLang lang);
// From "pebra.lang" in the standard user defaults, else from the first of the
// system's preferred languages. Computed on every call.
AppLang current();
// The rule of current() on given inputs.
AppLang decide(const QString& storedOverride, const QStringList& preferredLanguages);
}  // namespace appLang

// The text of key in the current language; the key itself when the table has
// no such row; the English text when the chosen one is empty.
QString L(const QString& key);
// The text of key in a given language.
QString L(const QString& key, AppLang lang);

namespace l10n {
// Every key of the table, in table order.
QStringList keys();
// The three texts of a row (English, Vietnamese, Chinese); empty when absent.
QStringList row(const QString& key);
}  // namespace l10n

}  // namespace pebra
