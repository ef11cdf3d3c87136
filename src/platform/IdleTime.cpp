/*
 * Asks the X server how long input has been idle, waiting for one round trip on each call.
 */
#include "platform/IdleTime.h"

#include <xcb/screensaver.h>

#include <cstdlib>

#include "platform/X11Connection.h"

namespace pebra::platform {

double X11IdleTime::secondsSinceInput() const {
  xcb_connection_t* c = x11::connection();
  const xcb_window_t root = x11::rootWindow();
  if (!c || !root) return 0;
  xcb_screensaver_query_info_reply_t* r =
      xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, root), nullptr);
  if (!r) return 0;
  const double s = double(r->ms_since_user_input) / 1000.0;
  // An xcb reply is malloc'ed and belongs to the caller.
  std::free(r);
  return s;
}

}  // namespace pebra::platform
