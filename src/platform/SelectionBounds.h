#pragma once

#include <QObject>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>

namespace pebra::platform {

// A search that is still under way; destroying it ends the search and its
// callback is not called any more.
class BoundsRequest {
 public:
  virtual ~BoundsRequest() = default;
};

// Where the text selected in the focused application is on screen.
class SelectionBounds {
 public:
  virtual ~SelectionBounds() = default;
  // Finds the selection's rectangle in Qt's global coordinates; done runs
  // once on the main thread (never inside this call) with the rectangle, or
  // none when there is no selection or no way to learn it.
  virtual std::unique_ptr<BoundsRequest> find(std::function<void(std::optional<QRectF>)> done) = 0;
};

}  // namespace pebra::platform
