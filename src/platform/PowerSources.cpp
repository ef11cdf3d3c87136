/*
 * Keeps a list of battery descriptions, taken either from UPower over D-Bus or from the kernel's
 * power_supply folder. The constructor asks whether the UPower name is owned, and decide() picks
 * the backend from the answer; until then available() is false. With UPower, bus signals start
 * reload(), a chain of asynchronous calls; with sysfs, kernel events start readSysfsAsync(), which
 * reads on a worker thread. Both end on this object's thread by replacing m_cache, which sources()
 * returns, and emitting changed(), though sysfs stays silent when nothing differs from the reading
 * before.
 */
#include "platform/PowerSources.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFutureWatcher>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "platform/DBusPeers.h"
#include "platform/SystemFiles.h"
#include "platform/Uevents.h"

namespace pebra::platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDevice = QStringLiteral("org.freedesktop.UPower.Device");
const QString kProps = QStringLiteral("org.freedesktop.DBus.Properties");

// A map inside a D-Bus reply can arrive as a still packed QDBusArgument, which toMap() would turn
// into an empty map.
QVariantMap mapOf(const QVariant& v) {
  if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
  return v.toMap();
}

// A whole number of a kernel value, within a range any real one keeps to.
qint64 whole(double v) { return std::llround(std::clamp(v, -1e12, 1e12)); }

// Charging state, time estimate, cycles, power, temperature and wear of one
// power_supply battery folder, read through `value` (a number file or nothing).
void addBatteryDetails(QVariantMap& d, const QString& status,
                       const std::function<std::optional<double>(const char*)>& value) {
  // Other states, such as Full, set neither flag: no time is estimated and the watts stay
  // positive.
  const bool charging = status == QLatin1String("Charging");
  const bool discharging = status == QLatin1String("Discharging");
  d.insert(QStringLiteral("Is Charging"), charging);
  // Energy (µWh) with power (µW), or charge (µAh) with current (µA).
  const bool energy = value("energy_now").has_value();
  // Level, full, design and rate come from one family, so that dividing level by rate gives hours
  // in either case.
  const auto level = value(energy ? "energy_now" : "charge_now");
  const auto full = value(energy ? "energy_full" : "charge_full");
  const auto design = value(energy ? "energy_full_design" : "charge_full_design");
  const auto rate = value(energy ? "power_now" : "current_now");
  // Prefers the kernel's own estimate in seconds, so 5400 gives 90 minutes. Otherwise divides what
  // is left by the rate: 30000000 µWh at 10000000 µW is 3 hours, or 180 minutes. The rate's sign
  // is dropped, and a zero rate or a negative remainder gives no estimate.
  const auto minutes = [&](const char* seconds, std::optional<double> left) -> std::optional<qint64> {
    if (const auto s = value(seconds); s && *s > 0) return whole(*s / 60);
    if (left && rate && std::fabs(*rate) > 0 && *left >= 0) return whole(*left / std::fabs(*rate) * 60);
    return std::nullopt;
  };
  if (charging) {
    // The remainder is what is missing from full; a level above full makes it negative and so
    // yields no time.
    const auto m = minutes("time_to_full_now", full && level ? std::optional<double>(*full - *level) : std::nullopt);
    if (m) d.insert(QStringLiteral("Time to Full Charge"), *m);
  } else if (discharging) {
    if (const auto m = minutes("time_to_empty_now", level)) d.insert(QStringLiteral("Time to Empty"), *m);
  }
  if (const auto c = value("cycle_count"); c && *c >= 0) d.insert(QStringLiteral("Cycle Count"), whole(*c));
  std::optional<double> watts;
  if (const auto p = value("power_now")) {
    watts = std::fabs(*p) / 1e6;
  } else if (const auto v = value("voltage_now"), i = value("current_now"); v && i) {
    // Microvolts times microamperes are 1e-12 watts: 12000000 µV and 1500000 µA give 18 W.
    watts = std::fabs(*v * *i) / 1e12;
  }
  // The sign tells the direction: 18 W drawn from the battery is stored as -18.
  if (watts) d.insert(QStringLiteral("Watts"), discharging ? -*watts : *watts);
  // The kernel gives tenths of a degree Celsius, so 312 becomes 31.2.
  if (const auto t = value("temp")) d.insert(QStringLiteral("Temperature"), *t / 10);
  // Wear in per cent of the design value: 45 of 50 Wh gives 90. It is not capped, so 51 of 50
  // gives 102.
  if (full && design && *design > 0) d.insert(QStringLiteral("Maximum Capacity"), whole(*full / *design * 100));
}
}  // namespace

