/*
 * Reaches the X server through the connection Qt already holds. rootWindow() fetches that
 * connection itself, while atom() and value32() work on whichever one they are given and block for
 * one reply. Failure comes back as a null, zero or empty result, and replies are freed before
 * returning.
 */
#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <cstdlib>

namespace pebra::platform::x11 {

xcb_connection_t* connection() {
  auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return app ? app->connection() : nullptr;
}

xcb_window_t rootWindow() {
  xcb_connection_t* c = connection();
  if (!c) return 0;
  // The default screen is the number after the dot in DISPLAY (":0.1").
  int screen = 0;
  const QByteArray display = qgetenv("DISPLAY");
  // Looking only after the last colon skips dots in a host name: in "a.b:0.1" the colon is at 3,
  // the dot at 5, the screen 1.
  const int colon = display.lastIndexOf(':');
  const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
  if (dot >= 0) screen = display.mid(dot + 1).toInt();
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  xcb_window_t first = it.data ? it.data->root : 0;
  for (int i = 0; it.rem; ++i, xcb_screen_next(&it))
    if (i == screen) return it.data->root;
  // A screen number past the end falls back to the first root.
  return first;
}

xcb_atom_t atom(xcb_connection_t* c, const QByteArray& name) {
  if (!c) return XCB_ATOM_NONE;
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr);
  if (!r) return XCB_ATOM_NONE;
  const xcb_atom_t a = r->atom;
  std::free(r);
  return a;
}

std::optional<uint32_t> value32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  if (!c || !window || property == XCB_ATOM_NONE) return std::nullopt;
  // The length counts 32-bit units, so 1 fetches at most four bytes.
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1), nullptr);
  if (!r) return std::nullopt;
  std::optional<uint32_t> out;
  if (r->type == type && r->format == 32 && xcb_get_property_value_length(r) >= 4)
    out = *static_cast<const uint32_t*>(xcb_get_property_value(r));
  std::free(r);
  return out;
}

}  // namespace pebra::platform::x11
