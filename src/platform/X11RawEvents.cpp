#include "platform/X11RawEvents.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <map>

#include "platform/X11Connection.h"

namespace pebra::platform::x11 {

namespace {
std::map<const void*, uint32_t>& masks() {
  static std::map<const void*, uint32_t> held;
  return held;
}
}  // namespace

int xinputOpcode() {
  xcb_connection_t* c = connection();
  if (!c) return -1;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_input_id);
  return ext && ext->present ? ext->major_opcode : -1;
}

bool selectRawEvents(const void* holder, uint32_t mask) {
  if (!mask) masks().erase(holder);
  xcb_connection_t* c = connection();
  const xcb_window_t root = rootWindow();
  if (!c || !root || xinputOpcode() < 0) return false;
  if (mask) masks()[holder] = mask;
  uint32_t all = 0;
  for (const auto& [h, m] : masks()) all |= m;

  // Qt has announced its XInput version on this connection already; asking
  // again with another one could be refused, so select directly and let the
  // server say whether it can.
  struct {
    xcb_input_event_mask_t head;
    uint32_t mask;
  } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, all};
  xcb_generic_error_t* error = xcb_request_check(c, xcb_input_xi_select_events_checked(c, root, 1, &selection.head));
  if (error) {
    std::free(error);
    if (mask) masks().erase(holder);
    return false;
  }
  return true;
}

}  // namespace pebra::platform::x11
