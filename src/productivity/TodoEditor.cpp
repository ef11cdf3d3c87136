/*
 * Holds an editable copy of one selected task and writes it back to the store after each edit.
 * Once the store and the id are set, loadEditing fills the copy; from there an edit changes a
 * field, emits editingStateChanged and calls saveEditing. The two calendars read and set the same
 * fields through callbacks, so a picked date takes the same path. The done flag and the creation
 * line bypass the copy and follow the store through liveChanged.
 */
#include "productivity/TodoEditor.h"

#include <QLocale>

#include "core/Format.h"
#include "core/Localization.h"
#include "core/Moments.h"

namespace pebra {

TodoEditor::TodoEditor(QObject* parent) : QObject(parent) {
  // "The moment the page state is first made".
  m_due = m_rem = secondsSince2001Now();
  // Asks this->now() at each call, so the calendars follow the clock of a store that is set only
  // later.
  const auto now = [this] { return this->now(); };
  const QTimeZone zone = QTimeZone::systemTimeZone();
  m_dueCalendar = new InlineCalendar({[this] { return m_due; }, [this](double v) { setDue(v); }}, now, zone, this);
  m_remCalendar = new InlineCalendar({[this] { return m_rem; }, [this](double v) { setReminder(v); }}, now, zone, this);
  // The calendars get their moment through a plain getter, which announces no change, so the
  // editor's signal has to refresh them.
  for (InlineCalendar* c : {m_dueCalendar, m_remCalendar})
    connect(this, &TodoEditor::editingStateChanged, c, &InlineCalendar::refresh);
}

void TodoEditor::setStore(TodoManager* store) {
  if (m_store == store) return;
  if (m_store) disconnect(m_store, nullptr, this, nullptr);
  m_store = store;
  if (m_store) {
    connect(m_store, &TodoManager::tasksChanged, this, &TodoEditor::liveChanged);
    // The pickers compute in the store's zone, from the store's clock.
    for (InlineCalendar* c : {m_dueCalendar, m_remCalendar}) c->setZone(m_store->zone());
  }
  emit liveChanged();
}

// Leaves the copy alone: until loadEditing runs, the fields still belong to the previous task, and
// an edit would save them into the new one.
void TodoEditor::setSelected(const QUuid& id) {
  m_selected = id;
  emit liveChanged();
}

double TodoEditor::now() const { return m_store ? m_store->now() : secondsSince2001Now(); }

const TodoTask* TodoEditor::selected() const {
  return m_store && !m_selected.isNull() ? m_store->find(m_selected) : nullptr;
}

void TodoEditor::loadEditing() {
  const TodoTask* t = selected();
  if (!t) return;
  const double now = this->now();
  m_title = t->title;
  m_notes = t->notes;
  m_hasDue = t->dueDate.has_value();
  // Without a due date the present moment stands in, and it is what gets saved if flipDue then
  // switches the date on.
  m_due = t->dueDate.value_or(now);
  m_hasRem = t->reminder.has_value();
  m_rem = t->reminder.value_or(now);
  m_editing = t->title.isEmpty();
  emit editingStateChanged();
}

void TodoEditor::saveEditing() {
  const TodoTask* t = selected();
  if (!t) return;
  // Starting from the stored task keeps its id, done, trashed and createdAt, which are not part of
  // the editing state.
  TodoTask copy = *t;
  copy.title = m_title;
  copy.notes = m_notes;
  // A date switched off is saved as none while m_due keeps its moment, so flipping twice restores
  // it.
  copy.dueDate = m_hasDue ? std::optional<double>(m_due) : std::nullopt;
  copy.reminder = m_hasRem ? std::optional<double>(m_rem) : std::nullopt;
  m_store->update(copy);
}

void TodoEditor::editTitle(const QString& title) {
  if (title == m_title) return;
  m_title = title;
  emit editingStateChanged();
  saveEditing();
}

void TodoEditor::editNotes(const QString& notes) {
  if (notes == m_notes) return;
  m_notes = notes;
  emit editingStateChanged();
  saveEditing();
}

void TodoEditor::setDue(double moment) {
  if (moment == m_due) return;
  m_due = moment;
  emit editingStateChanged();
  saveEditing();
}

void TodoEditor::setReminder(double moment) {
  if (moment == m_rem) return;
  m_rem = moment;
  emit editingStateChanged();
  saveEditing();
}

void TodoEditor::flipDue() {
  m_hasDue = !m_hasDue;
  emit editingStateChanged();
  saveEditing();
}

void TodoEditor::flipReminder() {
  m_hasRem = !m_hasRem;
  emit editingStateChanged();
  saveEditing();
}

void TodoEditor::toggleEditing() {
  m_editing = !m_editing;
  emit editingStateChanged();
}

void TodoEditor::toggleDone() {
  if (const TodoTask* t = selected()) m_store->toggleDone(t->id);
}

QString TodoEditor::format(double moment, const QString& pattern) const {
  const QTimeZone zone = m_store ? m_store->zone() : QTimeZone::systemTimeZone();
  return QLocale::system().toString(dateTimeOf2001Seconds(moment).toTimeZone(zone), pattern);
}

QString TodoEditor::shownTitle() const { return m_title.isEmpty() ? L(QStringLiteral("task.new")) : m_title; }

QString TodoEditor::dueDateText() const { return format(m_due, QStringLiteral("dddd, MMM d, yyyy")); }
QString TodoEditor::dueTimeText() const { return format(m_due, QStringLiteral("HH:mm")); }
QString TodoEditor::remDateText() const { return format(m_rem, QStringLiteral("dddd, MMM d, yyyy")); }
QString TodoEditor::remTimeText() const { return format(m_rem, QStringLiteral("HH:mm")); }

bool TodoEditor::done() const {
  const TodoTask* t = selected();
  return t && t->done;
}

QString TodoEditor::createdText() const {
  const TodoTask* t = selected();
  if (!t) return {};
  // The member format hides the namespace's function of that name, hence the qualifier.
  return pebra::format(L(QStringLiteral("task.created")), {format(t->createdAt, QStringLiteral("d MMM, HH:mm"))});
}

}  // namespace pebra
