#include "platform/PowerSources.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <cmath>
#include <memory>

namespace pebra::platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDevice = QStringLiteral("org.freedesktop.UPower.Device");
const QString kProps = QStringLiteral("org.freedesktop.DBus.Properties");

QString readLine(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.read(256)).trimmed();
}

QVariantMap mapOf(const QVariant& v) {
  if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
  return v.toMap();
}
}  // namespace

UPowerSources::UPowerSources()
    : UPowerSources(QDBusConnection::systemBus(), QStringLiteral("/sys/class/power_supply")) {}

UPowerSources::UPowerSources(const QDBusConnection& bus, const QString& sysfsRoot, int timeoutMs, QObject* parent)
    : PowerSources(parent), m_bus(bus), m_sysfs(sysfsRoot), m_timeoutMs(timeoutMs) {
  m_upower = upowerPresent();
  if (!m_upower) return;
  m_bus.connect(kService, kPath, kService, QStringLiteral("DeviceAdded"), this, SLOT(reload()));
  m_bus.connect(kService, kPath, kService, QStringLiteral("DeviceRemoved"), this, SLOT(reload()));
  m_bus.connect(kService, QString(), kProps, QStringLiteral("PropertiesChanged"), this, SLOT(reload()));
  // The first reading is taken at once so that the state is known from the start.
  QDBusMessage all = QDBusMessage::createMethodCall(kService, kPath, kProps, QStringLiteral("GetAll"));
  all.setArguments({kService});
  const QDBusMessage daemon = m_bus.call(all, QDBus::Block, m_timeoutMs);
  const bool onBattery =
      daemon.type() == QDBusMessage::ReplyMessage && !daemon.arguments().isEmpty() &&
      mapOf(daemon.arguments().first()).value(QStringLiteral("OnBattery")).toBool();
  const QDBusMessage list = m_bus.call(
      QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("EnumerateDevices")), QDBus::Block,
      m_timeoutMs);
  if (list.type() != QDBusMessage::ReplyMessage || list.arguments().isEmpty()) return;
  const auto paths = qdbus_cast<QList<QDBusObjectPath>>(list.arguments().first());
  for (const QDBusObjectPath& p : paths) {
    QDBusMessage get = QDBusMessage::createMethodCall(kService, p.path(), kProps, QStringLiteral("GetAll"));
    get.setArguments({kDevice});
    const QDBusMessage r = m_bus.call(get, QDBus::Block, m_timeoutMs);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) continue;
    const QVariantMap d = describeUPower(mapOf(r.arguments().first()), onBattery);
    if (!d.isEmpty()) m_cache << d;
  }
}

UPowerSources::~UPowerSources() = default;

bool UPowerSources::upowerPresent() const {
  if (!m_bus.isConnected() || !m_bus.interface()) return false;
  return m_bus.interface()->isServiceRegistered(kService).value();
}

bool UPowerSources::available() const { return m_upower || QDir(m_sysfs).exists(); }

QList<QVariantMap> UPowerSources::sources() const { return m_upower ? m_cache : readSysfs(m_sysfs); }

QVariantMap UPowerSources::describeUPower(const QVariantMap& props, bool onBattery) {
  const uint type = props.value(QStringLiteral("Type")).toUInt();
  // 0 unknown, 1 line power: no battery.
  if (type <= 1) return {};
  if (props.contains(QStringLiteral("IsPresent")) && !props.value(QStringLiteral("IsPresent")).toBool()) return {};
  const bool powerSupply = props.value(QStringLiteral("PowerSupply")).toBool();
  QVariantMap d;
  d.insert(QStringLiteral("Type"), type == 2 && powerSupply ? QStringLiteral("InternalBattery")
                                                            : (type == 3 ? QStringLiteral("UPS") : QStringLiteral("Accessory")));
  QString name = props.value(QStringLiteral("Model")).toString();
  if (name.isEmpty()) name = props.value(QStringLiteral("NativePath")).toString();
  d.insert(QStringLiteral("Name"), name);
  // Per cent kept to two decimals.
  const double pct = props.value(QStringLiteral("Percentage")).toDouble();
  d.insert(QStringLiteral("Current Capacity"), qint64(std::llround(pct * 100.0)));
  d.insert(QStringLiteral("Max Capacity"), qint64(10000));
  d.insert(QStringLiteral("Power Source State"), onBattery ? QStringLiteral("Battery Power") : QStringLiteral("AC Power"));
  return d;
}

QList<QVariantMap> UPowerSources::readSysfs(const QString& root) {
  QDir dir(root);
  const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
  bool mainsKnown = false;
  bool mainsOnline = false;
  for (const QString& e : entries) {
    const QString type = readLine(dir.filePath(e + QStringLiteral("/type")));
    if (type == QLatin1String("Mains") || type.startsWith(QLatin1String("USB"))) {
      mainsKnown = true;
      if (readLine(dir.filePath(e + QStringLiteral("/online"))) == QLatin1String("1")) mainsOnline = true;
    }
  }
  QList<QVariantMap> out;
  for (const QString& e : entries) {
    const QString base = dir.filePath(e) + QLatin1Char('/');
    if (readLine(base + QStringLiteral("type")) != QLatin1String("Battery")) continue;
    const QString present = readLine(base + QStringLiteral("present"));
    if (present == QLatin1String("0")) continue;
    bool ok = false;
    const qint64 capacity = readLine(base + QStringLiteral("capacity")).toLongLong(&ok);
    if (!ok) continue;
    const bool device = readLine(base + QStringLiteral("scope")) == QLatin1String("Device");
    QString name = readLine(base + QStringLiteral("model_name"));
    if (name.isEmpty()) name = e;
    const QString status = readLine(base + QStringLiteral("status"));
    const bool plugged = mainsKnown ? mainsOnline : status != QLatin1String("Discharging");
    QVariantMap d;
    d.insert(QStringLiteral("Type"), device ? QStringLiteral("Accessory") : QStringLiteral("InternalBattery"));
    d.insert(QStringLiteral("Name"), name);
    d.insert(QStringLiteral("Current Capacity"), capacity);
    d.insert(QStringLiteral("Max Capacity"), qint64(100));
    d.insert(QStringLiteral("Power Source State"), plugged ? QStringLiteral("AC Power") : QStringLiteral("Battery Power"));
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
  pass->serial = ++m_serial;
  auto finish = [this, pass] {
    if (pass->serial != m_serial) return;
    QList<QVariantMap> cache;
    for (const QVariantMap& p : std::as_const(pass->props)) {
      const QVariantMap d = describeUPower(p, pass->onBattery);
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
      if (paths.isEmpty()) return finish();
      pass->props.resize(paths.size());
      pass->pending = int(paths.size());
      for (int i = 0; i < paths.size(); ++i) {
        QDBusMessage get = QDBusMessage::createMethodCall(kService, paths[i].path(), kProps, QStringLiteral("GetAll"));
        get.setArguments({kDevice});
        auto* w3 = new QDBusPendingCallWatcher(m_bus.asyncCall(get, m_timeoutMs), this);
        connect(w3, &QDBusPendingCallWatcher::finished, this, [w3, pass, i, finish] {
          w3->deleteLater();
          const QDBusMessage r = w3->reply();
          if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty())
            pass->props[i] = mapOf(r.arguments().first());
          if (--pass->pending == 0) finish();
        });
      }
    });
  });
}

}  // namespace pebra::platform
