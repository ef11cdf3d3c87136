#pragma once

#include <QHash>

#include "platform/DesktopApps.h"

namespace pebra::test {

// Installed applications set by the test; records every lookup.
class FakeDesktopApps : public platform::DesktopApps {
 public:
  std::optional<platform::DesktopApp> find(const QString& id) const override {
    lookups.append(id);
    const auto it = apps.constFind(id);
    if (it == apps.constEnd()) return std::nullopt;
    return *it;
  }
  QHash<QString, platform::DesktopApp> apps;
  mutable QStringList lookups;
};

}  // namespace pebra::test
