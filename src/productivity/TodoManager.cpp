/*
 * Keeps the task list in memory and carries changes on to the listeners, the pending reminders and
 * the JSON file. toggleDone, update and trashOrDelete find the task by id, change it, emit
 * tasksChanged, bring its notification in line and then call save, which writes the whole list
 * through encode. At start the constructor reads the file with decode and schedules the reminders
 * anew. A file that fails to load only raises m_setAsidePending, which makes the next save move it
 * away first.
 */
#include "productivity/TodoManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "core/JsonText.h"
#include "core/Moments.h"
#include "core/SetAside.h"
#include "core/Uuids.h"
#include "core/XdgFolders.h"

namespace pebra {

TodoTask TodoTask::make(double now) {
  TodoTask t;
  t.id = QUuid::createUuid();
  t.createdAt = now;
  return t;
}

QString TodoTask::idText() const { return uuidText(id); }

bool TodoTask::belongsTo(TodoFilter filter) const {
  switch (filter) {
    case TodoFilter::all:
      return !trashed;
    case TodoFilter::active:
      return !trashed && !done;
    case TodoFilter::done:
      return !trashed && done;
    case TodoFilter::trash:
      return trashed;
  }
  return false;
}

TodoManager::TodoManager(QObject* parent) : TodoManager(Environment{}, parent) {}

TodoManager::TodoManager(Environment env, QObject* parent) : QObject(parent), m_env(std::move(env)) {
  m_file = m_env.file.isEmpty() ? appDataFolder() + QStringLiteral("/todos.json") : m_env.file;
  QDir().mkpath(QFileInfo(m_file).absolutePath());  // a failure shows as failing saves
  m_zone = m_env.zone.value_or(QTimeZone::systemTimeZone());
  if (!m_zone.isValid()) m_zone = QTimeZone::utc();
  PendingReminders::Environment r = m_env.reminders;
  // The reminders take the store's clock unless they were given one, so that they and the check in
  // syncReminder agree on what is past.
  if (!r.now) r.now = [this] { return now(); };
  m_reminders = std::make_unique<PendingReminders>(std::move(r));
  load();
  // Nothing keeps the reminders of an earlier run: each task schedules its
  // own again (the first of an id, as every operation finds).
  QSet<QUuid> seen;
  for (const Task& t : std::as_const(m_tasks))
    if (!seen.contains(t.id)) {
      seen.insert(t.id);
      syncReminder(t);
    }
}

TodoManager::~TodoManager() = default;

double TodoManager::now() const { return m_env.now ? m_env.now() : secondsSince2001Now(); }

QVariantList TodoManager::tasksVariant() const {
  QVariantList out;
  out.reserve(m_tasks.size());
  for (const Task& t : m_tasks) out << QVariant::fromValue(t);
  return out;
}

// Reminders are not synced here: one on a task added this way waits for a later change to that
// task or the next start.
void TodoManager::setTasks(QList<Task> tasks) {
  m_tasks = std::move(tasks);
  emit tasksChanged();
}

void TodoManager::load() {
  QFile f(m_file);
  if (!f.exists()) return;
  // Stays empty both when the file cannot be opened and when decode refuses it. An empty array
  // "[]" is a valid list of no tasks and sets nothing aside.
  std::optional<QList<Task>> read;
  if (f.open(QIODevice::ReadOnly)) read = decode(f.readAll());
  if (!read) {
    m_setAsidePending = true;
    return;
  }
  m_tasks = std::move(*read);
}

QList<TodoTask> TodoManager::list(Filter filter) const {
  QList<Task> out;
  for (const Task& t : m_tasks)
    if (t.belongsTo(filter)) out.append(t);
  return out;
}

QList<TodoTask> TodoManager::list(Filter filter, bool byDue) const {
  QList<Task> all = list(filter);
  if (!byDue) return all;
  QList<Task> out;
  QList<Task> undated;
  for (Task& t : all) (t.dueDate ? out : undated).append(std::move(t));
  // Each task in out has a date, so both can be dereferenced. Dates 5, none, 3 come out as 3, 5,
  // none.
  std::stable_sort(out.begin(), out.end(), [](const Task& a, const Task& b) { return *a.dueDate < *b.dueDate; });
  out.append(undated);
  return out;
}

const TodoTask* TodoManager::find(const QUuid& id) const {
  const auto it = std::find_if(m_tasks.cbegin(), m_tasks.cend(), [&](const Task& t) { return t.id == id; });
  return it == m_tasks.cend() ? nullptr : &*it;
}

TodoTask* TodoManager::findMutable(const QUuid& id) {
  // The non-const begin detaches a list still shared with a copy, so that the copy doesn't change
  // along with the store. The pointer lasts only until the list is changed or replaced.
  const auto it = std::find_if(m_tasks.begin(), m_tasks.end(), [&](const Task& t) { return t.id == id; });
  return it == m_tasks.end() ? nullptr : &*it;
}

void TodoManager::toggleDone(const QUuid& id) {
  Task* t = findMutable(id);
  if (!t) return;
  t->done = !t->done;
  // A slot on tasksChanged may replace the list and leave t dangling, so the reminder is synced
  // from a copy. Slots also run before the file is written.
  const Task changed = *t;
  emit tasksChanged();
  syncReminder(changed);
  save();
}

void TodoManager::update(const Task& task) {
  Task* t = findMutable(task.id);
  if (!t) return;
  *t = task;
  emit tasksChanged();
  syncReminder(task);
  save();
}

void TodoManager::trashOrDelete(const QUuid& id) {
  Task* t = findMutable(id);
  if (!t) return;
  if (!t->trashed) {
    t->trashed = true;
    const Task changed = *t;
    emit tasksChanged();
    syncReminder(changed);
  } else {
    // Taken before removeAt, which destroys the task that t points to.
    const QString request = requestIdentifier(*t);
    // Both pointers lie in the same buffer, so their difference is the index: 2 for the third
    // task.
    m_tasks.removeAt(t - m_tasks.data());
    emit tasksChanged();
    m_reminders->withdraw(request);
  }
  save();
}

void TodoManager::save() {
  if (m_setAsidePending) {
    // The unreadable file is kept; while it cannot be moved, nothing replaces it.
    if (!setAsideFile(m_file, m_env.utc ? m_env.utc() : QDateTime::currentDateTimeUtc())) return;
    m_setAsidePending = false;
  }
  // QSaveFile writes to a temporary file and renames it in commit, so a failed write leaves the
  // former file whole.
  QSaveFile f(m_file);
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(encode(m_tasks));
  f.commit();
}

QString TodoManager::requestIdentifier(const Task& task) { return QStringLiteral("todo-") + task.idText(); }

NotificationRequest TodoManager::reminderRequest(const Task& task, const QTimeZone& zone) {
  NotificationRequest r;
  r.identifier = requestIdentifier(task);
  r.title = task.title.isEmpty() ? QStringLiteral("New Task") : task.title;
  r.body = task.dueDate ? QStringLiteral("Due ") + QLocale::system().toString(
                                                       dateTimeOf2001Seconds(*task.dueDate).toTimeZone(zone),
                                                       QStringLiteral("MMM d, HH:mm"))
                        : QStringLiteral("Reminder");
  r.sound = true;
  return r;
}

double TodoManager::minuteStart(double moment, const QTimeZone& zone) {
  const QDateTime at = dateTimeOf2001Seconds(moment);
  const QTime t = at.toTimeZone(zone).time();
  // Takes off what has passed of the minute: 09:05:42.250 goes back by 42250 ms to 09:05:00.000.
  return secondsSince2001(at.addMSecs(-(t.second() * 1000 + t.msec())));
}

void TodoManager::syncReminder(const Task& task) {
  // Withdrawing comes first and in every case, so a task whose reminder was moved or removed, or
  // that is now done or trashed, loses its earlier request.
  m_reminders->withdraw(requestIdentifier(task));
  // The full moment is compared, not its minute: at 09:05:10 a reminder for 09:05:40 still counts
  // and is added with 09:05:00. One equal to now is dropped.
  if (!task.reminder || task.done || task.trashed || !(*task.reminder > now())) return;
  // The reminder's minute: like a calendar trigger that matches year to
  // minute. A minute already begun posts at once.
  m_reminders->add(reminderRequest(task, m_zone), minuteStart(*task.reminder, m_zone));
}

QByteArray TodoManager::encode(const QList<Task>& tasks) {
  QByteArray out;
  qsizetype size = 2;
  // Only an estimate to spare reallocations: a task with 40 characters of text counts 200 + 60
  // bytes. The array still grows if that is too little.
  for (const Task& t : tasks) size += 200 + (t.title.size() + t.notes.size()) * 3 / 2;
  out.reserve(size);
  out += '[';
  for (qsizetype i = 0; i < tasks.size(); ++i) {
    const Task& t = tasks.at(i);
    if (i > 0) out += ',';
    out += "{\"id\":\"";
    out += t.idText().toLatin1();
    out += "\",\"title\":";
    appendJsonString(out, t.title);
    out += ",\"notes\":";
    appendJsonString(out, t.notes);
    out += t.done ? ",\"done\":true" : ",\"done\":false";
    // A missing date gets no key, which decode reads back as none.
    if (t.dueDate) {
      out += ",\"dueDate\":";
      appendJsonNumber(out, *t.dueDate);
    }
    if (t.reminder) {
      out += ",\"reminder\":";
      appendJsonNumber(out, *t.reminder);
    }
    out += ",\"createdAt\":";
    appendJsonNumber(out, t.createdAt);
    out += t.trashed ? ",\"trashed\":true}" : ",\"trashed\":false}";
  }
  out += ']';
  return out;
}

std::optional<QList<TodoTask>> TodoManager::decode(const QByteArray& data) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  // An empty file is a parse error too, so it counts as unreadable rather than as no tasks.
  if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
  const QJsonArray items = doc.array();
  QList<Task> out;
  out.reserve(items.size());
  // A date key: absent or null is none, a finite number a moment; anything
  // else spoils the file.
  const auto date = [](const QJsonObject& o, QLatin1String key, std::optional<double>& into) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isDouble() || !std::isfinite(v.toDouble())) return false;
    into = v.toDouble();
    return true;
  };
  // One bad item refuses the whole file; loading just the others would let the next save drop it
  // for good. Keys not read here are ignored and are gone after that save.
  for (const QJsonValue& item : items) {
    if (!item.isObject()) return std::nullopt;
    const QJsonObject o = item.toObject();
    const QJsonValue id = o.value(QLatin1String("id"));
    const QJsonValue title = o.value(QLatin1String("title"));
    const QJsonValue notes = o.value(QLatin1String("notes"));
    const QJsonValue done = o.value(QLatin1String("done"));
    const QJsonValue created = o.value(QLatin1String("createdAt"));
    const QJsonValue trashed = o.value(QLatin1String("trashed"));
    if (!id.isString() || !title.isString() || !notes.isString() || !done.isBool() || !created.isDouble() ||
        !std::isfinite(created.toDouble()) || !trashed.isBool())
      return std::nullopt;
    Task t;
    const std::optional<QUuid> uuid = uuidFromCanonical(id.toString());
    if (!uuid) return std::nullopt;
    t.id = *uuid;
    t.title = title.toString();
    t.notes = notes.toString();
    t.done = done.toBool();
    t.createdAt = created.toDouble();
    t.trashed = trashed.toBool();
    if (!date(o, QLatin1String("dueDate"), t.dueDate) || !date(o, QLatin1String("reminder"), t.reminder))
      return std::nullopt;
    out.append(std::move(t));
  }
  return out;
}

}  // namespace pebra
