#pragma once

#include <QHash>

#include "platform/CaptureHiding.h"

namespace pebra::test {

// Capture hiding that is available and records each window's state.
class FakeCapture : public platform::CaptureHiding {
 public:
  bool available() const override { return true; }
  void setHidden(QWindow& w, bool h) override { hidden[&w] = h; }
  QHash<const QWindow*, bool> hidden;
};

}  // namespace pebra::test
