/*
 * Picks C, Escape and left button presses out of the raw XInput events that pass through Qt's
 * native event filter. start() finds the extension's opcode, selects the events and then installs
 * the filter, which uses the opcode to tell them from other extensions' events. Matches are
 * signalled through queued calls, so listeners run after the filter has returned. The filter
 * returns false on every path, leaving the events to Qt as well.
 */
#include "platform/CopyKeys.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QCoreApplication>
#include <QCursor>
#include <QMetaObject>
#include <cstdlib>

#include "platform/X11Connection.h"
#include "platform/X11RawEvents.h"

namespace pebra::platform {

XInputCopyKeys::XInputCopyKeys(QObject* parent) : CopyKeys(parent) {}

XInputCopyKeys::~XInputCopyKeys() {
  if (!m_started || !QCoreApplication::instance()) return;
  QCoreApplication::instance()->removeNativeEventFilter(this);
  x11::selectRawEvents(this, 0);
}

bool XInputCopyKeys::trusted() const { return x11::connection() != nullptr; }

bool XInputCopyKeys::select() {
  uint32_t mask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS;
  if (m_clicks) mask |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
  return x11::selectRawEvents(this, mask);
}

bool XInputCopyKeys::start() {
  if (m_started) return true;
  if (!trusted()) return false;
  m_opcode = x11::xinputOpcode();
  // m_started stays false on either failure, so a later start() tries again.
  if (m_opcode < 0 || !select()) return false;
  QCoreApplication::instance()->installNativeEventFilter(this);
  m_started = true;
  return true;
}

void XInputCopyKeys::setWatchClicks(bool on) {
  if (on == m_clicks) return;
  m_clicks = on;
  // Before start() only the flag changes, and start() picks it up through select().
  if (m_started) select();
}

QPointF XInputCopyKeys::pointer() const { return QCursor::pos(); }

bool XInputCopyKeys::controlHeld() const {
  xcb_connection_t* c = x11::connection();
  if (!c) return false;
  xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, x11::rootWindow()), nullptr);
  if (!r) return false;
  const bool held = r->mask & XCB_MOD_MASK_CONTROL;
  std::free(r);
  return held;
}

bool XInputCopyKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  auto* ev = static_cast<xcb_generic_event_t*>(message);
  if ((ev->response_type & 0x7f) != XCB_GE_GENERIC) return false;
  auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(ev);
  if (ge->extension != m_opcode) return false;
  if (ge->event_type == XCB_INPUT_RAW_KEY_PRESS) {
    const auto* k = reinterpret_cast<xcb_input_raw_key_press_event_t*>(ev);
    if (k->detail == kKeyC) {
      // Raw key events carry no modifier state, so the server is asked, at the cost of a round
      // trip. This happens now and not in the queued call, when Control may already be released.
      const bool control = controlHeld();
      QMetaObject::invokeMethod(
          this, [this, control] { emit keyPressed(Key::c, control); }, Qt::QueuedConnection);
    } else if (k->detail == kKeyEscape) {
      QMetaObject::invokeMethod(
          this, [this] { emit keyPressed(Key::escape, false); }, Qt::QueuedConnection);
    }
    return false;
  }
  // The flag is tested too, as a press already under way can arrive after clicks were switched
  // off.
  if (ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS && m_clicks) {
    const auto* b = reinterpret_cast<xcb_input_raw_button_press_event_t*>(ev);
    if (b->detail == 1) QMetaObject::invokeMethod(this, &CopyKeys::clicked, Qt::QueuedConnection);
  }
  return false;
}

}  // namespace pebra::platform
