#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "productivity/TodoEditor.h"
#include "productivity/TodoFilter.h"
#include "productivity/TodoManager.h"

namespace pebra {

// The tasks page's state and decisions: the sidebar of filters with their
// counts, the chosen filter, its rows, the selected task and its editor.
// The view makes one and sets its inputs; the starting filter is decided
// once they are all set. Ids are the tasks' upper-case texts, "" for none.
class TodoPage : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(pebra::TodoManager* todo READ todo WRITE setTodo NOTIFY todoChanged)
  Q_PROPERTY(QStringList parts READ parts WRITE setParts NOTIFY filtersChanged)
  Q_PROPERTY(QString start READ start WRITE setStart NOTIFY startChanged)
  Q_PROPERTY(bool byDue READ byDue WRITE setByDue NOTIFY rowsChanged)
  // The sidebar rows' filters (raw values), in order.
  Q_PROPERTY(QStringList filters READ filters NOTIFY filtersChanged)
  // One map per sidebar row: id, icon, titleKey, count, selected.
  Q_PROPERTY(QVariantList sidebar READ sidebar NOTIFY sidebarChanged)
  Q_PROPERTY(QString filter READ filter NOTIFY filterChanged)
  Q_PROPERTY(QString filterIcon READ filterIcon NOTIFY filterChanged)
  Q_PROPERTY(QString filterTitleKey READ filterTitleKey NOTIFY filterChanged)
  // One map per task of the list: id, title, done, dueText ("" without a
  // due date), overdue.
  Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
  // The empty list's text key: "home.tasks.none" under Active, else "task.empty".
  Q_PROPERTY(QString emptyKey READ emptyKey NOTIFY filterChanged)
  Q_PROPERTY(QString selectedID READ selectedID NOTIFY selectionChanged)
  // A task is selected and still in the store: the detail shows.
  Q_PROPERTY(bool showsDetail READ showsDetail NOTIFY selectionChanged)
  Q_PROPERTY(pebra::TodoEditor* editor READ editor CONSTANT)

 public:
  explicit TodoPage(QObject* parent = nullptr);
  // A page made in code: its inputs at once.
  TodoPage(TodoManager* todo, const QStringList& parts, const QString& start, bool byDue, QObject* parent = nullptr);

  void classBegin() override {}
  void componentComplete() override;

  TodoManager* todo() const { return m_todo; }
  void setTodo(TodoManager* todo);
  QStringList parts() const { return m_parts; }
  void setParts(const QStringList& parts);
  QString start() const { return m_start; }
  void setStart(const QString& start);
  bool byDue() const { return m_byDue; }
  void setByDue(bool byDue);

  QStringList filters() const;
  QVariantList sidebar() const;
  QString filter() const;
  QString filterIcon() const;
  QString filterTitleKey() const;
  QVariantList rows() const;
  QString emptyKey() const;
  QString selectedID() const;
  bool showsDetail() const;
  TodoEditor* editor() const { return m_editor; }

  TodoFilter currentFilter() const { return m_filter; }
  const QList<TodoFilter>& filterList() const { return m_filters; }

  // A sidebar row.
  Q_INVOKABLE void chooseFilter(const QString& raw);
  // A row click: opens the task.
  Q_INVOKABLE void select(const QString& id);
  // The header's add button: a new task first, the Active filter, the new
  // task open in edit mode.
  Q_INVOKABLE void addTask();
  Q_INVOKABLE void toggleDone(const QString& id);
  Q_INVOKABLE void trashOrDelete(const QString& id);
  // The editor's "Back", and its trash icon (then back).
  Q_INVOKABLE void back();
  Q_INVOKABLE void trashSelected();

  // The symbol of a filter.
  static QString iconOf(TodoFilter filter);

 signals:
  void todoChanged();
  void startChanged();
  void filtersChanged();
  void sidebarChanged();
  void filterChanged();
  void rowsChanged();
  void selectionChanged();

 private:
  void setSelected(const QUuid& id);
  void storeChanged();

  QPointer<TodoManager> m_todo;
  QStringList m_parts;
  QList<TodoFilter> m_filters;
  QString m_start;
  bool m_byDue = false;
  bool m_started = false;
  TodoFilter m_filter = TodoFilter::active;
  QUuid m_selected;
  TodoEditor* m_editor = nullptr;
};

}  // namespace pebra
