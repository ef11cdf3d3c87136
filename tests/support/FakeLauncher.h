#pragma once

#include <QStringList>

#include "platform/AppLauncher.h"

namespace pebra::test {

// Records every launch; launches succeed for the ids in `installed`.
class FakeLauncher : public platform::AppLauncher {
 public:
  bool launch(const QString& id) override {
    launched << id;
    return installed.contains(id);
  }
  QStringList launched;
  QStringList installed;
};

}  // namespace pebra::test
