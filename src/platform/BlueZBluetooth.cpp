/*
 * Keeps a local picture of BlueZ's adapters and devices and answers questions from it.
 * GetManagedObjects fills the picture whole, and the ObjectManager and Properties signals then
 * keep it current between readings. Lookups by address, connect, disconnect and remove work from
 * that picture, so they find nothing until a reading or a signal has filled it. Calls to the bus
 * are asynchronous; their replies and the signals arrive through the event loop. Inquiry and watch
 * flags decide which incoming changes are passed on as Qt signals.
 */
#include "platform/BlueZBluetooth.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QJsonArray>
#include <QPointer>
#include <algorithm>

namespace pebra::platform {

namespace {
const QString kService = QStringLiteral("org.bluez");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kBattery = QStringLiteral("org.bluez.Battery1");
const QString kProps = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kObjects = QStringLiteral("org.freedesktop.DBus.ObjectManager");

// Brings both spellings of an address to one form for comparison: "aa-bb-cc-dd-ee-ff" becomes
// "AA:BB:CC:DD:EE:FF".
QString normalized(const QString& a) { return a.toUpper().replace(QLatin1Char('-'), QLatin1Char(':')); }

// A map nested in a message's arguments arrives still marshalled as a QDBusArgument and has to be
// cast; a variant already holding a plain map is taken as it is.
QVariantMap toMap(const QVariant& v) {
  if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
  return v.toMap();
}

// a{sa{sv}} → interface → properties
QHash<QString, QVariantMap> readInterfaces(const QDBusArgument& arg) {
  QHash<QString, QVariantMap> out;
  arg.beginMap();
  while (!arg.atEnd()) {
    QString iface;
    QVariantMap props;
    arg.beginMapEntry();
    arg >> iface >> props;
    arg.endMapEntry();
    out.insert(iface, props);
  }
  arg.endMap();
  return out;
}

// Gives nothing when the property is absent or not a number, so that a missing level is not
// mistaken for 0.
std::optional<int> batteryOf(const QVariantMap& props) {
  const QVariant v = props.value(QStringLiteral("Percentage"));
  if (!v.isValid()) return std::nullopt;
  bool ok = false;
  const int n = v.toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}
}  // namespace

BlueZBluetooth::BlueZBluetooth() : BlueZBluetooth(QDBusConnection::systemBus()) {}

BlueZBluetooth::BlueZBluetooth(const QDBusConnection& bus, int timeoutMs, QObject* parent)
    : BluetoothSystem(parent), m_bus(bus), m_timeoutMs(timeoutMs) {
  // Lets the peer type travel in queued signal connections.
  qRegisterMetaType<BluetoothPeer>();
  m_inquiryTimer.setSingleShot(true);
  connect(&m_inquiryTimer, &QTimer::timeout, this, [this] {
    if (!m_inquiry) return;
    // Stopping comes before the signal, so a receiver that starts a new inquiry from it does not
    // have that one stopped here.
    stopInquiry();
    emit inquiryComplete();
  });
}

BlueZBluetooth::~BlueZBluetooth() = default;

// The icon name stands in for the device's kind. An unlisted icon gives an empty string, which
// makes the report leave the type out.
QString BlueZBluetooth::minorTypeFromIcon(const QString& icon) {
  if (icon == QLatin1String("input-keyboard")) return QStringLiteral("Keyboard");
  if (icon == QLatin1String("input-mouse")) return QStringLiteral("Mouse");
  if (icon == QLatin1String("input-tablet")) return QStringLiteral("Trackpad");
  if (icon == QLatin1String("audio-headset")) return QStringLiteral("Headset");
  if (icon == QLatin1String("audio-headphones")) return QStringLiteral("Headphones");
  if (icon == QLatin1String("audio-speakers") || icon == QLatin1String("audio-card")) return QStringLiteral("Speaker");
  if (icon == QLatin1String("input-gaming")) return QStringLiteral("Gamepad");
  return {};
}

BluetoothReport BlueZBluetooth::reportFromObjects(const QHash<QString, QVariantMap>& devices,
                                                  const QHash<QString, int>& batteries) {
  BluetoothReport r;
  QJsonArray connected, notConnected;
  QStringList paths = devices.keys();
  // A QHash has no fixed order; sorting by object path gives the same report for the same devices.
  std::sort(paths.begin(), paths.end());
  for (const QString& path : std::as_const(paths)) {
    const QVariantMap& p = devices[path];
    const bool isPaired = p.value(QStringLiteral("Paired")).toBool();
    const bool isConnected = p.value(QStringLiteral("Connected")).toBool();
    const QString address = p.value(QStringLiteral("Address")).toString();
    // The paired list carries no name, only what is needed to match an address with its class and
    // state.
    if (isPaired) r.paired << BluetoothPeer{address, QString(), p.value(QStringLiteral("Class")).toUInt(), isConnected, true};
    // A device neither paired nor connected, such as one merely seen during discovery, appears
    // nowhere in the report.
    if (!isPaired && !isConnected) continue;
    QString name = p.value(QStringLiteral("Alias")).toString();
    if (name.isEmpty()) name = p.value(QStringLiteral("Name")).toString();
    // The name is the entry's key in the document, so a nameless device goes under its address.
    if (name.isEmpty()) name = address;
    QJsonObject props;
    if (!address.isEmpty()) props.insert(QStringLiteral("device_address"), address);
    const QString minor = minorTypeFromIcon(p.value(QStringLiteral("Icon")).toString());
    if (!minor.isEmpty()) props.insert(QStringLiteral("device_minorType"), minor);
    const auto b = batteries.constFind(path);
    // A level of 80 becomes "80%"; without a known level the property is left out.
    if (b != batteries.constEnd()) props.insert(QStringLiteral("device_batteryLevelMain"), QString::number(*b) + QLatin1Char('%'));
    QJsonObject entry;
    entry.insert(name, props);
    (isConnected ? connected : notConnected).append(entry);
  }
  QJsonObject section;
  // Both lists are present even when empty, which tells a successful reading without devices from
  // a failed one, whose document is empty.
  section.insert(QStringLiteral("device_connected"), connected);
  section.insert(QStringLiteral("device_not_connected"), notConnected);
  r.document.insert(QStringLiteral("SPBluetoothDataType"), QJsonArray{section});
  return r;
}

// Subscribes once, since a second subscription would run the slots twice per signal. The empty
// path matches signals from any object. The slots take the whole message because PropertiesChanged
// names its object only in the message's path.
void BlueZBluetooth::ensureSignals() {
  if (m_signals) return;
  m_signals = true;
  m_bus.connect(kService, QString(), kObjects, QStringLiteral("InterfacesAdded"), this,
                SLOT(onInterfacesAdded(QDBusMessage)));
  m_bus.connect(kService, QString(), kObjects, QStringLiteral("InterfacesRemoved"), this,
                SLOT(onInterfacesRemoved(QDBusMessage)));
  m_bus.connect(kService, QString(), kProps, QStringLiteral("PropertiesChanged"), this,
                SLOT(onPropertiesChanged(QDBusMessage)));
}

// Replaces the whole picture with a fresh reading, then runs done(true). On an error, a timeout or
// an unexpected answer the old picture stays and done(false) runs. The callback is bound to this
// object, so it does not run once the object is destroyed.
void BlueZBluetooth::fetchObjects(std::function<void(bool ok)> done) {
  // Subscribing before asking means that changes made after the answer was put together are still
  // heard.
  ensureSignals();
  QDBusMessage msg = QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kObjects,
                                                    QStringLiteral("GetManagedObjects"));
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(msg, m_timeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, done] {
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        !reply.arguments().first().canConvert<QDBusArgument>()) {
      done(false);
      return;
    }
    const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
    // Demarshalling trusts the shape of the data, so an answer of another type is refused before
    // any of it is read.
    if (arg.currentSignature() != QLatin1String("a{oa{sa{sv}}}")) {
      done(false);
      return;
    }
    // The new picture is built aside and put in place in one go at the end.
    QHash<QString, Known> known;
    QStringList adapters;
    arg.beginMap();
    while (!arg.atEnd()) {
      QDBusObjectPath path;
      arg.beginMapEntry();
      arg >> path;
      // The interfaces are read for every object, wanted or not, because the cursor must pass them
      // before the entry can be closed.
      const QHash<QString, QVariantMap> ifaces = readInterfaces(arg);
      arg.endMapEntry();
      if (ifaces.contains(kAdapter)) adapters << path.path();
      if (ifaces.contains(kDevice)) {
        Known k;
        k.path = path.path();
        k.props = ifaces.value(kDevice);
        k.adapter = k.props.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path();
        if (ifaces.contains(kBattery)) k.battery = batteryOf(ifaces.value(kBattery));
        known.insert(k.path, k);
      }
    }
    arg.endMap();
    // Sorted so that the default adapter, the first one, is the same from reading to reading:
    // ".../hci0" comes before ".../hci1".
    std::sort(adapters.begin(), adapters.end());
    m_known = known;
    m_adapters = adapters;
    done(true);
  });
}

