#include "notch/panel/PanelBody.h"

#include <QFile>
#include <QHash>

#include "core/Localization.h"
#include "core/Qml.h"
#include "notch/panel/PanelParts.h"
#include "translate/TranslateModel.h"

namespace pebra {

namespace {

const QHash<QString, QString>& pages() {
  static const QHash<QString, QString> table = {
      {QStringLiteral("media"), QStringLiteral("MediaView")},
      {QStringLiteral("pomodoro"), QStringLiteral("PomodoroView")},
      {QStringLiteral("tray"), QStringLiteral("TrayView")},
      {QStringLiteral("translate"), QStringLiteral("TranslateView")},
      {QStringLiteral("bluetooth"), QStringLiteral("BluetoothView")},
      {QStringLiteral("stats"), QStringLiteral("SystemStatsView")},
      {QStringLiteral("screentime"), QStringLiteral("ScreenTimeView")},
      {QStringLiteral("notes"), QStringLiteral("NotesView")},
      {QStringLiteral("tasks"), QStringLiteral("TodoView")},
      {QStringLiteral("clipboard"), QStringLiteral("ClipboardView")},
      {QStringLiteral("photos"), QStringLiteral("PhotosView")},
  };
  return table;
}

// The folder of each view that lives outside this one.
const QHash<QString, QString>& folders() {
  static const QHash<QString, QString> table = {
      {QStringLiteral("MediaView"), QStringLiteral("media")},
      {QStringLiteral("LiveActivityView"), QStringLiteral("media")},
      {QStringLiteral("PomodoroView"), QStringLiteral("productivity")},
      {QStringLiteral("PomodoroActivityView"), QStringLiteral("productivity")},
      {QStringLiteral("ScreenTimeView"), QStringLiteral("productivity")},
      {QStringLiteral("NotesView"), QStringLiteral("productivity")},
      {QStringLiteral("TodoView"), QStringLiteral("productivity")},
      {QStringLiteral("TrayView"), QStringLiteral("shelf")},
      {QStringLiteral("ClipboardView"), QStringLiteral("shelf")},
      {QStringLiteral("DropActionsContent"), QStringLiteral("shelf")},
      {QStringLiteral("TranslateView"), QStringLiteral("translate")},
      {QStringLiteral("BluetoothView"), QStringLiteral("alerts")},
      {QStringLiteral("NotchAlertView"), QStringLiteral("alerts")},
      {QStringLiteral("HUDActivityView"), QStringLiteral("alerts")},
      {QStringLiteral("SystemStatsView"), QStringLiteral("monitor")},
      {QStringLiteral("PhotosView"), QStringLiteral("photos")},
      {QStringLiteral("HomeView"), QStringLiteral("home")},
      {QStringLiteral("TimerActivityView"), QStringLiteral("home")},
      {QStringLiteral("SnapWindowView"), QStringLiteral("snapping")},
      {QStringLiteral("SidesActivityView"), QStringLiteral("notch/sides")},
      {QStringLiteral("RightStrip"), QStringLiteral("notch/strips")},
      {QStringLiteral("BottomRow"), QStringLiteral("notch/strips")},
      {QStringLiteral("NotchIconButton"), QStringLiteral("notch/strips")},
  };
  return table;
}

}  // namespace

QString PanelBody::pageView(const QString& panel, bool translationAvailable) {
  const QString view = pages().value(panel);
  if (view.isEmpty()) return QStringLiteral("PanelEmpty");
  if (view == QLatin1String("TranslateView") && !translationAvailable) return QStringLiteral("PanelEmpty");
  return view;
}

QUrl PanelBody::sourceOf(const QString& view) {
  const QString folder = folders().value(view);
  if (folder.isEmpty()) return {};
  return qmlFile(folder, view);
}

bool PanelBody::isBuilt(const QString& view) {
  const QUrl url = sourceOf(view);
  return !url.isEmpty() && QFile::exists(QLatin1Char(':') + url.path());
}

PanelBody::Route PanelBody::route(const QString& panel, bool translationAvailable) {
  if (panel == QLatin1String("translate") && !translationAvailable)
    return {QStringLiteral("PanelEmpty"), {}, QStringLiteral("translate"), QStringLiteral("translate.needs15")};
  const QString view = pageView(panel, translationAvailable);
  if (view != QLatin1String("PanelEmpty") && isBuilt(view)) return {view, sourceOf(view), {}, {}};
  return {QStringLiteral("PanelEmpty"), {}, QStringLiteral("square.grid.2x2"), QStringLiteral("view.empty")};
}

PanelBody::Route PanelBody::route(const QString& panel) {
  return route(panel, TranslateModel::frameworkAvailable());
}

QVariantMap PanelRoutes::route(const QString& panel, const QVariantMap& panelParts) {
  const PanelBody::Route r = PanelBody::route(panel);
  const auto it = panelParts.constFind(panel);
  const std::optional<QStringList> stored =
      it == panelParts.constEnd() ? std::nullopt : std::optional<QStringList>(it->toStringList());
  return {{QStringLiteral("view"), r.view},
          {QStringLiteral("source"), r.source},
          {QStringLiteral("emptyIcon"), r.emptyIcon},
          {QStringLiteral("emptyText"), r.emptyText},
          {QStringLiteral("emptyTitle"), r.emptyText.isEmpty() ? QString() : L(r.emptyText)},
          {QStringLiteral("parts"), PanelParts::restore(stored, panel)}};
}

QUrl PanelRoutes::source(const QString& view) { return PanelBody::isBuilt(view) ? PanelBody::sourceOf(view) : QUrl(); }

QStringList PanelRoutes::undeclared(const QObject* view, const QStringList& inputs) {
  QStringList out;
  if (!view) return out;
  for (const QString& name : inputs)
    if (view->metaObject()->indexOfProperty(name.toUtf8().constData()) < 0) out << name;
  return out;
}

}  // namespace pebra
