#pragma once

#include <QAbstractNativeEventFilter>

#include "platform/Facility.h"

namespace pebra::platform {

// Takes the whole keyboard from the desktop: while held, no key press,
// release, modifier or media key reaches any other program, nor this
// program's own key handlers.
class KeyboardGrab {
 public:
  virtual ~KeyboardGrab() = default;
  // The desktop lets this process take the keyboard at all (an X11 session).
  virtual bool available() const = 0;
  // Takes the keyboard; false when it cannot (another client holds it, or
  // no X server). Taking it while held keeps it.
  virtual bool grab() = 0;
  // Gives it back; nothing when not held.
  virtual void release() = 0;
  virtual bool held() const = 0;
};

// An active keyboard grab on the root window over Qt's own xcb connection.
// Grabbed keys arrive for the root window, which Qt hands to no window; a
// native event filter drops them before any other filter (the media keys')
// sees them.
class X11KeyboardGrab : public KeyboardGrab, public QAbstractNativeEventFilter {
 public:
  X11KeyboardGrab() = default;
  ~X11KeyboardGrab() override;

  bool available() const override;
  bool grab() override;
  void release() override;
  bool held() const override { return m_held; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  bool m_held = false;
};

using KeyboardGrabs = Facility<KeyboardGrab, X11KeyboardGrab>;

}  // namespace pebra::platform
