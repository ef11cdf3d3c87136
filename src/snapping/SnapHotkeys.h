#pragma once

#include <QList>
#include <QMap>
#include <QObject>

#include "platform/HotKeys.h"
#include "snapping/SnapLayout.h"

namespace pebra {

class AppSettings;
class Subscription;

// One system-wide hot key per layout; a press runs the layout on the focused
// window. Keeps no settings: it registers the shortcuts it is handed.
class SnapHotkeys {
 public:
  // "PBRS", the signature of every hot key registered here; the number is
  // the layout's index.
  static constexpr quint32 kSignature = (quint32('P') << 24) | (quint32('B') << 16) | (quint32('R') << 8) | 'S';
  static constexpr int kHandled = 0;
  static constexpr int kNotHandled = -9874;

  static SnapHotkeys& shared();

  // Replaces every registered hot key by those of the map; a shortcut
  // without modifiers, or one that cannot be had, gives its layout none.
  void set(const QMap<SnapLayout, Shortcut>& shortcuts);
  // The registered hot keys, in layout order.
  const QList<platform::HotKeyRef>& refs() const { return m_refs; }

  // The press handler: runs the layout of one of these hot keys.
  static int handlePress(const platform::HotKeyID& id);

  // Registers the settings' active shortcuts on the next turn of the event
  // loop and again after each change of snapKeys or snapShortcuts. The
  // subscription ends with owner.
  static Subscription* follow(AppSettings& settings, QObject* owner);

 private:
  SnapHotkeys() = default;
  QList<platform::HotKeyRef> m_refs;
};

}  // namespace pebra
