#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "core/UserDefaults.h"
#include "settings/AppSettings.h"
#include "support/FakeClock.h"
#include "support/FakeTranslation.h"
#include "translate/TranslateModel.h"

namespace pebra::test {

// A translation model over settings of its own, a fake engine and a clock
// the test moves; the stored languages are English and Spanish unless the
// test stores others before makeModel().
class TranslateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UserDefaults::standard().setValue("translate.source", "en");
    UserDefaults::standard().setValue("translate.target", "es");
  }
  void TearDown() override {
    UserDefaults::standard().remove("translate.source");
    UserDefaults::standard().remove("translate.target");
  }
  std::unique_ptr<TranslateModel> makeModel() { return std::make_unique<TranslateModel>(settings, clock); }

  FakeTranslationScope engine;
  QTemporaryDir dir;
  UserDefaults store{dir.path() + "/defaults.json"};
  AppSettings settings{store};
  FakeClock clock;
};

}  // namespace pebra::test
