#pragma once

#include "platform/FrontmostApp.h"

namespace pebra::test {

// The frontmost application as the test sets it; activate() tells of the change.
class FakeFrontmostApp : public platform::FrontmostApp {
 public:
  std::optional<platform::FrontApp> front;
  int reads = 0;

  std::optional<platform::FrontApp> frontmost() override {
    ++reads;
    return front;
  }
  void activate(std::optional<platform::FrontApp> app) {
    front = std::move(app);
    emit changed();
  }
  static platform::FrontApp app(const QString& id, const QString& name = {}) {
    platform::FrontApp a;
    a.appId = id;
    a.name = name.isEmpty() ? id : name;
    a.instance = id.toLower();
    a.windowClass = id;
    return a;
  }
};

}  // namespace pebra::test
