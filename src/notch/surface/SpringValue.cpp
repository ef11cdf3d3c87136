/*
 * Computes damped spring motion in closed form and drives a value with it. An animated change of
 * target or a start() goes to follow(), which either jumps to the target or sets the clock
 * running. Clock ticks then call advance(), which works out the new offset and velocity from the
 * stored ones and jumps once the rest of the motion stays within tolerance. The velocity outlives
 * a change of target, so a moving value turns without a jerk.
 */
#include "notch/surface/SpringValue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pebra {

namespace {
constexpr double kCriticalBand = 1e-6;  // damping fractions this close to 1 count as critical
constexpr double kMaxSettleSeconds = 30;

bool moves(double response) { return response > 0 && std::isfinite(response); }
}  // namespace

SpringMotion::State SpringMotion::after(State s, double t) const {
  // A response that is zero, negative or not finite means no spring: the value is on the target at
  // once, at rest.
  if (!moves(response)) return {};
  const double zeta = std::max(0.0, std::isfinite(dampingFraction) ? dampingFraction : 0.0);
  const double w = 2 * std::numbers::pi / response;
  const double e0 = s.offset, v0 = s.velocity;
  if (zeta < 1 - kCriticalBand) {
    const double a = zeta * w, wd = w * std::sqrt(1 - zeta * zeta);
    const double decay = std::exp(-a * t), c = std::cos(wd * t), sn = std::sin(wd * t);
    return {decay * (e0 * c + (v0 + a * e0) / wd * sn), decay * (v0 * c - (w * w * e0 + a * v0) / wd * sn)};
  }
  if (zeta <= 1 + kCriticalBand) {
    const double decay = std::exp(-w * t), k = v0 + w * e0;
    return {decay * (e0 + k * t), decay * (v0 - w * k * t)};
  }
  // Overdamped: the sum of two decays without oscillation. The band around 1 keeps s1 - s2, by
  // which a is divided, away from zero.
  const double r = w * std::sqrt(zeta * zeta - 1);
  const double s1 = -zeta * w + r, s2 = -zeta * w - r;
  const double a = (v0 - s2 * e0) / (s1 - s2), b = e0 - a;
  const double x1 = std::exp(s1 * t), x2 = std::exp(s2 * t);
  return {a * x1 + b * x2, a * s1 * x1 + b * s2 * x2};
}

double SpringMotion::reach(State s) const {
  if (!moves(response)) return 0;
  const double zeta = std::max(0.0, std::isfinite(dampingFraction) ? dampingFraction : 0.0);
  const double w = 2 * std::numbers::pi / response;
  const double e0 = s.offset, v0 = s.velocity;
  // The offset is largest now or where the velocity next comes to zero:
  // later turns of a damped spring reach less far each time.
  double turn = -1;
  if (zeta < 1 - kCriticalBand) {
    const double a = zeta * w, wd = w * std::sqrt(1 - zeta * zeta);
    // v ∝ v0·cos(wd·t) − b·sin(wd·t) = r·cos(wd·t + psi)
    const double b = (w * w * e0 + a * v0) / wd;
    const double psi = std::atan2(b, v0);
    // Finds the first zero of the cosine after now; zeros are pi apart. From rest at offset 1, psi
    // is pi/2 and x is 0, which is the present turn already covered by e0, so x becomes pi, the
    // far side of the swing.
    double x = std::fmod(std::numbers::pi / 2 - psi, std::numbers::pi);
    if (x < 0) x += std::numbers::pi;
    if (x < 1e-12) x += std::numbers::pi;
    turn = x / wd;
  } else if (zeta <= 1 + kCriticalBand) {
    const double k = v0 + w * e0;
    if (k != 0) turn = v0 / (w * k);
  } else {
    const double r = w * std::sqrt(zeta * zeta - 1);
    const double s1 = -zeta * w + r, s2 = -zeta * w - r;
    const double a = (v0 - s2 * e0) / (s1 - s2), b = e0 - a;
    // At zero velocity a·s1·exp(s1·t) = −b·s2·exp(s2·t), so q is exp((s1 − s2)·t); without a
    // positive q there is no turn.
    const double q = a != 0 ? -b * s2 / (a * s1) : 0;
    if (q > 0) turn = std::log(q) / (s1 - s2);
  }
  double far = std::abs(e0);
  if (turn > 0 && std::isfinite(turn)) far = std::max(far, std::abs(after(s, turn).offset));
  return far;
}

