#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "services/QuickToggles.h"

namespace pebra {

// The toggles widget (TogglesWidget.qml): one switch per toggle the desktop
// offers, in case order, and the caption naming the switch under the
// pointer. Shown (outside the layout editor), it reads every toggle's
// state again.
class TogglesWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::QuickTogglesManager* toggles READ toggles WRITE setToggles NOTIFY togglesChanged)
  Q_PROPERTY(bool editing MEMBER m_editing NOTIFY editingChanged)
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
  // Maps {toggle (raw value), symbol, title, on}; they change only with
  // the manager's `on`.
  Q_PROPERTY(QVariantList switches READ switches NOTIFY switchesChanged)
  // The raw value of the toggle under the pointer, "" for none.
  Q_PROPERTY(QString hovered READ hovered NOTIFY hoveredChanged)
  // The hovered toggle's title at 75 % white, else the hint at 35 %.
  Q_PROPERTY(QString caption READ caption NOTIFY hoveredChanged)
  Q_PROPERTY(double captionOpacity READ captionOpacity NOTIFY hoveredChanged)

 public:
  explicit TogglesWidgetModel(QObject* parent = nullptr);

  QuickTogglesManager* toggles() const { return m_toggles; }
  void setToggles(QuickTogglesManager* toggles);
  bool shown() const { return m_shown; }
  void setShown(bool shown);
  QVariantList switches() const;
  QString hovered() const { return m_hovered; }
  QString caption() const;
  double captionOpacity() const { return m_hovered.isEmpty() ? 0.35 : 0.75; }

  static QString symbol(QuickToggle toggle);
  // A switch's background: white when on, else white at 20 % while
  // hovered and 10 % otherwise.
  Q_INVOKABLE static double fillOpacity(bool on, bool hovered) { return on ? 1.0 : hovered ? 0.2 : 0.1; }

  // The pointer entered (`inside`) or left a switch; leaving clears the
  // hovered toggle only while it is still that one.
  Q_INVOKABLE void hover(const QString& toggle, bool inside);
  // A press: flips the toggle; true for `clean`, whose switch locks the
  // keyboard (the caller's action) and flips nothing.
  Q_INVOKABLE bool press(const QString& toggle);

 signals:
  void togglesChanged();
  void editingChanged();
  void shownChanged();
  void switchesChanged();
  void hoveredChanged();

 private:
  QPointer<QuickTogglesManager> m_toggles;
  QMetaObject::Connection m_link;
  bool m_editing = false;
  bool m_shown = false;
  QString m_hovered;
};

}  // namespace pebra
