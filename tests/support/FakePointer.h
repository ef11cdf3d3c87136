#pragma once

#include <QPointF>

#include "platform/PointerMonitor.h"

namespace pebra::test {

// A pointer the test moves; positions in Qt's global coordinates.
class FakePointer : public platform::PointerMonitor {
  Q_OBJECT

 public:
  using platform::PointerMonitor::PointerMonitor;
  bool start() override {
    started = true;
    return true;
  }
  QPointF position() const override { return pos; }
  // Puts the pointer at p and reports the movement.
  void moveTo(const QPointF& p) {
    pos = p;
    emit moved();
  }
  // Puts it there without a report (the position a later read sees).
  void place(const QPointF& p) { pos = p; }
  bool buttonHeld() const override { return held; }
  // Presses or releases the button and reports the change.
  void setHeld(bool h) {
    held = h;
    emit buttonsChanged();
  }

  QPointF pos;
  bool held = false;
  bool started = false;
};

}  // namespace pebra::test
