#pragma once

#include "snapping/SnapHotkeys.h"
#include "snapping/WindowSnapper.h"
#include "support/FakeHotKeys.h"
#include "support/FakeWindowSystem.h"

namespace pebra::test {

// The hot keys and the window system replaced by fakes while it lives; no
// registration or record outlasts it.
struct SnapFakes {
  SnapFakes() {
    auto keys = std::make_unique<FakeHotKeys>();
    hotKeys = keys.get();
    platform::SystemHotKeys::install(std::move(keys));
    auto ws = std::make_unique<FakeWindowSystem>();
    windows = ws.get();
    platform::Windows::install(std::move(ws));
    WindowSnapper::reset();
  }
  ~SnapFakes() {
    SnapHotkeys::shared().set({});
    WindowSnapper::reset();
    platform::Windows::reset();
    platform::SystemHotKeys::reset();
  }
  FakeHotKeys* hotKeys = nullptr;
  FakeWindowSystem* windows = nullptr;
};

}  // namespace pebra::test