UPowerSources::UPowerSources()
    : UPowerSources(QDBusConnection::systemBus(), systemPath(QStringLiteral("/sys/class/power_supply"))) {}

UPowerSources::UPowerSources(const QDBusConnection& bus, const QString& sysfsRoot, int timeoutMs,
                             std::unique_ptr<UeventMonitor> uevents, QObject* parent)
    : PowerSources(parent), m_bus(bus), m_sysfs(sysfsRoot), m_timeoutMs(timeoutMs), m_uevents(std::move(uevents)) {
  askNameOwned(m_bus, kService, m_timeoutMs, this, [this](bool owned) { decide(owned); });
}

UPowerSources::~UPowerSources() = default;

void UPowerSources::decide(bool upower) {
  if (upower) {
    m_backend = Backend::upower;
    // A monitor handed to the constructor is of no use with UPower and is dropped.
    m_uevents.reset();
    // The signals are connected before the first reload(), so a change during that reading starts
    // another one.
    m_bus.connect(kService, kPath, kService, QStringLiteral("DeviceAdded"), this, SLOT(reload()));
    m_bus.connect(kService, kPath, kService, QStringLiteral("DeviceRemoved"), this, SLOT(reload()));
    // The empty object path matches every object of the service, so one subscription covers the
    // daemon and its devices.
    m_bus.connect(kService, QString(), kProps, QStringLiteral("PropertiesChanged"), this, SLOT(reload()));
    reload();
    return;
  }
  m_backend = Backend::sysfs;
  // A monitor passed to the constructor is kept; otherwise one for the power_supply subsystem is
  // made here.
  if (!m_uevents) m_uevents = std::make_unique<UeventMonitor>(QByteArrayLiteral("power_supply"));
  connect(m_uevents.get(), &UeventMonitor::event, this, &UPowerSources::readSysfsAsync);
  // An overflow means events were lost, so the folder is read again as if something had changed.
  connect(m_uevents.get(), &UeventMonitor::overflowed, this, &UPowerSources::readSysfsAsync);
  readSysfsAsync();
}

void UPowerSources::readSysfsAsync() {
  // Battery attributes may be read from the embedded controller, which can
  // take a while: the files are read on a worker thread. Changes that come
  // in meanwhile are gathered into one more read.
  if (m_reading) {
    // A flag and not a count: three changes during one read lead to a single further read.
    m_readAgain = true;
    return;
  }
  m_reading = true;
  struct Reading {
    bool present = false;
    QList<QVariantMap> list;
  };
  auto* w = new QFutureWatcher<Reading>(this);
  // Runs on this object's thread, so m_cache and the flags need no lock.
  connect(w, &QFutureWatcher<Reading>::finished, this, [this, w] {
    w->deleteLater();
    const Reading r = w->result();
    m_reading = false;
    // The first result is announced even when it equals the initial empty state, so that listeners
    // learn the reading is done.
    const bool first = !m_sysfsRead;
    m_sysfsRead = true;
    const bool differs = r.present != m_sysfsPresent || r.list != m_cache;
    m_sysfsPresent = r.present;
    m_cache = r.list;
    if (first || differs) emit changed();
    if (m_readAgain) {
      m_readAgain = false;
      readSysfsAsync();
    }
  });
  // The worker gets its own copy of the path and calls a static function, so it does not touch
  // this object.
  w->setFuture(QtConcurrent::run([root = m_sysfs] { return Reading{QDir(root).exists(), readSysfs(root)}; }));
}

// Tells whether a source of readings exists, not whether there is a battery: with UPower it is
// true even for an empty list.
bool UPowerSources::available() const {
  switch (m_backend) {
    case Backend::deciding: return false;
    case Backend::upower: return true;
    case Backend::sysfs: return m_sysfsPresent;
  }
  return false;
}

QList<QVariantMap> UPowerSources::sources() const { return m_cache; }

