/*
 * Reads the desktop's active window from the root window's _NET_ACTIVE_WINDOW property and sends
 * requests to change it. other() and ours() both take the answer of active() and split it by
 * whether the window belongs to this process.
 */
#include "platform/ActiveWindow.h"

#include <QGuiApplication>
#include <QWindow>

#include "platform/X11Connection.h"

namespace pebra::platform {

namespace {

bool isOurs(WindowRef window) {
  // The handle is checked first because winId() would create a native window for a QWindow that
  // has none yet.
  for (QWindow* w : QGuiApplication::allWindows())
    if (w->handle() && WindowRef(w->winId()) == window) return true;
  return false;
}

}  // namespace

std::optional<WindowRef> X11ActiveWindow::active() {
  xcb_connection_t* c = x11::connection();
  const auto id = x11::value32(c, x11::rootWindow(), x11::atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
  if (!id || *id == XCB_WINDOW_NONE) return std::nullopt;
  return WindowRef(*id);
}

std::optional<WindowRef> X11ActiveWindow::other() {
  const auto w = active();
  if (!w || isOurs(*w)) return std::nullopt;
  return w;
}

bool X11ActiveWindow::ours() {
  const auto w = active();
  return w && isOurs(*w);
}

void X11ActiveWindow::activate(WindowRef window) {
  xcb_connection_t* c = x11::connection();
  const xcb_window_t root = x11::rootWindow();
  const xcb_atom_t type = x11::atom(c, "_NET_ACTIVE_WINDOW");
  if (!c || !root || type == XCB_ATOM_NONE) return;
  xcb_client_message_event_t ev = {};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = window;
  ev.type = type;
  ev.data.data32[0] = 2;  // source indication: a pager
  ev.data.data32[1] = XCB_CURRENT_TIME;
  ev.data.data32[2] = XCB_WINDOW_NONE;
  // The request goes to the root window with the substructure masks, which is how a window manager
  // receives it.
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&ev));
  // No reply is awaited, so the request is pushed out here.
  xcb_flush(c);
}

}  // namespace pebra::platform
