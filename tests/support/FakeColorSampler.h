#pragma once

#include <functional>
#include <optional>

#include "platform/ColorSampler.h"

namespace pebra::test {

// A pick that waits until the test answers it.
class FakeColorSampler : public platform::ColorSampler {
 public:
  void sample(std::function<void(std::optional<QColor>)> done) override {
    ++asked;
    pending = std::move(done);
  }
  // Answers the waiting pick; false when none waits.
  bool answer(std::optional<QColor> color) {
    if (!pending) return false;
    auto done = std::move(pending);
    pending = nullptr;
    done(color);
    return true;
  }
  int asked = 0;
  std::function<void(std::optional<QColor>)> pending;
};

}  // namespace pebra::test
