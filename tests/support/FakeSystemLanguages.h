#pragma once

#include "platform/SystemLanguages.h"

namespace pebra::test {

// Preferred languages set by the test.
class FakeSystemLanguages : public platform::SystemLanguages {
 public:
  explicit FakeSystemLanguages(QStringList langs = {}) : langs(std::move(langs)) {}
  QStringList preferredLanguages() const override { return langs; }
  QStringList langs;
};

}  // namespace pebra::test
