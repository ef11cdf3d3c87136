#pragma once

#include "platform/Facility.h"

namespace pebra::platform {

// What kind of display session the process runs in.
class DisplaySession {
 public:
  virtual ~DisplaySession() = default;
  // The process talks to an X server. There every client may read the
  // pointer and synthesise input, so nothing has to be granted.
  virtual bool isX11() const = 0;
};

// Asks Qt's platform integration for its xcb connection.
class LinuxDisplaySession : public DisplaySession {
 public:
  bool isX11() const override;
};

using Session = Facility<DisplaySession, LinuxDisplaySession>;

}  // namespace pebra::platform
