/*
 * Turns panel hints, shapes and a background colour into X requests on Qt's connection, and tests
 * whether translucency is possible. Hints are written as window properties and, for a visible
 * window, also sent to the root window as messages. Both shape setters share setShape(), which
 * converts regions to device pixels. The setters flush at their end, because requests queued in
 * xcb would otherwise wait for a later flush.
 */
#include "platform/X11WindowShaper.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QList>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/X11Connection.h"

namespace pebra::platform {

namespace {

using Free = decltype(&std::free);
template <class T>
using Reply = std::unique_ptr<T, Free>;
// Takes ownership of a malloc'ed xcb reply and frees it at scope exit. A null reply stays null, so
// callers test the pointer before reading.
template <class T>
Reply<T> reply(T* r) {
  return Reply<T>(r, &std::free);
}

bool hasShape(xcb_connection_t* c) {
  // xcb caches and owns this extension data, so it must not be freed or wrapped in Reply.
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shape_id);
  return ext && ext->present;
}

// Sends an EWMH request about a mapped window to the root window.
void sendRootMessage(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, uint32_t d0, uint32_t d1,
                     uint32_t d2) {
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = window;
  ev.type = type;
  ev.data.data32[0] = d0;
  ev.data.data32[1] = d1;
  ev.data.data32[2] = d2;
  ev.data.data32[3] = 1;  // source: an application
  // The two substructure masks route the event to the window manager, which selects them on the
  // root window.
  xcb_send_event(c, 0, x11::rootWindow(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ev));
}

// Replaces the whole shape of the given kind. An empty region sends zero rectangles, which leaves
// an empty shape rather than restoring the default one.
void setShape(QWindow& window, xcb_shape_sk_t kind, const QRegion& region) {
  xcb_connection_t* c = x11::connection();
  if (!c || !hasShape(c)) return;
  const qreal dpr = window.devicePixelRatio();
  std::vector<xcb_rectangle_t> rects;
  rects.reserve(size_t(region.rectCount()));
  for (const QRect& r : region) {
    // Rounds outwards so that no partly covered pixel is lost: x 1 and width 3 at ratio 1.5 span
    // 1.5 to 6, giving x 1 and width 5. Neighbouring results may overlap, which the unsorted
    // ordering below permits.
    const QRect px = QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toAlignedRect();
    rects.push_back({int16_t(px.x()), int16_t(px.y()), uint16_t(px.width()), uint16_t(px.height())});
  }
  xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, xcb_window_t(window.winId()), 0, 0,
                       uint32_t(rects.size()), rects.data());
  xcb_flush(c);
}

}  // namespace

void X11WindowShaper::setPanelHints(QWindow& window) {
  xcb_connection_t* c = x11::connection();
  if (!c) return;
  // winId() creates the native window if there is none yet, so the hints can be written before the
  // first show.
  const auto win = xcb_window_t(window.winId());
  const xcb_atom_t wmType = x11::atom(c, "_NET_WM_WINDOW_TYPE");
  const xcb_atom_t dock = x11::atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, wmType, XCB_ATOM_ATOM, 32, 1, &dock);

  const xcb_atom_t netState = x11::atom(c, "_NET_WM_STATE");
  // The order and even count matter: the messages below send these atoms in pairs, and an odd last
  // one would be skipped.
  const QList<xcb_atom_t> wanted = {
      x11::atom(c, "_NET_WM_STATE_ABOVE"), x11::atom(c, "_NET_WM_STATE_STICKY"),
      x11::atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), x11::atom(c, "_NET_WM_STATE_SKIP_PAGER")};
  // Merge with what is there (Qt writes its own states before mapping).
  QList<xcb_atom_t> states;
  if (auto r = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, win, netState, XCB_ATOM_ATOM, 0, 1024),
                                            nullptr));
      r && r->format == 32 && r->type == XCB_ATOM_ATOM) {
    const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    // The length is in bytes and an atom takes four, so 12 bytes hold three states.
    const int n = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < n; ++i) states.append(v[i]);
  }
  for (xcb_atom_t a : wanted)
    if (!states.contains(a)) states.append(a);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netState, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                      states.constData());

  const xcb_atom_t desktop = x11::atom(c, "_NET_WM_DESKTOP");
  // EWMH reads this desktop number as all desktops.
  const uint32_t all = 0xFFFFFFFF;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);

  // Window managers read these properties when a window is mapped; afterwards they own the state
  // and expect requests. The leading 1 in the state messages means add, so states already set
  // stay.
  if (window.isVisible()) {
    // A mapped window asks the window manager instead.
    for (int i = 0; i + 1 < wanted.size(); i += 2) sendRootMessage(c, win, netState, 1, wanted[i], wanted[i + 1]);
    // In this message the source indication is the second value, hence the 1 there.
    sendRootMessage(c, win, desktop, all, 1, 0);
  }
  xcb_flush(c);
}

void X11WindowShaper::setBoundingShape(QWindow& window, const QRegion& region) {
  setShape(window, XCB_SHAPE_SK_BOUNDING, region);
}

void X11WindowShaper::setInputShape(QWindow& window, const QRegion& region) {
  setShape(window, XCB_SHAPE_SK_INPUT, region);
}

void X11WindowShaper::setBackground(QWindow& window, const QColor& color) {
  xcb_connection_t* c = x11::connection();
  if (!c) return;
  // The 24-bit true-colour visual Qt gives opaque windows.
  const QRgb rgb = color.rgb();
  // Packs red, green and blue from high to low and drops alpha: red 0x10, green 0x20, blue 0x30
  // become 0x102030.
  const uint32_t pixel = (uint32_t(qRed(rgb)) << 16) | (uint32_t(qGreen(rgb)) << 8) | uint32_t(qBlue(rgb));
  const auto win = xcb_window_t(window.winId());
  xcb_change_window_attributes(c, win, XCB_CW_BACK_PIXEL, &pixel);
  // A new background pixel does not repaint by itself. Zero width and height extend the clear to
  // the window's edges.
  xcb_clear_area(c, 0, win, 0, 0, 0, 0);
  xcb_flush(c);
}

bool X11WindowShaper::compositing() const {
  xcb_connection_t* c = x11::connection();
  if (!c) return false;
  const xcb_window_t root = x11::rootWindow();
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  // Counts along with the iterator because the compositor's selection name ends in the screen
  // number.
  int number = 0;
  const xcb_screen_t* screen = nullptr;
  for (; it.rem; xcb_screen_next(&it), ++number) {
    if (it.data->root == root) {
      screen = it.data;
      break;
    }
  }
  if (!screen) return false;

  // A compositing manager announces itself by owning this selection, _NET_WM_CM_S0 for screen 0.
  // No owner means none is running.
  const xcb_atom_t cm = x11::atom(c, "_NET_WM_CM_S" + QByteArray::number(number));
  auto owner = reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, cm), nullptr));
  if (!owner || owner->owner == XCB_NONE) return false;

  // A running compositor is not enough: without a true-colour visual of depth 32 a window has no
  // alpha channel to blend.
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    if (d.data->depth != 32) continue;
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return true;
  }
  return false;
}

}  // namespace pebra::platform
