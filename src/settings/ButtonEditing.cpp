/*
 * Turns edits in the button editors into new values without keeping any state between calls. QML
 * hands in an action or a whole strip as plain data; the ButtonEditing functions decode it, let
 * ActionEditor or ButtonListEditor apply the rule, and encode the result again. Nothing is written
 * to the settings here, so an edit has no effect until the caller stores what it gets back. One
 * table ties the menu's kinds to their raw texts and to the cases of NotchAction.
 */
#include "settings/ButtonEditing.h"

#include <QJSValue>
#include <QJsonValue>
#include <array>

#include "core/Format.h"
#include "core/Localization.h"
#include "notch/strips/Strips.h"
#include "settings/SettingsForm.h"

namespace pebra {

namespace {

using Kind = ActionEditor::Kind;
using Case = NotchAction::Kind;

// One menu kind with its raw text for QML and the action case it stands for. The names can differ:
// refresh maps to refreshNowPlaying, toggleWave to toggleWaveform.
struct KindRow {
  Kind value;
  const char* raw;
  Case action;
};
// The rows must stay in the order of the enum, because row() uses the kind's value as the index:
// Kind::refresh is 4 and its row is kKinds[4].
constexpr auto kKinds = std::to_array<KindRow>({
    {Kind::openView, "openView", Case::openView},
    {Kind::launchApp, "launchApp", Case::launchApp},
    {Kind::openURL, "openURL", Case::openURL},
    {Kind::openSettings, "openSettings", Case::openSettings},
    {Kind::refresh, "refresh", Case::refreshNowPlaying},
    {Kind::toggleWave, "toggleWave", Case::toggleWaveform},
    {Kind::togglePin, "togglePin", Case::togglePin},
    {Kind::lockKeyboard, "lockKeyboard", Case::lockKeyboard},
    {Kind::none, "none", Case::none},
});
static_assert(enumName::covers(kKinds, Kind::none));
constexpr auto kKindRaw = enumName::raws(kKinds);

// There is no bounds check, so k has to be a declared enumerator.
const KindRow& row(Kind k) { return kKinds[std::size_t(k)]; }

// An object made in QML can arrive wrapped in a QJSValue, which has to be unwrapped into a plain
// map before the JSON conversion can see its fields.
std::optional<NotchAction> actionOf(const QVariant& value) {
  const QVariant v = value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
  return NotchAction::fromJson(QJsonValue::fromVariant(v));
}

QVariant plain(const NotchAction& action) { return action.toJson().toVariantMap(); }

}  // namespace

EnumNameList enumNames(ActionEditor::Kind) { return kKindRaw; }

// --- ActionEditor

ActionEditor::Kind ActionEditor::kind(const NotchAction& action) {
  for (const KindRow& r : kKinds)
    if (r.action == action.kind()) return r.value;
  // An action case without a row in the table shows as none.
  return Kind::none;
}

// The text is carried over unchanged between text kinds, whatever it meant before: launchApp with
// "abc" becomes openURL with "abc". Going through a kind without text loses it, so togglePin
// followed by openView ends at "home".
NotchAction ActionEditor::setKind(const NotchAction& action, Kind k) {
  const QString p = action.payload();
  switch (k) {
    case Kind::openView: return NotchAction::openView(p.isEmpty() ? QStringLiteral("home") : p);
    case Kind::launchApp: return NotchAction::launchApp(p);
    case Kind::openURL: return NotchAction::openURL(p);
    default: return NotchAction::make(row(k).action);
  }
}

// Empty text is accepted as well, which is why shownPage() has its own fallback to "home".
std::optional<NotchAction> ActionEditor::setParam(const NotchAction& action, const QString& t) {
  switch (action.kind()) {
    case Case::openView: return NotchAction::openView(t);
    case Case::launchApp: return NotchAction::launchApp(t);
    case Case::openURL: return NotchAction::openURL(t);
    default: return std::nullopt;
  }
}

QString ActionEditor::shownPage(const NotchAction& action) {
  return action.payload().isEmpty() ? QStringLiteral("home") : action.payload();
}

QString ActionEditor::title(Kind k) { return L(QStringLiteral("action.") + enumName::rawValue(k)); }

QString ActionEditor::prompt(Kind k) {
  // Applications are started by their XDG desktop id.
  if (k == Kind::launchApp) return QStringLiteral("desktop id (e.g. org.example.App)");
  if (k == Kind::openURL) return QStringLiteral("https://…");
  return {};
}

// --- IconPicker

const QStringList& IconPicker::symbols() {
  // Built on the first call and shared after that. The 47 symbols fill six rows of seven and leave
  // five in the last.
  static const QStringList list{
      "house", "square.grid.2x2", "music.note", "play.fill", "speaker.wave.2.fill", "calendar", "clock",
      "timer", "bell.fill", "list.bullet", "checklist", "message.fill", "envelope.fill", "phone.fill",
      "magnifyingglass", "folder.fill", "doc.fill", "photo", "camera.fill", "mic.fill", "video.fill",
      "gearshape.fill", "slider.horizontal.3", "bolt.fill", "star.fill", "heart.fill", "pin", "pin.fill",
      "eye", "arrow.clockwise", "arrow.up.left.and.arrow.down.right", "flame.fill", "moon.fill",
      "sun.max.fill", "cloud.fill", "wifi", "battery.100", "bluetooth", "link", "paperplane.fill",
      "paintbrush.fill", "command", "doc.on.clipboard", "terminal.fill", "globe", "cart.fill",
      "creditcard.fill"};
  return list;
}

// --- ButtonListEditor

NotchStrip ButtonListEditor::adding(const NotchStrip& strip) {
  // The maximum is not checked here; the caller has to ask canAdd() first.
  NotchStrip out = strip;
  out.append(NotchButton::make(QStringLiteral("house"), NotchAction::openView(QStringLiteral("home"))));
  return out;
}

// An id that no button has gives back an equal strip.
NotchStrip ButtonListEditor::removing(const NotchStrip& strip, const QString& id) {
  NotchStrip out;
  for (const NotchButton& b : strip)
    if (b.id != id) out.append(b);
  return out;
}

QString ButtonListEditor::addLabel(int count, int maxCount) {
  // The current count goes first: 3 of 8 reads "Add button (3/8)" in English.
  return format(L(QStringLiteral("settings.addButton")), {count, maxCount});
}

QString ButtonListEditor::maxText(int maxCount) { return format(L(QStringLiteral("settings.maxReached")), {maxCount}); }

// --- QML

QVariantList ButtonEditing::kindOptions() {
  QVariantList out;
  for (Kind k : enumName::allCases<Kind>()) out << SettingsForm::option(ActionEditor::title(k), enumName::rawValue(k));
  return out;
}

QString ButtonEditing::kindOf(const QVariant& action) {
  const auto a = actionOf(action);
  // The empty text is distinct from "none", which is a real kind with its own row.
  return a ? enumName::rawValue(ActionEditor::kind(*a)) : QString();
}

QString ButtonEditing::payload(const QVariant& action) {
  const auto a = actionOf(action);
  return a ? a->payload() : QString();
}

QString ButtonEditing::shownPage(const QVariant& action) {
  const auto a = actionOf(action);
  return a ? ActionEditor::shownPage(*a) : QString();
}

// An unknown kind and a kind without a text field both give the empty text, so the result can't
// tell them apart.
QString ButtonEditing::prompt(const QString& kind) {
  const auto k = enumName::fromRaw<Kind>(kind);
  return k ? ActionEditor::prompt(*k) : QString();
}

QVariant ButtonEditing::settingKind(const QVariant& action, const QString& kind) {
  const auto a = actionOf(action);
  const auto k = enumName::fromRaw<Kind>(kind);
  // Both inputs must decode before anything is built; the invalid QVariant tells the caller to
  // leave the stored action alone.
  if (!a || !k) return {};
  return plain(ActionEditor::setKind(*a, *k));
}

QVariant ButtonEditing::settingParam(const QVariant& action, const QString& text) {
  const auto a = actionOf(action);
  if (!a) return {};
  const auto changed = ActionEditor::setParam(*a, text);
  // A kind that holds no text, such as togglePin, gives the same empty answer as an action that
  // does not decode.
  return changed ? plain(*changed) : QVariant();
}

QVariantList ButtonEditing::adding(const QVariantList& buttons) {
  return Strips::stripList(ButtonListEditor::adding(Strips::stripFrom(buttons)));
}

QVariantList ButtonEditing::removing(const QVariantList& buttons, const QString& id) {
  return Strips::stripList(ButtonListEditor::removing(Strips::stripFrom(buttons), id));
}

QVariantList ButtonEditing::withSymbol(const QVariantList& buttons, int i, const QString& symbol) {
  NotchStrip strip = Strips::stripFrom(buttons);
  // The index comes from QML and may be -1 or past the end, where QList's operator[] must not be
  // used. The change is made to the local strip, so the caller's list stays as it was.
  if (i >= 0 && i < strip.size()) strip[i].symbol = symbol;
  return Strips::stripList(strip);
}

QVariantList ButtonEditing::withAction(const QVariantList& buttons, int i, const QVariant& action) {
  NotchStrip strip = Strips::stripFrom(buttons);
  const auto a = actionOf(action);
  // The decoded action is tested before it is dereferenced. If any test fails, the strip is still
  // encoded and returned, so the caller always gets a list and not undefined as from
  // settingKind().
  if (a && i >= 0 && i < strip.size()) strip[i].action = *a;
  return Strips::stripList(strip);
}

}  // namespace pebra
