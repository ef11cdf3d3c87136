#pragma once

#include <QPointF>
#include <QRectF>
#include <functional>
#include <optional>

#include "platform/CopyKeys.h"
#include "platform/SelectionBounds.h"

namespace pebra::test {

// Keys the test presses; trusted or not, starting or failing as it says.
class FakeCopyKeys : public platform::CopyKeys {
  Q_OBJECT

 public:
  using platform::CopyKeys::CopyKeys;
  bool trusted() const override { return isTrusted; }
  bool start() override {
    ++startCalls;
    m_started = canStart;
    return m_started;
  }
  bool started() const override { return m_started; }
  void setWatchClicks(bool on) override { watchingClicks = on; }
  QPointF pointer() const override { return pointerAt; }

  void press(Key key, bool control) { emit keyPressed(key, control); }
  void copy() { press(Key::c, true); }
  void escape() { press(Key::escape, false); }
  // A click at p, reported only while clicks are watched.
  void clickAt(QPointF p) {
    pointerAt = p;
    if (watchingClicks) emit clicked();
  }

  bool isTrusted = true;
  bool canStart = true;
  int startCalls = 0;
  bool watchingClicks = false;
  QPointF pointerAt;

 private:
  bool m_started = false;
};

// Selection bounds the test answers by hand.
class FakeSelectionBounds : public platform::SelectionBounds {
 public:
  struct Pending : platform::BoundsRequest {
    explicit Pending(FakeSelectionBounds& o) : owner(o) { owner.live = this; }
    ~Pending() override {
      if (owner.live == this) owner.live = nullptr;
    }
    FakeSelectionBounds& owner;
    std::function<void(std::optional<QRectF>)> done;
  };

  std::unique_ptr<platform::BoundsRequest> find(std::function<void(std::optional<QRectF>)> done) override {
    ++finds;
    auto p = std::make_unique<Pending>(*this);
    p->done = std::move(done);
    return p;
  }
  // Answers the live search; false when there is none.
  bool answer(std::optional<QRectF> rect) {
    if (!live) return false;
    auto done = live->done;
    done(rect);
    return true;
  }

  Pending* live = nullptr;
  int finds = 0;
};

}  // namespace pebra::test
