/*
 * Ties the configured shortcuts to system hot keys. follow() passes the active shortcuts to set(),
 * which registers them with the layout's index as the number; a press returns to handlePress(),
 * which turns the number back into a layout and runs it.
 */
#include "snapping/SnapHotkeys.h"

#include "core/Subscription.h"
#include "settings/AppSettings.h"
#include "snapping/WindowSnapper.h"

namespace pebra {

SnapHotkeys& SnapHotkeys::shared() {
  static SnapHotkeys* instance = new SnapHotkeys;
  return *instance;
}

void SnapHotkeys::set(const QMap<SnapLayout, Shortcut>& shortcuts) {
  platform::HotKeys& keys = platform::SystemHotKeys::get();
  if (!keys.handlerInstalled()) keys.installHandler(&SnapHotkeys::handlePress);
  // The old keys are released first, so a combination moved from one layout to another is free
  // when it is registered again.
  for (platform::HotKeyRef ref : std::as_const(m_refs)) keys.unregisterHotKey(ref);
  m_refs.clear();
  for (SnapLayout layout : enumName::allCases<SnapLayout>()) {
    const auto it = shortcuts.constFind(layout);
    if (it == shortcuts.constEnd() || it->modifiers == 0) continue;
    const platform::HotKeyID id{kSignature, quint32(snapLayout::index(layout))};
    if (const auto ref = keys.registerHotKey(it->key, it->modifiers, id)) m_refs.append(*ref);
  }
}

int SnapHotkeys::handlePress(const platform::HotKeyID& id) {
  const QList<SnapLayout>& all = enumName::allCases<SnapLayout>();
  // The range check guards the list access below: rightHalf is registered as 1 and read back as
  // all[1].
  if (id.signature != kSignature || id.number >= quint32(all.size())) return kNotHandled;
  WindowSnapper::run(all[qsizetype(id.number)]);
  return kHandled;
}

Subscription* SnapHotkeys::follow(AppSettings& settings, QObject* owner) {
  // The settings are captured by reference and must outlive the subscription.
  return Publisher<AppSettings::ActiveShortcuts>([&settings] { return settings.activeShortcuts(); })
      .on(&settings, &AppSettings::snapKeysChanged)
      .on(&settings, &AppSettings::snapShortcutsChanged)
      .sink(owner, Delivery::nextTurn,
            [](const AppSettings::ActiveShortcuts& active) { SnapHotkeys::shared().set(active); });
}

}  // namespace pebra
