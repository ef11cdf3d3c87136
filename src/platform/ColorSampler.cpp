/*
 * Grabs the pointer and keyboard over a private X connection, waits for a click or Escape, and
 * hands back one pixel's colour. sample() builds a Pick and moves it into m_pick only when it
 * holds both grabs, so a set m_pick means that a pick is running. From then on the socket notifier
 * drives readable(), which drains the queued events and calls end() when one of them decides the
 * pick. end() destroys the Pick, and with it the grabs, before the result is delivered on a later
 * turn.
 */
#include "platform/ColorSampler.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <bit>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace pebra::platform {

namespace {

constexpr uint16_t kCrosshair = 34;  // the cursor font's crosshair (its mask is the next glyph)
constexpr xcb_keysym_t kEscape = 0xff1b;

// Hands the result to `done` on a later turn of the event loop.
void deliver(QObject* context, std::function<void(std::optional<QColor>)> done, std::optional<QColor> color) {
  // The sampler passed as context scopes the timer: if it is destroyed first, the callback never
  // runs.
  QTimer::singleShot(0, context, [done = std::move(done), color] {
    if (done) done(color);
  });
}

// Scales one channel to 0..1 by the width of its own mask. Mask 0x07e0 gives shift 5 and most 63,
// so pixel 0x0400 yields 32 / 63, about 0.51. A zero mask must leave early, as its shift of 32 is
// undefined for a 32-bit value.
double channel(quint32 pixel, quint32 mask) {
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const quint32 most = mask >> shift;
  return double((pixel & mask) >> shift) / double(most);
}

}  // namespace

struct X11ColorSampler::Pick {
  std::function<void(std::optional<QColor>)> done;
  xcb_connection_t* conn = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_cursor_t cursor = XCB_NONE;
  xcb_key_symbols_t* keys = nullptr;
  QSocketNotifier* notifier = nullptr;
  bool pointer = false;
  bool keyboard = false;

  // Cleans up from whatever stage grab() reached, going by which fields are set. The notifier goes
  // before the connection, which closes the descriptor it watches.
  ~Pick() {
    delete notifier;
    if (keys) xcb_key_symbols_free(keys);
    if (!conn) return;
    if (pointer) xcb_ungrab_pointer(conn, XCB_CURRENT_TIME);
    if (keyboard) xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
    if (cursor != XCB_NONE) xcb_free_cursor(conn, cursor);
    xcb_flush(conn);
    xcb_disconnect(conn);
  }

  // Both grabs on the root window; false when the server refuses either.
  bool grab() {
    int screenNumber = 0;
    conn = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, so conn stays set and the destructor
    // disconnects it.
    if (xcb_connection_has_error(conn)) return false;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    // Steps to the screen that the display name selects; when there are too few screens, rem ends
    // at 0 and the grab fails.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) return false;
    screen = it.data;

    const xcb_font_t font = xcb_generate_id(conn);
    xcb_open_font(conn, font, 6, "cursor");
    cursor = xcb_generate_id(conn);
    xcb_create_glyph_cursor(conn, cursor, font, font, kCrosshair, kCrosshair + 1, 0, 0, 0, 0xffff, 0xffff, 0xffff);
    xcb_close_font(conn, font);

    xcb_grab_pointer_reply_t* p = xcb_grab_pointer_reply(
        conn,
        xcb_grab_pointer(conn, 0, screen->root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_NONE, cursor, XCB_CURRENT_TIME),
        nullptr);
    // A missing reply and a refusal both leave the flag false, so the destructor releases only
    // what was granted.
    pointer = p && p->status == XCB_GRAB_STATUS_SUCCESS;
    free(p);
    if (!pointer) return false;
    xcb_grab_keyboard_reply_t* k = xcb_grab_keyboard_reply(
        conn, xcb_grab_keyboard(conn, 0, screen->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    keyboard = k && k->status == XCB_GRAB_STATUS_SUCCESS;
    free(k);
    if (!keyboard) return false;
    keys = xcb_key_symbols_alloc(conn);
    return true;
  }

  // The root visual's channel masks.
  const xcb_visualtype_t* visual() const {
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
      for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
        if (v.data->visual_id == screen->root_visual) return v.data;
    return nullptr;
  }

  std::optional<QColor> pixelAt(int16_t x, int16_t y) const {
    const xcb_visualtype_t* v = visual();
    // Pixel values of the other visual classes do not split into channels by mask, so they give no
    // colour.
    if (!v || (v->_class != XCB_VISUAL_CLASS_TRUE_COLOR && v->_class != XCB_VISUAL_CLASS_DIRECT_COLOR))
      return std::nullopt;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        conn, xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, x, y, 1, 1, ~0u), nullptr);
    if (!image) return std::nullopt;
    const int length = xcb_get_image_data_length(image);
    const uint8_t* data = xcb_get_image_data(image);
    const bool lsbFirst = xcb_get_setup(conn)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // Bytes of one pixel at the image's depth: its pixmap format's bits.
    int bytes = 0;
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(xcb_get_setup(conn)); f.rem;
         xcb_format_next(&f))
      if (f.data->depth == image->depth) bytes = f.data->bits_per_pixel / 8;
    std::optional<QColor> color;
    // bytes is still 0 when no format matches the depth, and the length check keeps the loop
    // within the data received.
    if (bytes >= 1 && bytes <= 4 && length >= bytes) {
      quint32 pixel = 0;
      for (int i = 0; i < bytes; ++i) {
        // Assembles the value from its lowest byte up. With 4 bytes sent most significant first, i
        // = 0 reads data[3], so both byte orders give the same pixel.
        const int at = lsbFirst ? i : bytes - 1 - i;
        pixel |= quint32(data[at]) << (8 * i);
      }
      color = X11ColorSampler::colorOf(pixel, v->red_mask, v->green_mask, v->blue_mask);
    }
    free(image);
    return color;
  }
};

