#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pebra {

namespace platform {
class AudioOutput;
class Backlight;
class MediaKeys;
}  // namespace platform

enum class HUDKind { volume, brightness, mute };

// What the HUD shows: the kind and the level 0...1 (0 for mute).
struct HUDState {
  HUDKind kind = HUDKind::volume;
  double value = 0;
  friend bool operator==(const HUDState&, const HUDState&) = default;
};

namespace hudKind {
// "volume", "brightness", "mute".
QString rawValue(HUDKind kind);
}  // namespace hudKind

// Takes the volume, mute and brightness keys, changes the default output's
// volume and the backlight itself, watches for changes made elsewhere and
// publishes a short-lived HUDState. Nothing polls: the output's levels and,
// while the keys are the desktop's, the backlight arrive as change events.
// Lives for the whole process; main thread.
class SystemHUDManager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the application")
  // True while a state is shown.
  Q_PROPERTY(bool active READ active NOTIFY stateChanged)
  // "volume", "brightness" or "mute"; empty while hidden.
  Q_PROPERTY(QString kind READ kindName NOTIFY stateChanged)
  // The level 0...1 of the shown state; 0 while hidden.
  Q_PROPERTY(double value READ value NOTIFY stateChanged)
  // Incremented on every show.
  Q_PROPERTY(int pulse READ pulse NOTIFY pulseChanged)

 public:
  // The media-key codes the key layer reports.
  enum Key { soundUp = 0, soundDown = 1, brightnessUp = 2, brightnessDown = 3, mute = 7 };

  // On the process's platform facilities.
  explicit SystemHUDManager(QObject* parent = nullptr);
  // On given facilities (tests); they must outlive the manager.
  SystemHUDManager(platform::AudioOutput& audio, platform::Backlight& backlight,
                   platform::MediaKeys& keys, QObject* parent = nullptr);
  ~SystemHUDManager() override;

  // Reads the levels, takes the keys and starts observing the output.
  // Call once.
  void start();

  std::optional<HUDState> state() const { return m_state; }
  bool active() const { return m_state.has_value(); }
  QString kindName() const;
  double value() const { return m_state ? m_state->value : 0; }
  int pulse() const { return m_pulse; }

  // True while the volume keys are ours.
  bool hasKeys() const { return m_hasKeys; }
  // True while the brightness keys are ours too.
  bool ownBrightnessKeys() const { return m_ownBrightnessKeys; }

  static constexpr float step = 1.0f / 16.0f;
  static constexpr int showMs = 1600;

  // Runs the action of one key press (auto-repeats included).
  void performMediaAction(int keyCode);

 signals:
  void stateChanged();
  void pulseChanged();

 private:
  void setupMediaKeys();
  void takeBrightnessKeys();
  void listenToDefaultDevice();
  void checkVolume();
  void checkBrightness();
  void adjustVolume(float change);
  void adjustBrightness(float change);
  void toggleMute();
  void show(HUDState state);
  void hide();

  platform::AudioOutput& m_audio;
  platform::Backlight& m_backlight;
  platform::MediaKeys& m_keys;

  std::optional<HUDState> m_state;
  int m_pulse = 0;
  QTimer m_hideTimer;
  float m_lastBright = -1;
  float m_lastVol = -1;
  // The device's own mute state as last known (not what the HUD shows).
  bool m_lastMuted = false;
  bool m_hasKeys = false;
  bool m_ownBrightnessKeys = false;
  bool m_started = false;
  quint32 m_listenedDevice = 0;
};

}  // namespace pebra
