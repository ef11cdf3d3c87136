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
  // The left button at a server time (ms): the change, then its report.
  void leftDown(qint64 time) {
    setHeld(true);
    emit leftButton(true, time, overOwn);
  }
  void leftUp(qint64 time) {
    setHeld(false);
    emit leftButton(false, time, false);
  }
  // A left or right press at p (a raw press: the position is read).
  void press(const QPointF& p) {
    pos = p;
    emit pressed();
  }
  // A movement to p at a server time (ms).
  void moveTo(const QPointF& p, qint64 time) {
    moveTo(p);
    emit movedAt(time);
  }

  QPointF pos;
  bool held = false;
  bool overOwn = false;  // presses go to a window of this process
  bool started = false;
};

}  // namespace pebra::test
