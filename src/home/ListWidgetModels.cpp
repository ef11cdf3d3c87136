/*
 * Feeds the tasks and notes widgets from their stores without keeping copies: rows, title and
 * preview are read afresh on each call. Each model holds a guarded pointer to its store and
 * forwards the store's change signal as changed(), which makes QML read again. With no store set,
 * the models report themselves as empty and the actions do nothing.
 */
#include "home/ListWidgetModels.h"

#include <QUuid>

namespace pebra {

TasksWidgetModel::TasksWidgetModel(QObject* parent) : QObject(parent) {}

void TasksWidgetModel::setTodo(TodoManager* todo) {
  if (todo == m_todo) return;
  // Cuts the old store off first, so only the current one can trigger changed().
  disconnect(m_link);
  m_todo = todo;
  if (todo) m_link = connect(todo, &TodoManager::tasksChanged, this, &TasksWidgetModel::changed);
  emit todoChanged();
  emit changed();
}

QVariantList TasksWidgetModel::rows() const {
  QVariantList out;
  if (!m_todo) return out;
  for (const TodoTask& t : m_todo->list(TodoFilter::active)) {
    if (out.size() >= kShown) break;
    out << QVariantMap{{QStringLiteral("id"), t.idText()},
                       {QStringLiteral("title"), t.title.isEmpty() ? QStringLiteral("New Task") : t.title}};
  }
  return out;
}

bool TasksWidgetModel::none() const { return !m_todo || m_todo->list(TodoFilter::active).isEmpty(); }

void TasksWidgetModel::markDone(const QString& id) {
  // A toggle is enough to mark a task done, since rows() lists active tasks only.
  if (m_todo) m_todo->toggleDone(QUuid::fromString(id));
}

void TasksWidgetModel::add() {
  if (!m_todo) return;
  // Edits a copy and hands it back whole; saving comes last so that it follows the change.
  QList<TodoTask> tasks = m_todo->tasks();
  tasks.prepend(TodoTask::make(m_todo->now()));
  m_todo->setTasks(std::move(tasks));
  m_todo->save();
}

NotesWidgetModel::NotesWidgetModel(QObject* parent) : QObject(parent) {}

void NotesWidgetModel::setNotes(NotesManager* notes) {
  if (notes == m_notes) return;
  disconnect(m_link);
  m_notes = notes;
  if (notes) m_link = connect(notes, &NotesManager::notesChanged, this, &NotesWidgetModel::changed);
  emit notesChanged();
  emit changed();
}

QString NotesWidgetModel::title() const {
  // first() needs a list that isn't empty, and empty() also covers a missing store.
  if (empty()) return {};
  const QString t = m_notes->notes().first().title;
  return t.isEmpty() ? QStringLiteral("New Note") : t;
}

QString NotesWidgetModel::preview() const { return empty() ? QString() : m_notes->notes().first().preview(); }

void NotesWidgetModel::add() {
  if (m_notes) m_notes->add();
}

}  // namespace pebra
