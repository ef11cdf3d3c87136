#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "notch/panel/ViewInputs.h"

namespace pebra {

// The page router of the open panel: which page view a page id shows, where
// that view lives, its inputs, and the empty state for ids without a page.
// The view (PanelBody.qml) builds the page with its inputs.
//
// Beside it, the table of the root view's pieces (its activities, the bottom
// row, the home board, the right strip and the header buttons): where each
// lives and its inputs.
//
// Inputs are ViewInputs, their paths read over the host's scope:
//   a page             settings (the store), sources (the PanelSources
//                      bundle), parts (the page's parts), editing (the
//                      layout-editing flag); the path "tray" is the
//                      shelf's tray, which PanelRoutes hands as a fixed value
//   a root-view piece  view (the NotchRootModel), form (its form), settings
//                      (its settings), waveTint (the waveform's colour); a
//                      header button's host adds button (its entry),
//                      selected and action
class PanelBody {
 public:
  struct Route {
    QString view;       // the page view's name, "PanelEmpty" for the empty state
    QUrl source;        // the view's QML file; empty for the empty state
    QString emptyIcon;  // the empty state's icon and text key, when shown
    QString emptyText;
    QList<ViewInput> inputs;  // the page view's; none for the empty state
    bool operator==(const Route&) const = default;
  };
  struct Piece {
    QUrl source;  // empty when the view is not compiled in
    QList<ViewInput> inputs;
  };

  PanelBody() = delete;

  // The page ids of the routing table and the names of the pieces, in
  // their tables' order.
  static QStringList pages();
  static QStringList pieces();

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

  // A piece by view name; empty for names without a row.
  static Piece piece(const QString& view);
};

// QML: the singleton "PanelRoutes".
class PanelRoutes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit PanelRoutes(QObject* parent = nullptr) : QObject(parent) {}

  // {view, source, emptyIcon, emptyText (key), emptyTitle (its text), parts,
  // inputs: [{name, from, value, when}]}; `panelParts` is the stored
  // "panelParts" map, cleaned here for the page. The tray is handed as a
  // fixed value.
  Q_INVOKABLE static QVariantMap route(const QString& panel, const QVariantMap& panelParts);
  // {source (empty when not built), inputs} of a piece.
  Q_INVOKABLE static QVariantMap piece(const QString& view);
  // The file of a view by name when it is compiled in, else an empty URL.
  Q_INVOKABLE static QUrl source(const QString& view);
  // The names among `inputs` that `view` has no property for, in their order.
  Q_INVOKABLE static QStringList undeclared(const QObject* view, const QStringList& inputs);
};

}  // namespace pebra
