/*
 * Decides once, at construction, which toggles this desktop can offer, then keeps the set of those
 * that are on. refresh() rebuilds that set from the colour scheme, the awake facility and the
 * settings, while flip() sends the opposite of the remembered state to the same places and then
 * updates the set without reading it back. The string overloads turn names from QML into enum
 * values first. QML sees the remembered set, so a change made elsewhere appears only after the
 * next refresh().
 */
#include "services/QuickToggles.h"

#include <array>

#include "core/Localization.h"
#include "core/Qml.h"
#include "platform/CaptureHiding.h"
#include "platform/ColorScheme.h"
#include "platform/KeepAwake.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace {
constexpr auto kToggles = std::to_array<EnumName<QuickToggle>>({
    {QuickToggle::dark, "dark"},
    {QuickToggle::nightShift, "nightShift"},
    {QuickToggle::trueTone, "trueTone"},
    {QuickToggle::awake, "awake"},
    {QuickToggle::hidden, "hidden"},
    {QuickToggle::clean, "clean"},
});
static_assert(enumName::covers(kToggles, QuickToggle::clean));
constexpr auto kToggleRaw = enumName::raws(kToggles);
}  // namespace

EnumNameList enumNames(QuickToggle) { return kToggleRaw; }

QString quickToggle::title(QuickToggle toggle) { return L(QStringLiteral("toggle.") + enumName::rawValue(toggle)); }

QuickTogglesManager::QuickTogglesManager(AppSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {
  // The switch has no default label, so a compiler that warns about unhandled cases can point out
  // a toggle added to the enum but not decided here.
  for (QuickToggle t : enumName::allCases<QuickToggle>()) {
    switch (t) {
      case QuickToggle::dark:
        if (platform::Appearance::get().available()) m_available << t;
        break;
      case QuickToggle::nightShift:
      case QuickToggle::trueTone: break;  // no such facility on this desktop
      case QuickToggle::hidden:
        if (platform::WindowCapture::get().available()) m_available << t;
        break;
      case QuickToggle::awake:
      case QuickToggle::clean: m_available << t; break;
    }
  }
  // Fills the set before the first read; nobody can be connected to onChanged yet, so the signal
  // goes unheard here.
  refresh();
}

QuickTogglesManager& QuickTogglesManager::shared() {
  static QuickTogglesManager* instance = new QuickTogglesManager(AppSettings::shared());
  return *instance;
}

QuickTogglesManager* QuickTogglesManager::create(QQmlEngine*, QJSEngine*) { return qmlShared(shared()); }

QStringList QuickTogglesManager::availableRaw() const {
  QStringList out;
  for (QuickToggle t : m_available) out << enumName::rawValue(t);
  return out;
}

QStringList QuickTogglesManager::onRaw() const {
  QStringList out;
  // Walks the enum rather than the set, because a QSet has no dependable order and QML would see
  // the names move about.
  for (QuickToggle t : enumName::allCases<QuickToggle>())
    if (m_on.contains(t)) out << enumName::rawValue(t);
  return out;
}

void QuickTogglesManager::refresh() {
  QSet<QuickToggle> now;
  platform::ColorScheme& scheme = platform::Appearance::get();
  if (scheme.available() && scheme.dark()) now << QuickToggle::dark;
  if (platform::Awake::get().held()) now << QuickToggle::awake;
  if (m_settings.hideFromCapture()) now << QuickToggle::hidden;
  // Whole sets are compared, so several toggles that changed together give one signal and an
  // unchanged state gives none.
  if (now == m_on) return;
  m_on = now;
  emit onChanged();
}

void QuickTogglesManager::flip(QuickToggle toggle) {
  // Leaves before the set is touched, so `clean` never appears in `on`; its label in the switch
  // below only completes the cases.
  if (toggle == QuickToggle::clean) return;
  // The starting point is the remembered set, not the facility: if the set lacks `awake`, this
  // asks for awake to be held, whatever happened since the last refresh().
  const bool wasOn = m_on.contains(toggle);
  const bool newState = !wasOn;
  switch (toggle) {
    case QuickToggle::dark: {
      platform::ColorScheme& scheme = platform::Appearance::get();
      if (scheme.available()) scheme.setDark(newState);
      break;
    }
    case QuickToggle::awake: platform::Awake::get().set(newState); break;
    case QuickToggle::hidden: m_settings.setHideFromCapture(newState); break;  // written to "hideFromCapture" at once
    case QuickToggle::nightShift:
    case QuickToggle::trueTone:
    case QuickToggle::clean: break;
  }
  if (wasOn) m_on.remove(toggle);
  else m_on.insert(toggle);
  emit onChanged();
}

void QuickTogglesManager::flip(const QString& toggle) {
  // A name that matches no toggle is ignored, without a signal.
  if (auto t = enumName::fromRaw<QuickToggle>(toggle)) flip(*t);
}

QString QuickTogglesManager::title(const QString& toggle) {
  const auto t = enumName::fromRaw<QuickToggle>(toggle);
  return t ? quickToggle::title(*t) : QString();
}

}  // namespace pebra
