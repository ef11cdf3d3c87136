#pragma once

#include <cstdint>

namespace pebra::platform::x11 {

// XInput raw events on the root window of Qt's connection, for all master
// devices. The server keeps one event mask per client and window, so every
// part of the program that wants raw events states its own mask here and
// the server is given their union. Main thread only.

// XInput's major opcode, or -1 when the display has no XInput.
int xinputOpcode();

// Sets the mask of one holder (any address that identifies it; 0 drops it)
// and selects the union. False when the server refuses, or off X11.
bool selectRawEvents(const void* holder, uint32_t mask);

}  // namespace pebra::platform::x11
