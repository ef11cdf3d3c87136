/*
 * Picks the screen that carries the notch and computes the notch and window rectangles on it. The
 * choice is one process-wide id, looked up among the current screens on each call, so a chosen
 * display that is missing falls back to builtIn() and is found again when it returns.
 */
#include "notch/surface/NotchGeometry.h"

#include <algorithm>

namespace pebra {

namespace {
std::optional<quint32>& notchIDSlot() {
  static std::optional<quint32> id;
  return id;
}
}  // namespace

std::optional<quint32> NotchScreen::notchID() { return notchIDSlot(); }

void NotchScreen::setNotchID(std::optional<quint32> id) { notchIDSlot() = id; }

std::optional<platform::ScreenInfo> NotchScreen::withNotch() {
  if (const auto id = notchID()) {
    for (const auto& s : platform::SystemScreens::get().screens()) {
      const auto sid = displayID(s);
      if (sid && *sid == *id) return s;
    }
  }
  return builtIn();
}

std::optional<platform::ScreenInfo> NotchScreen::builtIn() {
  const auto screens = platform::SystemScreens::get().screens();
  // A panel without a display id is passed over here, but can still be returned as the first
  // screen.
  for (const auto& s : screens)
    if (displayID(s) && s.builtIn) return s;
  if (screens.isEmpty()) return std::nullopt;
  return screens.first();
}

namespace NotchGeometry {

QRectF closedNotchRect(const platform::ScreenInfo& screen, const ScreenCoordinates& coords) {
  // y grows upwards in these coordinates, so QRectF's bottom(), its largest y, is the screen's
  // upper edge.
  const QRectF f = coords.fromQt(QRectF(screen.geometry));
  const QRectF visible = coords.fromQt(QRectF(screen.availableGeometry));
  qreal w = 0;
  qreal h = 0;
  if (screen.topSafeInset > 0 && screen.auxiliaryTopLeftWidth && screen.auxiliaryTopRightWidth) {
    w = f.width() - *screen.auxiliaryTopLeftWidth - *screen.auxiliaryTopRightWidth;
    h = screen.topSafeInset;
  } else {
    w = kFallbackWidth;
    h = std::max(f.bottom() - visible.bottom(), kMinimumHeight);
  }
  // With f from (0, 0) to (1920, 1080), visible ending at y 1048 and no inset, this gives x 870, y
  // 1048, 180 wide and 32 high.
  return {f.left() + (f.width() - w) * 0.5, f.bottom() - h, w, h};
}

QRectF closedNotchRect(const platform::ScreenInfo& screen) {
  return closedNotchRect(screen, ScreenCoordinates::current());
}

QRectF windowFrame(const platform::ScreenInfo& screen, const ScreenCoordinates& coords) {
  const QRectF f = coords.fromQt(QRectF(screen.geometry));
  return {f.left(), f.bottom() - kWindowHeight, f.width(), kWindowHeight};
}

}  // namespace NotchGeometry

}  // namespace pebra
