/*
 * Finds, measures, moves and watches windows over an xcb connection of its own, mostly through the
 * window manager's EWMH properties. Public calls check trusted() first and do nothing, or return
 * an empty value, without a working connection. Events come through the socket notifier or
 * alongside replies; readEvents() passes both to handle(), which keeps m_selected, m_changed and
 * m_watched up to date. beginChanges() selects the notifications that waitForChange() looks for,
 * and endChanges() gives them up again unless the window is watched.
 */
#include "platform/WindowSystem.h"

#include <poll.h>
#include <xcb/xcb_ewmh.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>
#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "platform/X11Connection.h"
#include "platform/X11Session.h"

namespace pebra::platform {

struct X11WindowSystem::Ewmh : xcb_ewmh_connection_t {};

// Handles what replies brought along once a public call is done, so that a
// DestroyNotify read with a reply is not left in xcb's queue.
struct X11WindowSystem::Drain {
  X11WindowSystem* self;
  // Takes only what is queued already and does not read the socket. frame() has a Drain of its
  // own, so windowAt() can emit windowDestroyed in the middle of its walk.
  ~Drain() { self->readEvents(false); }
};

namespace {

// Owns a reply that xcb allocated with malloc. A null reply is fine, as free() ignores it; a copy
// would free the same reply twice, so build it in place.
template <class Reply>
struct Freed {
  Reply* r;
  ~Freed() { std::free(r); }
  Reply* operator->() const { return r; }
  explicit operator bool() const { return r != nullptr; }
};

// Rounds to the nearest pixel, halves away from zero: -2.5 becomes -3.
int px(double v) { return int(std::lround(v)); }

}  // namespace

X11WindowSystem::X11WindowSystem(const char* display) {
  // A null display means the default one, used only in an X11 session; a named display is tried in
  // any session.
  if (!display && !Session::get().isX11()) return;
  m_c = xcb_connect(display, &m_screen);
  // xcb_connect() returns an object even on failure, and it still has to be disconnected. With m_c
  // null again, trusted() stays false from here on.
  if (xcb_connection_has_error(m_c)) {
    xcb_disconnect(m_c);
    m_c = nullptr;
    return;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
  // Walks to the default screen that xcb_connect() reported; its root is the origin of the
  // coordinates used here.
  for (int i = 0; it.rem && i < m_screen; ++i) xcb_screen_next(&it);
  m_root = it.data ? it.data->root : 0;
  m_ewmh = std::make_unique<Ewmh>();
  xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(m_c, m_ewmh.get());
  if (!xcb_ewmh_init_atoms_replies(m_ewmh.get(), cookies, nullptr)) {
    m_ewmh.reset();
    xcb_disconnect(m_c);
    m_c = nullptr;
    return;
  }
  m_gtkFrameExtents = x11::atom(m_c, "_GTK_FRAME_EXTENTS");
  m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_c), QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readEvents(true); });
}

X11WindowSystem::~X11WindowSystem() {
  // The notifier goes first, because disconnecting closes the descriptor it watches. The later
  // steps are conditional, as the constructor may have stopped early.
  m_notifier.reset();
  if (m_ewmh) xcb_ewmh_connection_wipe(m_ewmh.get());
  if (m_c) xcb_disconnect(m_c);
}

// An xcb connection does not recover from an error, so once this turns false it stays false.
bool X11WindowSystem::trusted() const { return m_c && !xcb_connection_has_error(m_c); }

void X11WindowSystem::readEvents(bool fromSocket) {
  if (!m_c) return;
  // The first function also reads the socket, the second takes only events that xcb has read
  // already. Either way the event is ours to free.
  while (xcb_generic_event_t* ev = fromSocket ? xcb_poll_for_event(m_c) : xcb_poll_for_queued_event(m_c)) {
    handle(ev);
    std::free(ev);
  }
}

void X11WindowSystem::handle(xcb_generic_event_t* ev) {
  // The top bit marks events sent by another client. Masking it lets the window manager's
  // synthetic ConfigureNotify count like a real one.
  switch (ev->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(ev);
      if (m_selected.contains(e->window)) m_changed.insert(e->window);
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const xcb_window_t w = reinterpret_cast<xcb_destroy_notify_event_t*>(ev)->window;
      // The selection died with the window. It must be forgotten before updateSelection() below,
      // which would otherwise see nothing to do.
      m_selected.remove(w);
      m_changed.remove(w);
      // Taken out before updateSelection(), which reports a missing window itself when it is still
      // watched; this way the signal comes once.
      const bool watched = m_watched.remove(w);
      // The server may have given the id to a new window that is being
      // changed right now: select on it again (an error when there is none).
      if (m_changing.contains(w)) updateSelection(w);
      // Emitted last, when the sets are up to date, since a slot may call back into this object.
      if (watched) emit windowDestroyed(w);
      break;
    }
    default:
      break;  // errors of requests on windows that went away, other events
  }
}

