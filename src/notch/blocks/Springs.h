#pragma once

#include <QObject>
#include <QVariantMap>

#include <QtQml/qqmlregistration.h>
#include <vector>

namespace pebra {

// Springs are given as (response, damping fraction): the period in seconds of
// the undamped oscillation and the ratio to critical damping. For a mass of 1
// that is stiffness k = (2π / response)² and damping c = 4π · ζ / response.
//
// Qt Quick's SpringAnimation does not take k and c. Every 16 ms it steps
//   velocity += spring · (target − value) − damping · velocity
//   value    += velocity · 0.016
// (each term divided by `mass` when mass ≠ 1), clamps damping to 1, and stops
// once both |velocity| and |target − value| are below `epsilon`. The values
// here place that stepped system's poles where the continuous spring's poles
// land after one step, so the animation follows the continuous motion closely
// for every response (a plain k·0.016, c·0.016 drifts and turns unstable for
// short responses).
//
// QML: the singleton "Springs" (`Springs.params(r, d)`), and the
// `SpringBehavior` component.
class Springs : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static constexpr double kStepSeconds = 0.016;
  static constexpr double kDefaultEpsilon = 0.01;

  struct Params {
    double spring = 1;   // SpringAnimation.spring
    double damping = 1;  // SpringAnimation.damping (0...1)
    double mass = 1;     // SpringAnimation.mass
    double epsilon = kDefaultEpsilon;
    double stiffness = 0;           // k of the continuous spring, mass 1
    double dampingCoefficient = 0;  // c of the continuous spring, mass 1
  };

  explicit Springs(QObject* parent = nullptr);

  // A response of zero or less (or not a number) gives a spring that reaches
  // the target in one step; a negative damping fraction counts as 0.
  static Params forResponse(double response, double dampingFraction);

  // Values after each 16 ms step, from `from` towards `to`, as the animation
  // computes them, for `seconds` (the step response used by the tests).
  static std::vector<double> simulate(const Params& p, double from, double to, double seconds);
  // The continuous spring's value at time t, starting at rest at `from`.
  static double exact(double response, double dampingFraction, double from, double to, double t);

  // {spring, damping, mass, epsilon, stiffness, dampingCoefficient}.
  Q_INVOKABLE static QVariantMap params(double response, double dampingFraction);
};

}  // namespace pebra
