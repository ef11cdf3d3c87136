/*
 * Answers the timer page's questions as static functions without state of their own: it turns
 * pointer positions into minutes, picks texts, icons and colours, and decides which phase follows.
 * Views pass modes as raw strings, which modeOf() turns into cases before the typed helpers take
 * over. startNext() and skipAndStart() are the two that act, and they do so on the PomodoroManager
 * they are handed.
 */
#include "productivity/PomodoroPage.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Format.h"
#include "core/Localization.h"
#include "productivity/PomodoroManager.h"

namespace pebra {

namespace {

// Callers decide what a missing mode means: color(), doneText() and the next-mode texts fall back
// to focus, icon() and title() give an empty string.
std::optional<PomodoroMode> modeOf(const QString& raw) { return enumName::fromRaw<PomodoroMode>(raw); }

QString titleOf(PomodoroMode mode) { return L(pomodoroMode::titleKey(mode)); }

}  // namespace

QString PomodoroPage::text(const QString& key) { return L(key); }

int PomodoroPage::dialMinutes(double x, double y) {
  const double c = kDialBox / 2;
  // Swapping the usual arguments and negating y puts zero at 12 o'clock and makes the angle grow
  // clockwise. atan2 gives negative angles on the left half, so a full turn is added there: (180,
  // 90) gives 15 minutes and (0, 90) gives 45.
  double angle = std::atan2(x - c, -(y - c));
  if (angle < 0) angle += 2 * std::numbers::pi;
  const double minutes = std::round(angle / (2 * std::numbers::pi) * 60);  // halves away from zero
  // A point just right of 12 o'clock rounds to 0 and becomes 1; one just left of it rounds to 60.
  return std::clamp(int(minutes), 1, 60);
}

bool PomodoroPage::dragCounts(const QString& mode, double dx, double dy) {
  // The distance is the straight line from the start: (6, 6) is about 8.5 and counts, (8, 0) is
  // exactly the limit and does not.
  return modeOf(mode) == PomodoroMode::custom || std::hypot(dx, dy) > kDragSlop;
}

bool PomodoroPage::onDial(double x, double y) {
  const double r = kDialBox / 2;
  return std::hypot(x - r, y - r) <= r;
}

double PomodoroPage::dialProgress(int remaining) { return std::min(remaining / 3600.0, 1.0); }

PomodoroPage::Motion PomodoroPage::progressMotion(bool dragging, bool running) {
  if (dragging) return Motion::none;
  return running ? Motion::linear : Motion::spring;
}

PomodoroMode PomodoroPage::nextAfterFinish(PomodoroMode mode) {
  return mode == PomodoroMode::focus ? PomodoroMode::shortBreak : PomodoroMode::focus;
}

QString PomodoroPage::nextAfterFinish(const QString& mode) {
  return enumName::rawValue(nextAfterFinish(modeOf(mode).value_or(PomodoroMode::focus)));
}

QString PomodoroPage::doneText(const QString& mode) {
  return format(L(QStringLiteral("pomo.done")), {titleOf(modeOf(mode).value_or(PomodoroMode::focus))});
}

QString PomodoroPage::startNextText(const QString& mode) {
  return format(L(QStringLiteral("pomo.startNext")),
                {titleOf(nextAfterFinish(modeOf(mode).value_or(PomodoroMode::focus)))});
}

void PomodoroPage::startNext(PomodoroManager* pomodoro) {
  if (!pomodoro) return;
  // The finished mode has to be read before select() replaces it, and the new one selected before
  // start().
  pomodoro->select(nextAfterFinish(pomodoro->mode()));
  pomodoro->start();
}

void PomodoroPage::skipAndStart(PomodoroManager* pomodoro) {
  if (!pomodoro) return;
  pomodoro->skip();
  pomodoro->start();
}

QString PomodoroPage::icon(PomodoroMode mode) {
  switch (mode) {
    case PomodoroMode::focus: return QStringLiteral("scope");
    case PomodoroMode::shortBreak: return QStringLiteral("cup.and.saucer.fill");
    case PomodoroMode::longBreak: return QStringLiteral("sofa.fill");
    case PomodoroMode::custom: return QStringLiteral("slider.horizontal.3");
  }
  return {};
}

QString PomodoroPage::icon(const QString& mode) {
  const auto m = modeOf(mode);
  return m ? icon(*m) : QString();
}

QColor PomodoroPage::color(const QString& mode) {
  return pomodoroMode::color(modeOf(mode).value_or(PomodoroMode::focus));
}

QString PomodoroPage::title(const QString& mode) {
  const auto m = modeOf(mode);
  return m ? titleOf(*m) : QString();
}

QVariantList PomodoroPage::modes() {
  QVariantList out;
  for (PomodoroMode m : enumName::allCases<PomodoroMode>()) {
    out << QVariantMap{{QStringLiteral("mode"), enumName::rawValue(m)},
                       {QStringLiteral("icon"), icon(m)},
                       {QStringLiteral("color"), pomodoroMode::color(m)},
                       {QStringLiteral("title"), titleOf(m)}};
  }
  return out;
}

QString PomodoroPage::minutesText(int minutes) {
  return QString::number(minutes) + QLatin1Char(' ') + L(QStringLiteral("pomo.min"));
}

double PomodoroPage::ringSide(double notchHeight) { return std::max(notchHeight - 12, 0.0); }

bool PomodoroPage::ringGlides(double from, double to, double side) {
  // With side 20 the radius is 9 and the circumference about 56.5 pixels. One second of 25 minutes
  // moves the end by 0.04 pixel, so it jumps; a change of 0.02 moves it by 1.13, so it glides. A
  // side of 2 or less gives radius 0 and no glide.
  const double radius = std::max(side - 2, 0.0) / 2;
  return std::abs(to - from) * 2 * std::numbers::pi * radius >= 1.0;
}

double PomodoroPage::trailingPad(bool showControls, double edgePad) {
  return showControls ? edgePad - 8 : edgePad;
}

}  // namespace pebra
