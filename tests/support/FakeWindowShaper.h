/*
 * Stands in for the window shaper in tests, keeping for each window the latest shapes and
 * background, which later calls overwrite, beside running counts of calls.
 */
#pragma once

#include <QHash>

#include "platform/X11WindowShaper.h"

namespace pebra::test {

// Records the hints and shapes each window was given, and how often each
// shape was set.
class FakeWindowShaper : public platform::WindowShaper {
 public:
  explicit FakeWindowShaper(bool compositing = false) : composited(compositing) {}
  void setPanelHints(QWindow& w) override { ++hints[&w]; }
  void setBoundingShape(QWindow& w, const QRegion& r) override {
    // An equal region still raises the count, so a test can tell a repeated set from a single one.
    bounding[&w] = r;
    ++boundingSets[&w];
  }
  void setInputShape(QWindow& w, const QRegion& r) override {
    input[&w] = r;
    ++inputSets[&w];
  }
  void setBackground(QWindow& w, const QColor& c) override { background[&w] = c; }
  bool compositing() const override { return composited; }

  bool composited = false;
  // Keys are bare addresses, not dereferenced here.
  QHash<const QWindow*, int> hints;
  QHash<const QWindow*, QRegion> bounding;
  QHash<const QWindow*, QRegion> input;
  QHash<const QWindow*, int> boundingSets;
  QHash<const QWindow*, int> inputSets;
  QHash<const QWindow*, QColor> background;
};

}  // namespace pebra::test
