#include <gtest/gtest.h>

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>

#include <algorithm>
#include <cmath>

#include "notch/blocks/Springs.h"
#include "support/FrameDriver.h"

using pebra::Springs;
using pebra::test::FrameDriver;

namespace {

struct SpringCase {
  double response;
  double damping;
};

// The springs the program animates with, and a few short ones where a
// plain k·dt, c·dt mapping falls apart.
const SpringCase kCases[] = {{0.46, 0.8}, {0.46, 1.0}, {0.4, 1.0}, {0.25, 0.7}, {0.25, 0.85},
                             {0.4, 0.7},  {0.55, 0.825}, {0.12, 1.0}, {0.08, 0.6}, {0.3, 1.6}};

// Time after which the motion stays within `band` of the target (a unit step).
double settleTime(const std::vector<double>& values, double band) {
  for (int i = int(values.size()) - 1; i >= 0; --i) {
    if (std::abs(values[size_t(i)] - 1) > band) return (i + 1) * Springs::kStepSeconds;
  }
  return 0;
}

}  // namespace

TEST(Springs, ContinuousParametersFollowResponseAndDamping) {
  const Springs::Params p = Springs::forResponse(0.5, 0.8);
  EXPECT_NEAR(p.stiffness, std::pow(2 * M_PI / 0.5, 2), 1e-9);
  EXPECT_NEAR(p.dampingCoefficient, 4 * M_PI * 0.8 / 0.5, 1e-9);
  EXPECT_EQ(p.mass, 1);
  EXPECT_EQ(p.epsilon, Springs::kDefaultEpsilon);
}

TEST(Springs, SteppedMotionFollowsTheContinuousSpring) {
  for (const SpringCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "response " << c.response << " damping " << c.damping);
    const Springs::Params p = Springs::forResponse(c.response, c.damping);
    EXPECT_GT(p.damping, 0);
    EXPECT_LE(p.damping, 1);  // SpringAnimation clamps damping above 1
    EXPECT_GT(p.spring, 0);

    const std::vector<double> sim = Springs::simulate(p, 0, 1, 3);
    // The stepped motion runs half a frame ahead of the continuous one and
    // otherwise keeps within 4 % of the step at every frame.
    double worst = 0;
    for (size_t i = 0; i < sim.size(); ++i) {
      const double t = (double(i) + 1.5) * Springs::kStepSeconds;
      worst = std::max(worst, std::abs(sim[i] - Springs::exact(c.response, c.damping, 0, 1, t)));
    }
    EXPECT_LT(worst, 0.04);

    std::vector<double> exact;
    for (size_t i = 0; i < sim.size(); ++i)
      exact.push_back(Springs::exact(c.response, c.damping, 0, 1, double(i + 1) * Springs::kStepSeconds));
    EXPECT_NEAR(settleTime(sim, 0.02), settleTime(exact, 0.02), 2.5 * Springs::kStepSeconds);
    EXPECT_NEAR(sim.back(), 1, 1e-4);

    // Overshoot only below critical damping, and as much as the spring's.
    const double peak = *std::max_element(sim.begin(), sim.end());
    if (c.damping >= 1) {
      EXPECT_LE(peak, 1 + 1e-6);
    } else {
      const double expected = std::exp(-M_PI * c.damping / std::sqrt(1 - c.damping * c.damping));
      EXPECT_NEAR(peak - 1, expected, 0.3 * expected + 0.005);
    }
  }
}

TEST(Springs, SettlesWithinTheExpectedTime) {
  // Critically damped: inside 1 % after about 1.06 × response.
  const std::vector<double> crit = Springs::simulate(Springs::forResponse(0.46, 1.0), 0, 1, 2);
  EXPECT_NEAR(settleTime(crit, 0.01), 1.06 * 0.46, 0.05);
  // Under-damped: the envelope e^(−ζωt) / √(1 − ζ²) falls below 1 % after
  // ln(100 / √(1 − ζ²)) / (ζω).
  const double zeta = 0.8, omega = 2 * M_PI / 0.46;
  const double bound = std::log(100 / std::sqrt(1 - zeta * zeta)) / (zeta * omega);
  const std::vector<double> under = Springs::simulate(Springs::forResponse(0.46, zeta), 0, 1, 2);
  EXPECT_LE(settleTime(under, 0.01), bound + Springs::kStepSeconds);
  EXPECT_GT(settleTime(under, 0.01), 0.2);
}

TEST(Springs, DegenerateInputLandsOnTheTargetAtOnce) {
  for (double r : {0.0, -1.0, std::nan("")}) {
    const Springs::Params p = Springs::forResponse(r, 0.8);
    const std::vector<double> sim = Springs::simulate(p, 10, 20, 0.1);
    for (double v : sim) EXPECT_NEAR(v, 20, 1e-9);
  }
  // A negative damping fraction counts as none: it keeps swinging, but stays bounded.
  const std::vector<double> sim = Springs::simulate(Springs::forResponse(0.3, -2), 0, 1, 3);
  for (double v : sim) EXPECT_LT(std::abs(v), 2.05);
}

TEST(Springs, QmlParamsCarryTheSameValues) {
  const QVariantMap m = Springs::params(0.25, 0.7);
  const Springs::Params p = Springs::forResponse(0.25, 0.7);
  EXPECT_DOUBLE_EQ(m.value("spring").toDouble(), p.spring);
  EXPECT_DOUBLE_EQ(m.value("damping").toDouble(), p.damping);
  EXPECT_DOUBLE_EQ(m.value("mass").toDouble(), 1);
  EXPECT_DOUBLE_EQ(m.value("epsilon").toDouble(), Springs::kDefaultEpsilon);
  EXPECT_DOUBLE_EQ(m.value("stiffness").toDouble(), p.stiffness);
  EXPECT_DOUBLE_EQ(m.value("dampingCoefficient").toDouble(), p.dampingCoefficient);
}

// Checks the model above against Qt's own SpringAnimation, through the
// SpringBehavior component that views use.
TEST(Springs, SpringBehaviorMovesLikeTheModel) {
  FrameDriver driver;
  driver.install();

  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(R"(
      import QtQuick
      import Pebra.Notch.Blocks
      Item {
          property real v: 0
          SpringBehavior on v { response: 0.46; dampingFraction: 0.8; epsilon: 0.0001 }
      })",
                    QUrl("qrc:/test/SpringBehaviorProbe.qml"));
  QScopedPointer<QObject> item(component.create());
  ASSERT_TRUE(item) << component.errorString().toStdString();

  item->setProperty("v", 1.0);
  QCoreApplication::processEvents();  // the animation timers start on a queued call
  std::vector<double> seen;
  for (int i = 0; i < 120; ++i) {
    driver.frame(16);
    QCoreApplication::processEvents();
    seen.push_back(item->property("v").toDouble());
  }
  driver.uninstall();

  const std::vector<double> model = Springs::simulate(Springs::forResponse(0.46, 0.8), 0, 1, 3);
  // The animation may start its clock a frame late; find the lag. The frame
  // that starts the clock may show no motion yet.
  double best = 1e9;
  for (int lag = 0; lag <= 2; ++lag) {
    double worst = 0;
    for (size_t i = size_t(lag) + 1; i < seen.size(); ++i)
      worst = std::max(worst, std::abs(seen[i] - model[i - size_t(lag)]));
    best = std::min(best, worst);
  }
  EXPECT_LT(best, 0.01);
  EXPECT_NEAR(seen.back(), 1, 1e-3);
}
