#pragma once

#include <QColor>
#include <QRegion>
#include <QWindow>

#include "platform/Facility.h"

namespace pebra::platform {

// What a window manager and the X server are told about the notch window:
// its role (a panel above all others, on every workspace, out of the
// taskbar, pager and window cycle) and its shapes. The bounding shape clips
// what the window shows; the input shape is where it takes the pointer.
// Regions are window-local, in device-independent pixels.
class WindowShaper {
 public:
  virtual ~WindowShaper() = default;
  // Call before each time the window is shown (a window manager drops the
  // state of a withdrawn window).
  virtual void setPanelHints(QWindow& window) = 0;
  virtual void setBoundingShape(QWindow& window, const QRegion& region) = 0;
  virtual void setInputShape(QWindow& window, const QRegion& region) = 0;
  // The opaque colour the server fills the window with wherever nothing is
  // drawn, and so all of a window that draws nothing itself.
  virtual void setBackground(QWindow& window, const QColor& color) = 0;
  // A compositing manager runs and a 32-bit visual exists, so a window can
  // be translucent.
  virtual bool compositing() const = 0;
};

// EWMH hints and the SHAPE extension on Qt's xcb connection. Does nothing
// when the application does not run on X11.
class X11WindowShaper : public WindowShaper {
 public:
  void setPanelHints(QWindow& window) override;
  void setBoundingShape(QWindow& window, const QRegion& region) override;
  void setInputShape(QWindow& window, const QRegion& region) override;
  void setBackground(QWindow& window, const QColor& color) override;
  bool compositing() const override;
};

using WindowShaping = Facility<WindowShaper, X11WindowShaper>;

}  // namespace pebra::platform
