#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "notch/strips/NotchButton.h"

namespace pebra {

// The decisions behind the button strips (NotchIconButton.qml,
// RightStrip.qml, BottomRow.qml): labels, selection, looks, and pressing a
// button. QML: the singleton "Strips". Buttons reach QML in
// the settings' plain form, {"id", "symbol", "action"} with the action in
// its JSON form.
class Strips : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit Strips(QObject* parent = nullptr);

  // The tab bar's label of an action: the page title for openView, a fixed
  // English word for the others, empty for none.
  static QString tabLabel(const NotchAction& action);
  // The action opens the page `activeView`.
  static bool opens(const NotchAction& action, const QString& activeView);
  // The first button that opens `activeView` (the tab bar's selection).
  static std::optional<int> selectedIndex(const NotchStrip& buttons, const QString& activeView);

  // A button in the plain form; std::nullopt when it does not decode.
  static std::optional<NotchButton> buttonFrom(const QVariant& value);
  // The action of a button in the plain form, or an action in its JSON form.
  static std::optional<NotchAction> actionFrom(const QVariant& value);
  static NotchStrip stripFrom(const QVariantList& list);  // undecodable entries left out
  static QVariantList stripList(const NotchStrip& strip);  // the plain form

  Q_INVOKABLE static QString tabLabel(const QVariant& button);
  // The tooltip of an icon button: the action's label.
  Q_INVOKABLE static QString tooltip(const QVariant& button);
  Q_INVOKABLE static QString symbol(const QVariant& button);
  Q_INVOKABLE static bool opens(const QVariant& button, const QString& activeView);
  // -1 when no button opens the page.
  Q_INVOKABLE static int selectedIndex(const QVariantList& buttons, const QString& activeView);
  // Runs the action of a button (or an action) against a NotchController;
  // nothing when either does not convert.
  Q_INVOKABLE static void run(const QVariant& button, QObject* controller);

  // Icon button: symbol size, symbol colour and the round backing's fill.
  Q_INVOKABLE static double iconSymbolSize(double size, bool circle);
  Q_INVOKABLE static QColor iconColor(bool selected, bool circle);
  Q_INVOKABLE static double circleFillOpacity(bool selected);
  // Tab face: icon colour and label opacity.
  Q_INVOKABLE static QColor tabIconColor(bool selected, bool hovering, bool plainIcon);
  Q_INVOKABLE static double tabLabelOpacity(bool selected, bool hovering);
  // A row of n tabs: 58n + 2(n − 1) + 20 wide (0 tabs: just the padding).
  Q_INVOKABLE static double rowWidth(int count);
};

}  // namespace pebra
