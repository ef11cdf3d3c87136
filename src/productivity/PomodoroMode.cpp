/*
 * Maps each timer phase to its raw name, built-in length, colour and text key. The lookups are
 * plain switches over the enum and share no state, so they can be called in any order, while
 * enumNames() hands out the names built from kNames at compile time.
 */
#include "productivity/PomodoroMode.h"

namespace pebra::pomodoroMode {

namespace {

constexpr auto kNames = std::to_array<EnumName<PomodoroMode>>({
    {PomodoroMode::focus, "focus"},
    {PomodoroMode::shortBreak, "shortBreak"},
    {PomodoroMode::longBreak, "longBreak"},
    {PomodoroMode::custom, "custom"},
});
// custom is the enum's last case; a case added after it belongs in the table and takes its place
// here.
static_assert(enumName::covers(kNames, PomodoroMode::custom));
constexpr auto kRaw = enumName::raws(kNames);

}  // namespace

std::optional<int> builtInMinutes(PomodoroMode mode) {
  switch (mode) {
    case PomodoroMode::focus: return 25;
    case PomodoroMode::shortBreak: return 5;
    case PomodoroMode::longBreak: return 15;
    case PomodoroMode::custom: return std::nullopt;
  }
  // Reached for a value outside the enum, such as one cast from an int.
  return std::nullopt;
}

QColor color(PomodoroMode mode) {
  switch (mode) {
    case PomodoroMode::focus: return QColor::fromRgbF(1.0f, 0.42f, 0.28f);
    case PomodoroMode::shortBreak: return QColor::fromRgbF(0.3f, 0.6f, 1.0f);
    case PomodoroMode::longBreak: return QColor::fromRgbF(0.3f, 0.8f, 0.45f);
    case PomodoroMode::custom: return QColor::fromRgbF(0.62f, 0.46f, 0.95f);
  }
  return {};
}

QString titleKey(PomodoroMode mode) {
  switch (mode) {
    case PomodoroMode::focus: return QStringLiteral("pomo.focus");
    case PomodoroMode::shortBreak: return QStringLiteral("pomo.short");
    case PomodoroMode::longBreak: return QStringLiteral("pomo.long");
    case PomodoroMode::custom: return QStringLiteral("pomo.custom");
  }
  return {};
}

}  // namespace pebra::pomodoroMode

namespace pebra {

EnumNameList enumNames(PomodoroMode) { return pomodoroMode::kRaw; }

}  // namespace pebra