QVariantMap UPowerSources::describeUPower(const QVariantMap& props, bool onBattery) {
  const uint type = props.value(QStringLiteral("Type")).toUInt();
  // 0 unknown, 1 line power: no battery.
  if (type <= 1) return {};
  // Only an explicit false drops the device; without the property it counts as present.
  if (props.contains(QStringLiteral("IsPresent")) && !props.value(QStringLiteral("IsPresent")).toBool()) return {};
  const bool powerSupply = props.value(QStringLiteral("PowerSupply")).toBool();
  QVariantMap d;
  // Type 2 is a battery, but one that does not power the machine, such as a wireless mouse's,
  // counts as an accessory. Type 3 is a UPS, and the remaining types are accessories too.
  d.insert(QStringLiteral("Type"), type == 2 && powerSupply ? QStringLiteral("InternalBattery")
                                                            : (type == 3 ? QStringLiteral("UPS") : QStringLiteral("Accessory")));
  QString name = props.value(QStringLiteral("Model")).toString();
  if (name.isEmpty()) name = props.value(QStringLiteral("NativePath")).toString();
  d.insert(QStringLiteral("Name"), name);
  // Per cent kept to two decimals.
  const double pct = props.value(QStringLiteral("Percentage")).toDouble();
  // 57.25 per cent is stored as 5725 out of 10000.
  d.insert(QStringLiteral("Current Capacity"), qint64(std::llround(pct * 100.0)));
  d.insert(QStringLiteral("Max Capacity"), qint64(10000));
  // onBattery is one flag for the whole machine, so accessories carry the same state as the main
  // battery.
  d.insert(QStringLiteral("Power Source State"), onBattery ? QStringLiteral("Battery Power") : QStringLiteral("AC Power"));
  return d;
}

QList<QVariantMap> UPowerSources::readSysfs(const QString& root) { return readSysfs(LinuxSystemFiles(root), {}); }

QList<QVariantMap> UPowerSources::readSysfs(const SystemFiles& files, const QString& folder) {
  QStringList entries = files.list(folder).value_or(QStringList());
  // Sorting gives a stable order; without it the comparison with m_cache could see a change where
  // there is none.
  entries.sort();
  const auto line = [&](const QString& e, const char* name) {
    return QString::fromUtf8(files.read(folder + QLatin1Char('/') + e + QLatin1Char('/') + QLatin1String(name), 256)
                                 .value_or(QByteArray()))
        .trimmed();
  };
  // A missing file, other text, infinity or NaN all come back as nothing, so the arithmetic
  // further on works with finite values.
  const auto number = [&](const QString& e, const char* name) -> std::optional<double> {
    bool ok = false;
    const double v = line(e, name).toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
  };
  bool mainsKnown = false;
  bool mainsOnline = false;
  std::optional<qint64> adapterWatts;
  // The adapters get a pass of their own, because each battery's entry needs the mains state and
  // wattage gathered from all of them.
  for (const QString& e : entries) {
    const QString type = line(e, "type");
    if (type == QLatin1String("Mains") || type.startsWith(QLatin1String("USB"))) {
      mainsKnown = true;
      if (line(e, "online") != QLatin1String("1")) continue;
      mainsOnline = true;
      // A USB-C source rates its power as its negotiated maximum voltage
      // and current (microvolts, microamperes).
      const auto volts = number(e, "voltage_max");
      const auto amps = number(e, "current_max");
      // The first online USB source with both values wins: 20000000 µV and 3250000 µA give 65 W.
      if (!adapterWatts && type.startsWith(QLatin1String("USB")) && volts && amps && *volts > 0 && *amps > 0)
        adapterWatts = whole(*volts * *amps / 1e12);
    }
  }
  QList<QVariantMap> out;
  for (const QString& e : entries) {
    if (line(e, "type") != QLatin1String("Battery")) continue;
    // Just a literal 0 drops the battery; without the file it counts as present.
    if (line(e, "present") == QLatin1String("0")) continue;
    bool ok = false;
    const qint64 capacity = line(e, "capacity").toLongLong(&ok);
    // The percentage is the one value an entry cannot do without.
    if (!ok) continue;
    const bool device = line(e, "scope") == QLatin1String("Device");
    QString name = line(e, "model_name");
    if (name.isEmpty()) name = e;
    const QString status = line(e, "status");
    // With no adapter listed the battery's own status decides, and whatever is not Discharging,
    // Full included, counts as plugged in.
    const bool plugged = mainsKnown ? mainsOnline : status != QLatin1String("Discharging");
    QVariantMap d;
    d.insert(QStringLiteral("Type"), device ? QStringLiteral("Accessory") : QStringLiteral("InternalBattery"));
    d.insert(QStringLiteral("Name"), name);
    d.insert(QStringLiteral("Current Capacity"), capacity);
    d.insert(QStringLiteral("Max Capacity"), qint64(100));
    d.insert(QStringLiteral("Power Source State"), plugged ? QStringLiteral("AC Power") : QStringLiteral("Battery Power"));
    addBatteryDetails(d, status, [&](const char* n) { return number(e, n); });
    if (plugged && adapterWatts) d.insert(QStringLiteral("Adapter Watts"), *adapterWatts);
    out << d;
  }
  return out;
}

