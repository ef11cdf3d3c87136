#include "platform/MediaKeys.h"

#include <X11/XF86keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QCoreApplication>
#include <cstdlib>

#include "platform/X11Connection.h"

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

// The key is grabbed alone and with Caps Lock and Num Lock, so those do not
// hide it.
const uint16_t lockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
}  // namespace

X11MediaKeys::X11MediaKeys(QObject* parent) : MediaKeys(parent) {
  xcb_connection_t* c = x11::connection();
  if (!c) return;
  xcb_key_symbols_t* syms = xcb_key_symbols_alloc(c);
  if (!syms) return;
  for (int code : audioCodes + brightnessCodes) {
    xcb_keycode_t* kc = xcb_key_symbols_get_keycode(syms, keysymOf(code));
    if (!kc) continue;
    for (xcb_keycode_t* k = kc; *k != XCB_NO_SYMBOL; ++k) m_keycodes[code].append(*k);
    std::free(kc);
  }
  xcb_key_symbols_free(syms);
}

X11MediaKeys::~X11MediaKeys() {
  release();
  if (m_filtering && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11MediaKeys::grabAll(const QList<int>& codes) {
  xcb_connection_t* c = x11::connection();
  const xcb_window_t root = x11::rootWindow();
  if (!c || !root) return false;
  QList<int> fresh;
  for (int code : codes)
    if (!m_held.contains(code)) fresh.append(code);
  bool ok = true;
  QList<xcb_void_cookie_t> cookies;
  for (int code : fresh) {
    if (m_keycodes.value(code).isEmpty()) ok = false;
    for (quint8 k : m_keycodes.value(code))
      for (uint16_t mods : lockMasks)
        cookies.append(xcb_grab_key_checked(c, 0, root, mods, k, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  }
  for (const xcb_void_cookie_t& cookie : cookies) {
    if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
      ok = false;
      std::free(e);
    }
  }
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
  for (int code : codes) {
    if (!m_held.remove(code) || !c) continue;
    // Only our own grabs are removed: a key another client holds is
    // not ours to ungrab, and X ignores ungrabs of other clients' grabs.
    for (quint8 k : m_keycodes.value(code))
      for (uint16_t mods : lockMasks) xcb_ungrab_key(c, k, root, mods);
  }
  if (c) xcb_flush(c);
}

MediaKeys::Grabbed X11MediaKeys::grab(bool brightness) {
  Grabbed g;
  g.audio = grabAll(audioCodes);
  if (brightness) g.brightness = grabAll(brightnessCodes);
  return g;
}

void X11MediaKeys::release() { ungrab(QList<int>(m_held.begin(), m_held.end())); }

bool X11MediaKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || m_held.isEmpty()) return false;
  auto* ev = static_cast<xcb_generic_event_t*>(message);
  const uint8_t type = ev->response_type & 0x7f;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  auto* key = reinterpret_cast<xcb_key_press_event_t*>(ev);
  if (key->event != x11::rootWindow()) return false;
  for (int code : m_held) {
    if (!m_keycodes.value(code).contains(key->detail)) continue;
    if (type == XCB_KEY_PRESS) emit pressed(code);
    return true;  // handled keys are swallowed, up or down
  }
  return false;
}

}  // namespace pebra::platform
