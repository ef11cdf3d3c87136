#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

#include "core/EnumNames.h"

namespace pebra {

// The focus-timer phases. The raw values of the first three are the keys of
// the pomodoroMinutes setting.
enum class PomodoroMode { focus, shortBreak, longBreak, custom };
EnumNameList enumNames(PomodoroMode);  // the case names

namespace pomodoroMode {

// 25, 5 and 15 minutes; std::nullopt for custom, whose length is the timer's own.
std::optional<int> builtInMinutes(PomodoroMode mode);
QColor color(PomodoroMode mode);
// "pomo.focus", "pomo.short", "pomo.long", "pomo.custom".
QString titleKey(PomodoroMode mode);

}  // namespace pomodoroMode

}  // namespace pebra
