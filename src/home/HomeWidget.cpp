#include "home/HomeWidget.h"

#include <array>

#include "app/EnumNames.h"
#include "photos/PhotoDrive.h"

namespace pebra::homeWidget {

namespace {

struct Row {
  const char* raw;
  const char* icon;
};

// In declaration order.
constexpr std::array<Row, 24> kRows{{
    {"events", "calendar.badge.clock"},
    {"calendar", "calendar"},
    {"media", "music.note"},
    {"pomodoro", "timer"},
    {"tasks", "checklist"},
    {"notes", "note.text"},
    {"weather", "cloud.sun"},
    {"launcher", "square.grid.2x2"},
    {"toggles", "switch.2"},
    {"day", "sunrise"},
    {"system", "cpu"},
    {"screentime", "hourglass"},
    {"bluetooth", "dot.radiowaves.left.and.right"},
    {"clipboard", "doc.on.clipboard"},
    {"timer", "stopwatch"},
    {"clocks", "globe"},
    {"sound", "speaker.wave.2"},
    {"network", "arrow.up.arrow.down"},
    {"lunar", "moon.stars"},
    {"water", "drop"},
    {"colors", "eyedropper"},
    {"shortcuts", "square.2.layers.3d"},
    {"photos", "photo"},
    {"none", "plus"},
}};
static_assert(enumNames::covers(kRows, HomeWidget::none));

}  // namespace

const QList<HomeWidget>& allCases() {
  static const QList<HomeWidget> all = enumNames::allCases<HomeWidget>(kRows);
  return all;
}

QString rawValue(HomeWidget kind) { return enumNames::rawValue(kRows, kind); }

std::optional<HomeWidget> fromRawValue(const QString& raw) { return enumNames::fromRaw<HomeWidget>(kRows, raw); }

QString icon(HomeWidget kind) { return QString::fromLatin1(kRows[size_t(kind)].icon); }

QString titleKey(HomeWidget kind) { return QStringLiteral("widget.") + rawValue(kind); }

const QList<HomeWidget>& defaults() {
  using W = HomeWidget;
  static const QList<HomeWidget> d{W::events,   W::media,   W::pomodoro, W::tasks, W::launcher, W::toggles,
                                   W::day,      W::system,  W::clipboard, W::timer, W::sound,   W::lunar};
  return d;
}

QList<HomeWidget> offered(bool photosAvailable) {
  QList<HomeWidget> l;
  for (HomeWidget k : allCases())
    if (k != HomeWidget::photos || photosAvailable) l.append(k);
  return l;
}

const QList<HomeWidget>& offered() {
  static const QList<HomeWidget> o = offered(PhotoDrive::available());
  return o;
}

QList<HomeWidget> restore(const std::optional<QStringList>& stored) {
  if (!stored) return defaults();
  QList<HomeWidget> out = defaults();
  for (int i = 0; i < slotCount && i < stored->size(); ++i)
    if (const auto k = fromRawValue(stored->at(i))) out[i] = *k;
  return out;
}

QList<HomeWidget> placing(HomeWidget kind, int index, const QList<HomeWidget>& list) {
  if (index < 0 || index >= list.size()) return list;
  QList<HomeWidget> out = list;
  if (kind != HomeWidget::none) {
    const qsizetype j = out.indexOf(kind);
    if (j >= 0) {
      out.swapItemsAt(j, index);
      return out;
    }
  }
  out[index] = kind;
  return out;
}

QStringList rawValues(const QList<HomeWidget>& kinds) {
  QStringList l;
  for (HomeWidget k : kinds) l.append(rawValue(k));
  return l;
}

}  // namespace pebra::homeWidget
