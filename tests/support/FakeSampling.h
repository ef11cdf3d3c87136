#pragma once

#include <QStringList>

#include "core/EnumNames.h"
#include "monitor/SamplingNeeds.h"

namespace pebra::test {

// Records what is asked of the sampling service, in order:
// "start", "detailed=true", "sidesWant=cpu,memory".
class FakeSampling : public SamplingNeeds {
 public:
  void setDetailed(bool on) override { calls << QStringLiteral("detailed=%1").arg(on ? "true" : "false"); }
  void setSidesWant(const QList<Reading>& readings) override {
    QStringList raws;
    for (Reading r : readings) raws << enumName::rawValue(r);
    calls << QStringLiteral("sidesWant=") + raws.join(QLatin1Char(','));
  }
  void start() override { calls << QStringLiteral("start"); }

  QStringList calls;
};

}  // namespace pebra::test
