#pragma once

#include <QList>
#include <QRectF>
#include <optional>

#include "notch/surface/ScreenCoordinates.h"
#include "platform/Screens.h"

namespace pebra {

// The screen that carries the notch.
class NotchScreen {
 public:
  // The display chosen to carry the notch; none (the built-in display) at
  // start. Lasts for the process, never stored.
  static std::optional<quint32> notchID();
  static void setNotchID(std::optional<quint32> id);

  static std::optional<quint32> displayID(const platform::ScreenInfo& screen) { return screen.displayID; }

  // The first screen whose display id equals notchID, else builtIn().
  static std::optional<platform::ScreenInfo> withNotch();
  // The first screen with a display id that is a laptop panel, else the
  // first screen; none without screens.
  static std::optional<platform::ScreenInfo> builtIn();
};

namespace NotchGeometry {

inline constexpr qreal kWindowHeight = 520;
inline constexpr qreal kFallbackWidth = 180;
inline constexpr qreal kMinimumHeight = 24;

// The closed notch on a screen, in notch coordinates (ScreenCoordinates):
// the width between the camera housing's side areas and the safe-area
// height when the screen reports them, else 180 wide and as tall as the top
// panel's strip, at least 24. Always centred horizontally on the screen.
QRectF closedNotchRect(const platform::ScreenInfo& screen, const ScreenCoordinates& coords);
QRectF closedNotchRect(const platform::ScreenInfo& screen);

// The notch window's frame on a screen, in notch coordinates: the full
// width and the top 520 points.
QRectF windowFrame(const platform::ScreenInfo& screen, const ScreenCoordinates& coords);

}  // namespace NotchGeometry

}  // namespace pebra
