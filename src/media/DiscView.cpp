/*
 * Works out the proportions of a disc and its turning angle over time. The disc turns only while
 * both playing and active; either setter calls turn(), which fixes the current angle as the new
 * starting point, and the timer's advance() derives later angles from the time passed since then.
 */
#include "media/DiscView.h"

#include <QVariantList>
#include <algorithm>
#include <cmath>

namespace pebra {

DiscGeometry DiscGeometry::of(double width, double height) {
  DiscGeometry g;
  g.side = std::max(0.0, std::min(width, height));
  if (!std::isfinite(g.side)) g.side = 0;
  // For a side of 100 the grooves measure 95, 88 and 81.
  for (int i = 0; i < 3; ++i) g.grooves[size_t(i)] = (0.95 - 0.07 * i) * g.side;
  g.label = 0.72 * g.side;
  g.hole = 0.1 * g.side;
  return g;
}

DiscSpin::DiscSpin(QObject* parent) : QObject(parent) {
  m_elapsed.start();
  // The interval only sets how often the angle is refreshed; a late tick does not slow the disc.
  m_timer.setInterval(1000 / kFramesPerSecond);
  connect(&m_timer, &QTimer::timeout, this, &DiscSpin::advance);
}

double DiscSpin::angleAfter(double from, double seconds) {
  if (!std::isfinite(from)) from = 0;
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // The inner fmod drops whole turns first, so long times lose no precision. From 350, a quarter
  // turn gives 440, so 80.
  double a = std::fmod(from + 360.0 * std::fmod(seconds, kSecondsPerTurn) / kSecondsPerTurn, 360.0);
  // fmod keeps the sign: a start of -30 becomes 330.
  if (a < 0) a += 360.0;
  return a;
}

QVariantMap DiscSpin::geometry(double width, double height) {
  const DiscGeometry g = DiscGeometry::of(width, height);
  return {{QStringLiteral("side"), g.side},
          {QStringLiteral("grooves"), QVariantList{g.grooves[0], g.grooves[1], g.grooves[2]}},
          {QStringLiteral("label"), g.label},
          {QStringLiteral("hole"), g.hole}};
}

qint64 DiscSpin::now() const { return m_now ? m_now() : m_elapsed.elapsed(); }

void DiscSpin::setPlaying(bool v) {
  if (v == m_playing) return;
  m_playing = v;
  emit playingChanged();
  turn();
}

void DiscSpin::setActive(bool v) {
  if (v == m_active) return;
  m_active = v;
  emit activeChanged();
  turn();
}

void DiscSpin::turn() {
  // Keep the angle on screen, then start or stop from there.
  if (m_timer.isActive()) advance();
  const bool run = m_playing && m_active;
  // Rebased even when the timer state stays the same, so time spent stopped never adds to the
  // angle.
  m_startAngle = m_angle;
  m_startTime = now();
  if (run == m_timer.isActive()) return;
  if (run) m_timer.start();
  else m_timer.stop();
  emit runningChanged();
}

void DiscSpin::advance() {
  if (!m_timer.isActive()) return;
  const double a = angleAfter(m_startAngle, (now() - m_startTime) / 1000.0);
  if (a == m_angle) return;
  m_angle = a;
  emit angleChanged();
}

}  // namespace pebra
