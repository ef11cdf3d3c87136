#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

#include "notch/blocks/Springs.h"
#include "notch/surface/Rendering.h"
#include "notch/surface/SpringValue.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

using pebra::FrameClock;
using pebra::Rendering;
using pebra::SpringMotion;
using pebra::Springs;
using pebra::SpringValue;

namespace {

// The springs the notch animates with, and an overdamped one.
const SpringMotion kMotions[] = {{0.46, 0.8}, {0.46, 1.0}, {0.4, 1.0}, {0.25, 0.7}, {0.3, 1.6}};

// One frame of the hand-driven animations, and what it queued.
void step(pebra::test::FrameDriver& driver, int ms = 17) {
  driver.frame(ms);
  QCoreApplication::processEvents();
}

}  // namespace

TEST(SpringMotion, FollowsTheContinuousSpringHoweverTheTimeIsCut) {
  for (const SpringMotion& m : kMotions) {
    SCOPED_TRACE(testing::Message() << "response " << m.response << " damping " << m.dampingFraction);
    // From rest, the closed form of the step response.
    for (double t : {0.0, 0.016, 0.1, 0.33, 0.8, 2.0}) {
      const SpringMotion::State s = m.after({-735, 0}, t);
      EXPECT_NEAR(920 + s.offset, Springs::exact(m.response, m.dampingFraction, 185, 920, t), 1e-6) << t;
    }
    // With a velocity, in frames of 17 ms or in one go.
    SpringMotion::State stepped{120, -900};
    for (int i = 0; i < 30; ++i) stepped = m.after(stepped, 0.017);
    const SpringMotion::State once = m.after({120, -900}, 30 * 0.017);
    EXPECT_NEAR(stepped.offset, once.offset, 1e-6);
    EXPECT_NEAR(stepped.velocity, once.velocity, 1e-5);
  }
  // No spring: at the target at once.
  const SpringMotion none{0, 0.8}, nan{std::numeric_limits<double>::quiet_NaN(), 0.8};
  EXPECT_EQ(none.after({50, 3}, 0.016).offset, 0);
  EXPECT_EQ(nan.reach({50, 3}), 0);
}

TEST(SpringMotion, ReachIsTheLargestLaterOffset) {
  const SpringMotion::State starts[] = {{-735, 0}, {584, 0}, {0, 4000}, {30, -2500}, {-0.4, 9}};
  for (const SpringMotion& m : kMotions) {
    for (const SpringMotion::State& s0 : starts) {
      SCOPED_TRACE(testing::Message() << m.response << "/" << m.dampingFraction << " from " << s0.offset << ", "
                                      << s0.velocity);
      const double bound = m.reach(s0);
      EXPECT_GE(bound, std::abs(s0.offset));
      double worst = 0;
      for (int i = 0; i <= 3000; ++i) worst = std::max(worst, std::abs(m.after(s0, i * 0.001).offset));
      EXPECT_LE(worst, bound + 1e-9);
      EXPECT_GT(worst, bound * (1 - 1e-3) - 1e-9);
      // It shrinks towards nothing, so a motion always ends.
      EXPECT_LT(m.reach(m.after(s0, 3)), 0.5);
    }
  }
}

