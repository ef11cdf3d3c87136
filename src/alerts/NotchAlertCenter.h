#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "alerts/NotchAlert.h"
#include "alerts/NotchAlertClock.h"
#include "alerts/PowerState.h"

namespace pebra {

class AppSettings;
class BluetoothManager;

namespace platform {
class BluetoothSystem;
class PowerSources;
struct BluetoothPeer;
}  // namespace platform

// Owner of the one transient alert of the closed notch: holds it, hides it
// after its delay, keeps it while hovered, and produces the power and
// Bluetooth alerts. Also publishes the internal battery's state.
class NotchAlertCenter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made in C++")
  Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
  Q_PROPERTY(pebra::NotchAlert current READ currentOrEmpty NOTIFY currentChanged)
  Q_PROPERTY(bool hasPower READ hasPower NOTIFY powerUpdated)
  Q_PROPERTY(int powerPercent READ powerPercent NOTIFY powerUpdated)
  Q_PROPERTY(bool powerPlugged READ powerPlugged NOTIFY powerUpdated)

 public:
  // Facilities default to the process's ones; the clock to real time.
  NotchAlertCenter(AppSettings& settings, BluetoothManager& bluetooth, platform::PowerSources* power = nullptr,
                   platform::BluetoothSystem* system = nullptr, std::shared_ptr<NotchAlertClock> clock = nullptr,
                   QObject* parent = nullptr);
  ~NotchAlertCenter() override;

  // The process-wide centre over AppSettings::shared() and `bluetooth`, made
  // on first use by whoever passes the manager first.
  static NotchAlertCenter& shared(BluetoothManager& bluetooth);

  const std::optional<NotchAlert>& current() const { return m_current; }
  const std::optional<PowerState>& power() const { return m_power; }
  bool showing() const { return m_current.has_value(); }
  NotchAlert currentOrEmpty() const { return m_current.value_or(NotchAlert{}); }
  bool hasPower() const { return m_power.has_value(); }
  int powerPercent() const { return m_power ? m_power->percent : 0; }
  bool powerPlugged() const { return m_power && m_power->plugged; }

  // Follows power-source changes and Bluetooth connections.
  void start();
  // Registers for connect events once; connects in the next 4 s give no alert.
  void watchBluetooth();

  // Shows `alert` (replacing any), hidden `hideAfter` seconds later.
  void post(const NotchAlert& alert, double hideAfter);
  // Keeps the alert while the pointer rests on it; on release hides it 6 s later.
  Q_INVOKABLE void hold(bool on);
  Q_INVOKABLE void hide();
  // The root view's answer to a reminder alert: hides, then calls onAnswer.
  Q_INVOKABLE void answer(const QString& kindRaw, bool done);

  std::function<void(NotchAlert::ReminderKind, bool)> onAnswer;

  // Runs on every power-source change.
  void powerChanged();
  void deviceConnected(const platform::BluetoothPeer& device);
  void deviceDisconnected(const platform::BluetoothPeer& device);

  // Upper case, "-" replaced by ":".
  static QString addressKey(const QString& address);

 signals:
  void currentChanged();
  void powerUpdated();

 private:
  void hideAfter(double seconds);
  void setCurrent(const std::optional<NotchAlert>& alert);
  void updateConnectAlert(const std::shared_ptr<NotchAlert>& boxed, const QString& key);

  AppSettings& m_settings;
  BluetoothManager& m_bluetooth;
  platform::PowerSources& m_sources;
  platform::BluetoothSystem& m_system;
  std::shared_ptr<NotchAlertClock> m_clock;
  std::optional<NotchAlert> m_current;
  std::optional<PowerState> m_power;
  NotchAlertClock::Handle m_hideWork = 0;
  bool m_held = false;
  bool m_watching = false;
  bool m_started = false;
  QSet<QString> m_disconnectWatch;
  double m_ignoreConnectsUntil = -1e300;
};

}  // namespace pebra
