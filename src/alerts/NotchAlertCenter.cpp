/*
 * Turns power and Bluetooth events into alerts and keeps at most one on show. A new alert enters
 * through post, which replaces the current one and restarts the hide delay; hold suspends that
 * delay and hide ends it. Power changes are judged against the last reading in m_power. A connect
 * alert appears at once and gets its battery level later, provided it is still the one shown.
 * Events are followed only after start.
 */
#include "alerts/NotchAlertCenter.h"

#include <QPointer>

#include "alerts/BluetoothManager.h"
#include "core/Localization.h"
#include "platform/BlueZBluetooth.h"
#include "platform/PowerSources.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace {
QString percentText(int v) { return QString::number(v) + QLatin1Char('%'); }

BTType typeOf(const platform::BluetoothPeer& device) {
  // The name wins over the class of device; a class that gives no type becomes other.
  if (device.name.toLower().contains(QLatin1String("airpod"))) return BTType::airpods;
  return BluetoothManager::typeFromCoD(device.classOfDevice).value_or(BTType::other);
}
}  // namespace

NotchAlertCenter::NotchAlertCenter(AppSettings& settings, BluetoothManager& bluetooth, platform::PowerSources* power,
                                   platform::BluetoothSystem* system, std::shared_ptr<NotchAlertClock> clock,
                                   QObject* parent)
    : QObject(parent),
      m_settings(settings),
      m_bluetooth(bluetooth),
      m_sources(power ? *power : platform::Power::get()),
      m_system(system ? *system : platform::Bluetooth::get()),
      m_clock(clock ? std::move(clock) : std::make_shared<SystemAlertClock>()) {
  m_power = PowerState::current(m_sources);
}

NotchAlertCenter::~NotchAlertCenter() {
  // The clock is shared and may outlive the centre, so the pending work is withdrawn.
  if (m_hideWork) m_clock->cancel(m_hideWork);
}

NotchAlertCenter& NotchAlertCenter::shared(BluetoothManager& bluetooth) {
  static NotchAlertCenter* centre = new NotchAlertCenter(AppSettings::shared(), bluetooth);
  return *centre;
}

QString NotchAlertCenter::addressKey(const QString& address) {
  return address.toUpper().replace(QLatin1Char('-'), QLatin1Char(':'));
}

void NotchAlertCenter::setCurrent(const std::optional<NotchAlert>& alert) {
  m_current = alert;
  emit currentChanged();
}

void NotchAlertCenter::start() {
  if (m_started) return;
  m_started = true;
  connect(&m_sources, &platform::PowerSources::changed, this, &NotchAlertCenter::powerChanged);
  // A reading that arrived between creation and now is taken without an alert.
  if (!m_power) {
    m_power = PowerState::current(m_sources);
    if (m_power) emit powerUpdated();
  }
  // Bluetooth access on this system is never "not yet decided".
  watchBluetooth();
}

void NotchAlertCenter::watchBluetooth() {
  if (m_watching) return;
  m_watching = true;
  // Set before the signals are connected, so devices reported during watchConnections stay silent
  // too.
  m_ignoreConnectsUntil = m_clock->now() + 4.0;
  connect(&m_system, &platform::BluetoothSystem::deviceConnected, this, &NotchAlertCenter::deviceConnected);
  connect(&m_system, &platform::BluetoothSystem::deviceDisconnected, this, &NotchAlertCenter::deviceDisconnected);
  m_system.watchConnections();
}

void NotchAlertCenter::post(const NotchAlert& alert, double hideAfterSeconds) {
  // A new alert starts unheld. Otherwise hold(true) would count as no change and the alert would
  // vanish under the pointer.
  m_held = false;
  setCurrent(alert);
  hideAfter(hideAfterSeconds);
}

void NotchAlertCenter::hideAfter(double seconds) {
  if (m_hideWork) m_clock->cancel(m_hideWork);
  QPointer<NotchAlertCenter> self(this);
  m_hideWork = m_clock->after(seconds, [self] {
    if (!self) return;
    // The handle is spent once the work runs; clearing it keeps later calls from cancelling it.
    self->m_hideWork = 0;
    self->setCurrent(std::nullopt);
  });
}

void NotchAlertCenter::hold(bool on) {
  // Repeated calls must leave the delay alone: a second hold(false) would start the 6 s again.
  if (on == m_held || !m_current) return;
  m_held = on;
  if (on) {
    if (m_hideWork) m_clock->cancel(m_hideWork);
    m_hideWork = 0;
  } else {
    hideAfter(6);
  }
}

