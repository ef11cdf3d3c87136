#pragma once

#include <QtGlobal>
#include <optional>

namespace pebra::platform::virtualKeys {

// Stored shortcuts name keys by their hardware virtual key codes (0 = A,
// 36 = Return, 123 = left arrow, …). One fixed table joins them to the X key
// codes of the standard evdev keymap (X code = evdev code + 8): letters,
// digits, punctuation, arrows, editing and function keys and the keypad.
// Modifier keys, media keys and keys without a counterpart have no entry.
std::optional<quint8> toX(quint32 virtualKey);
std::optional<quint32> fromX(quint32 xKeycode);

}  // namespace pebra::platform::virtualKeys