// The flag must match the request that the cookie came from. A failed reply and a missing property
// both give an empty list, and the atoms are copied because the wipe frees them.
QList<xcb_atom_t> X11WindowSystem::atoms(xcb_get_property_cookie_t cookie, bool windowType) {
  xcb_ewmh_get_atoms_reply_t reply;
  const uint8_t ok = windowType ? xcb_ewmh_get_wm_window_type_reply(m_ewmh.get(), cookie, &reply, nullptr)
                                : xcb_ewmh_get_wm_state_reply(m_ewmh.get(), cookie, &reply, nullptr);
  if (!ok) return {};
  QList<xcb_atom_t> out(reply.atoms, reply.atoms + reply.atoms_len);
  xcb_ewmh_get_atoms_reply_wipe(&reply);
  return out;
}

QList<xcb_atom_t> X11WindowSystem::states(WindowRef window) {
  return atoms(xcb_ewmh_get_wm_state(m_ewmh.get(), window), false);
}

// Rejects this process's own windows, desktops and docks. Both requests go out before the first
// reply is awaited, which costs one round trip instead of two.
bool X11WindowSystem::eligible(WindowRef window) {
  const auto pidCookie = xcb_ewmh_get_wm_pid(m_ewmh.get(), window);
  const auto typeCookie = xcb_ewmh_get_wm_window_type(m_ewmh.get(), window);
  uint32_t pid = 0;
  const bool hasPid = xcb_ewmh_get_wm_pid_reply(m_ewmh.get(), pidCookie, &pid, nullptr);
  const QList<xcb_atom_t> types = atoms(typeCookie, true);
  if (hasPid && qint64(pid) == QCoreApplication::applicationPid()) return false;
  if (types.contains(m_ewmh->_NET_WM_WINDOW_TYPE_DESKTOP) || types.contains(m_ewmh->_NET_WM_WINDOW_TYPE_DOCK))
    return false;
  // Windows of this process that carry no process id (a window that is not
  // created yet has none to compare).
  for (QWindow* w : QGuiApplication::allWindows())
    if (w->handle() && WindowRef(w->winId()) == window) return false;
  return true;
}

// An active window of 0 means that none has the focus. An own window gives none too, not the
// window focused before it.
std::optional<WindowRef> X11WindowSystem::focusedWindow() {
  if (!trusted()) return std::nullopt;
  const Drain drain{this};
  xcb_window_t active = 0;
  if (!xcb_ewmh_get_active_window_reply(m_ewmh.get(), xcb_ewmh_get_active_window(m_ewmh.get(), m_screen), &active,
                                        nullptr) ||
      active == 0)
    return std::nullopt;
  if (!eligible(active)) return std::nullopt;
  return active;
}

