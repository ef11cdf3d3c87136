#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "monitor/SystemStatsManager.h"

#include "monitor/Reading.h"
#include "monitor/SystemSnapshot.h"

namespace pebra {

// The rules of the panel's system page, as values.
namespace statsPage {

// The readings of the page's part ids, in order; ids that name no reading
// are skipped.
QList<Reading> readings(const QStringList& parts);
// Grid columns for n cells: 4 from 7 up, 2 for 4, 1 for none, else min(n, 3).
int columns(int n);
// The grid's rows: each row's c slot indices (an index ≥ n is an empty slot).
QList<QList<int>> rows(int n);

QString symbol(Reading r);

// One overview cell.
struct Cell {
  QString id;
  QString symbol;
  QString title;
  bool speeds = false;  // network: two speed rows instead of the value line and bar
  QString value;
  QString detail;
  double fraction = 0;
  QColor barColor;
  QString down;  // speed rows
  QString up;
  QColor downColor;
  QColor upColor;
};
Cell cell(Reading r, const SystemSnapshot& s);

}  // namespace statsPage

// The model of the system page (QML "SystemStatsPage"): the grid of the
// shown readings, their cells on the latest sample, the open detail and the
// chip row. Clicking a cell opens its reading unless the layout editor is
// editing; the chips switch readings in any case. `active` (the page on
// screen) makes sure the sampling service runs.
class SystemStatsPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::SystemStatsManager* stats READ stats WRITE setStats NOTIFY statsChanged)
  Q_PROPERTY(QStringList parts READ parts WRITE setParts NOTIFY partsChanged)
  Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY editingChanged)
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  Q_PROPERTY(QString open READ open NOTIFY openChanged)
  Q_PROPERTY(QStringList readings READ readingIds NOTIFY partsChanged)
  Q_PROPERTY(int columns READ columns NOTIFY partsChanged)
  Q_PROPERTY(QVariantList rows READ rowList NOTIFY partsChanged)
  Q_PROPERTY(QVariantMap cells READ cellMap NOTIFY cellsChanged)
  Q_PROPERTY(QVariantList chips READ chipList NOTIFY chipsChanged)

 public:
  explicit SystemStatsPage(QObject* parent = nullptr);

  SystemStatsManager* stats() const;
  void setStats(SystemStatsManager* s);
  QStringList parts() const { return m_parts; }
  void setParts(const QStringList& p);
  bool editing() const { return m_editing; }
  void setEditing(bool e);
  bool active() const { return m_active; }
  void setActive(bool a);
  // The open reading's id; empty on the overview.
  QString open() const { return m_open; }

  QStringList readingIds() const;
  int columns() const { return statsPage::columns(int(statsPage::readings(m_parts).size())); }
  // [{line, slots: [{id, divider}]}]: `line` before every row but the first,
  // `id` empty for an empty slot, `divider` the opacity of the hairline
  // before the slot (none before the first).
  QVariantList rowList() const;
  // Cell looks by id.
  QVariantMap cellMap() const;
  // "Overview", then one chip per reading: [{id, title, on}].
  QVariantList chipList() const;

  Q_INVOKABLE void clickCell(const QString& id);
  Q_INVOKABLE void choose(const QString& id);
  Q_INVOKABLE void showOverview();

 signals:
  void statsChanged();
  void partsChanged();
  void editingChanged();
  void activeChanged();
  void openChanged();
  void cellsChanged();
  void chipsChanged();

 private:
  void setOpen(const QString& id);

  QPointer<SystemStatsManager> m_stats;
  QMetaObject::Connection m_published;
  QStringList m_parts;
  bool m_editing = false;
  bool m_active = false;
  QString m_open;
};

}  // namespace pebra
