/*
 * Names the onboarding's steps and gestures, and keeps the process-wide set of gestures performed
 * so far. Gestures enter through mark(), by value or raw name, or the whole set is replaced by
 * setDone(); both report through doneChanged, which tells readers to fetch the set again.
 */
#include "settings/WelcomeTour.h"

namespace pebra {

namespace {
constexpr auto kStepNames = std::to_array<EnumName<WelcomeStep>>({
    {WelcomeStep::hello, "hello"},
    {WelcomeStep::basics, "basics"},
    {WelcomeStep::permissions, "permissions"},
    {WelcomeStep::tour, "tour"},
});
// Checks at compile time that the table matches the enum up to its last case; a step added after
// tour has to be named here too.
static_assert(enumName::covers(kStepNames, WelcomeStep::tour));
constexpr auto kStepRaw = enumName::raws(kStepNames);

using Gesture = WelcomeTour::Gesture;
constexpr auto kGestureNames = std::to_array<EnumName<Gesture>>({
    {Gesture::open, "open"},
    {Gesture::menu, "menu"},
    {Gesture::file, "file"},
    {Gesture::window, "window"},
});
static_assert(enumName::covers(kGestureNames, Gesture::window));
constexpr auto kGestureRaw = enumName::raws(kGestureNames);
}  // namespace

EnumNameList enumNames(WelcomeStep) { return kStepRaw; }
EnumNameList enumNames(WelcomeTour::Gesture) { return kGestureRaw; }

const QList<WelcomeStep>& welcomeStep::all() { return enumName::allCases<WelcomeStep>(); }

// The range is checked before the cast, which relies on the steps being numbered from 0 without
// gaps: 3 gives tour, 4 gives none.
std::optional<WelcomeStep> welcomeStep::fromRaw(int raw) {
  if (raw < 0 || raw >= all().size()) return std::nullopt;
  return WelcomeStep(raw);
}

WelcomeTour& WelcomeTour::shared() {
  static WelcomeTour* instance = new WelcomeTour;
  return *instance;
}

QStringList WelcomeTour::doneRaw() const {
  QStringList out;
  // Walks the enum rather than the set, because a QSet has no stable order.
  for (Gesture g : enumName::allCases<Gesture>())
    if (m_done.contains(g)) out << enumName::rawValue(g);
  return out;
}

void WelcomeTour::setDone(const QSet<Gesture>& done) {
  m_done = done;
  emit doneChanged();
}

void WelcomeTour::mark(Gesture gesture) {
  if (m_done.contains(gesture)) return;
  m_done.insert(gesture);
  emit doneChanged();
}

void WelcomeTour::mark(const QString& raw) {
  if (const auto g = enumName::fromRaw<Gesture>(raw)) mark(*g);
}

QString WelcomeTour::icon(Gesture gesture) {
  // There is no default case, so compilers that warn about unhandled enum values can point out a
  // new gesture.
  switch (gesture) {
    case Gesture::open: return QStringLiteral("cursorarrow");
    case Gesture::menu: return QStringLiteral("cursorarrow.click.2");
    case Gesture::file: return QStringLiteral("doc.badge.arrow.up");
    case Gesture::window: return QStringLiteral("macwindow");
  }
  return {};
}

}  // namespace pebra
