#pragma once

#include <QCoreApplication>

#include "app/AppDelegate.h"
#include "notch/surface/NotchGeometry.h"
#include "settings/SettingsWindowController.h"
#include "support/FakeClock.h"
#include "support/FakePointer.h"
#include "support/FakeScreens.h"
#include "support/FakeSounds.h"
#include "support/FakeStatusTray.h"
#include "support/FakeWindowShaper.h"

namespace pebra::test {

// What a whole delegate needs in a test: one 1512 x 982 screen without a
// notch and fake window shaping (installed for the harness's life), a fake
// clock and pointer, no media adapter and no terminate-signal handler.
class DelegateHarness {
 public:
  DelegateHarness() {
    platform::SystemScreens::install(
        std::make_unique<FakeScreens>(QList<platform::ScreenInfo>{fakeScreen("A", QRect(0, 0, 1512, 982), 0, 1u)}));
    platform::WindowShaping::install(std::make_unique<FakeWindowShaper>());
    auto s = std::make_unique<FakeSounds>();
    sounds = s.get();
    platform::SystemSounds::install(std::move(s));
    // No tray: the menu-bar monitor shows nothing unless a test gives one.
    auto t = std::make_unique<FakeStatusTray>(platform::StatusTray::Kind::none);
    tray = t.get();
    platform::Tray::install(std::move(t));
    NotchScreen::setNotchID(std::nullopt);
  }
  ~DelegateHarness() {
    SettingsWindowController::shared().performClose();
    QCoreApplication::processEvents();
    platform::WindowShaping::reset();
    platform::SystemScreens::reset();
    platform::SystemSounds::reset();
    platform::Tray::reset();
  }
  DelegateHarness(const DelegateHarness&) = delete;
  DelegateHarness& operator=(const DelegateHarness&) = delete;

  AppDelegate::Environment environment() {
    AppDelegate::Environment env;
    env.queue = &clock;
    env.pointer = &pointer;
    env.adapterProgram = QString();
    env.handleTerminateSignal = false;
    return env;
  }

  FakeClock clock;
  FakePointer pointer;
  FakeSounds* sounds = nullptr;
  FakeStatusTray* tray = nullptr;  // the installed tray
};

}  // namespace pebra::test
