/*
 * Stateless helpers that pick the texts and the selected note for the view. Each answer depends
 * only on the arguments and the localized strings, so the view must pass the current list and
 * selection every time.
 */
#include "productivity/NotesPage.h"

#include "core/Format.h"
#include "core/Localization.h"
#include "productivity/NotesManager.h"

namespace pebra {

QString NotesPage::text(const QString& key) { return L(key); }

QString NotesPage::countText(int count) { return format(L(QStringLiteral("note.count")), {count}); }

QString NotesPage::shownTitle(const QString& title) {
  return title.isEmpty() ? QStringLiteral("New Note") : title;
}

QString NotesPage::shownPreview(const QString& preview) {
  return preview.isEmpty() ? L(QStringLiteral("note.noText")) : preview;
}

QString NotesPage::emptyText(int count) {
  return L(count > 0 ? QStringLiteral("note.pick") : QStringLiteral("widget.notes.empty"));
}

QVariant NotesPage::noteOf(const QVariantList& notes, const QString& id) {
  // The comparison below is exact, so a lower-case id finds nothing.
  if (id.isEmpty()) return {};
  for (const QVariant& v : notes)
    if (v.value<NotesManager::Note>().idText() == id) return v;
  return {};
}

QString NotesPage::firstId(const QVariantList& notes) {
  return notes.isEmpty() ? QString() : notes.first().value<NotesManager::Note>().idText();
}

QString NotesPage::shownSelection(const QVariantList& notes, const QString& selected) {
  // A selection that is already set is not checked against the list.
  return selected.isEmpty() ? firstId(notes) : selected;
}

QString NotesPage::selectionAfterDelete(const QVariantList& notes, const QString& selected, const QString& deleted) {
  // `notes` must be the list after the removal; with the older list, firstId() could return the
  // deleted note again.
  return selected == deleted ? firstId(notes) : selected;
}

}  // namespace pebra
