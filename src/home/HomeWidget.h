#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/EnumNames.h"

namespace pebra {

// What one slot of the home board shows. `none` marks an empty slot.
enum class HomeWidget {
  events,
  calendar,
  media,
  pomodoro,
  tasks,
  notes,
  weather,
  launcher,
  toggles,
  day,
  system,
  screentime,
  bluetooth,
  clipboard,
  timer,
  clocks,
  sound,
  network,
  lunar,
  water,
  colors,
  shortcuts,
  photos,
  none,
};
EnumNameList enumNames(HomeWidget);  // the case names

namespace homeWidget {

constexpr int slotCount = 12;

QString icon(HomeWidget kind);      // symbol name
QString titleKey(HomeWidget kind);  // "widget." + raw value

// The default board, 12 kinds in slot order.
const QList<HomeWidget>& defaults();
// The kinds the slot menu offers: every kind, without photos when no photo
// server is configured. Computed once per process.
const QList<HomeWidget>& offered();
QList<HomeWidget> offered(bool photosAvailable);

// Exactly 12 kinds from a stored list of raw values: slot i takes the i-th
// text when it names a kind, else the default of slot i. No list gives the
// defaults; texts after the twelfth are ignored.
QList<HomeWidget> restore(const std::optional<QStringList>& stored);

// The list after putting kind into slot index: an index out of range changes
// nothing; a kind already on the board swaps places with the slot's kind;
// otherwise the slot's kind is replaced. `none` only empties the slot.
QList<HomeWidget> placing(HomeWidget kind, int index, const QList<HomeWidget>& list);

QStringList rawValues(const QList<HomeWidget>& kinds);

}  // namespace homeWidget

}  // namespace pebra