// Walks a copy of the manager's stacking list from the top down and returns the first window that
// is viewable, not hidden, on the current desktop, under the point and eligible. An own window or
// a dock on top is passed over and the search goes on below it.
std::optional<WindowRef> X11WindowSystem::windowAt(const QPointF& point) {
  if (!trusted()) return std::nullopt;
  const Drain drain{this};
  xcb_ewmh_get_windows_reply_t list;
  const auto listCookie = xcb_ewmh_get_client_list_stacking(m_ewmh.get(), m_screen);
  const auto deskCookie = xcb_ewmh_get_current_desktop(m_ewmh.get(), m_screen);
  uint32_t current = 0;
  // Collected before the list can end the call, so that no reply is left behind in xcb; the
  // replies in the loop are likewise all collected before the first `continue`.
  const bool hasCurrent = xcb_ewmh_get_current_desktop_reply(m_ewmh.get(), deskCookie, &current, nullptr);
  if (!xcb_ewmh_get_client_list_stacking_reply(m_ewmh.get(), listCookie, &list, nullptr)) return std::nullopt;
  const QList<xcb_window_t> stacking(list.windows, list.windows + list.windows_len);
  xcb_ewmh_get_windows_reply_wipe(&list);
  // Bottom to top: the topmost comes last.
  for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
    const xcb_window_t w = *it;
    const auto attrCookie = xcb_get_window_attributes(m_c, w);
    const auto deskOf = xcb_ewmh_get_wm_desktop(m_ewmh.get(), w);
    const auto stateCookie = xcb_ewmh_get_wm_state(m_ewmh.get(), w);
    const Freed<xcb_get_window_attributes_reply_t> attr{xcb_get_window_attributes_reply(m_c, attrCookie, nullptr)};
    uint32_t desktop = 0;
    const bool hasDesktop = xcb_ewmh_get_wm_desktop_reply(m_ewmh.get(), deskOf, &desktop, nullptr);
    const QList<xcb_atom_t> state = atoms(stateCookie, false);
    if (!attr || attr->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    if (state.contains(m_ewmh->_NET_WM_STATE_HIDDEN)) continue;
    // 0xFFFFFFFF marks a window shown on all desktops. If either desktop is unknown, the window is
    // not ruled out.
    if (hasCurrent && hasDesktop && desktop != current && desktop != 0xFFFFFFFFu) continue;
    const auto f = frame(w);
    if (!f) continue;
    // Right and bottom edges are outside: of two windows that meet at x = 300, a point at 300
    // belongs to the right one.
    const bool inside = point.x() >= f->left() && point.x() < f->right() && point.y() >= f->top() &&
                        point.y() < f->bottom();
    if (!inside) continue;
    // Checked last because it needs another round trip, which is spent only on windows under the
    // point.
    if (!eligible(w)) continue;
    return w;
  }
  return std::nullopt;
}

// Gives the client area in root coordinates and the distances from it to the visible outer edge.
// Callers check trusted() first; none means that the window is gone.
std::optional<X11WindowSystem::Geometry> X11WindowSystem::geometry(WindowRef window) {
  const auto geoCookie = xcb_get_geometry(m_c, window);
  // The window's own position is relative to its parent, often the manager's frame, so its origin
  // is translated to the root instead.
  const auto rootCookie = xcb_translate_coordinates(m_c, window, m_root, 0, 0);
  const auto netCookie = xcb_ewmh_get_frame_extents(m_ewmh.get(), window);
  const auto gtkCookie = xcb_get_property(m_c, 0, window, m_gtkFrameExtents, XCB_ATOM_CARDINAL, 0, 4);
  const Freed<xcb_get_geometry_reply_t> geo{xcb_get_geometry_reply(m_c, geoCookie, nullptr)};
  const Freed<xcb_translate_coordinates_reply_t> origin{xcb_translate_coordinates_reply(m_c, rootCookie, nullptr)};
  xcb_ewmh_get_extents_reply_t net{}, gtk{};
  if (!xcb_ewmh_get_frame_extents_reply(m_ewmh.get(), netCookie, &net, nullptr)) net = {};
  // The same four cardinals, left, right, top, bottom.
  const Freed<xcb_get_property_reply_t> gtkReply{xcb_get_property_reply(m_c, gtkCookie, nullptr)};
  if (!gtkReply || !xcb_ewmh_get_frame_extents_from_reply(&gtk, gtkReply.r)) gtk = {};
  if (!geo || !origin) return std::nullopt;
  Geometry g;
  g.client = QRect(origin->dst_x, origin->dst_y, geo->width, geo->height);
  // The translated origin lies inside the X border, so the border counts as part of the frame on
  // each side.
  const qint64 border = geo->border_width;
  // Signed, because client-side shadows make it negative: with no manager frame or border and a
  // shadow of 26, left is -26 and the visible edge lies 26 inside the client area.
  g.extents.left = qint64(net.left) + border - qint64(gtk.left);
  g.extents.right = qint64(net.right) + border - qint64(gtk.right);
  g.extents.top = qint64(net.top) + border - qint64(gtk.top);
  g.extents.bottom = qint64(net.bottom) + border - qint64(gtk.bottom);
  g.extents.gtkLeft = gtk.left;
  g.extents.gtkTop = gtk.top;
  return g;
}

std::optional<QRectF> X11WindowSystem::frame(WindowRef window) {
  if (!trusted()) return std::nullopt;
  const Drain drain{this};
  const auto g = geometry(window);
  if (!g) return std::nullopt;
  const Extents& e = g->extents;
  // A client area at (100,130) of 800x600, with extents of 30 at the top and 1 elsewhere, gives a
  // frame at (99,100) of 802x631.
  return QRectF(double(g->client.x() - e.left), double(g->client.y() - e.top),
                double(g->client.width() + e.left + e.right), double(g->client.height() + e.top + e.bottom));
}

