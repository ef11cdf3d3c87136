#include "platform/KeyboardGrab.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <cstdlib>

#include "platform/X11Connection.h"

namespace pebra::platform {

X11KeyboardGrab::~X11KeyboardGrab() { release(); }

bool X11KeyboardGrab::available() const { return x11::connection() != nullptr; }

bool X11KeyboardGrab::grab() {
  if (m_held) return true;
  xcb_connection_t* c = x11::connection();
  const xcb_window_t root = x11::rootWindow();
  if (!c || !root) return false;
  // owner_events false: every key is reported to the root window, whatever
  // window has the focus.
  const xcb_grab_keyboard_cookie_t cookie =
      xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(c, cookie, nullptr);
  const bool ok = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(reply);
  if (!ok) return false;
  m_held = true;
  // Installed last, so it runs before every filter installed earlier.
  QCoreApplication::instance()->installNativeEventFilter(this);
  return true;
}

void X11KeyboardGrab::release() {
  if (!m_held) return;
  m_held = false;
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  if (xcb_connection_t* c = x11::connection()) {
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    // A round trip, so the server has let go when this returns.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }
}

bool X11KeyboardGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (!m_held || eventType != "xcb_generic_event_t") return false;
  const uint8_t type = static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f;
  return type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE;
}

}  // namespace pebra::platform
