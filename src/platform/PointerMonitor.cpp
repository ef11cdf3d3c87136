/*
 * Follows raw XInput2 pointer events through Qt's native event filter and passes them on as
 * signals. start() looks up the extension's opcode, selects the events and installs the filter, in
 * that order. The filter updates the held buttons and the motion time at once but queues the
 * signals, so listeners run from the event loop and not inside the filter. It returns false
 * throughout, which leaves the events to Qt as well.
 */
#include "platform/PointerMonitor.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>
#include <cstdlib>

#include "platform/X11Connection.h"
#include "platform/X11RawEvents.h"

namespace pebra::platform {

XInputPointerMonitor::XInputPointerMonitor(QObject* parent) : PointerMonitor(parent) {}

XInputPointerMonitor::~XInputPointerMonitor() {
  if (!m_started || !QCoreApplication::instance()) return;
  QCoreApplication::instance()->removeNativeEventFilter(this);
  x11::selectRawEvents(this, 0);
}

bool XInputPointerMonitor::start() {
  if (m_started) return true;
  m_opcode = x11::xinputOpcode();
  if (m_opcode < 0) return false;
  if (!x11::selectRawEvents(this, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                                      XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE))
    return false;
  QCoreApplication::instance()->installNativeEventFilter(this);
  m_started = true;
  return true;
}

QPointF XInputPointerMonitor::position() const { return m_telling > 0 ? m_reported : QCursor::pos(); }

bool XInputPointerMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  auto* ev = static_cast<xcb_generic_event_t*>(message);
  if ((ev->response_type & 0x7f) != XCB_GE_GENERIC) return false;
  auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(ev);
  // Other extensions send generic events too; the opcode tells them apart.
  if (ge->extension != m_opcode) return false;
  if (ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS || ge->event_type == XCB_INPUT_RAW_BUTTON_RELEASE) {
    const auto* b = reinterpret_cast<xcb_input_raw_button_press_event_t*>(ev);
    if (b->detail < 1 || b->detail > 3) return false;  // wheel steps are buttons 4..7
    const bool down = ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS;
    const qint64 time = unwrap(b->time);
    // Left has the value 2, middle 4 and right 8, so left and right together make m_held 10.
    const unsigned bit = 1u << b->detail;
    const unsigned held = down ? (m_held | bit) : (m_held & ~bit);
    // An event that changes no bit, say a second device pressing the same button, is not reported.
    if (held == m_held) return false;
    m_held = held;
    QMetaObject::invokeMethod(this, &PointerMonitor::buttonsChanged, Qt::QueuedConnection);
    if (down && b->detail != 2) QMetaObject::invokeMethod(this, &PointerMonitor::pressed, Qt::QueuedConnection);
    if (b->detail == 1) {
      // Asked now: what happens after this event may change the windows'
      // shapes before the report is read.
      const bool own = down && overOwnWindow();
      QMetaObject::invokeMethod(this, [this, down, time, own] { emit leftButton(down, time, own); },
                                Qt::QueuedConnection);
    }
    // Movements after the button are reported after it.
    m_reportQueued = false;
    return false;
  }
  if (ge->event_type != XCB_INPUT_RAW_MOTION) return false;
  m_motionTime = unwrap(reinterpret_cast<xcb_input_raw_motion_event_t*>(ev)->time);
  if (!m_reportQueued) {
    m_reportQueued = true;
    QMetaObject::invokeMethod(this, &XInputPointerMonitor::report, Qt::QueuedConnection);
  }
  return false;
}

// Example: after 4294967000 a time of 200 is so far back that it must be a wrap, so the epoch
// grows by 4294967296 and the result is 4294967496, 496 ms later. A small step back, as from 5000
// to 4990, leaves the epoch alone.
qint64 XInputPointerMonitor::unwrap(quint32 time) {
  // Server time is 32 bits of milliseconds and wraps after 49.7 days.
  if (time < m_lastTime && m_lastTime - time > 0x80000000u) m_epoch += qint64(1) << 32;
  m_lastTime = time;
  return m_epoch + time;
}

bool XInputPointerMonitor::overOwnWindow() const {
  xcb_connection_t* c = x11::connection();
  const xcb_window_t root = x11::rootWindow();
  if (!c || !root) return false;
  xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
  // The reply's child is the root's direct child under the pointer, so a framed window shows up as
  // its frame.
  const xcb_window_t top = p && p->same_screen ? p->child : XCB_WINDOW_NONE;
  std::free(p);
  if (top == XCB_WINDOW_NONE) return false;
  // Each shown window of this process up to its ancestor below the root
  // (the window manager's frame, or itself when it has none).
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    // Checked before winId(), which would create a native window for one that has none yet.
    if (!w->isVisible() || !w->handle()) continue;
    xcb_window_t at = xcb_window_t(w->winId());
    // Climbs at most eight levels; a failed query gives XCB_WINDOW_NONE and ends the climb.
    for (int depth = 0; depth < 8 && at != XCB_WINDOW_NONE; ++depth) {
      if (at == top) return true;
      xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
      const xcb_window_t parent = tree ? tree->parent : XCB_WINDOW_NONE;
      std::free(tree);
      if (parent == root) break;
      at = parent;
    }
  }
  return false;
}

void XInputPointerMonitor::report() {
  // Cleared before the signals, so that movement during a listener's work queues a fresh report.
  m_reportQueued = false;
  const qint64 time = m_motionTime;
  m_reported = QCursor::pos();
  // A counter and not a flag: a listener that runs a nested event loop can bring on another
  // report() before this one ends.
  ++m_telling;
  emit moved();
  emit movedAt(time);
  --m_telling;
}

}  // namespace pebra::platform
