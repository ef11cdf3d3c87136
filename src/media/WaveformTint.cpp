/*
 * Keeps one colour current from the settings object and the artwork colour. Each setter stores its
 * input, signals it and calls recompute(), which the settings' own colour signals reach too;
 * colorChanged follows only if the result differs.
 */
#include "media/WaveformTint.h"

#include "settings/AppSettings.h"

namespace pebra {

WaveformTint::WaveformTint(QObject* parent) : QObject(parent) {}

QObject* WaveformTint::settingsObject() const { return m_settings; }

void WaveformTint::setSettings(QObject* settings) {
  // An object of another type casts to null and counts as no settings.
  auto* s = qobject_cast<AppSettings*>(settings);
  if (s == m_settings) return;
  if (m_settings) m_settings->disconnect(this);
  m_settings = s;
  if (s) {
    connect(s, &AppSettings::waveformColorModeRawChanged, this, &WaveformTint::recompute);
    connect(s, &AppSettings::waveformColorHexChanged, this, &WaveformTint::recompute);
  }
  emit settingsChanged();
  recompute();
}

void WaveformTint::setArtwork(const QColor& artwork) {
  if (artwork == m_artwork) return;
  m_artwork = artwork;
  emit artworkChanged();
  recompute();
}

void WaveformTint::recompute() {
  const QColor next = m_settings ? m_settings->waveformColor(m_artwork) : QColor(Qt::white);
  if (next == m_color) return;
  m_color = next;
  emit colorChanged();
}

}  // namespace pebra
