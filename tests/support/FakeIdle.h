#pragma once

#include "platform/IdleTime.h"

namespace pebra::test {

// An idle source the test sets.
class FakeIdle : public platform::IdleTime {
 public:
  double seconds = 0;
  double secondsSinceInput() const override { return seconds; }
};

}  // namespace pebra::test
