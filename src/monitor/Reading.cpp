#include "monitor/Reading.h"

namespace pebra::reading {

const QList<Reading>& allCases() {
  static const QList<Reading> all = {Reading::cpu,     Reading::gpu,     Reading::memory,
                                     Reading::temp,    Reading::fans,    Reading::network,
                                     Reading::storage, Reading::battery};
  return all;
}

QString rawValue(Reading r) {
  switch (r) {
    case Reading::cpu: return QStringLiteral("cpu");
    case Reading::gpu: return QStringLiteral("gpu");
    case Reading::memory: return QStringLiteral("memory");
    case Reading::temp: return QStringLiteral("temp");
    case Reading::fans: return QStringLiteral("fans");
    case Reading::network: return QStringLiteral("network");
    case Reading::storage: return QStringLiteral("storage");
    case Reading::battery: return QStringLiteral("battery");
  }
  return QString();
}

std::optional<Reading> fromRawValue(const QString& text) {
  for (Reading r : allCases()) {
    if (rawValue(r) == text) return r;
  }
  return std::nullopt;
}

}  // namespace pebra::reading