void NotchAlertCenter::hide() {
  if (m_hideWork) m_clock->cancel(m_hideWork);
  m_hideWork = 0;
  if (m_current) setCurrent(std::nullopt);
}

void NotchAlertCenter::answer(const QString& kindRaw, bool done) {
  // Hiding comes first, so an alert posted from onAnswer stays up. It also happens when the kind
  // is unknown.
  hide();
  const auto kind = alertReminderFromRaw(kindRaw);
  if (kind && onAnswer) onAnswer(*kind, done);
}

void NotchAlertCenter::powerChanged() {
  const auto reading = PowerState::current(m_sources);
  // Without a reading the last known state stays in place and is still published.
  if (!reading) return;
  // A first reading has nothing to be compared with, so it is published without an alert.
  if (!m_power || *m_power == *reading) {
    m_power = reading;
    emit powerUpdated();
    return;
  }
  const PowerState previous = *m_power;
  m_power = reading;
  emit powerUpdated();
  if (!m_settings.alertPower()) return;
  if (previous.plugged != reading->plugged) {
    if (reading->plugged)
      post(NotchAlert::make(QStringLiteral("bolt.fill"), L(QStringLiteral("alert.plugged")),
                            percentText(reading->percent), NotchAlert::Tint::green),
           3);
    else
      post(NotchAlert::make(QStringLiteral("battery.75percent"), L(QStringLiteral("alert.unplugged")),
                            percentText(reading->percent), NotchAlert::Tint::gray),
           3);
    // A plug change takes precedence: unplugging while the charge drops from 21 to 20 gives no
    // low-battery alert.
    return;
  }
  if (reading->plugged) return;
  const int now = reading->percent;
  const int before = previous.percent;
  // Fires on crossing a threshold downwards, not on staying below it: 21 to 19 and 11 to 10 alert,
  // 19 to 18 does not, and 25 to 8 crosses both but alerts once.
  if ((now <= 10 && before >= 11) || (now <= 20 && before >= 21))
    post(NotchAlert::make(QStringLiteral("battery.25percent"), L(QStringLiteral("alert.lowBattery")),
                          percentText(now), NotchAlert::Tint::red),
         6);
}

void NotchAlertCenter::deviceConnected(const platform::BluetoothPeer& device) {
  const QString key = addressKey(device.address);
  // Stands for the per-device disconnect registration.
  m_disconnectWatch.insert(key);
  // The device was noted before these checks, so one that connected silently can still give a
  // disconnect alert.
  if (!m_settings.alertBluetooth()) return;
  if (!(m_clock->now() > m_ignoreConnectsUntil)) return;
  if (device.name.isEmpty()) return;
  // Shared by both callbacks below, so they work on the same id and detail text.
  auto boxed = std::make_shared<NotchAlert>(
      NotchAlert::make(btTypeIcon(typeOf(device)), device.name, QString(), NotchAlert::Tint::blue));
  post(*boxed, 6);
  QPointer<NotchAlertCenter> self(this);
  m_bluetooth.refresh([self, boxed, key] {
    if (self) self->updateConnectAlert(boxed, key);
  });
  // A second attempt while the 6 s alert is normally still up, this time after reading the
  // accessory batteries.
  m_clock->after(2.5, [self, boxed, key] {
    if (!self) return;
    self->m_bluetooth.readAccessoryBatteries();
    self->updateConnectAlert(boxed, key);
  });
}

void NotchAlertCenter::updateConnectAlert(const std::shared_ptr<NotchAlert>& boxed, const QString& key) {
  // The alert may have been hidden or replaced in the meantime; the id keeps a late level from
  // bringing it back.
  if (!m_current || m_current->id != boxed->id) return;
  for (const BTDevice& d : m_bluetooth.devices()) {
    if (d.address.toUpper() != key) continue;
    if (const auto level = d.level()) {
      boxed->detail = percentText(*level);
      // Uses setCurrent rather than post, so the running hide delay and a hold are left as they
      // are.
      setCurrent(*boxed);
    }
    return;
  }
}

void NotchAlertCenter::deviceDisconnected(const platform::BluetoothPeer& device) {
  const QString key = addressKey(device.address);
  if (!m_disconnectWatch.remove(key)) return;  // no registration, no notification
  if (!m_settings.alertBluetooth() || device.name.isEmpty()) return;
  post(NotchAlert::make(btTypeIcon(typeOf(device)), device.name, L(QStringLiteral("alert.off")),
                        NotchAlert::Tint::gray),
       3);
}

}  // namespace pebra
