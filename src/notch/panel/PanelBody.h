#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pebra {

// The page router of the open panel: which page view a page id shows, where
// that view lives, and the empty state for ids without a page. The view
// (PanelBody.qml) builds the page with its inputs.
class PanelBody {
 public:
  struct Route {
    QString view;       // the page view's name, "PanelEmpty" for the empty state
    QUrl source;        // the view's QML file; empty for the empty state
    QString emptyIcon;  // the empty state's icon and text key, when shown
    QString emptyText;
    bool operator==(const Route&) const = default;
  };

  PanelBody() = delete;

  // The page view of the routing table for a page id (exact, case-sensitive),
  // "PanelEmpty" for any other id. The translation page needs the
  // translation framework; without it the id routes to "PanelEmpty".
  static QString pageView(const QString& panel, bool translationAvailable);

  // Where a page, activity or root-view piece lives, by view name: the file
  // <View>.qml of its folder's module (qmlFile). Empty for names without a home.
  static QUrl sourceOf(const QString& view);
  // Whether the view's file is compiled in.
  static bool isBuilt(const QString& view);

  // The route of a page id now: its view when built, else the empty state
  // "view.empty"; "translate.needs15" for the translation page without the
  // framework.
  static Route route(const QString& panel, bool translationAvailable);
  static Route route(const QString& panel);
};

// QML: the singleton "PanelRoutes".
class PanelRoutes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit PanelRoutes(QObject* parent = nullptr) : QObject(parent) {}

  // {view, source, emptyIcon, emptyText (key), emptyTitle (its text), parts}; `panelParts` is the stored
  // "panelParts" map, cleaned here for the page.
  Q_INVOKABLE static QVariantMap route(const QString& panel, const QVariantMap& panelParts);
  // The file of a view by name when it is compiled in, else an empty URL.
  Q_INVOKABLE static QUrl source(const QString& view);
  // The names among `inputs` that `view` has no property for, in their order.
  Q_INVOKABLE static QStringList undeclared(const QObject* view, const QStringList& inputs);
};

}  // namespace pebra
