#include "alerts/SystemHUDManager.h"

#include <algorithm>
#include <cmath>

#include "platform/Backlight.h"
#include "platform/MediaKeys.h"
#include "platform/PulseAudioOutput.h"

namespace pebra {

namespace {
// A volume change smaller than this is noise or the echo of our own write.
constexpr float kEcho = 0.0015f;
// A brightness change larger than this was made elsewhere.
constexpr float kBrightMoved = 0.03f;
}  // namespace

QString hudKind::rawValue(HUDKind kind) {
  switch (kind) {
    case HUDKind::volume: return QStringLiteral("volume");
    case HUDKind::brightness: return QStringLiteral("brightness");
    case HUDKind::mute: return QStringLiteral("mute");
  }
  return {};
}

SystemHUDManager::SystemHUDManager(QObject* parent)
    : SystemHUDManager(platform::Audio::get(), platform::Backlights::get(), platform::Keys::get(), parent) {}

SystemHUDManager::SystemHUDManager(platform::AudioOutput& audio, platform::Backlight& backlight,
                                   platform::MediaKeys& keys, QObject* parent)
    : QObject(parent), m_audio(audio), m_backlight(backlight), m_keys(keys) {
  m_hideTimer.setSingleShot(true);
  m_hideTimer.setInterval(showMs);
  // A coarse timer may fire up to 5% early, hiding the indicator too soon.
  m_hideTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_hideTimer, &QTimer::timeout, this, &SystemHUDManager::hide);
}

SystemHUDManager::~SystemHUDManager() {
  if (m_hasKeys) m_keys.release();
}

QString SystemHUDManager::kindName() const { return m_state ? hudKind::rawValue(m_state->kind) : QString(); }

void SystemHUDManager::start() {
  if (m_started) return;
  m_started = true;
  m_lastBright = m_backlight.brightness().value_or(-1.0f);
  if (m_audio.defaultDevice()) {
    m_lastVol = m_audio.volume().value_or(-1.0f);
    m_lastMuted = m_audio.muted().value_or(false);
  } else {
    m_lastVol = -1;
    m_lastMuted = false;
  }
  setupMediaKeys();
  connect(&m_audio, &platform::AudioOutput::defaultDeviceChanged, this, &SystemHUDManager::listenToDefaultDevice);
  connect(&m_audio, &platform::AudioOutput::levelChanged, this, &SystemHUDManager::checkVolume);
  listenToDefaultDevice();
  // Without the keys the desktop changes the brightness; its changes still
  // show in the notch.
  if (!m_hasKeys) connect(&m_backlight, &platform::Backlight::changed, this, &SystemHUDManager::checkBrightness);
}

void SystemHUDManager::setupMediaKeys() {
  if (m_hasKeys) return;
  // The brightness keys are taken only when the backlight can be both read
  // and written; otherwise the desktop keeps them.
  const bool wantBrightness = m_backlight.canSet() && m_backlight.brightness().has_value();
  const platform::MediaKeys::Grabbed g = m_keys.grab(wantBrightness);
  if (!g.audio) {
    m_keys.release();
    return;
  }
  m_hasKeys = true;
  m_ownBrightnessKeys = wantBrightness && g.brightness;
  connect(&m_keys, &platform::MediaKeys::pressed, this, &SystemHUDManager::performMediaAction,
          Qt::UniqueConnection);
  // Whether the backlight can be written is learnt from the bus later.
  if (!m_ownBrightnessKeys)
    connect(&m_backlight, &platform::Backlight::canSetChanged, this, &SystemHUDManager::takeBrightnessKeys,
            Qt::UniqueConnection);
}

void SystemHUDManager::takeBrightnessKeys() {
  if (!m_hasKeys || m_ownBrightnessKeys) return;
  if (!m_backlight.canSet() || !m_backlight.brightness().has_value()) return;
  m_ownBrightnessKeys = m_keys.grab(true).brightness;
}

void SystemHUDManager::listenToDefaultDevice() {
  const quint32 device = m_audio.defaultDevice();
  if (device == m_listenedDevice) return;
  m_listenedDevice = device;
  if (device) {
    m_lastVol = m_audio.volume().value_or(-1.0f);
    m_lastMuted = m_audio.muted().value_or(false);
  } else {
    m_lastVol = -1;
    m_lastMuted = false;
  }
}

void SystemHUDManager::checkVolume() {
  if (!m_audio.defaultDevice()) return;
  const bool muted = m_audio.muted().value_or(false);
  const std::optional<float> v = m_audio.volume();
  if (!v) return;
  if (muted == m_lastMuted && (m_lastVol < 0 || std::fabs(*v - m_lastVol) <= kEcho)) {
    m_lastVol = *v;
    return;
  }
  m_lastMuted = muted;
  m_lastVol = *v;
  show(muted ? HUDState{HUDKind::mute, 0} : HUDState{HUDKind::volume, *v});
}

void SystemHUDManager::checkBrightness() {
  if (const std::optional<float> b = m_backlight.brightness()) {
    if (m_lastBright >= 0 && std::fabs(*b - m_lastBright) > kBrightMoved) show({HUDKind::brightness, *b});
    m_lastBright = *b;
  }
}

void SystemHUDManager::performMediaAction(int keyCode) {
  switch (keyCode) {
    case soundUp: adjustVolume(+step); break;
    case soundDown: adjustVolume(-step); break;
    case mute: toggleMute(); break;
    case brightnessUp: adjustBrightness(+step); break;
    case brightnessDown: adjustBrightness(-step); break;
    default: break;
  }
}

void SystemHUDManager::adjustBrightness(float change) {
  const std::optional<float> current = m_backlight.brightness();
  if (!current) return;
  float next = std::min(*current + change, 1.0f);
  if (next < 0) next = 0;
  if (m_backlight.canSet()) m_backlight.setBrightness(std::min(next, 1.0f));
  m_lastBright = next;
  show({HUDKind::brightness, next});
}

void SystemHUDManager::adjustVolume(float change) {
  if (!m_audio.defaultDevice()) return;
  const std::optional<float> current = m_audio.volume();
  if (!current) return;
  float next = std::min(*current + change, 1.0f);
  if (next < 0) next = 0;
  if (m_audio.volumeSettable()) m_audio.setVolume(std::min(next, 1.0f));
  if (next > 0 && m_audio.hasMute()) m_audio.setMuted(false);
  m_lastVol = next;
  // The device's own mute state, not what the HUD shows: reaching 0 shows the
  // mute HUD without muting, and the listener must not take the unmuted echo
  // for a change of mute state.
  m_lastMuted = m_audio.muted().value_or(false);
  show(next <= 0 ? HUDState{HUDKind::mute, next} : HUDState{HUDKind::volume, next});
}

void SystemHUDManager::toggleMute() {
  if (!m_audio.defaultDevice()) {
    m_lastMuted = true;
    show({HUDKind::mute, 0});
    return;
  }
  const bool target = !m_audio.muted().value_or(false);
  if (m_audio.hasMute()) m_audio.setMuted(target);
  m_lastMuted = target;
  if (target)
    show({HUDKind::mute, 0});
  else
    show({HUDKind::volume, m_audio.volume().value_or(0.0f)});
}

void SystemHUDManager::show(HUDState state) {
  m_state = state;
  ++m_pulse;
  m_hideTimer.start();
  emit stateChanged();
  emit pulseChanged();
}

void SystemHUDManager::hide() {
  if (!m_state) return;
  m_state.reset();
  emit stateChanged();
}

}  // namespace pebra
