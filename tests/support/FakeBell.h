#pragma once

#include "platform/Bell.h"

namespace pebra::test {

// Counts the beeps.
class FakeBell : public platform::Bell {
 public:
  void beep() override { ++beeps; }
  int beeps = 0;
};

}  // namespace pebra::test
