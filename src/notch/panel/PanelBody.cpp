/*
 * Answers what the open panel should load by searching two static tables of string literals, one
 * keyed by page id and one by the name of a root-view piece. A hit gives a folder and view name,
 * which become a QML file URL, and an input string that is parsed on each call. PanelBody works in
 * C++ types and decides between a page and the empty state. PanelRoutes wraps its answers in maps
 * for QML and adds what needs live objects or settings: the tray, the cleaned part list and the
 * translated title. Nothing is kept between calls besides the tables.
 */
#include "notch/panel/PanelBody.h"

#include <QFile>
#include <algorithm>
#include <array>

#include "core/Localization.h"
#include "core/Qml.h"
#include "notch/panel/PanelParts.h"
#include "shelf/TrayManager.h"
#include "shelf/TrayPage.h"
#include "translate/TranslateModel.h"

namespace pebra {

namespace {

// `inputs` is written in the "name=from" form that viewInputs::parse reads, and `folder` with
// `view` is what qmlFile takes.
struct PageRow {
  const char* page;
  const char* folder;
  const char* view;
  const char* inputs;
};

struct PieceRow {
  const char* folder;
  const char* view;
  const char* inputs;
};

// The routing table: page id, the view's folder and name, its inputs.
const std::array<PageRow, 11>& pageRows() {
  // The array size is part of the type, so a new row needs a higher count here and in the
  // signature. Too many rows fail to compile, while too few leave trailing rows of null pointers
  // that pages() would list as empty ids.
  static const std::array<PageRow, 11> rows{{
      {"media", "media", "MediaView", "nowPlaying=sources.nowPlaying settings=settings parts=parts style=settings.mediaStyle"},
      {"pomodoro", "productivity", "PomodoroView", "pomodoro=sources.pomodoro parts=parts"},
      {"tray", "shelf", "TrayView", "tray=tray colCount=8 rowHeight=87 rowSpacing=12 gridPad=12 maxGridHeight=300"},
      {"translate", "translate", "TranslateView", "model=sources.translate parts=parts"},
      {"bluetooth", "alerts", "BluetoothView", "manager=sources.bluetooth parts=parts editing=editing"},
      {"stats", "monitor", "SystemStatsView", "stats=sources.stats parts=parts"},
      {"screentime", "productivity", "ScreenTimeView", "st=sources.screenTime parts=parts"},
      {"notes", "productivity", "NotesView", "notes=sources.notes parts=parts textSize=settings.notesTextSize"},
      {"tasks", "productivity", "TodoView", "todo=sources.todo parts=parts start=settings.tasksStart byDue=settings.tasksByDue"},
      {"clipboard", "shelf", "ClipboardView", "clipboard=sources.clipboard columns=settings.clipboardColumns"},
      {"photos", "photos", "PhotosView", "settings=settings"},
  }};
  return rows;
}

// The root view's pieces: folder, view, inputs.
const std::array<PieceRow, 12>& pieceRows() {
  // Inputs are separated by blanks, and adjacent literals are joined without one. A line that
  // breaks inside a row's inputs must therefore end in a blank, or two inputs fuse into one.
  static const std::array<PieceRow, 12> rows{{
      {"shelf", "DropActionsContent", "controller=view.dropActions"},
      {"snapping", "SnapWindowView", "snap=view.snap"},
      {"alerts", "HUDActivityView",
       "kind=view.hud.kind value=view.hud.value token=view.hud.pulse hasNotch=form.hasNotch "
       "notchHeight=form.closedHeight"},
      {"alerts", "NotchAlertView",
       "alert=view.alerts.current notchWidth=form.closedWidth hasNotch=form.hasNotch notchHeight=form.closedHeight"},
      {"productivity", "PomodoroActivityView",
       "pomodoro=view.pomodoro notchWidth=form.closedWidth sideWidth=form.pomodoroSideWidth "
       "notchHeight=form.closedHeight showControls=settings.showPomodoroControls edgePad=form.focusEdgePad "
       "leftPad=form.focusLeftPad"},
      // The playing track only while it plays.
      {"home", "TimerActivityView",
       "end=view.timer.end|undefined info=view.nowPlaying.info?isPlaying notchWidth=form.closedWidth "
       "notchHeight=form.closedHeight timer=view.timer"},
      {"media", "LiveActivityView",
       "info=view.nowPlaying.info waveColor=waveTint.color style=view.waveformStyle "
       "showWaveform=settings.showWaveform notchWidth=form.closedWidth sideWidth=form.mediaSideWidth "
       "notchHeight=form.closedHeight gap=form.mediaGap"},
      {"notch/sides", "SidesActivityView",
       "leftItem=settings.sideLeft rightItem=settings.sideRight hasPower=view.alerts.hasPower|false "
       "powerPercent=view.alerts.powerPercent|0 powerPlugged=view.alerts.powerPlugged|false "
       "calendar=view.calendar stats=view.systemStats waterGoal=settings.waterGoal notchWidth=form.closedWidth "
       "closedHeight=form.closedHeight"},
      {"notch/strips", "BottomRow", "controller=view.controller buttons=settings.bottomButtons"},
      {"home", "HomeView",
       "settings=settings sources=view.sources controller=view.controller gap=form.homeGap"},
      {"notch/strips", "RightStrip", "controller=view.controller buttons=settings.rightButtons|[]"},
      {"notch/strips", "NotchIconButton",
       "button=button selected=selected size=form.headerButtonSize circle=true showTooltip=true "
       "controller=view.controller action=action"},
  }};
  return rows;
}

// The row whose `field` is `key`, null for none.
template <typename Row, size_t N>
const Row* find(const std::array<Row, N>& rows, const char* Row::*field, const QString& key) {
  // The pointer to member picks the column to compare, so one search serves ids and view names
  // alike. The match is exact and the first row wins.
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return key == QLatin1String(r.*field); });
  // The pointer goes into a function-local static array, so it stays valid after the call and
  // callers don't own it.
  return it == rows.end() ? nullptr : &*it;
}

