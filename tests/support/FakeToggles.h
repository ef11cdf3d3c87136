#pragma once

#include "platform/ColorScheme.h"
#include "platform/KeepAwake.h"

namespace pebra::test {

// A colour scheme that is there (or not) and remembers its writes.
class FakeColorScheme : public platform::ColorScheme {
 public:
  explicit FakeColorScheme(bool present = true) : present(present) {}
  bool available() const override { return present; }
  bool dark() const override { return isDark; }
  void setDark(bool d) override {
    isDark = d;
    ++writes;
  }
  bool present;
  bool isDark = false;
  int writes = 0;
};

// Keeping awake that holds whatever it is asked to; `refuse` makes it
// let go at once, as a refused request does.
class FakeKeepAwake : public platform::KeepAwake {
 public:
  bool held() const override { return holding; }
  void set(bool on) override {
    holding = on && !refuse;
    ++requests;
  }
  bool holding = false;
  bool refuse = false;
  int requests = 0;
};

}  // namespace pebra::test