// The root names a check window, and a live manager's check window names itself. Asked anew for
// each configure(), so a manager that starts or quits is noticed.
bool X11WindowSystem::managed() {
  xcb_window_t check = 0, again = 0;
  if (!xcb_ewmh_get_supporting_wm_check_reply(m_ewmh.get(), xcb_ewmh_get_supporting_wm_check(m_ewmh.get(), m_root),
                                              &check, nullptr) ||
      check == 0)
    return false;
  // A manager that died leaves the property behind; its check window is gone.
  return xcb_ewmh_get_supporting_wm_check_reply(m_ewmh.get(), xcb_ewmh_get_supporting_wm_check(m_ewmh.get(), check),
                                                &again, nullptr) &&
         again == check;
}

// Asks the window manager when there is one, else configures the window directly. It does not wait
// for the outcome: the manager may apply the request late, differently or not at all.
void X11WindowSystem::configure(WindowRef window, std::optional<QPoint> position, std::optional<QSize> clientSize) {
  if (managed()) {
    int flags = 0;
    if (position) flags |= XCB_EWMH_MOVERESIZE_WINDOW_X | XCB_EWMH_MOVERESIZE_WINDOW_Y;
    if (clientSize) flags |= XCB_EWMH_MOVERESIZE_WINDOW_WIDTH | XCB_EWMH_MOVERESIZE_WINDOW_HEIGHT;
    // Fillers for a part that was not given; without its flag the manager ignores the numbers.
    const QPoint p = position.value_or(QPoint());
    const QSize s = clientSize.value_or(QSize());
    xcb_ewmh_request_moveresize_window(m_ewmh.get(), m_screen, window, XCB_GRAVITY_NORTH_WEST,
                                       XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                       xcb_ewmh_moveresize_window_opt_flags_t(flags), uint32_t(p.x()),
                                       uint32_t(p.y()), uint32_t(s.width()), uint32_t(s.height()));
  } else {
    // The server reads the values in the order of the mask bits, so x and y must come before width
    // and height.
    uint16_t mask = 0;
    uint32_t values[4];
    int n = 0;
    if (position) {
      mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
      values[n++] = uint32_t(position->x());
      values[n++] = uint32_t(position->y());
    }
    if (clientSize) {
      mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
      values[n++] = uint32_t(clientSize->width());
      values[n++] = uint32_t(clientSize->height());
    }
    xcb_configure_window(m_c, window, mask, values);
  }
  // Without the flush the request could sit in xcb's output buffer while the caller waits for its
  // effect.
  xcb_flush(m_c);
}

// Puts the visible top left corner at the given point: for (200,100) and shadows of 26 left and 23
// top it asks for (174,77).
void X11WindowSystem::setPosition(WindowRef window, const QPointF& topLeft) {
  if (!trusted()) return;
  const Drain drain{this};
  const auto g = geometry(window);
  if (!g) return;
  // North-west gravity places the manager's frame; client-side shadows lie
  // outside the outer frame.
  configure(window, QPoint(px(topLeft.x()) - int(g->extents.gtkLeft), px(topLeft.y()) - int(g->extents.gtkTop)),
            std::nullopt);
}

// Takes the visible outer size, as frame() reports it, and asks for the client size: 802x631 with
// extents of 30 at the top and 1 elsewhere becomes 800x600. With client-side shadows the extents
// are negative and the client size grows.
void X11WindowSystem::setSize(WindowRef window, const QSizeF& size) {
  if (!trusted()) return;
  const Drain drain{this};
  const auto g = geometry(window);
  if (!g) return;
  const Extents& e = g->extents;
  // X sizes are 16 bits wide and 0 is an error, hence the range; a size smaller than the
  // decorations ends at 1.
  const qint64 w = std::clamp<qint64>(px(size.width()) - e.left - e.right, 1, 65535);
  const qint64 h = std::clamp<qint64>(px(size.height()) - e.top - e.bottom, 1, 65535);
  configure(window, std::nullopt, QSize(int(w), int(h)));
}

bool X11WindowSystem::isFullScreen(WindowRef window) {
  if (!trusted()) return false;
  const Drain drain{this};
  return states(window).contains(m_ewmh->_NET_WM_STATE_FULLSCREEN);
}

