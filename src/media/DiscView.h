#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>

namespace pebra {

// Sizes of the record drawn in a view of width × height, all centred.
struct DiscGeometry {
  double side = 0;                   // the record's diameter
  std::array<double, 3> grooves{};   // ring diameters, outermost first
  double label = 0;                  // the artwork label
  double hole = 0;                   // the spindle hole

  static DiscGeometry of(double width, double height);
};

// The record's turn: clockwise, one full turn every 9 seconds while playing.
// Pausing leaves the record at the angle it shows; playing again continues
// from there. A timer advances the angle at 30 frames a second only while
// playing and active (shown).
class DiscSpin : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  // Degrees, 0...360, growing clockwise (QML's rotation).
  Q_PROPERTY(double angle READ angle NOTIFY angleChanged)
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)

 public:
  static constexpr double kSecondsPerTurn = 9.0;
  static constexpr int kFramesPerSecond = 30;

  explicit DiscSpin(QObject* parent = nullptr);

  // The angle `seconds` of turning after `from` degrees, in 0...360.
  static double angleAfter(double from, double seconds);

  // For QML: the record's sizes as {side, grooves: [3], label, hole}.
  Q_INVOKABLE static QVariantMap geometry(double width, double height);

  bool playing() const { return m_playing; }
  void setPlaying(bool v);
  bool active() const { return m_active; }
  void setActive(bool v);
  double angle() const { return m_angle; }
  bool running() const { return m_timer.isActive(); }

  // Milliseconds of a monotonic clock; tests replace it.
  void setClock(std::function<qint64()> clock) { m_now = std::move(clock); }
  // Brings the angle up to the clock (the timer's tick).
  void advance();

 signals:
  void playingChanged();
  void activeChanged();
  void angleChanged();
  void runningChanged();

 private:
  void turn();
  qint64 now() const;

  bool m_playing = false;
  bool m_active = true;
  double m_angle = 0;
  double m_startAngle = 0;
  qint64 m_startTime = 0;
  QTimer m_timer;
  QElapsedTimer m_elapsed;
  std::function<qint64()> m_now;
};

}  // namespace pebra