double SpringMotion::settleTime(State s, double tolerance) const {
  constexpr double dt = 0.001;
  double t = 0;
  // Tests reach() and not the present offset, since a spring crossing the target at speed is not
  // settled. An undamped spring may never settle, hence the limit.
  while (reach(s) > tolerance && t < kMaxSettleSeconds) {
    s = after(s, dt);
    t += dt;
  }
  return t;
}

// Steps the value on the animation timer while it moves.
class SpringValue::Clock : public QAbstractAnimation {
 public:
  explicit Clock(SpringValue* owner) : QAbstractAnimation(owner), m_owner(owner) {}
  int duration() const override { return -1; }

 protected:
  void updateCurrentTime(int ms) override {
    const int dt = ms - m_last;
    m_last = ms;
    if (dt > 0) m_owner->advance(dt / 1000.0);
  }
  void updateState(State newState, State oldState) override {
    // Animation time begins again at 0 after a stop, so m_last must too; otherwise the first
    // differences would be negative and advance() would not be called.
    if (newState == Running && oldState == Stopped) m_last = 0;
  }

 private:
  SpringValue* m_owner;
  int m_last = 0;
};

SpringValue::SpringValue(QObject* parent) : QObject(parent), m_clock(new Clock(this)) {}

SpringValue::~SpringValue() = default;

void SpringValue::componentComplete() { m_complete = true; }

void SpringValue::setTo(qreal v) {
  if (v == m_to || (std::isnan(v) && std::isnan(m_to))) return;
  m_to = v;
  emit toChanged();
  if (!m_complete || !m_animated) {
    jump();
  } else {
    follow();
  }
}

void SpringValue::start(qreal from) {
  m_velocity = 0;
  setValue(from);
  follow();
}

void SpringValue::stop() {
  m_velocity = 0;
  setRunning(false);
}

void SpringValue::follow() {
  // The velocity counts too: a value lying on the target but moving fast enough to leave the
  // tolerance still has to run.
  if (!moves(m_motion.response) || !std::isfinite(m_to) || !std::isfinite(m_value) ||
      m_motion.reach({m_value - m_to, m_velocity}) <= m_tolerance) {
    jump();
    return;
  }
  setRunning(true);
}

void SpringValue::advance(double seconds) {
  if (!m_running || !(seconds > 0)) return;
  const SpringMotion::State s = m_motion.after({m_value - m_to, m_velocity}, seconds);
  if (m_motion.reach(s) <= m_tolerance) {
    jump();
    return;
  }
  // Stored before setValue(), whose signal may lead a handler to setTo() and so to follow(), which
  // reads the velocity.
  m_velocity = s.velocity;
  setValue(m_to + s.offset);
}

void SpringValue::jump() {
  m_velocity = 0;
  setValue(m_to);
  setRunning(false);
}

void SpringValue::setValue(qreal v) {
  if (v == m_value || (std::isnan(v) && std::isnan(m_value))) return;
  m_value = v;
  emit valueChanged();
}

void SpringValue::setRunning(bool r) {
  if (r == m_running) return;
  m_running = r;
  if (r) {
    m_clock->start();
  } else {
    m_clock->stop();
  }
  emit runningChanged();
}

void SpringValue::setResponse(double v) {
  if (v == m_motion.response) return;
  m_motion.response = v;
  emit springChanged();
}

void SpringValue::setDampingFraction(double v) {
  if (v == m_motion.dampingFraction) return;
  m_motion.dampingFraction = v;
  emit springChanged();
}

void SpringValue::setAnimated(bool v) {
  if (v == m_animated) return;
  m_animated = v;
  emit animatedChanged();
}

void SpringValue::setTolerance(qreal v) {
  if (v == m_tolerance) return;
  m_tolerance = v;
  emit toleranceChanged();
}

}  // namespace pebra
