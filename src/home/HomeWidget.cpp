/*
 * Holds the name and symbol of each widget kind in one table and works out what the board's slots
 * contain. The table is indexed by the enum's value, and the raw names in it also serve as the
 * enum's names elsewhere. restore() turns stored texts into a full board, placing() derives a
 * changed board from a given one, and rawValues() turns a board back into texts. The lists passed
 * in are never modified.
 */
#include "home/HomeWidget.h"

#include <array>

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
// none is the last enumerator, with value 23, and belongs to the 24th row. A new kind goes before
// it, with its row at the same position, because icon() looks rows up by value alone.
static_assert(enumName::covers(kRows, HomeWidget::none));
constexpr auto kRaw = enumName::raws(kRows);

}  // namespace

QString icon(HomeWidget kind) { return QString::fromLatin1(kRows[size_t(kind)].icon); }

QString titleKey(HomeWidget kind) { return QStringLiteral("widget.") + enumName::rawValue(kind); }

const QList<HomeWidget>& defaults() {
  using W = HomeWidget;
  static const QList<HomeWidget> d{W::events,   W::media,   W::pomodoro, W::tasks, W::launcher, W::toggles,
                                   W::day,      W::system,  W::clipboard, W::timer, W::sound,   W::lunar};
  return d;
}

QList<HomeWidget> offered(bool photosAvailable) {
  QList<HomeWidget> l;
  for (HomeWidget k : enumName::allCases<HomeWidget>())
    if (k != HomeWidget::photos || photosAvailable) l.append(k);
  return l;
}

const QList<HomeWidget>& offered() {
  // Availability is asked once, on the first call; a later change shows only after a restart.
  static const QList<HomeWidget> o = offered(PhotoDrive::available());
  return o;
}

QList<HomeWidget> restore(const std::optional<QStringList>& stored) {
  if (!stored) return defaults();
  // Starting from the defaults fills the gaps: with {"notes", "bogus"} slot 0 becomes notes, slot
  // 1 stays media and the rest keep their defaults.
  QList<HomeWidget> out = defaults();
  for (int i = 0; i < slotCount && i < stored->size(); ++i)
    if (const auto k = enumName::fromRaw<HomeWidget>(stored->at(i))) out[i] = *k;
  return out;
}

QList<HomeWidget> placing(HomeWidget kind, int index, const QList<HomeWidget>& list) {
  if (index < 0 || index >= list.size()) return list;
  QList<HomeWidget> out = list;
  // none may fill several slots, so it is not searched for; a swap would only move the gap. Other
  // kinds are: placing media in slot 0 of the default board finds it in slot 1 and moves events
  // there.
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
  for (HomeWidget k : kinds) l.append(enumName::rawValue(k));
  return l;
}

}  // namespace pebra::homeWidget

namespace pebra {

EnumNameList enumNames(HomeWidget) { return homeWidget::kRaw; }

}  // namespace pebra
