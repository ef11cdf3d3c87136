/*
 * Holds the inputs of one waveform and derives from them a row of bars and a running time. A
 * changed input emits configChanged and then rebuilds, which restarts the pattern at time 0,
 * except for the active flag, which touches the timer alone. Ticks just add elapsed time; heights
 * are computed when asked for, from the stored row and time.
 */
#include "media/WaveformMotion.h"

namespace pebra {

WaveformMotion::WaveformMotion(QObject* parent) : QObject(parent) {
  // The integer division gives 41 ms. The speed of the motion does not depend on it, because
  // tick() adds measured time.
  m_timer.setInterval(1000 / waveform::kFramesPerSecond);
  connect(&m_timer, &QTimer::timeout, this, &WaveformMotion::tick);
}

void WaveformMotion::setWidth(double v) {
  if (v == m_width) return;
  m_width = v;
  emit configChanged();
  // A size change rebuilds only when it changes what is built.
  rebuild();
}

void WaveformMotion::setHeight(double v) {
  if (v == m_height) return;
  m_height = v;
  emit configChanged();
  rebuild();
}

void WaveformMotion::setPlaying(bool v) {
  if (v == m_playing) return;
  m_playing = v;
  emit configChanged();
  rebuild();
}

void WaveformMotion::setColor(const QColor& v) {
  if (v == m_color) return;
  m_color = v;
  emit configChanged();
  rebuild();
}

void WaveformMotion::setStyleRaw(const QString& raw) {
  const WaveformStyle s = raw == QLatin1String("equalizer") ? WaveformStyle::equalizer : WaveformStyle::bars;
  if (s == m_style) return;
  m_style = s;
  emit configChanged();
  rebuild();
}

void WaveformMotion::setBarCount(int v) {
  if (v == m_barCount) return;
  m_barCount = v;
  emit configChanged();
  rebuild();
}

void WaveformMotion::setActive(bool v) {
  if (v == m_active) return;
  m_active = v;
  emit configChanged();
  // Without a rebuild the row and the time are kept, so the pattern resumes where it stopped.
  updateTimer();
}

void WaveformMotion::rebuild() {
  // Without a real size nothing is built and the last row stays until one
  // arrives.
  const auto l = waveform::layout(m_width, m_height, waveform::requestedCount(m_barCount), m_style);
  // A count above 128 with a real size does not stop here: it stores an empty layout, and the row
  // disappears.
  if (!l && (m_width <= 0 || m_height <= 0)) {
    updateTimer();
    return;
  }
  m_layout = l;
  ++m_rebuilds;
  m_time = 0;  // the pattern starts again from its first phases
  // updateTimer() leaves a running timer and its clock alone, so without this the next tick would
  // add time from before the rebuild.
  m_clock.start();
  emit rebuilt();
  ++m_frame;
  emit frameChanged();
  updateTimer();
}

void WaveformMotion::updateTimer() {
  const bool run = m_playing && m_active && m_layout.has_value();
  if (run == m_timer.isActive()) return;
  if (run) {
    // Keeps the time spent paused or hidden out of the first tick.
    m_clock.start();
    m_timer.start();
  } else {
    m_timer.stop();
  }
  emit runningChanged();
}

void WaveformMotion::tick() {
  advance(m_clock.restart() / 1000.0);
}

void WaveformMotion::advance(double seconds) {
  m_time += seconds;
  ++m_frame;
  emit frameChanged();
}

double WaveformMotion::barLeft(int i) const { return m_layout ? m_layout->left(i) : 0; }

double WaveformMotion::barHeight(int i) const {
  if (!m_layout || i < 0 || i >= m_layout->count) return 0;
  if (!m_playing) return waveform::kRestHeight;
  return waveform::barHeight(*m_layout, i, m_time, m_style);
}

double WaveformMotion::barTop(int i) const { return m_layout ? m_layout->top(barHeight(i)) : 0; }

}  // namespace pebra
