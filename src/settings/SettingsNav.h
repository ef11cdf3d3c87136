#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "settings/SettingsTab.h"

namespace pebra {

// Where the settings window stands: the tab shown and the page whose layout
// the Layout tab edits. One lives for the process, so both survive closing
// the window. Main thread only.
class SettingsNav : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the settings window's controller")
  // The tab's raw value; a write of an unknown name does nothing.
  Q_PROPERTY(QString tab READ tabRaw WRITE setTabRaw NOTIFY tabChanged)
  Q_PROPERTY(QString panel READ panel WRITE setPanel NOTIFY panelChanged)

 public:
  using QObject::QObject;

  SettingsTab tab() const { return m_tab; }
  void setTab(SettingsTab tab);
  QString tabRaw() const { return enumName::rawValue(m_tab); }
  void setTabRaw(const QString& raw);
  QString panel() const { return m_panel; }
  void setPanel(const QString& panel);

 signals:
  void tabChanged();
  void panelChanged();

 private:
  SettingsTab m_tab = SettingsTab::home;
  QString m_panel = QStringLiteral("home");
};

}  // namespace pebra