// Takes a fresh reading each time and splits the known devices into the two maps that
// reportFromObjects takes. Devices without a battery level have no entry in the second.
void BlueZBluetooth::readReport(std::function<void(BluetoothReport)> done) {
  fetchObjects([this, done](bool ok) {
    if (!ok) {
      done(BluetoothReport{});
      return;
    }
    QHash<QString, QVariantMap> devices;
    QHash<QString, int> batteries;
    for (const Known& k : std::as_const(m_known)) {
      devices.insert(k.path, k.props);
      if (k.battery) batteries.insert(k.path, *k.battery);
    }
    done(reportFromObjects(devices, batteries));
  });
}

// Unlike the report, this does not fall back to the address: the name stays empty, and the battery
// signals skip such a peer.
BluetoothPeer BlueZBluetooth::peerOf(const Known& k) const {
  BluetoothPeer p;
  p.address = k.props.value(QStringLiteral("Address")).toString();
  p.name = k.props.value(QStringLiteral("Alias")).toString();
  if (p.name.isEmpty()) p.name = k.props.value(QStringLiteral("Name")).toString();
  p.classOfDevice = k.props.value(QStringLiteral("Class")).toUInt();
  p.connected = k.props.value(QStringLiteral("Connected")).toBool();
  p.paired = k.props.value(QStringLiteral("Paired")).toBool();
  return p;
}

