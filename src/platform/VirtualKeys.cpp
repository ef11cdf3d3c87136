/*
 * Translates between stored virtual key codes and X key codes through one constant table of evdev
 * codes. Both directions search the same rows and add the same offset, so they cannot disagree. A
 * compile-time check keeps the table one-to-one, which makes fromX() undo toX() for every key
 * listed.
 */
#include "platform/VirtualKeys.h"

#include <linux/input-event-codes.h>

#include <array>

namespace pebra::platform::virtualKeys {

namespace {

struct Row {
  quint32 virtualKey;
  quint16 evdev;
};

// The order of the rows does not matter to the lookups. A new row needs two codes not used so far,
// and an evdev code of at most 247, since toX() returns 8 bits after adding the offset.
constexpr auto kRows = std::to_array<Row>({
    // Letters.
    {0, KEY_A},   {1, KEY_S},   {2, KEY_D},   {3, KEY_F},   {4, KEY_H},   {5, KEY_G},   {6, KEY_Z},
    {7, KEY_X},   {8, KEY_C},   {9, KEY_V},   {11, KEY_B},  {12, KEY_Q},  {13, KEY_W},  {14, KEY_E},
    {15, KEY_R},  {16, KEY_Y},  {17, KEY_T},  {31, KEY_O},  {32, KEY_U},  {34, KEY_I},  {35, KEY_P},
    {37, KEY_L},  {38, KEY_J},  {40, KEY_K},  {45, KEY_N},  {46, KEY_M},
    // Digits.
    {18, KEY_1},  {19, KEY_2},  {20, KEY_3},  {21, KEY_4},  {22, KEY_6},  {23, KEY_5},  {25, KEY_9},
    {26, KEY_7},  {28, KEY_8},  {29, KEY_0},
    // Punctuation, including the ISO and JIS extra keys.
    {10, KEY_102ND},      {24, KEY_EQUAL},     {27, KEY_MINUS},  {30, KEY_RIGHTBRACE}, {33, KEY_LEFTBRACE},
    {39, KEY_APOSTROPHE}, {41, KEY_SEMICOLON}, {42, KEY_BACKSLASH}, {43, KEY_COMMA},   {44, KEY_SLASH},
    {47, KEY_DOT},        {50, KEY_GRAVE},     {93, KEY_YEN},    {94, KEY_RO},
    // Whitespace and editing.
    {36, KEY_ENTER},   {48, KEY_TAB},      {49, KEY_SPACE},    {51, KEY_BACKSPACE}, {53, KEY_ESC},
    {114, KEY_INSERT}, {115, KEY_HOME},    {116, KEY_PAGEUP},  {117, KEY_DELETE},   {119, KEY_END},
    {121, KEY_PAGEDOWN},
    // Arrows.
    {123, KEY_LEFT}, {124, KEY_RIGHT}, {125, KEY_DOWN}, {126, KEY_UP},
    // Function keys.
    {122, KEY_F1},  {120, KEY_F2},  {99, KEY_F3},   {118, KEY_F4},  {96, KEY_F5},   {97, KEY_F6},
    {98, KEY_F7},   {100, KEY_F8},  {101, KEY_F9},  {109, KEY_F10}, {103, KEY_F11}, {111, KEY_F12},
    {105, KEY_F13}, {107, KEY_F14}, {113, KEY_F15}, {106, KEY_F16}, {64, KEY_F17},  {79, KEY_F18},
    {80, KEY_F19},  {90, KEY_F20},
    // Keypad.
    {65, KEY_KPDOT},   {67, KEY_KPASTERISK}, {69, KEY_KPPLUS},  {75, KEY_KPSLASH}, {76, KEY_KPENTER},
    {78, KEY_KPMINUS}, {81, KEY_KPEQUAL},    {95, KEY_KPJPCOMMA},
    {82, KEY_KP0}, {83, KEY_KP1}, {84, KEY_KP2}, {85, KEY_KP3}, {86, KEY_KP4},
    {87, KEY_KP5}, {88, KEY_KP6}, {89, KEY_KP7}, {91, KEY_KP8}, {92, KEY_KP9},
});

constexpr quint32 kXOffset = 8;

// Compares each row with those after it, on both columns: a repeated virtual key would hide the
// later row from toX(), a repeated evdev code would hide it from fromX().
constexpr bool oneToOne() {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    for (std::size_t j = i + 1; j < kRows.size(); ++j)
      if (kRows[i].virtualKey == kRows[j].virtualKey || kRows[i].evdev == kRows[j].evdev) return false;
  return true;
}
static_assert(oneToOne(), "each virtual key and each evdev code appears once");

}  // namespace

// Virtual key 0 finds KEY_A, evdev code 30, and gives 38.
std::optional<quint8> toX(quint32 virtualKey) {
  for (const Row& r : kRows)
    if (r.virtualKey == virtualKey) return quint8(r.evdev + kXOffset);
  return std::nullopt;
}

// Adds to the row instead of subtracting from the argument, so that codes below 8 match nothing
// rather than wrap round. 38 gives 0, which is a real key: test the optional, not the value.
std::optional<quint32> fromX(quint32 xKeycode) {
  for (const Row& r : kRows)
    if (r.evdev + kXOffset == xKeycode) return r.virtualKey;
  return std::nullopt;
}

}  // namespace pebra::platform::virtualKeys
