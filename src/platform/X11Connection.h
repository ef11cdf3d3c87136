#pragma once

#include <xcb/xcb.h>

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace pebra::platform::x11 {

// Qt's own xcb connection, or none when the application does not run on X11.
xcb_connection_t* connection();

// The root window of the default screen, or 0 without a connection.
xcb_window_t rootWindow();

// The atom of a name (created when missing), or XCB_ATOM_NONE on failure.
xcb_atom_t atom(xcb_connection_t* c, const QByteArray& name);

// The first 32-bit value of a window's property of type `type`; none when
// the property is missing, of another type or empty.
std::optional<uint32_t> value32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type);

}  // namespace pebra::platform::x11
