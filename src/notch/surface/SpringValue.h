#pragma once

#include <QAbstractAnimation>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The motion of a damped spring of mass 1, given as (response, damping
// fraction): the period in seconds of the undamped oscillation and the ratio
// to critical damping. The state is the offset from the target and the
// velocity (units per second); `after` is the exact solution of the
// continuous spring, so it does not depend on how the time is cut up.
struct SpringMotion {
  double response = 0.46;
  double dampingFraction = 0.8;

  struct State {
    double offset = 0;
    double velocity = 0;
  };

  State after(State s, double seconds) const;
  // The largest offset the motion reaches from s onwards.
  double reach(State s) const;
  // Seconds until the motion from s stays within `tolerance` of the target
  // (0 when it already does).
  double settleTime(State s, double tolerance) const;
};

// A value that follows `to` with a spring; for QML:
//     SpringValue { id: w; to: form.width; response: 0.46; dampingFraction: 0.8 }
//     width: w.value
// It takes its first `to` at once, and every `to` while `animated` is false.
// A motion keeps its velocity when `to` moves, and ends on the target as
// soon as it stays within `tolerance` (in the value's units) of it; no
// value changes are emitted after that. Steps come from the animation
// timer, at most one per animation frame.
class SpringValue : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(qreal to READ to WRITE setTo NOTIFY toChanged)
  Q_PROPERTY(qreal value READ value NOTIFY valueChanged)
  Q_PROPERTY(double response READ response WRITE setResponse NOTIFY springChanged)
  Q_PROPERTY(double dampingFraction READ dampingFraction WRITE setDampingFraction NOTIFY springChanged)
  Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY animatedChanged)
  Q_PROPERTY(qreal tolerance READ tolerance WRITE setTolerance NOTIFY toleranceChanged)
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)

 public:
  explicit SpringValue(QObject* parent = nullptr);
  ~SpringValue() override;

  qreal to() const { return m_to; }
  qreal value() const { return m_value; }
  double response() const { return m_motion.response; }
  double dampingFraction() const { return m_motion.dampingFraction; }
  bool animated() const { return m_animated; }
  qreal tolerance() const { return m_tolerance; }
  bool running() const { return m_running; }
  double velocity() const { return m_velocity; }

  void setTo(qreal v);
  void setResponse(double v);
  void setDampingFraction(double v);
  void setAnimated(bool v);
  void setTolerance(qreal v);

  // Puts the value at rest at `from`; it then moves to `to`.
  Q_INVOKABLE void start(qreal from);
  // Ends the motion where it is; the value stays until `to` changes.
  Q_INVOKABLE void stop();
  // Moves the motion on by `seconds` (the animation timer calls it).
  void advance(double seconds);

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void toChanged();
  void valueChanged();
  void springChanged();
  void animatedChanged();
  void toleranceChanged();
  void runningChanged();

 private:
  class Clock;
  void jump();
  void follow();
  void setValue(qreal v);
  void setRunning(bool r);

  SpringMotion m_motion;
  qreal m_to = 0;
  qreal m_value = 0;
  double m_velocity = 0;
  qreal m_tolerance = 0.5;
  bool m_animated = true;
  bool m_complete = false;
  bool m_running = false;
  Clock* m_clock = nullptr;
};

}  // namespace pebra
