#pragma once

#include "platform/Facility.h"

namespace pebra::platform {

// How long the user has given no input.
class IdleTime {
 public:
  virtual ~IdleTime() = default;
  // Seconds since the last keyboard or pointer input; 0 when unknown.
  virtual double secondsSinceInput() const = 0;
};

// The X11 screen-saver extension on Qt's own connection.
class X11IdleTime : public IdleTime {
 public:
  double secondsSinceInput() const override;
};

using Idle = Facility<IdleTime, X11IdleTime>;

}  // namespace pebra::platform