TEST(SpringValue, EndsOnTheTargetWithinHalfAPointAndThenStaysQuiet) {
  pebra::test::FrameDriver driver;
  driver.install();
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(R"(
      import QtQml
      import Pebra.Notch.Surface
      SpringValue { to: 185; response: 0.46; dampingFraction: 0.8 })",
                    QUrl("qrc:/test/SpringValueProbe.qml"));
  QScopedPointer<QObject> object(component.create());
  ASSERT_TRUE(object) << component.errorString().toStdString();
  auto* spring = qobject_cast<SpringValue*>(object.data());
  ASSERT_TRUE(spring);
  EXPECT_EQ(spring->value(), 185);  // the first target at once
  EXPECT_FALSE(spring->running());

  QSignalSpy values(spring, &SpringValue::valueChanged);
  spring->setTo(920);
  EXPECT_TRUE(spring->running());
  int frames = 0;
  double previous = spring->value();
  while (spring->running() && frames < 200) {
    step(driver);
    ++frames;
    if (spring->running() && frames > 2) {
      // Every frame of the motion moves the value (the first may only start the clock).
      EXPECT_NE(spring->value(), previous) << "frame " << frames;
    }
    previous = spring->value();
  }
  EXPECT_FALSE(spring->running());
  EXPECT_EQ(spring->value(), 920);
  // As many frames as the spring takes to stay within half a point, give or
  // take the frame that starts the clock and the one that lands.
  const double settle = SpringMotion{0.46, 0.8}.settleTime({-735, 0}, 0.5);
  EXPECT_NEAR(frames, settle / 0.017, 2) << "settles after " << settle << " s";
  EXPECT_LT(settle, 0.8);

  // Settled: no further value, whatever the frames.
  const int seen = int(values.count());
  for (int i = 0; i < 10; ++i) step(driver);
  EXPECT_EQ(values.count(), seen);

  // A new target mid-motion keeps the value and the velocity.
  spring->setTo(185);
  for (int i = 0; i < 8; ++i) step(driver);
  ASSERT_TRUE(spring->running());
  const double at = spring->value(), velocity = spring->velocity();
  EXPECT_LT(velocity, 0);
  spring->setTo(900);
  EXPECT_EQ(spring->value(), at);
  EXPECT_EQ(spring->velocity(), velocity);
  while (spring->running()) step(driver);
  EXPECT_EQ(spring->value(), 900);

  // Not animated, or a target within the tolerance: the value jumps.
  spring->setAnimated(false);
  spring->setTo(300);
  EXPECT_EQ(spring->value(), 300);
  EXPECT_FALSE(spring->running());
  spring->setAnimated(true);
  spring->setTo(300.4);  // it would swing out by less than 0.01 more
  EXPECT_EQ(spring->value(), 300.4);
  EXPECT_FALSE(spring->running());

  // start() and stop(), as the closed-notch activities grow in.
  spring->setTolerance(0.003);
  spring->setTo(1);
  spring->start(0);
  EXPECT_EQ(spring->value(), 0);
  EXPECT_TRUE(spring->running());
  for (int i = 0; i < 4; ++i) step(driver);
  const double halfway = spring->value();
  EXPECT_GT(halfway, 0);
  spring->stop();
  step(driver);
  EXPECT_EQ(spring->value(), halfway);
  EXPECT_FALSE(spring->running());
  driver.uninstall();
}

TEST(FrameClock, NeverStepsFasterThanTheDisplayRefreshes) {
  struct Case {
    double rate;
    int interval;
  };
  const Case cases[] = {{60, 17},   {59.94, 17}, {75, 14}, {120, 9},  {144, 7},
                        {0, 17},    {-5, 17},    {0.5, 17}, {1000, 1}, {std::numeric_limits<double>::quiet_NaN(), 17},
                        {std::numeric_limits<double>::infinity(), 17}};
  for (const Case& c : cases) {
    EXPECT_EQ(FrameClock::intervalFor(c.rate), c.interval) << c.rate;
    if (c.rate >= 1 && std::isfinite(c.rate)) {
      EXPECT_LE(1000.0 / FrameClock::intervalFor(c.rate), c.rate);
    }
  }

  // Installed, it runs the animations (here a spring) to their end.
  FrameClock clock(60);
  clock.install();
  EXPECT_EQ(FrameClock::installed(), &clock);
  SpringValue spring;
  spring.componentComplete();
  spring.setTo(0);
  spring.setResponse(0.1);
  spring.setDampingFraction(1);
  spring.setTo(40);
  EXPECT_TRUE(spring.running());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !spring.running(); }, pebra::test::kPatienceMs));
  EXPECT_EQ(spring.value(), 40);
  clock.setRefreshRate(144);
  EXPECT_EQ(clock.interval(), 7);
  clock.uninstall();
}

TEST(Rendering, OpenGLOnlyWithACompositorAndAGpu) {
  struct Case {
    bool compositing;
    const char* renderer;
    Rendering::SceneGraph expected;
  };
  using SG = Rendering::SceneGraph;
  const Case cases[] = {
      {false, "", SG::Software},
      {false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", SG::Software},
      {true, "", SG::Software},
      {true, "   ", SG::Software},
      {true, "llvmpipe (LLVM 15.0.6, 256 bits)", SG::Software},
      {true, "softpipe", SG::Software},
      {true, "Software Rasterizer", SG::Software},
      {true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", SG::OpenGL},
      {true, "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)", SG::OpenGL},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rendering::choose({c.compositing, QString::fromLatin1(c.renderer)}), c.expected)
        << c.compositing << " " << c.renderer;
}
