#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "home/HomeWidget.h"

namespace pebra {

class AppSettings;
class NotchController;

// The rules of the home board that its view (HomeView.qml) draws: the page
// a header opens, each slot's menu and its choices, and the three panel
// actions handed to the widgets. QML: the singleton "HomeViewModel".
class HomeViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_MOC_INCLUDE("notch/NotchController.h")
  Q_MOC_INCLUDE("settings/AppSettings.h")

 public:
  explicit HomeViewModel(QObject* parent = nullptr) : QObject(parent) {}

  // The page a header of this kind opens, empty when the header is no link.
  static QString headerPage(HomeWidget kind);
  // A slot's header: {icon, title, page}.
  Q_INVOKABLE static QVariantMap header(const QString& kind);

  // Slot `index`'s menu, in the form of the panel's context menu: entries
  // {kind: "button"|"submenu"|"divider"|"section", id, title, icon, enabled,
  // checked, entries}. A media slot starts with the style picker and a
  // divider; then the section of the offered kinds (the slot's own kind
  // disabled, Empty with "minus"), a divider, the rows picker and the
  // settings entry.
  Q_INVOKABLE static QVariantList choices(pebra::AppSettings* settings, int index);
  // Carries out a menu entry of slot `index`: "place.<kind>" puts the kind
  // there (a kind shown elsewhere swaps with it), "style.<style>" the media
  // widget's look, "rows.<n>" the number of rows, "settings" the settings
  // window on the home page's options. Anything else does nothing.
  Q_INVOKABLE static void choose(pebra::AppSettings* settings, int index, const QString& id);

  // The widgets' panel actions on the board's controller.
  Q_INVOKABLE static void open(pebra::NotchController* controller, const QString& page);
  // Closes the panel unless it is pinned.
  Q_INVOKABLE static void launched(pebra::NotchController* controller);
  // Closes the panel (unless pinned), then locks the keyboard.
  Q_INVOKABLE static void lockKeyboard(pebra::NotchController* controller);
};

}  // namespace pebra
