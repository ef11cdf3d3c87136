#pragma once

#include <QList>

#include "platform/ActiveWindow.h"

namespace pebra::test {

// The active window as the test sets it; activation requests are recorded
// and make the window active.
class FakeActiveWindow : public platform::ActiveWindow {
 public:
  std::optional<platform::WindowRef> other() override {
    if (oursActive) return std::nullopt;
    return activeOther;
  }
  bool ours() override { return oursActive; }
  void activate(platform::WindowRef window) override {
    requests << window;
    activeOther = window;
    oursActive = false;
  }

  std::optional<platform::WindowRef> activeOther;
  bool oursActive = false;
  QList<platform::WindowRef> requests;
};

}  // namespace pebra::test