X11ColorSampler::X11ColorSampler() = default;

X11ColorSampler::~X11ColorSampler() = default;

QColor X11ColorSampler::colorOf(quint32 pixel, quint32 redMask, quint32 greenMask, quint32 blueMask) {
  return QColor::fromRgbF(float(channel(pixel, redMask)), float(channel(pixel, greenMask)),
                          float(channel(pixel, blueMask)));
}

bool X11ColorSampler::grabbing() const { return m_pick && m_pick->pointer && m_pick->keyboard; }

void X11ColorSampler::sample(std::function<void(std::optional<QColor>)> done) {
  if (m_pick) {
    deliver(this, std::move(done), std::nullopt);
    return;
  }
  auto pick = std::make_unique<Pick>();
  if (!pick->grab()) {
    pick.reset();  // lets go of a grab held
    deliver(this, std::move(done), std::nullopt);
    return;
  }
  // Moved in only after the grab succeeded; the failure path above still needs the callback.
  pick->done = std::move(done);
  pick->notifier = new QSocketNotifier(xcb_get_file_descriptor(pick->conn), QSocketNotifier::Read);
  connect(pick->notifier, &QSocketNotifier::activated, this, &X11ColorSampler::readable);
  m_pick = std::move(pick);
  // m_pick is already in place here, so grabbing() is true for whoever handles the signal.
  emit grabbed();
  // Such events sit in xcb's own queue, where the notifier, which watches the socket, would not
  // wake for them.
  readable();  // events read along with the replies
}

void X11ColorSampler::readable() {
  if (!m_pick) return;
  QPointer<X11ColorSampler> self(this);
  while (self && m_pick) {
    xcb_generic_event_t* event = xcb_poll_for_event(m_pick->conn);
    if (!event) {
      // No event means an empty queue or a broken connection. Only the second ends the pick, since
      // nothing more could arrive to do so.
      if (xcb_connection_has_error(m_pick->conn)) end(std::nullopt);
      return;
    }
    // The top bit marks events sent by a client and is masked off before the type is compared.
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_BUTTON_PRESS) {
      const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
      if (press->detail == 1) {
        // Read before end(), which closes the connection that the image comes over.
        const std::optional<QColor> color = m_pick->pixelAt(press->root_x, press->root_y);
        free(event);
        end(color);
        return;
      }
      if (press->detail == 3) {
        free(event);
        end(std::nullopt);
        return;
      }
    } else if (type == XCB_KEY_PRESS) {
      const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
      // Column 0 is the keysym without modifiers, so Escape also cancels while Shift is held.
      if (xcb_key_symbols_get_keysym(m_pick->keys, press->detail, 0) == kEscape) {
        free(event);
        end(std::nullopt);
        return;
      }
    }
    free(event);
  }
}

// Needs a running pick. The callback is moved out first because the reset destroys its holder; by
// the time it runs m_pick is empty, so it may start a new pick.
void X11ColorSampler::end(std::optional<QColor> color) {
  std::function<void(std::optional<QColor>)> done = std::move(m_pick->done);
  m_pick.reset();
  deliver(this, std::move(done), color);
}

}  // namespace pebra::platform
