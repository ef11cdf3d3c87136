#pragma once

#include <QStringList>

#include "monitor/SamplingNeeds.h"

namespace pebra::test {

// Records what is asked of the sampling service, in order.
class FakeSampling : public SamplingNeeds {
 public:
  bool detailed() const override { return m_detailed; }
  void setDetailed(bool d) override {
    m_detailed = d;
    calls << QStringLiteral("detailed=%1").arg(d ? "true" : "false");
  }
  QSet<Reading> sidesWant() const override { return m_sides; }
  void setSidesWant(const QSet<Reading>& r) override {
    m_sides = r;
    calls << QStringLiteral("sidesWant=%1").arg(r.size());
  }
  void sample() override { calls << QStringLiteral("sample"); }
  void schedule() override { calls << QStringLiteral("schedule"); }
  void start() override { calls << QStringLiteral("start"); }

  QStringList calls;

 private:
  bool m_detailed = false;
  QSet<Reading> m_sides;
};

}  // namespace pebra::test
