/*
 * Builds the Bluetooth device list from a system report and merges battery levels into it.
 * refresh() starts a read, and finishReload() turns the answer, or a timeout, into devices through
 * scanPaired(), adds levels from the caches and the power sources, and publishes the list.
 * Inquiries run beside this and feed the nearby list through onFound(). Both kinds of answer can
 * come late, so a reload and an inquiry each take a serial number, and an answer carrying an
 * outdated one is dropped.
 */
#include "alerts/BluetoothManager.h"

#include <QJsonArray>
#include <algorithm>
#include <limits>

#include "alerts/AccessoryBattery.h"
#include "core/Localization.h"
#include "platform/BlueZBluetooth.h"
#include "platform/PowerSources.h"

namespace pebra {

QString btTypeIcon(BTType type) {
  switch (type) {
    case BTType::keyboard: return QStringLiteral("keyboard");
    case BTType::mouse: return QStringLiteral("magicmouse");
    case BTType::trackpad: return QStringLiteral("trackpad");
    case BTType::headphones: return QStringLiteral("headphones");
    case BTType::airpods: return QStringLiteral("airpodspro");
    case BTType::speaker: return QStringLiteral("hifispeaker");
    case BTType::phone: return QStringLiteral("iphone");
    case BTType::computer: return QStringLiteral("desktopcomputer");
    case BTType::printer: return QStringLiteral("printer");
    case BTType::gamepad: return QStringLiteral("gamecontroller");
    case BTType::watch: return QStringLiteral("applewatch");
    case BTType::other: return QStringLiteral("dot.radiowaves.left.and.right");
  }
  // Reached only for a value outside the enumerators, since the switch has no default.
  return QStringLiteral("dot.radiowaves.left.and.right");
}

// --- BTDevice

std::optional<int> BTDevice::level() const {
  // Main 80 with left 40 gives 80; left 70 with right 55 gives 55, the bud that runs out first. A
  // device with only a case level falls through to the empty right level.
  if (batteryMain) return batteryMain;
  if (batteryLeft && batteryRight) return std::min(*batteryLeft, *batteryRight);
  if (batteryLeft) return batteryLeft;
  return batteryRight;
}

QVariant BTDevice::levelVariant() const {
  const auto l = level();
  // An empty QVariant reaches QML as undefined, which keeps an unknown level apart from 0.
  return l ? QVariant(*l) : QVariant();
}

bool BTDevice::low() const {
  const auto l = level();
  // An unknown level is not low. 20 counts as low, 21 does not.
  return l && *l <= 20;
}

QString BTDevice::levelDetail() const {
  // The main level shows only when neither bud has one; with a bud level present it is left out. A
  // case level alone gives an empty text.
  if (!batteryLeft && !batteryRight) return batteryMain ? QString::number(*batteryMain) + QLatin1Char('%') : QString();
  QStringList parts;
  auto add = [&parts](const QString& label, const std::optional<int>& v) {
    if (v) parts << label + QLatin1Char(' ') + QString::number(*v) + QLatin1Char('%');
  };
  add(QStringLiteral("L"), batteryLeft);
  add(QStringLiteral("R"), batteryRight);
  add(L(QStringLiteral("bt.case")), batteryCase);
  return parts.join(QStringLiteral("  "));
}

// --- rules

std::optional<BTType> BluetoothManager::typeFromCoD(quint32 cod) {
  if (cod == 0) return std::nullopt;
  // Bits 8 to 12 hold the major class and bits 2 to 7 the minor one. 0x240414 gives major 4 and
  // minor 5, a speaker; 0x240418 gives minor 6, headphones.
  const quint32 major = (cod >> 8) & 0x1F;
  switch (major) {
    case 1: return BTType::computer;
    case 2: return BTType::phone;
    case 4: {
      const quint32 minor = (cod >> 2) & 0x3F;
      if (minor == 1 || minor == 5 || minor == 10) return BTType::speaker;
      return BTType::headphones;
    }
    case 5:
      // Peripherals use the top two bits of the minor field: 0x2540 gives 1, a keyboard, and
      // 0x2580 gives 2, a mouse. Both bits set means a combined device, listed as a keyboard.
      switch ((cod >> 6) & 0x3) {
        case 1: return BTType::keyboard;
        case 2: return BTType::mouse;
        case 3: return BTType::keyboard;
        default: return BTType::other;
      }
    case 6: return BTType::printer;
    case 7: return BTType::watch;
    default: return std::nullopt;
  }
}

BTType BluetoothManager::deviceType(const std::optional<QString>& minor, quint32 cod, const QString& name) {
  // The name is tested first and wins over both the minor type and the class. An absent or
  // unrecognized minor type falls back to the class, and an unknown class gives other.
  if (name.toLower().contains(QLatin1String("airpod"))) return BTType::airpods;
  if (!minor) return typeFromCoD(cod).value_or(BTType::other);
  const QString m = minor->toLower();
  if (m == QLatin1String("keyboard")) return BTType::keyboard;
  if (m == QLatin1String("mouse")) return BTType::mouse;
  if (m == QLatin1String("trackpad")) return BTType::trackpad;
  if (m == QLatin1String("headset") || m == QLatin1String("headphones")) return BTType::headphones;
  if (m == QLatin1String("speaker") || m == QLatin1String("loudspeaker")) return BTType::speaker;
  if (m == QLatin1String("gamepad") || m == QLatin1String("joystick")) return BTType::gamepad;
  return typeFromCoD(cod).value_or(BTType::other);
}

std::optional<int> BluetoothManager::pct(const QJsonValue& value) {
  // Levels are expected as text: "85%" keeps the digits 85 and gives 85, while a JSON number or a
  // text without digits gives no level.
  if (!value.isString()) return std::nullopt;
  const QString text = value.toString();
  QString digits;
  for (QChar c : text)
    if (c.isNumber()) digits += c;
  if (digits.isEmpty()) return std::nullopt;
  qint64 n = 0;
  for (QChar c : std::as_const(digits)) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;  // other numerals
    const int d = c.unicode() - '0';
    // Tests before multiplying, so n never exceeds the int range. With n at 214748364 a next digit
    // of 7 still fits exactly, and 8 is refused.
    if (n > (std::numeric_limits<int>::max() - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  return int(n);
}

QString BluetoothManager::normalizedAddress(const QString& address) {
  // "aa-bb-cc" becomes "AA:BB:CC", so that addresses written in either style compare equal.
  return address.toUpper().replace(QLatin1Char('-'), QLatin1Char(':'));
}

namespace {
// Ordinary text order by Unicode code points.
bool codePointLess(const QString& a, const QString& b) {
  // QString compares UTF-16 units, which would put characters above U+FFFF, stored as surrogates,
  // before those from U+E000 on. Converting to UCS-4 first avoids that.
  const QList<uint> x = a.toUcs4();
  const QList<uint> y = b.toUcs4();
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}
}  // namespace

QList<BTDevice> BluetoothManager::scanPaired(const QHash<QString, quint32>& codMap, const QJsonObject& report) {
  const QJsonValue top = report.value(QStringLiteral("SPBluetoothDataType"));
  // A document of another shape, an empty one included, gives an empty list rather than an error.
  if (!top.isArray() || top.toArray().isEmpty() || !top.toArray().first().isObject()) return {};
  const QJsonObject first = top.toArray().first().toObject();
  QList<BTDevice> out;
  const std::pair<const char*, bool> sections[] = {{"device_connected", true}, {"device_not_connected", false}};
  for (const auto& [key, connected] : sections) {
    const QJsonValue section = first.value(QLatin1String(key));
    if (!section.isArray()) continue;
    for (const QJsonValue& entry : section.toArray()) {
      if (!entry.isObject()) continue;
      const QJsonObject obj = entry.toObject();
      // Each entry maps a device name to its properties, so the name comes from the key. A device
      // without a text address is skipped, since the address is its identity.
      for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (!it.value().isObject()) continue;
        const QJsonObject props = it.value().toObject();
        const QJsonValue addr = props.value(QStringLiteral("device_address"));
        if (!addr.isString()) continue;
        BTDevice d;
        d.name = it.key();
        d.address = addr.toString();
        d.connected = connected;
        // The address is looked up as the report writes it, so the map's keys need the same form.
        // A miss gives 0, which typeFromCoD() takes as no class.
        const quint32 cod = codMap.value(d.address, 0);
        const QJsonValue minor = props.value(QStringLiteral("device_minorType"));
        d.type = deviceType(minor.isString() ? std::optional<QString>(minor.toString()) : std::nullopt, cod, d.name);
        // The plain level is read only when the main key is absent. A main key with unreadable
        // text leaves the level empty.
        d.batteryMain = props.contains(QStringLiteral("device_batteryLevelMain"))
                            ? pct(props.value(QStringLiteral("device_batteryLevelMain")))
                            : pct(props.value(QStringLiteral("device_batteryLevel")));
        d.batteryLeft = pct(props.value(QStringLiteral("device_batteryLevelLeft")));
        d.batteryRight = pct(props.value(QStringLiteral("device_batteryLevelRight")));
        d.batteryCase = pct(props.value(QStringLiteral("device_batteryLevelCase")));
        out << d;
      }
    }
  }
  // Connected devices come first, then names with case ignored. The sort is stable, so devices
  // with equal names keep their report order.
  std::stable_sort(out.begin(), out.end(), [](const BTDevice& a, const BTDevice& b) {
    if (a.connected != b.connected) return a.connected;
    return codePointLess(a.name.toLower(), b.name.toLower());
  });
  return out;
}

// --- manager

BluetoothManager::BluetoothManager(platform::BluetoothSystem* system, platform::PowerSources* power, QObject* parent)
    : QObject(parent),
      m_system(system ? *system : platform::Bluetooth::get()),
      m_power(power ? *power : platform::Power::get()) {
  m_reportGuard.setSingleShot(true);
  connect(&m_system, &platform::BluetoothSystem::inquiryDeviceFound, this, &BluetoothManager::onFound);
  connect(&m_system, &platform::BluetoothSystem::inquiryComplete, this, &BluetoothManager::onInquiryComplete);
}

BluetoothManager::~BluetoothManager() = default;

void BluetoothManager::setDevices(const QList<BTDevice>& list) {
  // Signals even when the list is unchanged, unlike the setters of the flags below.
  m_devices = list;
  emit devicesChanged();
}

void BluetoothManager::setNearby(const QList<BTDevice>& list) {
  m_nearby = list;
  emit nearbyChanged();
}

void BluetoothManager::setLoading(bool on) {
  if (m_loading == on) return;
  m_loading = on;
  emit loadingChanged();
}

void BluetoothManager::setScanning(bool on) {
  if (m_scanning == on) return;
  m_scanning = on;
  emit scanningChanged();
}

void BluetoothManager::setScanAround(bool on) {
  if (m_scanAround == on) return;
  m_scanAround = on;
  emit scanAroundChanged();
}

void BluetoothManager::refresh(std::function<void()> onLoaded) {
  if (!m_loading) {
    setLoading(true);
    // The serial ties both the timeout and the answer to this reload, so whichever comes second is
    // ignored by finishReload().
    const quint64 serial = ++m_reloadSerial;
    // A report that never comes counts as an empty one once the bound passes.
    m_reportGuard.disconnect();
    // The previous reload's connection is gone by now; left in place, its callback would run again
    // on each later timeout.
    connect(&m_reportGuard, &QTimer::timeout, this,
            [this, serial, onLoaded] { finishReload(serial, platform::BluetoothReport{}, onLoaded); });
    m_reportGuard.start(m_reportBoundMs);
    // The answer may come after this object is destroyed, so the callback holds a guarded pointer.
    // Loading flag, serial and timer are set before the read, which keeps an immediate answer
    // valid too.
    QPointer<BluetoothManager> self(this);
    m_system.readReport([self, serial, onLoaded](platform::BluetoothReport report) {
      if (self) self->finishReload(serial, report, onLoaded);
    });
  }
  // Runs even while a reload is under way, so a refresh restarts the inquiry and empties the
  // nearby list.
  if (m_scanAround) startScan();
  // Connected once only; a second connection would handle each battery value twice.
  if (!m_bleStarted) {
    m_bleStarted = true;
    connect(&m_system, &platform::BluetoothSystem::batteryValue, this, &BluetoothManager::onBattery);
  }
  m_system.refreshBatteries();
}

void BluetoothManager::finishReload(quint64 serial, const platform::BluetoothReport& report,
                                    std::function<void()> onLoaded) {
  if (serial != m_reloadSerial || !m_loading) return;  // already ended (bound passed or answered)
  m_reportGuard.stop();
  QHash<QString, quint32> codMap;
  for (const platform::BluetoothPeer& p : report.paired) {
    const QString key = normalizedAddress(p.address);
    if (key.isEmpty()) continue;
    codMap.insert(key, p.classOfDevice);
  }
  QList<BTDevice> list = scanPaired(codMap, report.document);
  for (BTDevice& d : list) applyBatteryCache(d);
  // The order matters: readAccessoryBatteries() works on m_devices, so the new list is stored
  // first, and loading ends only after the levels are merged. Listeners may therefore see
  // devicesChanged twice per reload.
  setDevices(list);
  readAccessoryBatteries();
  setLoading(false);
  // Called last, with loading already off, so the callback may start another refresh.
  if (onLoaded) onLoaded();
}

void BluetoothManager::applyBatteryCache(BTDevice& d) {
  // The four levels are cached as one set. A report with only left 60 replaces the whole entry and
  // does not bring back an older right level; the cache is used only when a connected device
  // reports none at all.
  if (d.batteryMain || d.batteryLeft || d.batteryRight || d.batteryCase) {
    m_battCache.insert(d.address, Levels{d.batteryMain, d.batteryLeft, d.batteryRight, d.batteryCase});
  } else if (d.connected) {
    const auto it = m_battCache.constFind(d.address);
    if (it != m_battCache.constEnd()) {
      d.batteryMain = it->main;
      d.batteryLeft = it->left;
      d.batteryRight = it->right;
      d.batteryCase = it->box;
    }
  }
  // Forgotten on disconnection, so that old levels do not reappear when the device connects again.
  if (!d.connected) m_battCache.remove(d.address);
  // Battery service values are the last resort and fill only the main level. They are matched by
  // lower-cased name, because the signal brings no address.
  if (d.connected && !d.batteryMain) {
    const auto it = m_ble.constFind(d.name.toLower());
    if (it != m_ble.constEnd()) d.batteryMain = *it;
  }
}

void BluetoothManager::readAccessoryBatteries() {
  const QHash<QString, AccessoryBattery> all = AccessoryBattery::all(m_power);
  if (all.isEmpty()) return;
  QList<BTDevice> list = m_devices;
  for (BTDevice& d : list) {
    if (!d.connected) continue;
    const auto it = all.constFind(d.name.toLower());
    if (it == all.constEnd()) continue;
    // Levels from the power sources replace those in the list one by one; an absent one leaves the
    // present level alone.
    if (it->main) d.batteryMain = it->main;
    if (it->left) d.batteryLeft = it->left;
    if (it->right) d.batteryRight = it->right;
    if (it->box) d.batteryCase = it->box;
  }
  setDevices(list);
}

void BluetoothManager::onBattery(const QString& name, int value) {
  if (name.isEmpty()) return;
  // Stored even when no listed device has this name, so a later reload can still pick it up.
  m_ble.insert(name.toLower(), value);
  applyBLEBattery();
}

void BluetoothManager::applyBLEBattery() {
  QList<BTDevice> list = m_devices;
  for (BTDevice& d : list) {
    // A main level that is already present wins over the Battery service value.
    if (!d.connected || d.batteryMain) continue;
    const auto it = m_ble.constFind(d.name.toLower());
    if (it == m_ble.constEnd()) continue;
    d.batteryMain = *it;
    m_battCache.insert(d.address, Levels{d.batteryMain, d.batteryLeft, d.batteryRight, d.batteryCase});
  }
  setDevices(list);
}

void BluetoothManager::startScan() {
  // A running inquiry is ended first, and the nearby list starts empty for the new one.
  if (m_inquiry) m_system.stopInquiry();
  m_inquiry = false;
  setNearby({});
  const quint64 serial = ++m_inquirySerial;
  // Set before the call, so that a refusal delivered at once can still clear it. m_inquiry means
  // an inquiry was requested, while scanning turns on only when the start is confirmed.
  m_inquiry = true;
  QPointer<BluetoothManager> self(this);
  m_system.startInquiry(12, [self, serial](bool started) {
    if (!self || serial != self->m_inquirySerial) return;
    if (!started) self->m_inquiry = false;
    self->setScanning(started);
  });
}

void BluetoothManager::stopScan() {
  // Makes a pending start answer outdated; otherwise it could turn scanning back on after the
  // stop.
  ++m_inquirySerial;
  if (m_inquiry) m_system.stopInquiry();
  m_inquiry = false;
  setScanning(false);
}

void BluetoothManager::onInquiryComplete() {
  // The inquiry has ended by itself, so there is nothing to stop. scanAround stays as it was, and
  // if set, the next refresh starts another inquiry.
  ++m_inquirySerial;
  m_inquiry = false;
  setScanning(false);
}

BTDevice BluetoothManager::fromPeer(const platform::BluetoothPeer& peer) const {
  BTDevice d;
  d.address = normalizedAddress(peer.address);
  // A nameless device shows its address as the system wrote it, and "Unknown" when that is missing
  // as well.
  d.name = !peer.name.isEmpty() ? peer.name : (!peer.address.isEmpty() ? peer.address : QStringLiteral("Unknown"));
  d.type = d.name.toLower().contains(QLatin1String("airpod")) ? BTType::airpods
                                                               : typeFromCoD(peer.classOfDevice).value_or(BTType::other);
  d.connected = peer.connected;
  return d;
}

void BluetoothManager::onFound(const platform::BluetoothPeer& peer) {
  // Results can still arrive after scanning around was switched off; they must not refill the
  // list.
  if (!m_scanAround) return;
  const BTDevice d = fromPeer(peer);
  if (d.name.isEmpty() || d.address.isEmpty()) return;
  auto has = [&d](const QList<BTDevice>& list) {
    return std::any_of(list.begin(), list.end(), [&d](const BTDevice& x) { return x.address == d.address; });
  };
  // A device already listed as paired or nearby is not added again, so the first find stays as it
  // is.
  if (has(m_devices) || has(m_nearby)) return;
  m_nearby << d;
  emit nearbyChanged();
}

void BluetoothManager::toggle(const BTDevice& device) {
  // Asks the system for the present state instead of using device.connected, which may be outdated
  // and would reverse the action.
  const auto peer = m_system.device(device.address);
  if (!peer) return;
  if (peer->connected) m_system.closeConnection(device.address);
  else m_system.openConnection(device.address);
  // The wait gives the connection time to change before the list is read again. The timer is bound
  // to this object and does not fire after its destruction.
  QTimer::singleShot(m_toggleRefreshMs, this, [this] { refresh(); });
}

void BluetoothManager::forget(const BTDevice& device) {
  QList<BTDevice> list = m_devices;
  list.removeIf([&device](const BTDevice& d) { return d.address == device.address; });
  // The row disappears at once, before the system is asked to remove the device.
  setDevices(list);
  if (m_system.device(device.address)) m_system.remove(device.address);
}

void BluetoothManager::toggleAddress(const QString& address) {
  for (const BTDevice& d : std::as_const(m_devices))
    if (d.address == address) return toggle(d);
  for (const BTDevice& d : std::as_const(m_nearby))
    if (d.address == address) return toggle(d);
  // An address in neither list still works, since toggle() reads nothing but the address.
  BTDevice d;
  d.address = address;
  toggle(d);
}

void BluetoothManager::forgetAddress(const QString& address) {
  BTDevice d;
  d.address = address;
  forget(d);
}

QVariantList BluetoothManager::devicesList() const {
  QVariantList out;
  for (const BTDevice& d : m_devices) out << QVariant::fromValue(d);
  return out;
}

QVariantList BluetoothManager::nearbyList() const {
  QVariantList out;
  for (const BTDevice& d : m_nearby) out << QVariant::fromValue(d);
  return out;
}

}  // namespace pebra
