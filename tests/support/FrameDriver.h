#pragma once

#include <QAnimationDriver>

namespace pebra::test {

// Drives every Qt animation by hand, one frame at a time, once installed.
// Its time counts from each start, as Qt's animation timer expects when
// animations stop and start again.
class FrameDriver : public QAnimationDriver {
 public:
  qint64 elapsed() const override { return m_ms - m_start; }
  void frame(int ms) {
    m_ms += ms;
    advance();
  }

 protected:
  void start() override {
    m_start = m_ms;
    QAnimationDriver::start();
  }

 private:
  qint64 m_ms = 0;
  qint64 m_start = 0;
};

}  // namespace pebra::test
