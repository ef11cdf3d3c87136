#pragma once

#include <optional>

#include "platform/Screens.h"

namespace pebra::test {

// Screens set by the test.
class FakeScreens : public platform::Screens {
 public:
  explicit FakeScreens(QList<platform::ScreenInfo> list = {}) : list(std::move(list)) {}
  QList<platform::ScreenInfo> screens() const override { return list; }
  QList<platform::ScreenInfo> list;
};

// A screen with Qt geometry `geometry` whose top panel reserves `topPanel`
// points.
inline platform::ScreenInfo fakeScreen(const QString& name, const QRect& geometry, int topPanel = 0,
                                       std::optional<quint32> id = std::nullopt, bool builtIn = false) {
  platform::ScreenInfo s;
  s.name = name;
  s.geometry = geometry;
  s.availableGeometry = geometry.adjusted(0, topPanel, 0, 0);
  s.displayID = id;
  s.builtIn = builtIn;
  return s;
}

}  // namespace pebra::test