// Searches the picture for an address in either spelling; empty when the address is empty or not
// known. Paths are tried in sorted order, so a device known under two adapters resolves to the
// same one each time.
QString BlueZBluetooth::pathFor(const QString& address) const {
  const QString want = normalized(address);
  if (want.isEmpty()) return {};
  QStringList paths = m_known.keys();
  std::sort(paths.begin(), paths.end());
  for (const QString& path : std::as_const(paths))
    if (normalized(m_known[path].props.value(QStringLiteral("Address")).toString()) == want) return path;
  return {};
}

std::optional<BluetoothPeer> BlueZBluetooth::device(const QString& address) const {
  const QString path = pathFor(address);
  if (path.isEmpty()) return std::nullopt;
  return peerOf(m_known[path]);
}

QString BlueZBluetooth::adapterPath() const { return m_adapters.isEmpty() ? QString() : m_adapters.first(); }

// Sends a request without waiting for its outcome: the reply, error or not, only frees the
// watcher. What the request changed comes back through the BlueZ signals.
void BlueZBluetooth::call(const QString& path, const QString& iface, const QString& method, const QVariantList& args) {
  QDBusMessage msg = QDBusMessage::createMethodCall(kService, path, iface, method);
  msg.setArguments(args);
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(msg, m_timeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

void BlueZBluetooth::openConnection(const QString& address) {
  const QString path = pathFor(address);
  if (!path.isEmpty()) call(path, kDevice, QStringLiteral("Connect"));
}

void BlueZBluetooth::closeConnection(const QString& address) {
  const QString path = pathFor(address);
  if (!path.isEmpty()) call(path, kDevice, QStringLiteral("Disconnect"));
}

// True means that the request was sent, not that BlueZ carried it out. The device leaves the
// picture when InterfacesRemoved arrives.
bool BlueZBluetooth::remove(const QString& address) {
  const QString path = pathFor(address);
  if (path.isEmpty()) return false;
  // RemoveDevice is a method of the adapter that holds the device; the default adapter serves only
  // when the device names none.
  QString adapter = m_known[path].adapter;
  if (adapter.isEmpty()) adapter = adapterPath();
  if (adapter.isEmpty()) return false;
  call(adapter, kAdapter, QStringLiteral("RemoveDevice"), {QVariant::fromValue(QDBusObjectPath(path))});
  return true;
}

// Needs an adapter: with one known, discovery is asked for at once, otherwise the objects are read
// first. The result is passed to the callback once BlueZ has answered, or as false when the
// reading fails or finds no adapter.
void BlueZBluetooth::startInquiry(int seconds, std::function<void(bool started)> started) {
  auto begin = [this, seconds, started] {
    const QString adapter = adapterPath();
    if (adapter.isEmpty()) {
      started(false);
      return;
    }
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, adapter, kAdapter, QStringLiteral("StartDiscovery"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(msg, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, seconds, started] {
      watcher->deleteLater();
      const bool ok = watcher->reply().type() == QDBusMessage::ReplyMessage;
      if (ok) {
        // The inquiry counts as running, and its time starts, only once BlueZ has accepted it; 10
        // seconds arm the timer with 10000 ms.
        m_inquiry = true;
        m_inquiryTimer.start(seconds * 1000);
      }
      started(ok);
    });
  };
  ensureSignals();
  if (!m_adapters.isEmpty()) {
    begin();
    return;
  }
  fetchObjects([begin, started](bool ok) {
    if (ok) begin();
    else started(false);
  });
}

// Does nothing further when no inquiry is running. Stopping this way does not emit
// inquiryComplete; that comes only from the timer running out.
void BlueZBluetooth::stopInquiry() {
  m_inquiryTimer.stop();
  if (!m_inquiry) return;
  m_inquiry = false;
  const QString adapter = adapterPath();
  if (!adapter.isEmpty()) call(adapter, kAdapter, QStringLiteral("StopDiscovery"));
}

// A second call returns at once and does not report the connected devices again.
void BlueZBluetooth::watchConnections() {
  if (m_watching) return;
  m_watching = true;
  fetchObjects([this](bool ok) {
    if (!ok) return;
    QStringList paths = m_known.keys();
    std::sort(paths.begin(), paths.end());
    for (const QString& path : std::as_const(paths)) {
      // Each device is looked up anew, since a receiver of the signal may have caused the picture
      // to change; one that has gone is skipped.
      const auto it = m_known.constFind(path);
      if (it != m_known.constEnd() && it->props.value(QStringLiteral("Connected")).toBool())
        emit deviceConnected(peerOf(*it));
    }
  });
}

void BlueZBluetooth::refreshBatteries() {
  fetchObjects([this](bool ok) {
    if (!ok) return;
    // Works on a copy, so receivers of batteryValue may change the picture during the loop.
    const QList<Known> all = m_known.values();
    for (const Known& k : all) {
      const BluetoothPeer p = peerOf(k);
      if (k.battery && p.connected && !p.name.isEmpty()) emit batteryValue(p.name, *k.battery);
    }
  });
}

// Merges a new object, or new interfaces of a known one, into the picture.
void BlueZBluetooth::onInterfacesAdded(const QDBusMessage& msg) {
  const QVariantList args = msg.arguments();
  if (args.size() < 2 || !args.at(1).canConvert<QDBusArgument>()) return;
  const QString path = args.at(0).value<QDBusObjectPath>().path();
  if (path.isEmpty()) return;
  const QHash<QString, QVariantMap> ifaces = readInterfaces(args.at(1).value<QDBusArgument>());
  if (ifaces.contains(kAdapter) && !m_adapters.contains(path)) {
    m_adapters << path;
    std::sort(m_adapters.begin(), m_adapters.end());
  }
  if (ifaces.contains(kDevice)) {
    // Finds or creates the entry; for a known device the properties are replaced while its battery
    // level is kept.
    Known& k = m_known[path];
    k.path = path;
    k.props = ifaces.value(kDevice);
    k.adapter = k.props.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path();
    if (m_inquiry) emit inquiryDeviceFound(peerOf(k));
  }
  // Comes after the device step, so a device and its battery announced together both get stored. A
  // battery for an unknown path is ignored.
  if (ifaces.contains(kBattery) && m_known.contains(path)) m_known[path].battery = batteryOf(ifaces.value(kBattery));
}

void BlueZBluetooth::onInterfacesRemoved(const QDBusMessage& msg) {
  const QVariantList args = msg.arguments();
  if (args.size() < 2) return;
  const QString path = args.at(0).value<QDBusObjectPath>().path();
  const QStringList ifaces = args.at(1).toStringList();
  // Dropping the device drops its battery too; the level alone is cleared when only the Battery
  // interface goes.
  if (ifaces.contains(kDevice)) m_known.remove(path);
  else if (ifaces.contains(kBattery) && m_known.contains(path)) m_known[path].battery.reset();
  if (ifaces.contains(kAdapter)) m_adapters.removeAll(path);
}

void BlueZBluetooth::onPropertiesChanged(const QDBusMessage& msg) {
  const QVariantList args = msg.arguments();
  if (args.size() < 2) return;
  const QString iface = args.at(0).toString();
  const QVariantMap changed = toMap(args.at(1));
  const QString path = msg.path();
  auto it = m_known.find(path);
  // Changes to objects that are not known devices, adapters among them, are ignored.
  if (it == m_known.end()) return;
  if (iface == kDevice) {
    // The old state must be read before the merge overwrites it. The message holds only the
    // properties that changed, so the others are kept.
    const bool wasConnected = it->props.value(QStringLiteral("Connected")).toBool();
    for (auto c = changed.begin(); c != changed.end(); ++c) it->props.insert(c.key(), c.value());
    const BluetoothPeer peer = peerOf(*it);
    // Only a real change of state is reported: a message repeating Connected as true for a
    // connected device emits nothing.
    if (m_watching && changed.contains(QStringLiteral("Connected")) && peer.connected != wasConnected) {
      if (peer.connected) emit deviceConnected(peer);
      else emit deviceDisconnected(peer);
    }
    // A device already in the picture gets no InterfacesAdded when seen again; a new signal
    // strength shows that it is in range during this inquiry.
    if (m_inquiry && !peer.paired && changed.contains(QStringLiteral("RSSI"))) emit inquiryDeviceFound(peer);
  } else if (iface == kBattery) {
    const auto level = batteryOf(changed);
    if (!level) return;
    it->battery = level;
    const BluetoothPeer peer = peerOf(*it);
    // Sent whether or not connections are being watched.
    if (peer.connected && !peer.name.isEmpty()) emit batteryValue(peer.name, *level);
  }
}

}  // namespace pebra::platform
