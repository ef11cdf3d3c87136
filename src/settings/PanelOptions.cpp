/*
 * Maps stored settings to what the option rows show, and maps picks in those rows back to writes.
 * The class holds no state of its own: readers such as waveStyle, minutes and shownFilter replace
 * a missing or unknown stored value with a default on the way out and leave the stored one
 * untouched. Choice lists are built with SettingsForm::option, and the value in each option is
 * what the page later compares or hands back. Writes go to AppSettings, or to the timer, tray or
 * translation object passed in from QML, which is checked by a cast first.
 */
#include "settings/PanelOptions.h"

#include <QQmlEngine>
#include <algorithm>
#include <cmath>

#include "core/Colors.h"
#include "core/EnumNames.h"
#include "core/Format.h"
#include "core/Localization.h"
#include "notch/panel/PanelParts.h"
#include "productivity/PomodoroManager.h"
#include "productivity/TodoFilter.h"
#include "settings/AppSettings.h"
#include "settings/SettingsForm.h"
#include "shelf/TrayManager.h"
#include "translate/TransLang.h"
#include "translate/TranslateModel.h"

namespace pebra {

TrayManager* PanelOptions::tray() const {
  TrayManager& tray = TrayManager::shared();
  // The shared tray outlives any QML engine reference, so it is marked as C++ owned to keep the
  // QML garbage collector from deleting it.
  QJSEngine::setObjectOwnership(&tray, QJSEngine::CppOwnership);
  return &tray;
}

QString PanelOptions::content(const QString& panel) {
  static const QStringList shown{"media", "pomodoro",  "tray",      "translate", "bluetooth",
                                 "stats", "tasks",     "notes",     "clipboard", "photos"};
  return shown.contains(panel) ? panel : QString();
}

QVariantList PanelOptions::waveStyleOptions() {
  return {SettingsForm::option(L(QStringLiteral("wave.bars")), QStringLiteral("bars")),
          SettingsForm::option(L(QStringLiteral("wave.equalizer")), QStringLiteral("equalizer"))};
}

QString PanelOptions::waveStyle(const QString& stored) {
  return stored == QLatin1String("equalizer") ? stored : QStringLiteral("bars");
}

QVariantList PanelOptions::colorModeOptions() {
  return {SettingsForm::option(L(QStringLiteral("waveColor.custom")), QStringLiteral("custom")),
          SettingsForm::option(L(QStringLiteral("waveColor.artwork")), QStringLiteral("artwork"))};
}

QString PanelOptions::colorMode(const QString& stored) {
  return stored == QLatin1String("artwork") ? stored : QStringLiteral("custom");
}

QColor PanelOptions::customColor(const QString& hex) { return colorFromHex(hex).value_or(standardGreen()); }

QString PanelOptions::hexString(const QColor& color) { return pebra::hexString(color); }

int PanelOptions::barCount(double position) {
  // NaN and the infinities have no int value to convert to, so they give the minimum.
  if (!std::isfinite(position)) return 8;
  // Truncation means a new count appears only when the slider reaches it: 23.9 gives 23, and 60.7
  // gives 60.
  return std::clamp(int(std::trunc(position)), 8, 60);
}

int PanelOptions::builtInMinutes(PomodoroMode mode) {
  // The 10 covers a mode for which pomodoroMode::builtInMinutes has no value.
  return pomodoroMode::builtInMinutes(mode).value_or(10);
}

QVariantList PanelOptions::lengthRows() {
  const auto row = [](PomodoroMode mode, int maximum) {
    return QVariantMap{{QStringLiteral("mode"), enumName::rawValue(mode)},
                       {QStringLiteral("title"), L(pomodoroMode::titleKey(mode))},
                       {QStringLiteral("maximum"), maximum}};
  };
  return {row(PomodoroMode::focus, 120), row(PomodoroMode::shortBreak, 60), row(PomodoroMode::longBreak, 60)};
}

int PanelOptions::minutes(const QVariantMap& stored, const QString& mode) {
  // Presence decides, not the value: a stored 0 is returned as 0. Only a missing entry reaches the
  // built-in length, and an unknown mode name then counts as focus.
  if (const auto it = stored.constFind(mode); it != stored.constEnd()) return it->toInt();
  const auto m = enumName::fromRaw<PomodoroMode>(mode);
  return builtInMinutes(m.value_or(PomodoroMode::focus));
}

QString PanelOptions::minutesText(int minutes) {
  return QString::number(minutes) + QLatin1Char(' ') + L(QStringLiteral("pomo.min"));
}

// The whole map is read, one entry replaced and the map written back, so the lengths of the other
// modes survive. The setting is stored before the timer is told, so a timer that reads it back
// finds the new value; `shown` carries the old one.
void PanelOptions::setMinutes(AppSettings& settings, PomodoroManager* timer, PomodoroMode mode, int value,
                              int shown) {
  AppSettings::PhaseMinutes lengths = settings.pomodoroMinutes();
  lengths.insert(enumName::rawValue(mode), value);
  settings.setPomodoroMinutes(lengths);
  if (timer) timer->lengthChanged(mode, shown);
}

// An unknown mode name writes nothing. An object that is not a PomodoroManager becomes null in the
// cast, and the length is still stored, just without telling a timer.
void PanelOptions::setMinutes(QObject* timer, const QString& mode, int value, int shown) {
  if (const auto m = enumName::fromRaw<PomodoroMode>(mode))
    setMinutes(AppSettings::shared(), qobject_cast<PomodoroManager*>(timer), *m, value, shown);
}

QVariantList PanelOptions::offeredFilters(const QVariantMap& panelParts) {
  const QVariant entry = panelParts.value(QStringLiteral("tasks"));
  // Keeps "no entry" (nullopt) apart from "an entry that is an empty list", so that
  // PanelParts::restore can treat the two differently.
  const std::optional<QStringList> stored =
      entry.isValid() ? std::optional<QStringList>(entry.toStringList()) : std::nullopt;
  QVariantList out;
  for (const QString& id : PanelParts::restore(stored, QStringLiteral("tasks")))
    if (const auto filter = enumName::fromRaw<TodoFilter>(id))
      out << SettingsForm::option(L(todoFilter::titleKey(*filter)), id);
  return out;
}

QString PanelOptions::shownFilter(const QString& stored, const QVariantList& offered) {
  if (SettingsForm::optionIndex(offered, stored) >= 0) return stored;
  if (!offered.isEmpty()) return offered.first().toMap().value(QStringLiteral("value")).toString();
  return enumName::rawValue(TodoFilter::active);
}

QVariantList PanelOptions::transferOptions() {
  return {SettingsForm::option(L(QStringLiteral("tray.copy")), 0),
          SettingsForm::option(L(QStringLiteral("tray.move")), 1)};
}

QString PanelOptions::maxText(int maximum) {
  return maximum == 0 ? QStringLiteral("\u221E") : QString::number(maximum);
}

// Negative values become 0, the value maxText shows as the infinity sign. An object that is not a
// TrayManager is ignored.
void PanelOptions::setTrayMax(QObject* tray, int value) {
  if (auto* t = qobject_cast<TrayManager*>(tray)) t->setMaxItems(std::max(0, value));
}

QVariantList PanelOptions::sourceOptions() {
  // Auto comes first with value -1, so a language at table index 3 sits at list position 4. Use
  // the option's value for a pick, not its position.
  QVariantList out{SettingsForm::option(TransLang::autoEntry().name, -1)};
  out << targetOptions();
  return out;
}

QVariantList PanelOptions::targetOptions() {
  QVariantList out;
  const QList<TransLang>& table = TransLang::common();
  // The value is the index into TransLang::common(), which pickSource and pickTarget use to look
  // the language up again.
  for (int i = 0; i < table.size(); ++i) out << SettingsForm::option(table[i].name, i);
  return out;
}

int PanelOptions::languageIndex(const QVariant& language) {
  // No option has the value -2, so a picker searching for it shows no selection.
  if (!language.canConvert<TransLang>()) return -2;
  const TransLang lang = language.value<TransLang>();
  if (lang == TransLang::autoEntry()) return -1;
  const qsizetype i = TransLang::common().indexOf(lang);
  return i >= 0 ? int(i) : -2;
}

void PanelOptions::pickSource(QObject* model, int index) {
  auto* m = qobject_cast<TranslateModel*>(model);
  if (!m) return;
  // Indexes outside the table other than -1, including the -2 of languageIndex, leave the model as
  // it is.
  if (index == -1) m->setSourceLang(TransLang::autoEntry());
  else if (index >= 0 && index < TransLang::common().size()) m->setSourceLang(TransLang::common()[index]);
}

void PanelOptions::pickTarget(QObject* model, int index) {
  auto* m = qobject_cast<TranslateModel*>(model);
  // Here -1 fails the range check too, so Auto cannot be picked as a target.
  if (m && index >= 0 && index < TransLang::common().size()) m->setTargetLang(TransLang::common()[index]);
}

QVariantList PanelOptions::limitOptions() {
  QVariantList out;
  for (int n = 10; n <= 50; n += 10) out << SettingsForm::option(QString::number(n), n);
  return out;
}

QVariantList PanelOptions::columnOptions() {
  return {SettingsForm::option(QStringLiteral("1"), 1), SettingsForm::option(QStringLiteral("2"), 2)};
}

}  // namespace pebra
