#pragma once

#include <QMap>
#include <QSet>

#include "platform/HotKeys.h"

namespace pebra::test {

// Hot keys kept in a table; combinations listed in heldElsewhere cannot be
// had. press() plays a combination.
class FakeHotKeys : public platform::HotKeys {
 public:
  struct Registration {
    quint32 key = 0;
    quint32 modifiers = 0;
    platform::HotKeyID id;
  };

  bool installHandler(Handler h) override {
    handler = std::move(h);
    ++installs;
    return true;
  }
  bool handlerInstalled() const override { return bool(handler); }
  std::optional<platform::HotKeyRef> registerHotKey(quint32 key, quint32 modifiers,
                                                    const platform::HotKeyID& id) override {
    if (heldElsewhere.contains({key, modifiers})) return std::nullopt;
    for (const Registration& r : std::as_const(registered))
      if (r.key == key && r.modifiers == modifiers) return std::nullopt;
    registered.insert(next, {key, modifiers, id});
    return next++;
  }
  void unregisterHotKey(platform::HotKeyRef ref) override { registered.remove(ref); }

  // The handler's answer, or none when nothing is registered for it.
  std::optional<int> press(quint32 key, quint32 modifiers) {
    for (const Registration& r : std::as_const(registered))
      if (r.key == key && r.modifiers == modifiers && handler) return handler(r.id);
    return std::nullopt;
  }

  Handler handler;
  int installs = 0;
  QMap<platform::HotKeyRef, Registration> registered;
  QSet<std::pair<quint32, quint32>> heldElsewhere;
  platform::HotKeyRef next = 1;
};

}  // namespace pebra::test
