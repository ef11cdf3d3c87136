/*
 * Computes a bar's fill width, keeping tiny fractions visible: 0.02 of a 100 wide track gives 5,
 * not 2.
 */
#include "home/WidgetChrome.h"

#include <algorithm>
#include <cmath>

namespace pebra {

WidgetChrome::WidgetChrome(QObject* parent) : QObject(parent) {}

double WidgetChrome::barFill(double fraction, double width) {
  if (!(fraction > 0)) return 0;  // NaN too
  if (fraction >= 1) return std::max(width, kBarHeight);
  return std::max(fraction * width, kBarHeight);
}

}  // namespace pebra
