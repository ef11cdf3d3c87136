#pragma once

#include <QString>
#include <QTimeZone>
#include <functional>
#include <optional>

#include "core/WorkQueue.h"
#include "platform/SleepWake.h"
#include "productivity/TodoManager.h"

namespace pebra::test {

// A task store's surroundings in a test: its file, a clock of the test's,
// Berlin time, reminders on the test's queue and sleep signal, and (when
// given) a poster that only records.
inline TodoManager::Environment todoEnvironment(const QString& file, std::function<double()> now, WorkQueue* queue,
                                                platform::SleepWake* sleep,
                                                std::function<void(const NotificationRequest&)> post = {}) {
  TodoManager::Environment env;
  env.file = file;
  env.now = std::move(now);
  env.zone = QTimeZone("Europe/Berlin");
  env.reminders.queue = queue;
  env.reminders.sleep = sleep;
  env.reminders.post = std::move(post);
  return env;
}

// A task put first and saved, as the pages add one, then its fields written
// through update(), as the editor does (which schedules its reminder).
inline TodoManager::Task putTask(TodoManager& store, const QString& title, std::optional<double> due = {},
                                 std::optional<double> reminder = {}, bool done = false) {
  TodoManager::Task t = TodoManager::Task::make(store.now());
  QList<TodoManager::Task> all = store.tasks();
  all.prepend(t);
  store.setTasks(std::move(all));
  store.save();
  t.title = title;
  t.dueDate = due;
  t.reminder = reminder;
  t.done = done;
  store.update(t);
  return t;
}

}  // namespace pebra::test
