/*
 * Keeps the last known state of the permissions and renews it by testing whether the matching
 * facility can be reached. refresh() records accessibility and calendar directly, while
 * notifications and Bluetooth arrive through probe callbacks. All of them pass through set(),
 * which stores the state, signals the change and reports a new grant. Asking mostly comes down to
 * another refresh(), except that a denied kind is sent to its settings address.
 */
#include "core/Permissions.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTimer>

#include "core/UserDefaults.h"
#include "platform/DBusPeers.h"
#include "platform/NotificationServer.h"
#include "platform/X11Session.h"

namespace pebra {

namespace {

using Kind = Permissions::Kind;
constexpr auto kKindNames = std::to_array<EnumName<Kind>>({
    {Kind::accessibility, "accessibility"},
    {Kind::notifications, "notifications"},
    {Kind::calendar, "calendar"},
    {Kind::bluetooth, "bluetooth"},
});
static_assert(enumName::covers(kKindNames, Kind::bluetooth));
constexpr auto kKindRaw = enumName::raws(kKindNames);

}  // namespace

EnumNameList enumNames(Permissions::Kind) { return kKindRaw; }

QString Permissions::stateName(State state) {
  switch (state) {
    case State::notAsked: return QStringLiteral("notAsked");
    case State::granted: return QStringLiteral("granted");
    case State::denied: return QStringLiteral("denied");
  }
  return {};
}

// refresh() calls the calendar status without testing for an empty function, so this default has
// to stand until setCalendarStatus() replaces it.
Permissions::Permissions(QObject* parent)
    : QObject(parent), m_calendarStatus([] { return State::notAsked; }) {}

Permissions& Permissions::shared() {
  // Never deleted, so the reference stays valid during shutdown.
  static Permissions* instance = new Permissions;
  return *instance;
}

// None means that the kind has not been read yet, which is different from notAsked.
std::optional<Permissions::State> Permissions::state(Kind kind) const {
  const auto it = m_states.constFind(kind);
  if (it == m_states.constEnd()) return std::nullopt;
  return *it;
}

QVariantMap Permissions::statesMap() const {
  QVariantMap out;
  for (auto it = m_states.constBegin(); it != m_states.constEnd(); ++it)
    out.insert(enumName::rawValue(it.key()), stateName(it.value()));
  return out;
}

void Permissions::set(Kind kind, State state) {
  const auto it = m_states.constFind(kind);
  if (it != m_states.constEnd() && *it == state) return;
  // Noted before insert(), which may invalidate the iterator.
  const bool hadEarlier = it != m_states.constEnd();
  m_states.insert(kind, state);
  emit statesChanged();
  // A first reading only sets the starting point: granted at the first refresh() calls nothing,
  // while denied followed by granted does. An unchanged state has already returned above.
  if (state == State::granted && hadEarlier && granted) granted(kind);
}

bool Permissions::trusted() { return platform::Session::get().isX11(); }

void Permissions::refresh() {
  // Accessibility is never reported as denied.
  set(Kind::accessibility, trusted() ? State::granted : State::notAsked);
  set(Kind::calendar, m_calendarStatus());
  readBluetooth();
  // The answer may come after this object is gone, so the callback checks a QPointer first.
  QPointer<Permissions> self(this);
  platform::Notifications::get().probe([self](bool answers) {
    if (self) self->set(Kind::notifications, answers ? State::granted : State::denied);
  });
}

void Permissions::readBluetooth() {
  platform::Peers::get().probeBluez(this, [this](bool answers) {
    set(Kind::bluetooth, answers ? State::granted : State::denied);
    // Any answer ends the wait, whether ask() or a plain refresh() started the probe.
    m_askingBluetooth = false;
  });
}

void Permissions::ask(Kind kind) {
  // A kind not read yet has no state, so it does not match here and goes on to the request.
  if (state(kind) == State::denied) {
    openSettings(kind);
    return;
  }
  QPointer<Permissions> self(this);
  switch (kind) {
    case Kind::accessibility:
      // Nothing to reset and no prompt: an X11 client needs no trust. The
      // next refresh() reads the session again.
      break;
    case Kind::notifications:
      // The answer itself is ignored, because refresh() probes again and records every kind.
      platform::Notifications::get().probe([self](bool) {
        if (self) self->refresh();
      });
      break;
    case Kind::calendar:
      if (m_calendarRequest) {
        m_calendarRequest([self] {
          if (self) self->refresh();
        });
        break;
      }
      // With no request function the state is read on a later turn, so ask() returns before any
      // signal goes out.
      QTimer::singleShot(0, this, [self] {
        if (self) self->refresh();
      });
      break;
    case Kind::bluetooth:
      // Answered once the bus has said whether BlueZ is there.
      m_askingBluetooth = true;
      // refresh() leads to readBluetooth(), whose answer clears the flag set above.
      QTimer::singleShot(0, this, [self] {
        if (self) self->refresh();
      });
      break;
  }
}

void Permissions::ask(const QString& rawKind) {
  // A name that matches no kind is ignored.
  if (const auto k = enumName::fromRaw<Kind>(rawKind)) ask(*k);
}

QUrl Permissions::settingsAddress(Kind) {
  // No Linux desktop offers a settings page for any of these permissions.
  return {};
}

void Permissions::openSettings(Kind kind) {
  const QUrl address = settingsAddress(kind);
  if (address.isValid()) QDesktopServices::openUrl(address);
}

void Permissions::openSettings(const QString& rawKind) {
  if (const auto k = enumName::fromRaw<Kind>(rawKind)) openSettings(*k);
}

void Permissions::clearStale() {
  UserDefaults& defaults = UserDefaults::standard();
  // The flag is kept in the stored defaults, so it holds across runs.
  if (defaults.boolValue(QStringLiteral("staleCleared"))) return;
  defaults.setValue(QStringLiteral("staleCleared"), true);
  // Refused calendar or Bluetooth access would be reset here; Linux keeps
  // no privacy entries to reset.
}

}  // namespace pebra
