/*
 * Checks how a map from layouts to shortcuts becomes system-wide hot keys, on fake hot keys,
 * windows and screens. A registration carries a fixed signature and its layout's index, so a press
 * can be led back to the layout, which then moves the focused window. SnapHotkeys is one shared
 * object, so calling set() again replaces what an earlier call registered. With follow(), changes
 * in the settings arrive through the event loop, and a test must process events before it sees
 * them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "SnapFakes.h"
#include "core/UserDefaults.h"
#include "settings/AppSettings.h"
#include "snapping/SnapHotkeys.h"
#include "snapping/WindowSnapper.h"
#include "support/FakeScreens.h"

using namespace pebra;
using L = SnapLayout;

namespace {

QMap<L, Shortcut> defaults() {
  QMap<L, Shortcut> m;
  for (L l : enumName::allCases<SnapLayout>()) m.insert(l, snapLayout::defaultShortcut(l));
  return m;
}

class SnapHotkeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two screens side by side give nextDisplay somewhere to go.
    platform::SystemScreens::install(std::make_unique<test::FakeScreens>(QList<platform::ScreenInfo>{
        test::fakeScreen("A", QRect(0, 0, 1440, 900)), test::fakeScreen("B", QRect(1440, 0, 1440, 900))}));
    // A frame that matches no layout, so that snapping and restoring both show.
    ws->windows[1].frame = {100, 100, 400, 300};
    ws->focused = 1;
  }
  void TearDown() override { platform::SystemScreens::reset(); }
  // The layout indices registered, in order.
  QList<quint32> registeredNumbers() const {
    QList<quint32> out;
    for (const auto& r : std::as_const(hotKeys->registered)) {
      EXPECT_EQ(r.id.signature, 0x50425253u);  // "PBRS"
      out.append(r.id.number);
    }
    return out;
  }
  static QList<quint32> range(quint32 n) {
    QList<quint32> out;
    for (quint32 i = 0; i < n; ++i) out.append(i);
    return out;
  }

  // Must stay above the two pointers below, which are initialised from it.
  test::SnapFakes fakes;
  test::FakeHotKeys* hotKeys = fakes.hotKeys;
  test::FakeWindowSystem* ws = fakes.windows;
};

}  // namespace

TEST_F(SnapHotkeysTest, RegistersEveryShortcutWithModifiersOnceUnderItsIndex) {
  SnapHotkeys::shared().set(defaults());
  EXPECT_EQ(registeredNumbers(), range(19));
  EXPECT_EQ(hotKeys->registered.first().key, 123u);
  EXPECT_EQ(hotKeys->registered.first().modifiers, 0x1800u);

  // Again: the first registration is given back first.
  SnapHotkeys::shared().set(defaults());
  // 19 and not 38: the second call replaced the first. The handler, too, is installed just once.
  EXPECT_EQ(hotKeys->registered.size(), 19);
  EXPECT_EQ(SnapHotkeys::shared().refs().size(), 19);
  EXPECT_EQ(hotKeys->installs, 1);

  // A cleared layout has none; the others stay.
  auto map = defaults();
  // Key 0 with modifiers 0 is the cleared form: the entry stays in the map but registers nothing.
  map[L::rightHalf] = Shortcut{0, 0};
  SnapHotkeys::shared().set(map);
  EXPECT_EQ(hotKeys->registered.size(), 18);
  EXPECT_FALSE(registeredNumbers().contains(1u));

  SnapHotkeys::shared().set({});
  EXPECT_TRUE(hotKeys->registered.isEmpty());
  EXPECT_TRUE(SnapHotkeys::shared().refs().isEmpty());
}

TEST_F(SnapHotkeysTest, CombinationsHeldElsewhereLeaveOnlyTheirLayoutsWithout) {
  // With 0x1800 the arrows belong to layouts 0 to 3. The display layouts use 124 and 123 too, but
  // with 0x1900, so they stay registered.
  for (quint32 arrow : {123u, 124u, 125u, 126u}) hotKeys->heldElsewhere.insert({arrow, 0x1800});
  SnapHotkeys::shared().set(defaults());
  QList<quint32> expected = range(19);
  for (quint32 half : {0u, 1u, 2u, 3u}) expected.removeOne(half);
  EXPECT_EQ(registeredNumbers(), expected);
}

TEST_F(SnapHotkeysTest, PressRunsItsLayout) {
  SnapHotkeys::shared().set(defaults());
  EXPECT_EQ(hotKeys->press(123, 0x1800), 0);  // leftHalf
  EXPECT_EQ(ws->windows[1].frame, QRectF(0, 0, 720, 900));
  EXPECT_EQ(hotKeys->press(124, 0x1900), 0);  // nextDisplay
  EXPECT_EQ(WindowSnapper::screen(1)->name, "B");
  // Back to the frame before the first snap, although the window has changed screens since.
  EXPECT_EQ(hotKeys->press(51, 0x1800), 0);  // restore
  EXPECT_EQ(ws->windows[1].frame, QRectF(100, 100, 400, 300));

  // Neither press is taken: the first has a foreign signature, the second an index one past the
  // last, 18. The window stays where it is.
  EXPECT_EQ(SnapHotkeys::handlePress({0x41424344, 0}), -9874);
  EXPECT_EQ(SnapHotkeys::handlePress({SnapHotkeys::kSignature, 19}), -9874);
  EXPECT_EQ(ws->windows[1].frame, QRectF(100, 100, 400, 300));
}

TEST_F(SnapHotkeysTest, FollowsSnapKeysAndSnapShortcutsFromTheNextTurn) {
  QTemporaryDir dir;
  UserDefaults store(dir.path() + "/defaults.json");
  AppSettings settings(store, [] { return QStringList(); });
  settings.setSnapKeys(false);
  QObject owner;
  SnapHotkeys::follow(settings, &owner);
  EXPECT_TRUE(hotKeys->registered.isEmpty()) << "delivered on the next turn";
  EXPECT_EQ(hotKeys->installs, 0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(hotKeys->registered.isEmpty()) << "snapKeys is off";

  settings.setSnapKeys(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(hotKeys->registered.size(), 19);

  // A new combination for maximize takes it from center (C) and clears
  // center's.
  settings.setShortcut(L::maximize, Shortcut{8, 0x1800});
  QCoreApplication::processEvents();
  // Key 8 was the default of center, index 17, so 17 is the number that goes.
  EXPECT_EQ(hotKeys->registered.size(), 18);
  EXPECT_FALSE(registeredNumbers().contains(17u));
  EXPECT_EQ(hotKeys->press(8, 0x1800), 0);
  EXPECT_EQ(ws->windows[1].frame, QRectF(0, 0, 1440, 900));

  settings.setSnapKeys(false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(hotKeys->registered.isEmpty());
}
