#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include "productivity/InlineCalendar.h"
#include "productivity/TodoManager.h"

namespace pebra {

// The task detail editor: a copy of the open task's title, notes and dates
// (the e… fields), the mode, and the store's live done flag and creation
// line. Loading the copy never writes; each user edit writes the whole copy
// through the store at once. Main thread only.
class TodoEditor : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The editor belongs to its tasks page")
  Q_PROPERTY(QString eTitle READ eTitle NOTIFY editingStateChanged)
  Q_PROPERTY(QString eNotes READ eNotes NOTIFY editingStateChanged)
  Q_PROPERTY(double eDue READ eDue NOTIFY editingStateChanged)
  Q_PROPERTY(bool eHasDue READ eHasDue NOTIFY editingStateChanged)
  Q_PROPERTY(double eRem READ eRem NOTIFY editingStateChanged)
  Q_PROPERTY(bool eHasRem READ eHasRem NOTIFY editingStateChanged)
  Q_PROPERTY(bool editing READ editing NOTIFY editingStateChanged)
  // The view mode's title: eTitle, or "New task".
  Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY editingStateChanged)
  // The view mode's lines: "Wednesday, Mar 4, 2026" and "09:05".
  Q_PROPERTY(QString dueDateText READ dueDateText NOTIFY editingStateChanged)
  Q_PROPERTY(QString dueTimeText READ dueTimeText NOTIFY editingStateChanged)
  Q_PROPERTY(QString remDateText READ remDateText NOTIFY editingStateChanged)
  Q_PROPERTY(QString remTimeText READ remTimeText NOTIFY editingStateChanged)
  // From the store's current task, so that changes made elsewhere show.
  Q_PROPERTY(bool done READ done NOTIFY liveChanged)
  Q_PROPERTY(QString createdText READ createdText NOTIFY liveChanged)
  Q_PROPERTY(pebra::InlineCalendar* dueCalendar READ dueCalendar CONSTANT)
  Q_PROPERTY(pebra::InlineCalendar* remCalendar READ remCalendar CONSTANT)

 public:
  explicit TodoEditor(QObject* parent = nullptr);

  // The store and the open task's id, set by the page.
  void setStore(TodoManager* store);
  void setSelected(const QUuid& id);
  // The open task: the first with the id, none when no task has it.
  const TodoTask* selected() const;

  // Copies the open task into the editing state; writes nothing.
  void loadEditing();
  // Writes the editing state into the open task through the store.
  void saveEditing();

  QString eTitle() const { return m_title; }
  QString eNotes() const { return m_notes; }
  double eDue() const { return m_due; }
  bool eHasDue() const { return m_hasDue; }
  double eRem() const { return m_rem; }
  bool eHasRem() const { return m_hasRem; }
  bool editing() const { return m_editing; }
  QString shownTitle() const;
  QString dueDateText() const;
  QString dueTimeText() const;
  QString remDateText() const;
  QString remTimeText() const;
  bool done() const;
  QString createdText() const;
  InlineCalendar* dueCalendar() const { return m_dueCalendar; }
  InlineCalendar* remCalendar() const { return m_remCalendar; }

  // The user's edits, each saved at once (a value equal to the one held is
  // no edit).
  Q_INVOKABLE void editTitle(const QString& title);
  Q_INVOKABLE void editNotes(const QString& notes);
  Q_INVOKABLE void setDue(double moment);
  Q_INVOKABLE void setReminder(double moment);
  // The switches: flip, then save.
  Q_INVOKABLE void flipDue();
  Q_INVOKABLE void flipReminder();
  // The "Edit"/"Done" chip; saves nothing.
  Q_INVOKABLE void toggleEditing();
  Q_INVOKABLE void toggleDone();

 signals:
  void editingStateChanged();
  void liveChanged();

 private:
  double now() const;
  QString format(double moment, const QString& pattern) const;

  QPointer<TodoManager> m_store;
  QUuid m_selected;
  QString m_title;
  QString m_notes;
  double m_due = 0;
  bool m_hasDue = false;
  double m_rem = 0;
  bool m_hasRem = false;
  bool m_editing = false;
  InlineCalendar* m_dueCalendar = nullptr;
  InlineCalendar* m_remCalendar = nullptr;
};

}  // namespace pebra
