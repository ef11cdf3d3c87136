#include "platform/PointerMonitor.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QCoreApplication>
#include <QCursor>
#include <QMetaObject>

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

QPointF XInputPointerMonitor::position() const { return QCursor::pos(); }

bool XInputPointerMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  auto* ev = static_cast<xcb_generic_event_t*>(message);
  if ((ev->response_type & 0x7f) != XCB_GE_GENERIC) return false;
  auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(ev);
  if (ge->extension != m_opcode) return false;
  if (ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS || ge->event_type == XCB_INPUT_RAW_BUTTON_RELEASE) {
    const auto* b = reinterpret_cast<xcb_input_raw_button_press_event_t*>(ev);
    if (b->detail < 1 || b->detail > 3) return false;  // wheel steps are buttons 4..7
    const unsigned bit = 1u << b->detail;
    const unsigned held = ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS ? (m_held | bit) : (m_held & ~bit);
    if (held != m_held) {
      m_held = held;
      QMetaObject::invokeMethod(this, &PointerMonitor::buttonsChanged, Qt::QueuedConnection);
    }
    return false;
  }
  if (ge->event_type != XCB_INPUT_RAW_MOTION) return false;
  if (!m_reportQueued) {
    m_reportQueued = true;
    QMetaObject::invokeMethod(this, &XInputPointerMonitor::report, Qt::QueuedConnection);
  }
  return false;
}

void XInputPointerMonitor::report() {
  m_reportQueued = false;
  emit moved();
}

}  // namespace pebra::platform
