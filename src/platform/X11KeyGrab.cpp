/*
 * Takes and releases root-window key grabs in four lock variants per combination, and recognises
 * the key events they deliver. grabKeys() sends its whole batch before checking any answer, then
 * hands partly refused combinations to ungrabKeys(). Events that pass rootKeyEvent() carry a state
 * that withoutLocks() reduces to plain modifiers.
 */
#include "platform/X11KeyGrab.h"

#include <cstdlib>

#include "platform/X11Connection.h"

namespace pebra::platform::x11 {

namespace {
constexpr uint16_t kLocks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
// The four entries match the stride of 4 with which grabKeys() indexes its cookies.
constexpr uint16_t kLockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, kLocks};
}  // namespace

QList<bool> grabKeys(xcb_connection_t* c, xcb_window_t root, const QList<KeyCombo>& combos) {
  QList<bool> taken(combos.size(), false);
  if (!c || !root) return taken;
  QList<xcb_void_cookie_t> cookies;
  cookies.reserve(combos.size() * 4);
  for (const KeyCombo& k : combos)
    for (uint16_t lock : kLockVariants)
      cookies.append(xcb_grab_key_checked(c, 0, root, uint16_t(k.modifiers | lock), k.key, XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC));
  QList<KeyCombo> refused;
  for (qsizetype i = 0; i < combos.size(); ++i) {
    bool ok = true;
    // Combination 2, variant 3 has cookie 11. The loop goes on after a refusal so that each
    // cookie's error is collected and freed.
    for (int v = 0; v < 4; ++v) {
      if (xcb_generic_error_t* e = xcb_request_check(c, cookies[i * 4 + v])) {
        ok = false;
        std::free(e);
      }
    }
    taken[i] = ok;
    if (!ok) refused.append(combos[i]);
  }
  ungrabKeys(c, root, refused);
  return taken;
}

void ungrabKeys(xcb_connection_t* c, xcb_window_t root, const QList<KeyCombo>& combos) {
  if (!c || !root || combos.isEmpty()) return;
  for (const KeyCombo& k : combos)
    for (uint16_t lock : kLockVariants) xcb_ungrab_key(c, k.key, root, uint16_t(k.modifiers | lock));
  xcb_flush(c);
}

const xcb_key_press_event_t* rootKeyEvent(const QByteArray& eventType, void* message) {
  if (eventType != "xcb_generic_event_t") return nullptr;
  const auto* ev = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events sent by a client, so it is masked off before comparing types.
  const uint8_t type = ev->response_type & 0x7f;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return nullptr;
  // Press and release events share one layout.
  const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(ev);
  return key->event == rootWindow() ? key : nullptr;
}

// Control (0x04) with Num Lock (0x10) and button 1 (0x100) arrives as 0x114 and leaves as 0x04.
uint16_t withoutLocks(uint16_t state) {
  // The low eight bits are the modifiers; pointer buttons sit above them.
  return uint16_t(state & 0xff & ~kLocks);
}

}  // namespace pebra::platform::x11
