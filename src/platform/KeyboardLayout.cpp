#include "platform/KeyboardLayout.h"

#include <xcb/xcb_keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <QSocketNotifier>
#include <cstdlib>

#include "platform/VirtualKeys.h"
#include "platform/X11Session.h"

namespace pebra::platform {

X11KeyboardLayout::X11KeyboardLayout() {
  // Only beside an X session; its display is the one in DISPLAY.
  if (!Session::get().isX11()) return;
  m_c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(m_c)) {
    xcb_disconnect(m_c);
    m_c = nullptr;
    return;
  }
  m_syms = xcb_key_symbols_alloc(m_c);
  // MappingNotify reaches every client unasked; this connection selects
  // nothing else.
  m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_c), QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11KeyboardLayout::readEvents);
}

X11KeyboardLayout::~X11KeyboardLayout() {
  m_notifier.reset();
  if (m_syms) xcb_key_symbols_free(m_syms);
  if (m_c) xcb_disconnect(m_c);
}

void X11KeyboardLayout::readEvents() {
  while (xcb_generic_event_t* ev = xcb_poll_for_event(m_c)) {
    if ((ev->response_type & 0x7f) == XCB_MAPPING_NOTIFY)
      xcb_refresh_keyboard_mapping(m_syms, reinterpret_cast<xcb_mapping_notify_event_t*>(ev));
    std::free(ev);
  }
}

QString X11KeyboardLayout::character(quint32 virtualKey) {
  if (!m_syms) return {};
  // A reply may have brought a MappingNotify along.
  readEvents();
  const auto keycode = virtualKeys::toX(virtualKey);
  if (!keycode) return {};
  const xcb_keysym_t sym = xcb_key_symbols_get_keysym(m_syms, *keycode, 0);
  const char32_t ch = xkb_keysym_to_utf32(sym);
  if (ch == 0) return {};
  return QString::fromUcs4(&ch, 1);
}

}  // namespace pebra::platform
