#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace pebra {

// The focus-timer phases. The raw values of the first three are the keys of
// the pomodoroMinutes setting.
enum class PomodoroMode { focus, shortBreak, longBreak, custom };

namespace pomodoroMode {

const QList<PomodoroMode>& allCases();
QString rawValue(PomodoroMode mode);  // the case name
std::optional<PomodoroMode> fromRawValue(const QString& raw);
// 25, 5 and 15 minutes; std::nullopt for custom, whose length is the timer's own.
std::optional<int> builtInMinutes(PomodoroMode mode);
QColor color(PomodoroMode mode);
// "pomo.focus", "pomo.short", "pomo.long", "pomo.custom".
QString titleKey(PomodoroMode mode);

}  // namespace pomodoroMode

}  // namespace pebra