void UPowerSources::reload() {
  // Reads the daemon's flag, the device list and every device, then replaces
  // the cache in one step; a newer reload supersedes an older one.
  struct Pass {
    quint64 serial = 0;
    bool onBattery = false;
    QList<QVariantMap> props;
    int pending = 0;
  };
  auto pass = std::make_shared<Pass>();
  // Each reload takes the next number. If pass 4 is still waiting when pass 5 starts, replies for
  // 4 no longer match m_serial and are dropped.
  pass->serial = ++m_serial;
  auto finish = [this, pass] {
    if (pass->serial != m_serial) return;
    QList<QVariantMap> cache;
    for (const QVariantMap& p : std::as_const(pass->props)) {
      const QVariantMap d = describeUPower(p, pass->onBattery);
      // Line power, unknown and absent devices come back as empty maps and are left out.
      if (!d.isEmpty()) cache << d;
    }
    m_cache = cache;
    emit changed();
  };
  QDBusMessage all = QDBusMessage::createMethodCall(kService, kPath, kProps, QStringLiteral("GetAll"));
  all.setArguments({kService});
  auto* w1 = new QDBusPendingCallWatcher(m_bus.asyncCall(all, m_timeoutMs), this);
  connect(w1, &QDBusPendingCallWatcher::finished, this, [this, w1, pass, finish] {
    w1->deleteLater();
    if (pass->serial != m_serial) return;
    const QDBusMessage r = w1->reply();
    // A failed call leaves onBattery false, and the devices are still read.
    if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty())
      pass->onBattery = mapOf(r.arguments().first()).value(QStringLiteral("OnBattery")).toBool();
    auto* w2 = new QDBusPendingCallWatcher(
        m_bus.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("EnumerateDevices")),
                        m_timeoutMs),
        this);
    connect(w2, &QDBusPendingCallWatcher::finished, this, [this, w2, pass, finish] {
      w2->deleteLater();
      if (pass->serial != m_serial) return;
      const QDBusMessage list = w2->reply();
      if (list.type() != QDBusMessage::ReplyMessage || list.arguments().isEmpty()) return;  // keep the last reading
      const auto paths = qdbus_cast<QList<QDBusObjectPath>>(list.arguments().first());
      // With no devices there would be no reply to count down, so the pass ends here with an empty
      // list.
      if (paths.isEmpty()) return finish();
      // Sized up front so that each reply fills its own slot; the order of the devices holds in
      // whatever order the replies arrive.
      pass->props.resize(paths.size());
      pass->pending = int(paths.size());
      for (int i = 0; i < paths.size(); ++i) {
        QDBusMessage get = QDBusMessage::createMethodCall(kService, paths[i].path(), kProps, QStringLiteral("GetAll"));
        get.setArguments({kDevice});
        auto* w3 = new QDBusPendingCallWatcher(m_bus.asyncCall(get, m_timeoutMs), this);
        connect(w3, &QDBusPendingCallWatcher::finished, this, [w3, pass, i, finish] {
          w3->deleteLater();
          const QDBusMessage r = w3->reply();
          // A device that fails to answer leaves an empty map, whose type reads as 0, so
          // describeUPower() drops it.
          if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty())
            pass->props[i] = mapOf(r.arguments().first());
          // Failures count down too, since otherwise one silent device would keep the pass from
          // finishing. finish() checks the serial itself.
          if (--pass->pending == 0) finish();
        });
      }
    });
  });
}

}  // namespace pebra::platform
