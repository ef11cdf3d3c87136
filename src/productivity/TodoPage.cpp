/*
 * Turns a task store into values a view can bind to: a filter sidebar with counts, the rows of one
 * filter, and the selected task with its editor. The list getters build their result from the
 * store on every read, so the signals are what make the view read again. Toggles and deletions go
 * straight to the store, and the page refreshes when the store reports tasksChanged. The inputs
 * may be set in any order, but the starting filter is picked once, in componentComplete().
 */
#include "productivity/TodoPage.h"

#include <QLocale>

#include "core/Format.h"
#include "core/Localization.h"
#include "core/Moments.h"
#include "core/Uuids.h"

namespace pebra {

// The editor is made once and never replaced, which the CONSTANT editor property depends on.
TodoPage::TodoPage(QObject* parent) : QObject(parent), m_editor(new TodoEditor(this)) {}

// No QML engine calls componentComplete() for a page made in code, so this constructor does, after
// the inputs it reads are set.
TodoPage::TodoPage(TodoManager* todo, const QStringList& parts, const QString& start, bool byDue, QObject* parent)
    : TodoPage(parent) {
  setTodo(todo);
  setParts(parts);
  setStart(start);
  setByDue(byDue);
  componentComplete();
}

void TodoPage::componentComplete() {
  // A second call must not throw away the filter the user has chosen since.
  if (m_started) return;
  m_started = true;
  // The start filter when it is shown, else the first shown, else Active.
  const auto start = enumName::fromRaw<TodoFilter>(m_start);
  // With All and Active shown and a start of Done, the page opens on All.
  if (start && m_filters.contains(*start))
    m_filter = *start;
  else if (!m_filters.isEmpty())
    m_filter = m_filters.first();
  else
    m_filter = TodoFilter::active;
  emit filterChanged();
  emit sidebarChanged();
  emit rowsChanged();
}

void TodoPage::setTodo(TodoManager* todo) {
  if (m_todo == todo) return;
  // Without this the old store would go on refreshing a page that no longer shows it. A store
  // already destroyed reads as null here and is skipped.
  if (m_todo) disconnect(m_todo, nullptr, this, nullptr);
  m_todo = todo;
  if (m_todo) connect(m_todo, &TodoManager::tasksChanged, this, &TodoPage::storeChanged);
  // The editor must work on the same store as the page, so it is switched before the signals make
  // the view read again.
  m_editor->setStore(todo);
  emit todoChanged();
  storeChanged();
}

void TodoPage::storeChanged() {
  emit sidebarChanged();
  emit rowsChanged();
  emit selectionChanged();  // the selected task may have gone
}

void TodoPage::setParts(const QStringList& parts) {
  // An unchanged list is skipped only when it gave some filter. This lets the first call through
  // even when it passes an empty list, equal to the initial m_parts.
  if (parts == m_parts && !m_filters.isEmpty()) return;
  m_parts = parts;
  m_filters.clear();
  // Unknown names are dropped; the order of the rest is the sidebar's order.
  for (const QString& id : parts)
    if (const auto f = enumName::fromRaw<TodoFilter>(id)) m_filters.append(*f);
  emit filtersChanged();
  emit sidebarChanged();
}

// Only stores the name: componentComplete() reads it, and a later change does not move the current
// filter.
void TodoPage::setStart(const QString& start) {
  if (start == m_start) return;
  m_start = start;
  emit startChanged();
}

void TodoPage::setByDue(bool byDue) {
  if (byDue == m_byDue) return;
  m_byDue = byDue;
  emit rowsChanged();
}

QStringList TodoPage::filters() const {
  QStringList out;
  for (TodoFilter f : m_filters) out << enumName::rawValue(f);
  return out;
}

QString TodoPage::iconOf(TodoFilter filter) {
  switch (filter) {
    case TodoFilter::all:
      return QStringLiteral("tray.full");
    case TodoFilter::active:
      return QStringLiteral("circle");
    case TodoFilter::done:
      return QStringLiteral("checkmark.circle");
    case TodoFilter::trash:
      return QStringLiteral("trash");
  }
  // Reached only by a value outside the enumerators; leaving out a default lets the compiler warn
  // when a new filter has no icon.
  return {};
}

QVariantList TodoPage::sidebar() const {
  QVariantList out;
  for (TodoFilter f : m_filters) {
    // Builds the filter's whole list just to count it, so one read of the sidebar costs a list()
    // call per row. Without a store the counts are 0.
    const qsizetype count = m_todo ? m_todo->list(f).size() : 0;
    out << QVariantMap{{QStringLiteral("id"), enumName::rawValue(f)},
                       {QStringLiteral("icon"), iconOf(f)},
                       {QStringLiteral("titleKey"), todoFilter::titleKey(f)},
                       {QStringLiteral("count"), pebra::format(QStringLiteral("%d"), {int(count)})},
                       {QStringLiteral("selected"), f == m_filter}};
  }
  return out;
}

QString TodoPage::filter() const { return enumName::rawValue(m_filter); }
QString TodoPage::filterIcon() const { return iconOf(m_filter); }
QString TodoPage::filterTitleKey() const { return todoFilter::titleKey(m_filter); }

QString TodoPage::emptyKey() const {
  return m_filter == TodoFilter::active ? QStringLiteral("home.tasks.none") : QStringLiteral("task.empty");
}

QVariantList TodoPage::rows() const {
  QVariantList out;
  if (!m_todo) return out;
  // The clock is read once, so all rows are judged overdue against the same moment.
  const double now = m_todo->now();
  const QLocale locale = QLocale::system();
  for (const TodoTask& t : m_todo->list(m_filter, m_byDue)) {
    QString due;
    if (t.dueDate)
      due = pebra::format(L(QStringLiteral("task.due")),
                          {locale.toString(dateTimeOf2001Seconds(*t.dueDate).toTimeZone(m_todo->zone()),
                                           QStringLiteral("d MMM, HH:mm"))});
    // The "New Task" title is for display and leaves the stored one empty. A done task is not
    // overdue, nor is one due exactly now.
    out << QVariantMap{{QStringLiteral("id"), t.idText()},
                       {QStringLiteral("title"), t.title.isEmpty() ? QStringLiteral("New Task") : t.title},
                       {QStringLiteral("done"), t.done},
                       {QStringLiteral("dueText"), due},
                       {QStringLiteral("overdue"), !t.done && t.dueDate && *t.dueDate < now}};
  }
  return out;
}

QString TodoPage::selectedID() const { return m_selected.isNull() ? QString() : uuidText(m_selected); }

// The selection outlives its task: m_selected keeps the id after a deletion, and the lookup here
// is what hides the detail.
bool TodoPage::showsDetail() const { return m_todo && !m_selected.isNull() && m_todo->find(m_selected); }

// Accepts any valid filter, even one the sidebar does not show; addTask() relies on this to reach
// Active.
void TodoPage::chooseFilter(const QString& raw) {
  const auto f = enumName::fromRaw<TodoFilter>(raw);
  if (!f || *f == m_filter) return;
  m_filter = *f;
  emit filterChanged();
  emit sidebarChanged();
  emit rowsChanged();
}

void TodoPage::setSelected(const QUuid& id) {
  // Choosing the open task again stops here, so its editing state is not loaded a second time.
  if (id == m_selected) return;
  m_selected = id;
  m_editor->setSelected(id);
  // A new selection loads the editor; clearing it keeps the editing state.
  if (!id.isNull()) m_editor->loadEditing();
  emit selectionChanged();
}

void TodoPage::select(const QString& id) {
  // Text that is no valid id leaves the selection as it was; it does not clear it.
  if (const auto u = uuidFromCanonical(id)) setSelected(*u);
}

void TodoPage::addTask() {
  if (!m_todo) return;
  const TodoTask t = TodoTask::make(m_todo->now());
  QList<TodoTask> all = m_todo->tasks();
  all.prepend(t);
  // The task goes into the store before it is selected, because the editor is given just the id
  // and loads the task by it.
  m_todo->setTasks(std::move(all));
  m_todo->save();
  chooseFilter(enumName::rawValue(TodoFilter::active));
  setSelected(t.id);
}

void TodoPage::toggleDone(const QString& id) {
  if (const auto u = uuidFromCanonical(id); u && m_todo) m_todo->toggleDone(*u);
}

void TodoPage::trashOrDelete(const QString& id) {
  if (const auto u = uuidFromCanonical(id); u && m_todo) m_todo->trashOrDelete(*u);
}

void TodoPage::back() { setSelected({}); }

void TodoPage::trashSelected() {
  // Needs m_selected, so it must run before back() clears it.
  if (m_todo && !m_selected.isNull()) m_todo->trashOrDelete(m_selected);
  back();
}

}  // namespace pebra
