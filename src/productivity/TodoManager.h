#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "core/PendingReminders.h"
#include "core/UserNotifications.h"
#include "productivity/TodoFilter.h"

namespace pebra {

// One task of the store. Moments are seconds since 2001-01-01 00:00 UTC.
struct TodoTask {
  Q_GADGET
  Q_PROPERTY(QString id READ idText)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString notes MEMBER notes)
  Q_PROPERTY(bool done MEMBER done)
  Q_PROPERTY(bool trashed MEMBER trashed)
  Q_PROPERTY(double createdAt MEMBER createdAt)

 public:
  QUuid id;
  QString title;
  QString notes;
  bool done = false;
  std::optional<double> dueDate;
  std::optional<double> reminder;
  double createdAt = 0;
  bool trashed = false;

  // A task as the pages add it: a fresh id, created at `now`.
  static TodoTask make(double now);
  // The upper-case canonical form, as the file holds it.
  QString idText() const;
  bool belongsTo(TodoFilter filter) const;
  bool operator==(const TodoTask&) const = default;
};

// The store of the user's tasks in "todos.json", with one pending reminder
// notification per task kept in step with it. The file is read once, when
// the store is made; every operation but adding writes it at once and
// re-syncs the task's reminder. Adding is the caller's: insert at the front
// of tasks, then save(). A file that cannot be read or decoded loads as no
// tasks and is renamed to "todos.json.bad-<UTC time>" before the first save
// replaces it. Main thread only.
class TodoManager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The task store is made by the application")
  Q_PROPERTY(QVariantList tasks READ tasksVariant NOTIFY tasksChanged)

 public:
  using Task = TodoTask;
  using Filter = TodoFilter;

  struct Environment {
    QString file;                       // none: $XDG_DATA_HOME/Pebra/todos.json
    std::function<double()> now;        // seconds since 2001; none: the wall clock
    std::function<QDateTime()> utc;     // for the set-aside name; none: the wall clock
    std::optional<QTimeZone> zone;      // for texts and reminder minutes; none: the system's
    PendingReminders::Environment reminders;  // its now defaults to the store's
  };

  explicit TodoManager(QObject* parent = nullptr);
  explicit TodoManager(Environment env, QObject* parent = nullptr);
  ~TodoManager() override;

  const QList<Task>& tasks() const { return m_tasks; }
  QVariantList tasksVariant() const;
  // Replaces the whole list (how the pages add a task); saves nothing.
  void setTasks(QList<Task> tasks);
  QString fileURL() const { return m_file; }

  // The tasks of filter in stored order; by due: dated ones earliest first
  // (equal dates in stored order), then the undated ones in stored order.
  QList<Task> list(Filter filter) const;
  QList<Task> list(Filter filter, bool byDue) const;
  // The first task with that id.
  const Task* find(const QUuid& id) const;

  // Each acts on the first task with the id; an unknown id changes and
  // writes nothing.
  void toggleDone(const QUuid& id);
  // Replaces the task with the value's id by the value.
  void update(const Task& task);
  // Moves an open or done task to the trash; deletes a trashed one.
  void trashOrDelete(const QUuid& id);
  // Writes the whole list atomically; a failure is ignored.
  void save();

  double now() const;
  QTimeZone zone() const { return m_zone; }
  PendingReminders& reminders() { return *m_reminders; }

  // The file form: compact, a task's absent dates left out.
  static QByteArray encode(const QList<Task>& tasks);
  // The tasks of a file, strictly: every object needs its required keys with
  // their types and a canonical id; dates may be absent or null.
  static std::optional<QList<Task>> decode(const QByteArray& data);
  // "todo-<id>".
  static QString requestIdentifier(const Task& task);
  // The notification of a task's reminder: its title or "New Task"; "Due "
  // and the due date, or "Reminder"; the default sound.
  static NotificationRequest reminderRequest(const Task& task, const QTimeZone& zone);
  // The start of the minute of a moment in zone.
  static double minuteStart(double moment, const QTimeZone& zone);

 signals:
  void tasksChanged();

 private:
  void load();
  // Makes the pending notification of the task match it.
  void syncReminder(const Task& task);
  Task* findMutable(const QUuid& id);

  Environment m_env;
  QString m_file;
  QTimeZone m_zone;
  QList<Task> m_tasks;
  std::unique_ptr<PendingReminders> m_reminders;
  bool m_setAsidePending = false;  // the unreadable file on disk waits to be moved
};

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::TodoTask)
