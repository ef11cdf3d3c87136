#pragma once

#include <QWindow>

#include "platform/Facility.h"

namespace pebra::platform {

// Leaving windows out of screen capture and recording. X11 has no such
// facility: any client may read any window, so the backend reports it
// unavailable and leaves windows as they are; the setting is kept.
class CaptureHiding {
 public:
  virtual ~CaptureHiding() = default;
  virtual bool available() const = 0;
  // hidden: left out of capture; otherwise capture may read the window.
  virtual void setHidden(QWindow& window, bool hidden) = 0;
};

class X11CaptureHiding : public CaptureHiding {
 public:
  bool available() const override { return false; }
  void setHidden(QWindow&, bool) override {}
};

using WindowCapture = Facility<CaptureHiding, X11CaptureHiding>;

}  // namespace pebra::platform
