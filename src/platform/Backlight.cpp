#include "platform/Backlight.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace pebra::platform {

namespace {
int typeRank(const QString& type) {
  if (type == QLatin1String("firmware")) return 0;
  if (type == QLatin1String("platform")) return 1;
  if (type == QLatin1String("raw")) return 2;
  return 3;
}
}  // namespace

LinuxBacklight::LinuxBacklight(const QString& root) : m_root(root) {
  const QDir dir(root);
  int best = 4;
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    QFile f(dir.filePath(name + QStringLiteral("/type")));
    const QString type = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    const int rank = typeRank(type);
    if (rank < best) {
      best = rank;
      m_device = name;
    }
  }
}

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
  if (!max || !now || *max <= 0) return std::nullopt;
  return float(std::clamp(double(*now) / double(*max), 0.0, 1.0));
}

bool LinuxBacklight::canSet() const {
  if (m_device.isEmpty()) return false;
  if (!m_logind) {
    QDBusConnection bus = QDBusConnection::systemBus();
    m_logind = bus.isConnected() && bus.interface() &&
               bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value();
  }
  return *m_logind;
}

void LinuxBacklight::setBrightness(float level) {
  const auto max = readNumber("max_brightness");
  if (!max || *max <= 0 || !canSet()) return;
  const auto value = quint32(std::lround(std::clamp(double(level), 0.0, 1.0) * double(*max)));
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
      QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
  call << QStringLiteral("backlight") << m_device << value;
  QDBusConnection::systemBus().asyncCall(call);
}

}  // namespace pebra::platform
