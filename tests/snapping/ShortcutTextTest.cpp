/*
 * Checks how a shortcut, a key code plus modifier bits, is turned into display text and read from
 * X key presses. The text tests run against a fake keyboard layout installed for each test, so the
 * characters don't depend on the machine's own layout. The key press tests need no layout, since
 * they compare codes and bits alone. The last test checks that the key code table gives the same
 * pairs in both directions.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <linux/input-event-codes.h>

#include "platform/VirtualKeys.h"
#include "snapping/Shortcut.h"
#include "support/FakeKeyboardLayout.h"

using namespace pebra;

namespace {

class ShortcutTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<test::FakeKeyboardLayout>();
    // Ownership passes to the installed layout below; this raw pointer lets a test change the fake
    // afterwards and must not be used after the reset in TearDown.
    layout = fake.get();
    // Key 2 is left out on purpose, while 0x10000 has a character, so that its case fails if such
    // a code is ever looked up.
    layout->characters = {{40, "k"}, {16, "y"}, {21, "4"}, {0x10000, "x"}};
    platform::KeyboardLayouts::install(std::move(fake));
  }
  void TearDown() override { platform::KeyboardLayouts::reset(); }
  test::FakeKeyboardLayout* layout = nullptr;
};

TEST_F(ShortcutTextTest, GlyphsInFixedOrderThenTheKey) {
  struct Case {
    Shortcut s;
    const char* text;
  };
  // Without modifiers the text is empty, even for a known key. 0x1A00 is 0x1000 + 0x0800 + 0x0200:
  // control, option, shift.
  const Case cases[] = {
      {{123, 0}, ""},
      {{40, 0}, ""},
      {{123, 0x1800}, "⌃⌥←"},
      {{40, 0x0300}, "⇧⌘K"},
      {{16, 0x1800}, "⌃⌥Y"},
      {{124, 0x1900}, "⌃⌥⌘→"},
      {{51, 0x1A00}, "⌃⌥⇧⌫"},
      {{53, 0x0100}, "⌘⎋"},
      {{49, 0x1000}, "⌃␣"},
      // No character for the key: the glyphs alone.
      {{2, 0x1800}, "⌃⌥"},
      // Codes above 16 bits are never looked up.
      {{0x10000, 0x1800}, "⌃⌥"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.s.text(), QString::fromUtf8(c.text)) << c.s.key << " " << c.s.modifiers;
}

TEST_F(ShortcutTextTest, NoLayoutDataLeavesNamedKeysAndGlyphs) {
  layout->characters.clear();
  EXPECT_EQ((Shortcut{40, 0x1800}).text(), QString::fromUtf8("⌃⌥"));
  EXPECT_EQ((Shortcut{36, 0x1800}).text(), QString::fromUtf8("⌃⌥↩"));
  EXPECT_EQ((Shortcut{48, 0x1800}).text(), QString::fromUtf8("⌃⌥⇥"));
}

// X key codes are evdev codes + 8; X states: Shift 1, Lock 2, Control 4,
// Mod1 8, Mod2 (Num Lock) 16, Mod4 64.
TEST(ShortcutFromKeyTest, ModifiersAndKeysOfAnXKeyPress) {
  struct Case {
    const char* what;
    quint32 xKey, xState;
    std::optional<Shortcut> expected;
  };
  // State 0x4C is 64 + 8 + 4, which becomes 0x0100 + 0x0800 + 0x1000 = 0x1900. Shift by itself
  // doesn't make a shortcut.
  const Case cases[] = {
      {"shift alone", KEY_4 + 8, 0x01, std::nullopt},
      {"no modifier", KEY_A + 8, 0, std::nullopt},
      {"command + shift + 4", KEY_4 + 8, 0x41, Shortcut{21, 0x0300}},
      {"control + option + left", KEY_LEFT + 8, 0x0C, Shortcut{123, 0x1800}},
      {"locks ignored", KEY_LEFT + 8, 0x0C | 0x02 | 0x10, Shortcut{123, 0x1800}},
      {"option alone", KEY_Y + 8, 0x08, Shortcut{16, 0x0800}},
      {"control + option + command + right", KEY_RIGHT + 8, 0x4C, Shortcut{124, 0x1900}},
      {"a key the table lacks", KEY_LEFTCTRL + 8, 0x04, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Shortcut::fromX(c.xKey, c.xState), c.expected) << c.what;

  // The native scan code and native modifiers carry the same X values as the cases above.
  const QKeyEvent event(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, KEY_K + 8, 0, 0x0C);
  EXPECT_EQ(Shortcut::fromKeyEvent(event), (Shortcut{40, 0x1800}));
}

TEST(VirtualKeysTest, OneTableBothWays) {
  EXPECT_EQ(platform::virtualKeys::toX(0), quint8(KEY_A + 8));
  EXPECT_EQ(platform::virtualKeys::toX(123), quint8(KEY_LEFT + 8));
  EXPECT_EQ(platform::virtualKeys::toX(36), quint8(KEY_ENTER + 8));
  EXPECT_EQ(platform::virtualKeys::toX(51), quint8(KEY_BACKSPACE + 8));
  EXPECT_EQ(platform::virtualKeys::toX(76), quint8(KEY_KPENTER + 8));
  EXPECT_EQ(platform::virtualKeys::toX(122), quint8(KEY_F1 + 8));
  EXPECT_EQ(platform::virtualKeys::fromX(9), 53u);  // Escape
  // Modifier keys and unknown codes have no entry.
  for (quint32 modifierKey : {54u, 55u, 56u, 57u, 58u, 59u, 60u, 61u, 62u, 63u, 200u})
    EXPECT_FALSE(platform::virtualKeys::toX(modifierKey)) << modifierKey;
  // A round trip also proves that no two key codes share an X code.
  int known = 0;
  for (quint32 vk = 0; vk < 128; ++vk) {
    const auto x = platform::virtualKeys::toX(vk);
    if (!x) continue;
    ++known;
    EXPECT_EQ(platform::virtualKeys::fromX(*x), vk);
  }
  // Without this floor an empty table would pass the loop.
  EXPECT_GT(known, 100);
}

}  // namespace
