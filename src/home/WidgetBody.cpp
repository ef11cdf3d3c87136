/*
 * Maps a widget kind to its QML view and the inputs the view is to be given, from one static
 * table. route() finds the row, resolves the view's file and parses the input text; openPage()
 * searches those parsed inputs, and WidgetRoutes::route() offers the same result to QML by the
 * kind's raw name.
 */
#include "home/WidgetBody.h"

#include <QFile>
#include <algorithm>
#include <array>

#include "core/EnumNames.h"
#include "core/Qml.h"

namespace pebra {

namespace {

// The pointers refer to string literals, so a row owns nothing; a null view marks the kind without
// a widget.
struct Row {
  HomeWidget kind;
  const char* folder;
  const char* view;
  const char* inputs;  // "name=from" pairs, separated by blanks
};

using W = HomeWidget;

// One row per kind.
const std::array<Row, 24>& table() {
  // The array size has to match the number of rows: a spare element would be zeroed and become the
  // last row, which rowOf() uses as its fallback.
  static const std::array<Row, 24> rows{{
      {W::events, "home", "EventsWidget", "calendar=sources.calendar"},
      {W::calendar, "home", "CalendarWidget", ""},
      {W::media, "home", "MediaWidget", "nowPlaying=sources.nowPlaying settings=settings open=page:media"},
      {W::pomodoro, "home", "PomodoroWidget", "pomodoro=sources.pomodoro"},
      {W::tasks, "home", "TasksWidget", "todo=sources.todo open=page:tasks"},
      {W::notes, "home", "NotesWidget", "notes=sources.notes open=page:notes"},
      {W::weather, "home", "WeatherWidget", "settings=settings"},
      {W::launcher, "home", "LauncherWidget", "settings=settings launched=launched"},
      {W::toggles, "home", "TogglesWidget", "lockKeyboard=lockKeyboard"},
      {W::day, "home", "DayWidget", "settings=settings"},
      {W::system, "home", "SystemWidget", "stats=sources.stats"},
      {W::screentime, "home", "ScreenTimeWidget", "screenTime=sources.screenTime"},
      {W::bluetooth, "home", "BluetoothWidget", "bluetooth=sources.bluetooth"},
      {W::clipboard, "home", "ClipboardWidget", "clipboard=sources.clipboard open=page:clipboard"},
      {W::timer, "home", "TimerWidget", ""},
      {W::clocks, "home", "ClocksWidget", "settings=settings"},
      {W::sound, "home", "SoundWidget", ""},
      {W::network, "home", "NetworkWidget", "stats=sources.stats"},
      {W::lunar, "home", "LunarWidget", ""},
      {W::water, "home", "WaterWidget", "settings=settings"},
      {W::colors, "home", "ColorsWidget", "close=launched"},
      {W::shortcuts, "home", "ShortcutsWidget", ""},
      {W::photos, "photos", "PhotosWidget", "settings=settings open=page:photos"},
      {W::none, nullptr, nullptr, ""},
  }};
  return rows;
}

const Row& rowOf(HomeWidget kind) {
  const auto& rows = table();
  const auto it = std::find_if(rows.begin(), rows.end(), [kind](const Row& r) { return r.kind == kind; });
  // A kind without a row is treated as the last one, so `none` must stay at the end.
  return it == rows.end() ? rows.back() : *it;
}

}  // namespace

WidgetBody::Route WidgetBody::route(HomeWidget kind) {
  const Row& row = rowOf(kind);
  Route r;
  if (!row.view) return r;
  r.view = QString::fromLatin1(row.view);
  const QUrl url = qmlFile(QString::fromLatin1(row.folder), r.view);
  // Resource files are opened as ":/path", hence the colon before the URL's path. If the file is
  // absent, source stays empty while view and inputs are still filled.
  if (QFile::exists(QLatin1Char(':') + url.path())) r.source = url;
  r.inputs = viewInputs::parse(row.inputs);
  return r;
}

QString WidgetBody::openPage(HomeWidget kind) {
  // The first "page:" input wins, and mid(5) drops that prefix: "open=page:media" gives "media".
  for (const Input& i : route(kind).inputs)
    if (i.from.startsWith(QLatin1String("page:"))) return i.from.mid(5);
  return {};
}

QVariantMap WidgetRoutes::route(const QString& kind) {
  const WidgetBody::Route r = WidgetBody::route(enumName::fromRaw<HomeWidget>(kind).value_or(HomeWidget::none));
  return {{QStringLiteral("view"), r.view},
          {QStringLiteral("source"), r.source},
          {QStringLiteral("inputs"), viewInputs::toVariant(r.inputs)}};
}

}  // namespace pebra
