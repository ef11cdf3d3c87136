/*
 * Sends a bell request over the X connection, flushed at once so it sounds without delay.
 */
#include "platform/Bell.h"

#include "platform/X11Connection.h"

namespace pebra::platform {

void X11Bell::beep() {
  xcb_connection_t* c = x11::connection();
  if (!c) return;
  xcb_bell(c, 0);
  xcb_flush(c);
}

}  // namespace pebra::platform
