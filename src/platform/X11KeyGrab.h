#pragma once

#include <xcb/xcb.h>

#include <QByteArray>
#include <QList>

namespace pebra::platform::x11 {

// A key and the modifiers held with it, as X names them.
struct KeyCombo {
  xcb_keycode_t key = 0;
  uint16_t modifiers = 0;
  friend bool operator==(const KeyCombo&, const KeyCombo&) = default;
};

// Passive grabs on the root window. Each combination is grabbed alone and
// with Caps Lock, Num Lock and both, so that neither lock hides it.
//
// Sends every grab, then collects the answers: one entry per combination,
// true when all its grabs were taken. A combination another client holds
// (BadAccess) is given back whole.
QList<bool> grabKeys(xcb_connection_t* c, xcb_window_t root, const QList<KeyCombo>& combos);
// Removes this client's grabs of the combinations; other clients' grabs of
// the same keys are left alone (X ignores them).
void ungrabKeys(xcb_connection_t* c, xcb_window_t root, const QList<KeyCombo>& combos);
// A key press or release on the root window (where passive grabs deliver
// them) from a native event of Qt's connection; none for any other event.
const xcb_key_press_event_t* rootKeyEvent(const QByteArray& eventType, void* message);
// An event's modifier keys without Caps Lock and Num Lock.
uint16_t withoutLocks(uint16_t state);

}  // namespace pebra::platform::x11