template <typename Row, size_t N>
QStringList column(const std::array<Row, N>& rows, const char* Row::*field) {
  QStringList out;
  for (const Row& r : rows) out << QString::fromLatin1(r.*field);
  return out;
}

const PageRow* pageRow(const QString& panel) { return find(pageRows(), &PageRow::page, panel); }
const PieceRow* pieceRow(const QString& view) { return find(pieceRows(), &PieceRow::view, view); }

}  // namespace

QStringList PanelBody::pages() { return column(pageRows(), &PageRow::page); }
QStringList PanelBody::pieces() { return column(pieceRows(), &PieceRow::view); }

// Looks only at the table and the framework flag; whether the view's file exists is left to
// route().
QString PanelBody::pageView(const QString& panel, bool translationAvailable) {
  const PageRow* row = pageRow(panel);
  if (!row) return QStringLiteral("PanelEmpty");
  const QString view = QString::fromLatin1(row->view);
  if (view == QLatin1String("TranslateView") && !translationAvailable) return QStringLiteral("PanelEmpty");
  return view;
}

// Page views and pieces share one namespace here. A name present in both tables would resolve to
// the piece's folder, since that lookup comes second, so view names have to stay distinct across
// the tables.
QUrl PanelBody::sourceOf(const QString& view) {
  const char* folder = nullptr;
  if (const PageRow* page = find(pageRows(), &PageRow::view, view)) folder = page->folder;
  if (const PieceRow* piece = pieceRow(view)) folder = piece->folder;
  if (!folder) return {};
  return qmlFile(QString::fromLatin1(folder), view);
}

bool PanelBody::isBuilt(const QString& view) {
  const QUrl url = sourceOf(view);
  // QFile reads resources by a ":/" path rather than a qrc URL: qrc:/a/B.qml has the path
  // /a/B.qml, and the colon makes it :/a/B.qml.
  return !url.isEmpty() && QFile::exists(QLatin1Char(':') + url.path());
}

// The translation case comes first because pageView() also answers "PanelEmpty" for it, and the id
// would then get the general empty text instead of its own.
PanelBody::Route PanelBody::route(const QString& panel, bool translationAvailable) {
  if (panel == QLatin1String("translate") && !translationAvailable)
    return {QStringLiteral("PanelEmpty"), {}, QStringLiteral("translate"), QStringLiteral("translate.needs15")};
  const QString view = pageView(panel, translationAvailable);
  // pageView() names a real view only for an id that has a row, so pageRow(panel) can't be null in
  // this branch.
  if (view != QLatin1String("PanelEmpty") && isBuilt(view))
    return {view, sourceOf(view), {}, {}, viewInputs::parse(pageRow(panel)->inputs)};
  return {QStringLiteral("PanelEmpty"), {}, QStringLiteral("square.grid.2x2"), QStringLiteral("view.empty")};
}

PanelBody::Route PanelBody::route(const QString& panel) {
  return route(panel, TranslateModel::frameworkAvailable());
}

// A piece that has a row but no compiled file keeps its inputs and gets an empty source, so hosts
// must test the source, not the inputs.
PanelBody::Piece PanelBody::piece(const QString& view) {
  const PieceRow* row = pieceRow(view);
  if (!row) return {};
  return {isBuilt(view) ? sourceOf(view) : QUrl(), viewInputs::parse(row->inputs)};
}

QVariantMap PanelRoutes::route(const QString& panel, const QVariantMap& panelParts) {
  PanelBody::Route r = PanelBody::route(panel);
  // An empty `from` marks a fixed value, so this turns the path "tray" into the tray object itself
  // and the host doesn't look it up in its scope.
  for (ViewInput& i : r.inputs)
    if (i.from == QLatin1String("tray")) i = {i.name, QString(), QVariant::fromValue<QObject*>(TrayPage::tray())};
  // A missing entry and an empty list differ: for "media", no entry restores cover and player,
  // while an empty list restores just the required player.
  const auto it = panelParts.constFind(panel);
  const std::optional<QStringList> stored =
      it == panelParts.constEnd() ? std::nullopt : std::optional<QStringList>(it->toStringList());
  return {{QStringLiteral("view"), r.view},
          {QStringLiteral("source"), r.source},
          {QStringLiteral("emptyIcon"), r.emptyIcon},
          {QStringLiteral("emptyText"), r.emptyText},
          {QStringLiteral("emptyTitle"), r.emptyText.isEmpty() ? QString() : L(r.emptyText)},
          {QStringLiteral("parts"), PanelParts::restore(stored, panel)},
          {QStringLiteral("inputs"), viewInputs::toVariant(r.inputs)}};
}

QVariantMap PanelRoutes::piece(const QString& view) {
  const PanelBody::Piece p = PanelBody::piece(view);
  return {{QStringLiteral("source"), p.source}, {QStringLiteral("inputs"), viewInputs::toVariant(p.inputs)}};
}

QUrl PanelRoutes::source(const QString& view) { return PanelBody::isBuilt(view) ? PanelBody::sourceOf(view) : QUrl(); }

// Checks the static meta-object, inherited properties included; dynamic properties don't count as
// declared. A null view gives an empty list, the same answer as a view that declares every name.
QStringList PanelRoutes::undeclared(const QObject* view, const QStringList& inputs) {
  QStringList out;
  if (!view) return out;
  for (const QString& name : inputs)
    if (view->metaObject()->indexOfProperty(name.toUtf8().constData()) < 0) out << name;
  return out;
}

}  // namespace pebra
