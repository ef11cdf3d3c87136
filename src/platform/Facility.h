#pragma once

#include <memory>

namespace pebra::platform {

// Holds the process's implementation of one platform facility. The Linux
// backend is created on first use; tests install a fake with install() and
// put the backend back with reset().
//
//   class SystemLanguages { ... };                       // the interface
//   class LinuxSystemLanguages : public SystemLanguages  // the backend
//   using Languages = Facility<SystemLanguages, LinuxSystemLanguages>;
//   Languages::get().preferredLanguages();
template <class Interface, class Backend>
class Facility {
 public:
  static Interface& get() {
    auto& s = slot();
    if (!s) s = std::make_unique<Backend>();
    return *s;
  }
  // Takes ownership of a replacement (a fake in tests).
  static void install(std::unique_ptr<Interface> replacement) { slot() = std::move(replacement); }
  static void reset() { slot().reset(); }

 private:
  static std::unique_ptr<Interface>& slot() {
    static std::unique_ptr<Interface> s;
    return s;
  }
};

}  // namespace pebra::platform
