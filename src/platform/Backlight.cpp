/*
 * Picks one backlight device when constructed, reads its level from files under m_root and sets it
 * through logind. Without a device there is no monitoring and no question to the bus, so
 * brightness() gives none and canSet() stays false. Otherwise uevents for the device are passed on
 * as changed(), and writing becomes possible once logind is known to be on the bus.
 */
#include "platform/Backlight.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

#include "platform/DBusPeers.h"
#include "platform/SystemFiles.h"
#include "platform/Uevents.h"

namespace pebra::platform {

namespace {
const QString kLogind = QStringLiteral("org.freedesktop.login1");
constexpr int kAskTimeoutMs = 5000;

// Lower is preferred. An unknown or unreadable type ranks 3, still below the starting value of 4,
// so such a device is chosen when there is nothing better.
int typeRank(const QString& type) {
  if (type == QLatin1String("firmware")) return 0;
  if (type == QLatin1String("platform")) return 1;
  if (type == QLatin1String("raw")) return 2;
  return 3;
}
}  // namespace

LinuxBacklight::LinuxBacklight()
    : LinuxBacklight(systemPath(QStringLiteral("/sys/class/backlight")), QDBusConnection::systemBus()) {}

LinuxBacklight::LinuxBacklight(const QString& root, const QDBusConnection& systemBus,
                               std::unique_ptr<UeventMonitor> uevents, QObject* parent)
    : Backlight(parent), m_root(root), m_bus(systemBus), m_uevents(std::move(uevents)) {
  const QDir dir(root);
  int best = 4;
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    QFile f(dir.filePath(name + QStringLiteral("/type")));
    const QString type = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    const int rank = typeRank(type);
    // Names come sorted and the comparison is strict, so the first name wins a tie: raw a,
    // firmware b and firmware c give b.
    if (rank < best) {
      best = rank;
      m_device = name;
    }
  }
  if (m_device.isEmpty()) {
    m_uevents.reset();
    return;
  }

  if (!m_uevents) m_uevents = std::make_unique<UeventMonitor>(QByteArrayLiteral("backlight"));
  // An overflow does not say which device it concerns, so it is reported as a possible change of
  // this one.
  connect(m_uevents.get(), &UeventMonitor::overflowed, this, &Backlight::changed);
  connect(m_uevents.get(), &UeventMonitor::event, this, [this](const Uevent& e) {
    // The last part of the path is the device's name: "/devices/x/backlight/dev0" gives "dev0".
    if (e.devpath.mid(e.devpath.lastIndexOf('/') + 1) == m_device.toUtf8()) emit changed();
  });

  askNameOwned(m_bus, kLogind, kAskTimeoutMs, this, [this](bool owned) {
    if (!owned) return;
    m_logind = true;
    emit canSetChanged();
  });
}

LinuxBacklight::~LinuxBacklight() = default;

// Trimming removes the newline that ends such a file. Empty, non-numeric and negative contents all
// give none.
std::optional<qint64> LinuxBacklight::readNumber(const char* file) const {
  if (m_device.isEmpty()) return std::nullopt;
  QFile f(m_root + QLatin1Char('/') + m_device + QLatin1Char('/') + QLatin1String(file));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  bool ok = false;
  const qint64 v = f.read(64).trimmed().toLongLong(&ok);
  if (!ok || v < 0) return std::nullopt;
  return v;
}

std::optional<float> LinuxBacklight::brightness() const {
  const auto max = readNumber("max_brightness");
  const auto now = readNumber("brightness");
  // A maximum of 0 is rejected before it can become a divisor. Otherwise 120 of 480 gives 0.25.
  if (!max || !now || *max <= 0) return std::nullopt;
  return float(std::clamp(double(*now) / double(*max), 0.0, 1.0));
}

void LinuxBacklight::setBrightness(float level) {
  const auto max = readNumber("max_brightness");
  if (!max || *max <= 0 || !canSet()) return;
  // Scales to the device's own steps and rounds: 0.5 of 255 is 127.5, which becomes 128. The value
  // must be a quint32, because the D-Bus method takes an unsigned 32-bit argument.
  const auto value = quint32(std::lround(std::clamp(double(level), 0.0, 1.0) * double(*max)));
  QDBusMessage call = QDBusMessage::createMethodCall(
      kLogind, QStringLiteral("/org/freedesktop/login1/session/auto"), QStringLiteral("org.freedesktop.login1.Session"),
      QStringLiteral("SetBrightness"));
  call << QStringLiteral("backlight") << m_device << value;
  m_bus.asyncCall(call, kAskTimeoutMs);
}

}  // namespace pebra::platform
