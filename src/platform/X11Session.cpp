/*
 * Treats a non-null xcb connection from Qt as an X11 session.
 */
#include "platform/X11Session.h"

#include "platform/X11Connection.h"

namespace pebra::platform {

bool LinuxDisplaySession::isX11() const { return x11::connection() != nullptr; }

}  // namespace pebra::platform
