#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "home/HomeWidget.h"
#include "notch/panel/ViewInputs.h"

namespace pebra {

// The one place that knows which view shows which widget kind and what the
// board hands it. Each input names the view's property and where its value
// comes from:
//   "settings"         the settings store
//   "sources.<field>"  a manager of the PanelSources bundle
//   "page:<id>"        an action without arguments that opens page <id>
//   "launched"         the board's action after starting something outside
//   "lockKeyboard"     the board's action that closes, then locks the keyboard
// A view that is not compiled in yet shows nothing (an empty view). The view
// (WidgetBody.qml) builds the widget with these inputs.
class WidgetBody {
 public:
  using Input = ViewInput;
  struct Route {
    QString view;  // empty for `none`
    QUrl source;   // empty when the view is not built (or for `none`)
    QList<Input> inputs;
  };

  WidgetBody() = delete;

  // The view of a kind and its inputs, by the table; `source` is set only
  // when the view's file is compiled in.
  static Route route(HomeWidget kind);
  // The page id a widget's open action is bound to, empty when it gets none.
  static QString openPage(HomeWidget kind);
};

// QML: the singleton "WidgetRoutes".
class WidgetRoutes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit WidgetRoutes(QObject* parent = nullptr) : QObject(parent) {}

  // {view, source, inputs: [{name, from}]} of a kind by raw value; an unknown
  // value is taken as `none`.
  Q_INVOKABLE static QVariantMap route(const QString& kind);
};

}  // namespace pebra
