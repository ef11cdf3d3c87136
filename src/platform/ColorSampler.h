#pragma once

#include <QColor>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// Lets the user pick the colour of a pixel anywhere on screen.
class ColorSampler {
 public:
  virtual ~ColorSampler() = default;
  // Starts a pick; `done` gets the pixel's sRGB colour, or none when the user
  // cancels or the screen cannot be taken. It runs later on the main thread,
  // never inside sample(). A pick asked for while one runs is cancelled.
  virtual void sample(std::function<void(std::optional<QColor>)> done) = 0;
};

// X11: the pointer and the keyboard grabbed on the root window under a
// crosshair, over an X connection of its own that lives as long as the
// pick. A left click reads that pixel of the root window's image; Escape or
// a right click cancels, and so does a grab the server refuses.
class X11ColorSampler : public QObject, public ColorSampler {
  Q_OBJECT

 public:
  X11ColorSampler();
  ~X11ColorSampler() override;
  void sample(std::function<void(std::optional<QColor>)> done) override;

  // Both grabs are held (for tests).
  bool grabbing() const;

  // The colour of a pixel value under a visual's channel masks.
  static QColor colorOf(quint32 pixel, quint32 redMask, quint32 greenMask, quint32 blueMask);

 signals:
  void grabbed();

 private:
  struct Pick;
  void readable();
  void end(std::optional<QColor> color);

  std::unique_ptr<Pick> m_pick;
};

using ScreenColorSampler = Facility<ColorSampler, X11ColorSampler>;

}  // namespace pebra::platform
