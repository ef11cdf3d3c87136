/*
 * Grabs key combinations on the X root window and hands their presses to one handler.
 * registerHotKey() translates the key and modifiers, grabs the combination and stores it with its
 * id; nativeEventFilter() later compares root key events with the stored combinations and passes
 * the id on. Registering does not install the filter: without installHandler() a combination is
 * grabbed but its presses reach no handler.
 */
#include "platform/HotKeys.h"

#include <QCoreApplication>

#include "platform/VirtualKeys.h"
#include "platform/X11Connection.h"

namespace pebra::platform {

namespace {
constexpr quint32 kCommand = 0x0100, kShift = 0x0200, kOption = 0x0800, kControl = 0x1000;
}  // namespace

X11HotKeys::~X11HotKeys() {
  QList<x11::KeyCombo> combos;
  for (const Entry& e : std::as_const(m_entries)) combos.append(e.combo);
  x11::ungrabKeys(x11::connection(), x11::rootWindow(), combos);
  if (m_filtering && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::optional<uint16_t> X11HotKeys::xModifiers(quint32 modifiers) {
  // One unknown bit refuses the whole mask, since dropping it would grab a different combination.
  // 0x0300, command with shift, gives Mod4 and Shift, 0x41.
  if (modifiers & ~(kCommand | kShift | kOption | kControl)) return std::nullopt;
  uint16_t x = 0;
  if (modifiers & kControl) x |= XCB_MOD_MASK_CONTROL;
  if (modifiers & kOption) x |= XCB_MOD_MASK_1;
  if (modifiers & kCommand) x |= XCB_MOD_MASK_4;
  if (modifiers & kShift) x |= XCB_MOD_MASK_SHIFT;
  return x;
}

bool X11HotKeys::installHandler(Handler handler) {
  if (!x11::connection() || !QCoreApplication::instance()) return false;
  m_handler = std::move(handler);
  if (!m_filtering) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_filtering = true;
  }
  return true;
}

std::optional<HotKeyRef> X11HotKeys::registerHotKey(quint32 key, quint32 modifiers, const HotKeyID& id) {
  const auto keycode = virtualKeys::toX(key);
  const auto mods = xModifiers(modifiers);
  xcb_connection_t* c = x11::connection();
  if (!keycode || !mods || !c) return std::nullopt;
  const x11::KeyCombo combo{*keycode, *mods};
  for (const Entry& e : std::as_const(m_entries))
    if (e.combo == combo) return std::nullopt;
  if (!x11::grabKeys(c, x11::rootWindow(), {combo}).value(0)) return std::nullopt;
  // Refs count up and are not reused, so a stale one finds no entry in unregisterHotKey().
  const HotKeyRef ref = m_next++;
  m_entries.insert(ref, {combo, id});
  return ref;
}

void X11HotKeys::unregisterHotKey(HotKeyRef ref) {
  const auto it = m_entries.constFind(ref);
  if (it == m_entries.constEnd()) return;
  x11::ungrabKeys(x11::connection(), x11::rootWindow(), {it->combo});
  m_entries.erase(it);
}

bool X11HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (m_entries.isEmpty()) return false;
  const xcb_key_press_event_t* key = x11::rootKeyEvent(eventType, message);
  if (!key) return false;
  // Stored combinations hold only the four modifiers of xModifiers(), so lock bits must come off
  // before the comparison.
  const x11::KeyCombo pressed{key->detail, x11::withoutLocks(key->state)};
  for (const Entry& e : std::as_const(m_entries)) {
    if (!(e.combo == pressed)) continue;
    // The mask removes the bit that marks events sent by another client. A release is swallowed
    // without a call to the handler.
    if ((key->response_type & 0x7f) == XCB_KEY_RELEASE) return true;
    // A copy: the handler may register and unregister.
    const HotKeyID id = e.id;
    return m_handler && m_handler(id) == 0;
  }
  return false;
}

}  // namespace pebra::platform
