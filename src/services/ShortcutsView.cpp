/*
 * Answers the widget's and the options' questions from the values passed in and keeps no state.
 * The list functions return changed copies, so storing a new choice is left to the caller.
 * choose() is the exception that acts, by opening the settings window.
 */
#include "services/ShortcutsView.h"

#include <QVariantMap>

#include "core/Format.h"
#include "core/Localization.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"

namespace pebra {

namespace {
QString idOf(const QVariant& item) { return item.toMap().value(QStringLiteral("id")).toString(); }
}  // namespace

QString ShortcutsView::state(bool loaded, int allCount, int shownCount) {
  // The order matters: shown items win even before the first listing. After it, 8 listed and 0
  // shown give "noneChosen", 0 listed give "none".
  if (shownCount > 0) return QStringLiteral("items");
  if (!loaded) return QStringLiteral("blank");
  return allCount > 0 ? QStringLiteral("noneChosen") : QStringLiteral("none");
}

QString ShortcutsView::noteText(const QString& state) {
  if (state == QLatin1String("noneChosen")) return L(QStringLiteral("shortcuts.noneChosen"));
  if (state == QLatin1String("none")) return L(QStringLiteral("shortcuts.none"));
  return {};
}

QString ShortcutsView::pillTitle(const QString& state) {
  if (state == QLatin1String("noneChosen")) return L(QStringLiteral("shortcuts.choose"));
  return {};
}

void ShortcutsView::choose() {
  SettingsWindowController::shared().show(AppSettings::shared(), QStringLiteral("home"), std::nullopt);
}

QStringList ShortcutsView::ids(const QVariantList& items) {
  QStringList out;
  for (const QVariant& i : items) out << idOf(i);
  return out;
}

QStringList ShortcutsView::removing(const QStringList& chosen, const QString& id) {
  QStringList out = chosen;
  // Takes out every occurrence, so a repeated identifier goes in one step.
  out.removeAll(id);
  return out;
}

// Checks neither the limit nor duplicates; addable() is what leaves out chosen shortcuts and
// offers none at the limit.
QStringList ShortcutsView::appending(const QStringList& chosen, const QString& id) { return chosen + QStringList{id}; }

QVariantList ShortcutsView::addable(const QStringList& chosen, const QVariantList& all) {
  QVariantList out;
  if (chosen.size() >= kMaxChosen) return out;
  for (const QVariant& i : all)
    if (!chosen.contains(idOf(i))) out << i;
  return out;
}

QString ShortcutsView::addLabel(int count) { return format(L(QStringLiteral("shortcuts.add")), {count, kMaxChosen}); }

QString ShortcutsView::nameOf(const QString& id, const QVariantList& all) {
  for (const QVariant& i : all)
    if (idOf(i) == id) return i.toMap().value(QStringLiteral("name")).toString();
  return {};
}

}  // namespace pebra
