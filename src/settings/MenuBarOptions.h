#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "monitor/Reading.h"

namespace pebra {

// The decisions of the settings window's menu-bar page: which readings show
// in the menu bar and how they draw. The page edits only settings; the
// menu-bar monitor follows them. QML: the singleton "MenuBarChoices"
// (the page itself is MenuBarOptions.qml).
class MenuBarOptions : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(MenuBarChoices)
  QML_SINGLETON

 public:
  using QObject::QObject;

  struct Row {
    Reading reading;
    QString icon;      // symbol name
    QString titleKey;  // localisation key
  };
  static const QList<Row>& rows();
  static QColor color(Reading reading);

  // [{id, icon, title, color}] in reading order, titles in the current
  // language.
  Q_INVOKABLE static QVariantList rowList();

  // The readings after switching `reading` to `on`: every reading in the
  // fixed order that is `reading` and on, or another one already chosen.
  static QList<Reading> toggled(const QList<Reading>& current, Reading reading, bool on);
  // The same over raw values; an unknown reading changes nothing.
  Q_INVOKABLE static QStringList toggled(const QStringList& current, const QString& reading, bool on);

  // "Update every": 1, 2 and 5 s, as {text, value} options.
  Q_INVOKABLE static QVariantList intervalOptions();
  // "Each core" (true) and "The last moments" (false).
  Q_INVOKABLE static QVariantList cpuBarsOptions();
};

}  // namespace pebra