void X11WindowSystem::leaveMaximized(WindowRef window) {
  if (!trusted()) return;
  const Drain drain{this};
  const QList<xcb_atom_t> state = states(window);
  // A full screen window is left as it is, even if it is maximized underneath.
  if (state.contains(m_ewmh->_NET_WM_STATE_FULLSCREEN)) return;
  if (!state.contains(m_ewmh->_NET_WM_STATE_MAXIMIZED_VERT) && !state.contains(m_ewmh->_NET_WM_STATE_MAXIMIZED_HORZ))
    return;
  // One message carries both directions, so the window is not restored in two steps.
  xcb_ewmh_request_change_wm_state(m_ewmh.get(), m_screen, window, XCB_EWMH_WM_STATE_REMOVE,
                                   m_ewmh->_NET_WM_STATE_MAXIMIZED_VERT, m_ewmh->_NET_WM_STATE_MAXIMIZED_HORZ,
                                   XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
  xcb_flush(m_c);
}

// Brings the server's event selection in line with m_watched and m_changing. It talks to the
// server only when the need changes, so repeated calls cost nothing. value() is used because
// operator[] would insert an entry.
void X11WindowSystem::updateSelection(WindowRef window) {
  const bool want = m_watched.contains(window) || m_changing.value(window) > 0;
  if (want == m_selected.contains(window)) return;
  const uint32_t mask = want ? XCB_EVENT_MASK_STRUCTURE_NOTIFY : 0;
  if (!want) {
    xcb_change_window_attributes(m_c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_c);
    m_selected.remove(window);
    return;
  }
  // A window that is gone already sends no DestroyNotify: report it now.
  xcb_generic_error_t* e =
      xcb_request_check(m_c, xcb_change_window_attributes_checked(m_c, window, XCB_CW_EVENT_MASK, &mask));
  // The check waited for the server, so the window existed when the selection was made and its end
  // will be reported.
  if (!e) {
    m_selected.insert(window);
    return;
  }
  std::free(e);
  if (m_watched.remove(window)) emit windowDestroyed(window);
}

void X11WindowSystem::beginChanges(WindowRef window) {
  if (!trusted()) return;
  // Counted, so that nested changes of one window keep the selection until the last endChanges().
  ++m_changing[window];
  // Drops a notification from before, which would otherwise pass for the answer to the coming
  // requests.
  m_changed.remove(window);
  updateSelection(window);
}

void X11WindowSystem::endChanges(WindowRef window) {
  if (!trusted()) return;
  const Drain drain{this};
  // Removing the entry at 0 matters: handle() takes a mere entry as a sign that the window is
  // being changed.
  if (--m_changing[window] <= 0) m_changing.remove(window);
  m_changed.remove(window);
  updateSelection(window);
}

// Blocks for up to `ms` until the window has been reconfigured. Without beginChanges() or watch()
// no notification is selected, and the whole time passes.
void X11WindowSystem::waitForChange(WindowRef window, int ms) {
  if (!trusted()) return;
  // The manager answers a batch of requests with a burst of notifications
  // (the client's resize, then the synthetic ones of each request): after
  // the first, the wait goes on while more follow closely.
  constexpr int kBurstGapMs = 2;
  const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
  bool seen = false;
  for (;;) {
    // Must come before poll(), which sees only the socket and not the events that xcb has already
    // taken from it.
    readEvents(true);
    if (m_changed.remove(window)) seen = true;
    const qint64 left = deadline.remainingTime();
    if (left <= 0 || xcb_connection_has_error(m_c)) return;
    pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
    // With 100 ms and notifications after 30 and 31 ms, it returns at about 33. An interrupted
    // poll or an event for another window leads to another round, with the time left computed
    // again.
    if (::poll(&fd, 1, seen ? int(std::min<qint64>(left, kBurstGapMs)) : int(left)) == 0 && seen) return;
  }
}

// If the window is already gone when watching starts, windowDestroyed is emitted inside this call.
void X11WindowSystem::watch(WindowRef window, bool on) {
  if (!trusted()) return;
  if (on)
    m_watched.insert(window);
  else
    m_watched.remove(window);
  updateSelection(window);
}

// In root coordinates. A failure gives (0,0), which cannot be told from the pointer being in the
// corner.
QPointF X11WindowSystem::pointer() {
  if (!trusted()) return {};
  const Drain drain{this};
  const Freed<xcb_query_pointer_reply_t> r{xcb_query_pointer_reply(m_c, xcb_query_pointer(m_c, m_root), nullptr)};
  if (!r) return {};
  return QPointF(r->root_x, r->root_y);
}

}  // namespace pebra::platform
