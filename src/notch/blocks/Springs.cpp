/*
 * Converts a spring's response and damping fraction into parameters for Qt Quick's stepped
 * SpringAnimation. forResponse does the conversion and params wraps its result for QML. simulate
 * replays the animation's steps and exact evaluates the continuous motion, so the two can be
 * compared.
 */
#include "notch/blocks/Springs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pebra {

Springs::Springs(QObject* parent) : QObject(parent) {}

Springs::Params Springs::forResponse(double response, double dampingFraction) {
  Params p;
  const double dt = kStepSeconds;
  if (!(response > 0) || !std::isfinite(response)) {
    // Both poles at zero: the step lands on the target and stays there.
    p.spring = 1 / dt;
    // From 0 to 1 the first step sets velocity to 62.5 and value to 62.5 · 0.016 = 1. In the next
    // step the difference is 0 and full damping cancels the velocity.
    p.damping = 1;
    return p;
  }
  const double zeta = std::isfinite(dampingFraction) ? std::max(0.0, dampingFraction) : 0.0;
  const double omega = 2 * std::numbers::pi / response;
  p.stiffness = omega * omega;
  p.dampingCoefficient = 2 * zeta * omega;

  // Poles of the stepped system: z² − (2 − damping − spring·dt)·z + (1 − damping).
  // Wanted: z = exp(s·dt) for the continuous poles s.
  const double decay = std::exp(-zeta * omega * dt);
  double sum;
  // Below 1 the poles are a complex pair and their sum needs cos; from 1 up they are real and it
  // needs cosh. At exactly 1 the root is 0, cosh gives 1, and the sum is that of a double pole.
  if (zeta < 1) {
    sum = 2 * decay * std::cos(omega * std::sqrt(1 - zeta * zeta) * dt);
  } else {
    sum = 2 * decay * std::cosh(omega * std::sqrt(zeta * zeta - 1) * dt);
  }
  const double product = decay * decay;
  // Matches the polynomial's coefficients: the product of the poles is 1 − damping, their sum 2 −
  // damping − spring·dt. For response 0.5 and fraction 1, decay is about 0.818, which gives
  // damping of about 0.331 and spring of about 2.07.
  p.damping = 1 - product;
  p.spring = (2 - p.damping - sum) / dt;
  return p;
}

std::vector<double> Springs::simulate(const Params& p, double from, double to, double seconds) {
  std::vector<double> out;
  // The small subtraction keeps a whole quotient that rounds slightly upwards from adding a step.
  // A duration of 0.05 s is 3.125 steps and gives 4 values.
  const int steps = int(std::ceil(seconds / kStepSeconds - 1e-9));
  out.reserve(std::max(0, steps));
  const double damping = std::min(p.damping, 1.0);
  double value = from, velocity = 0;
  for (int i = 0; i < steps; ++i) {
    const double diff = to - value;
    if (p.mass != 1) {
      velocity += (p.spring * diff - damping * velocity) / p.mass;
    } else {
      velocity += p.spring * diff - damping * velocity;
    }
    // Uses the velocity just updated; with the previous one the system would have other poles than
    // those forResponse solves for.
    value += velocity * kStepSeconds;
    out.push_back(value);
  }
  return out;
}

double Springs::exact(double response, double dampingFraction, double from, double to, double t) {
  if (!(response > 0)) return to;
  const double zeta = std::max(0.0, dampingFraction);
  const double w = 2 * std::numbers::pi / response;
  const double e0 = from - to;  // displacement from the target, at rest
  double e;
  // Three cases are needed because wd or r would be 0 at critical damping and the other two
  // formulas divide by them. Each starts at e0 with zero velocity.
  if (zeta < 1) {
    const double wd = w * std::sqrt(1 - zeta * zeta);
    e = e0 * std::exp(-zeta * w * t) * (std::cos(wd * t) + zeta * w / wd * std::sin(wd * t));
  } else if (zeta == 1) {
    e = e0 * std::exp(-w * t) * (1 + w * t);
  } else {
    const double r = w * std::sqrt(zeta * zeta - 1);
    const double s1 = -zeta * w + r, s2 = -zeta * w - r;
    e = e0 * (s1 * std::exp(s2 * t) - s2 * std::exp(s1 * t)) / (s1 - s2);
  }
  return to + e;
}

QVariantMap Springs::params(double response, double dampingFraction) {
  const Params p = forResponse(response, dampingFraction);
  return {{QStringLiteral("spring"), p.spring},
          {QStringLiteral("damping"), p.damping},
          {QStringLiteral("mass"), p.mass},
          {QStringLiteral("epsilon"), p.epsilon},
          {QStringLiteral("stiffness"), p.stiffness},
          {QStringLiteral("dampingCoefficient"), p.dampingCoefficient}};
}

}  // namespace pebra
