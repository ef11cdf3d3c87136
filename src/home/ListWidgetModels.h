#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "productivity/NotesManager.h"
#include "productivity/TodoManager.h"

namespace pebra {

// The tasks widget (TasksWidget.qml): the first three open tasks, a circle
// that marks one done, and with none open the pill that adds an empty task
// at the top of the store.
class TasksWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::TodoManager* todo READ todo WRITE setTodo NOTIFY todoChanged)
  // Up to three maps {id, title}; an empty title reads "New Task".
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  // No task is open: the note and the add pill show.
  Q_PROPERTY(bool none READ none NOTIFY changed)

 public:
  static constexpr int kShown = 3;

  explicit TasksWidgetModel(QObject* parent = nullptr);

  TodoManager* todo() const { return m_todo; }
  void setTodo(TodoManager* todo);
  QVariantList rows() const;
  bool none() const;

  // Marks the task done (the store saves it and syncs its reminder).
  Q_INVOKABLE void markDone(const QString& id);
  // A new empty task at index 0 of the store, saved.
  Q_INVOKABLE void add();

 signals:
  void todoChanged();
  void changed();

 private:
  QPointer<TodoManager> m_todo;
  QMetaObject::Connection m_link;
};

// The notes widget (NotesWidget.qml): the first note's title and preview,
// and the pill that adds an empty note at the top of the store.
class NotesWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::NotesManager* notes READ notes WRITE setNotes NOTIFY notesChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  // The first note's title ("New Note" when it has none) and preview.
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString preview READ preview NOTIFY changed)

 public:
  explicit NotesWidgetModel(QObject* parent = nullptr);

  NotesManager* notes() const { return m_notes; }
  void setNotes(NotesManager* notes);
  bool empty() const { return !m_notes || m_notes->notes().isEmpty(); }
  QString title() const;
  QString preview() const;

  // A new empty note at the front of the store, saved.
  Q_INVOKABLE void add();

 signals:
  void notesChanged();
  void changed();

 private:
  QPointer<NotesManager> m_notes;
  QMetaObject::Connection m_link;
};

}  // namespace pebra
