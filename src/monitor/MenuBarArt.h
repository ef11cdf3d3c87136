#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

#include "monitor/Reading.h"
#include "monitor/SystemSnapshot.h"

class QPainter;

namespace pebra {

class AppSettings;

// A picture drawn at 1x and 2x: `size` in points; `at1` and `at2` hold
// size × 1 and size × 2 pixels (either may be null when it could not be
// made). A template picture is drawn in the bar's ink.
struct MenuBarPicture {
  QSizeF size;
  QImage at1;
  QImage at2;
  bool isTemplate = false;
};

// What one menu-bar item shows at one moment: the reading, the bar's
// appearance, the graph columns, the two network rates and the number.
// Equal descriptions look the same, so an item is redrawn only when its
// description changes.
class MenuBarArt {
 public:
  struct Bar {
    int height = 2;  // half points, 2...24
    bool pink = false;
    bool operator==(const Bar&) const = default;
  };

  MenuBarArt(Reading reading, const SystemSnapshot& snapshot, const QList<SystemPoint>& recent,
             const AppSettings& settings, bool dark);

  Reading reading = Reading::cpu;
  bool dark = true;
  QList<Bar> bars;
  QStringList speeds;  // network: upload, then download
  QString text;

  bool operator==(const MenuBarArt&) const = default;

  // The item's picture: the rates for network, the graph when there are
  // columns, else the reading's symbol.
  MenuBarPicture image() const;
  // The title width reserved for a reading, in points.
  static int width(Reading reading);
  // The title font: 12 pt medium with equal-width digits.
  static const QFont& font();

  // Column height in half points for a fraction.
  static int barHeight(double fraction);
  // The fan text: the fastest fan to ten rpm, "--" without fans.
  static QString fanText(const QList<FanSpeed>& fans);

 private:
  MenuBarPicture barImage() const;
  MenuBarPicture speedImage() const;
  MenuBarPicture symbolImage() const;
};

// Both scales of a picture of `size` points drawn by `paint` in point
// coordinates (origin top left, y down).
MenuBarPicture drawnPicture(QSizeF size, const std::function<void(QPainter&)>& paint);

}  // namespace pebra
