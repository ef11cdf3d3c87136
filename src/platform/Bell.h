#pragma once

#include "platform/Facility.h"

namespace pebra::platform {

// The system beep.
class Bell {
 public:
  virtual ~Bell() = default;
  virtual void beep() = 0;
};

// The X server's bell at the keyboard's base volume; nothing off X11.
class X11Bell : public Bell {
 public:
  void beep() override;
};

using SystemBell = Facility<Bell, X11Bell>;

}  // namespace pebra::platform
