#pragma once

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

namespace pebra::test {

inline bool near(const QColor& c, const QColor& want, int tolerance = 40) {
  return std::abs(c.red() - want.red()) < tolerance && std::abs(c.green() - want.green()) < tolerance &&
         std::abs(c.blue() - want.blue()) < tolerance;
}

inline bool isBlack(const QImage& img, int x, int y) {
  return img.rect().contains(x, y) && near(img.pixelColor(x, y), Qt::black);
}

// The built program on a 1512 × 982 Xvfb of the test's own over a white
// desktop, with XTest clicks and screenshots into "productivity-x11/".
struct OnX {
  QTemporaryDir home;
  PrivateDbus bus;
  std::unique_ptr<OwnXServer> x11 = OwnXServer::xvfb("1512x982");
  std::unique_ptr<PebraProcess> pebra;

  // Starts the program with the pointer away from the notch; true once
  // the closed notch shows.
  bool launch() {
    if (!x11->ok() || !x11->moveMouse(756, 700) || !x11->whiteDesktop({1512, 982})) return false;
    pebra = std::make_unique<PebraProcess>(*x11, home.path(), bus.address());
    return pebra->start() && waitUntil([&] { return isBlack(x11->screenshot(), 756, 12); }, kPatienceMs);
  }
  bool click(int x, int y) { return x11->moveMouse(x, y) && x11->run("xte", {"mouseclick 1"}); }
  bool shot(const QString& name) { return saveShot(x11->screenshot(), "productivity-x11/" + name); }
};

}  // namespace pebra::test
