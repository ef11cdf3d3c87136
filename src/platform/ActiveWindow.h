#pragma once

#include <optional>

#include "platform/Facility.h"
#include "platform/WindowSystem.h"

namespace pebra::platform {

// The desktop's active window (_NET_ACTIVE_WINDOW) and requests to change it.
class ActiveWindow {
 public:
  virtual ~ActiveWindow() = default;
  // The active window when it belongs to another application; none when no
  // window is active or the active one is this process's.
  virtual std::optional<WindowRef> other() = 0;
  // One of this process's windows is active.
  virtual bool ours() = 0;
  // Asks the window manager to activate the window, as a pager would
  // (source indication 2), so that focus-stealing rules let it through.
  virtual void activate(WindowRef window) = 0;
};

// The root window's property over Qt's own connection; off X11 nothing is
// active and requests go nowhere.
class X11ActiveWindow : public ActiveWindow {
 public:
  std::optional<WindowRef> other() override;
  bool ours() override;
  void activate(WindowRef window) override;

 private:
  std::optional<WindowRef> active();
};

using ActiveWindows = Facility<ActiveWindow, X11ActiveWindow>;

}  // namespace pebra::platform
