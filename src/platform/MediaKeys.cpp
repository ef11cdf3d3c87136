/*
 * Turns X key events of the volume, mute and brightness keys into pressed() signals that carry a
 * media code. The constructor looks up the X key codes of each media code, and grabbing, releasing
 * and event matching all work from that table. m_held is the set of codes taken so far: grabAll()
 * adds to it, ungrab() removes from it, and nativeEventFilter() acts just on codes found in it.
 */
#include "platform/MediaKeys.h"

#include <X11/XF86keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QCoreApplication>
#include <cstdlib>

#include "platform/X11Connection.h"
#include "platform/X11KeyGrab.h"

namespace pebra::platform {

namespace {
const QList<int> audioCodes = {0, 1, 7};
const QList<int> brightnessCodes = {2, 3};

xcb_keysym_t keysymOf(int code) {
  switch (code) {
    case 0: return XF86XK_AudioRaiseVolume;
    case 1: return XF86XK_AudioLowerVolume;
    case 2: return XF86XK_MonBrightnessUp;
    case 3: return XF86XK_MonBrightnessDown;
    case 7: return XF86XK_AudioMute;
    default: return 0;
  }
}

// Every X key code of the media codes, without modifiers.
QList<x11::KeyCombo> combosOf(const QHash<int, QList<quint8>>& keycodes, const QList<int>& codes) {
  QList<x11::KeyCombo> out;
  for (int code : codes)
    for (quint8 k : keycodes.value(code)) out.append({k, 0});
  return out;
}
}  // namespace

X11MediaKeys::X11MediaKeys(QObject* parent) : MediaKeys(parent) {
  xcb_connection_t* c = x11::connection();
  if (!c) return;
  xcb_key_symbols_t* syms = xcb_key_symbols_alloc(c);
  if (!syms) return;
  for (int code : audioCodes + brightnessCodes) {
    xcb_keycode_t* kc = xcb_key_symbols_get_keycode(syms, keysymOf(code));
    if (!kc) continue;
    // One keysym may sit on several key codes; the list ends at XCB_NO_SYMBOL and is the caller's
    // to free.
    for (xcb_keycode_t* k = kc; *k != XCB_NO_SYMBOL; ++k) m_keycodes[code].append(*k);
    std::free(kc);
  }
  xcb_key_symbols_free(syms);
}

X11MediaKeys::~X11MediaKeys() {
  release();
  if (m_filtering && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Codes already held are left out of both the attempt and the rollback, so a failed call undoes
// just its own part. Asked for 0, 1 and 7 while 0 is held, a refusal of 7 gives back 1 and 7 and
// leaves 0.
bool X11MediaKeys::grabAll(const QList<int>& codes) {
  xcb_connection_t* c = x11::connection();
  const xcb_window_t root = x11::rootWindow();
  if (!c || !root) return false;
  QList<int> fresh;
  for (int code : codes)
    if (!m_held.contains(code)) fresh.append(code);
  bool ok = true;
  // A code without any key adds no combo, so grabKeys() has nothing to refuse for it; the call has
  // to fail here.
  for (int code : fresh)
    if (m_keycodes.value(code).isEmpty()) ok = false;
  if (x11::grabKeys(c, root, combosOf(m_keycodes, fresh)).contains(false)) ok = false;
  // Entered before the outcome is acted on, because ungrab() skips codes missing from m_held.
  for (int code : fresh) m_held.insert(code);
  if (!ok) {
    ungrab(fresh);
    return false;
  }
  if (!m_filtering && QCoreApplication::instance()) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_filtering = true;
  }
  return true;
}

void X11MediaKeys::ungrab(const QList<int>& codes) {
  xcb_connection_t* c = x11::connection();
  const xcb_window_t root = x11::rootWindow();
  QList<int> held;
  for (int code : codes)
    if (m_held.remove(code)) held.append(code);
  x11::ungrabKeys(c, root, combosOf(m_keycodes, held));
}

MediaKeys::Grabbed X11MediaKeys::grab(bool brightness) {
  Grabbed g;
  g.audio = grabAll(audioCodes);
  if (brightness) g.brightness = grabAll(brightnessCodes);
  return g;
}

// Works on a copy, as ungrab() removes from m_held while it walks the codes.
void X11MediaKeys::release() { ungrab(QList<int>(m_held.begin(), m_held.end())); }

bool X11MediaKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (m_held.isEmpty()) return false;
  const xcb_key_press_event_t* key = x11::rootKeyEvent(eventType, message);
  if (!key) return false;
  for (int code : m_held) {
    if (!m_keycodes.value(code).contains(key->detail)) continue;
    if ((key->response_type & 0x7f) == XCB_KEY_PRESS) emit pressed(code);
    return true;  // handled keys are swallowed, up or down
  }
  return false;
}

}  // namespace pebra::platform
