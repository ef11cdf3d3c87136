/*
 * Tracks one press from press() through move() to release() or cancel(), deciding between a click
 * on the speaker and a drag. It never changes its own value in response: set() and mute() are
 * requests, and the bar moves only when the owner writes value or muted back.
 */
#include "home/VolumeSliderModel.h"

#include <algorithm>
#include <cmath>

namespace pebra {

VolumeSliderModel::VolumeSliderModel(QObject* parent) : QObject(parent) {}

void VolumeSliderModel::setValue(double v) {
  if (v == m_value) return;
  m_value = v;
  emit changed();
}

void VolumeSliderModel::setMuted(bool m) {
  if (m == m_muted) return;
  m_muted = m;
  emit changed();
}

void VolumeSliderModel::setWidth(double w) {
  if (w == m_width) return;
  m_width = w;
  emit changed();
}

void VolumeSliderModel::setHeight(double h) {
  if (h == m_height) return;
  m_height = h;
  emit changed();
}

QString VolumeSliderModel::percent() const {
  return QString::number(qint64(std::round(level() * 100))) + QLatin1Char('%');
}

QString VolumeSliderModel::symbol() const {
  return level() == 0 ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.3.fill");
}

QColor VolumeSliderModel::fillColor() const {
  return m_muted ? QColor::fromRgbF(0.6f, 0.6f, 0.6f) : QColor(Qt::white);
}

// Truncates where percent() rounds: 0.456 reads "45%" here and "46%" there.
QString VolumeSliderModel::accessibleValue() const {
  return QString::number(qint64(std::trunc(m_value * 100))) + QLatin1Char('%');
}

// The inverse of fillWidth(). With width 200 and height 40, x = 120 gives 80 / 160 = 0.5, and x =
// 20 gives -0.125. The floor of 1 prevents a division by zero before the bar has a size.
double VolumeSliderModel::levelAt(double x) const { return (x - m_height) / std::max(m_width - m_height, 1.0); }

// With height 40, a press at 20 stays a click up to 23.9 and becomes a drag at 24. Once dragging,
// returning to the start doesn't make it a click again.
bool VolumeSliderModel::clickOnSpeaker(double x) const {
  return !m_dragging && m_start < m_height && std::fabs(x - m_start) < kClickSlop;
}

void VolumeSliderModel::press(double x) {
  m_pressed = true;
  m_start = x;
  // A press outside the speaker box asks for its level immediately, without waiting for movement.
  move(x);
}

void VolumeSliderModel::move(double x) {
  if (!m_pressed || clickOnSpeaker(x)) return;
  if (!m_dragging) {
    m_dragging = true;
    emit changed();
  }
  emit set(levelAt(x));
}

void VolumeSliderModel::release(double x) {
  if (!m_pressed) return;
  // Decided before m_dragging is cleared; otherwise a drag ending near its start over the speaker
  // would also ask for mute.
  const bool click = clickOnSpeaker(x);
  m_pressed = false;
  if (click) emit mute();
  if (m_dragging) {
    m_dragging = false;
    emit changed();
  }
}

void VolumeSliderModel::cancel() {
  m_pressed = false;
  if (m_dragging) {
    m_dragging = false;
    emit changed();
  }
}

// Steps from the stored value, even while muted and shown as 0; 0.97 asks for 1.03 and leaves the
// clamping to the receiver.
void VolumeSliderModel::increment() { emit set(m_value + kStep); }

void VolumeSliderModel::decrement() { emit set(m_value - kStep); }

}  // namespace pebra
