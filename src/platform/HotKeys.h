#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <functional>
#include <optional>

#include "platform/Facility.h"
#include "platform/X11KeyGrab.h"

namespace pebra::platform {

// The identity a hot key is registered under: a four-character signature and
// a number.
struct HotKeyID {
  quint32 signature = 0;
  quint32 number = 0;
  friend bool operator==(const HotKeyID&, const HotKeyID&) = default;
};

using HotKeyRef = quint64;

// System-wide key combinations that reach this process whichever window has
// the keyboard. Keys are virtual key codes, modifiers the mask command 0x0100,
// shift 0x0200, option 0x0800, control 0x1000.
class HotKeys {
 public:
  // Answers 0 when it handled a press; anything else passes the press on.
  using Handler = std::function<int(const HotKeyID&)>;

  virtual ~HotKeys() = default;
  // Installs the handler of presses (one per process; a second replaces
  // the first). False when there is nothing to install it on.
  virtual bool installHandler(Handler handler) = 0;
  virtual bool handlerInstalled() const = 0;
  // None when the combination cannot be had: another client holds it, this
  // process registered it already, or the key or a modifier has no
  // counterpart here.
  virtual std::optional<HotKeyRef> registerHotKey(quint32 key, quint32 modifiers, const HotKeyID& id) = 0;
  virtual void unregisterHotKey(HotKeyRef ref) = 0;
};

// Passive key grabs on the root window over Qt's own connection (control,
// option as Mod1, command as Mod4, shift); the key press arrives in a native
// event filter.
class X11HotKeys : public HotKeys, public QAbstractNativeEventFilter {
 public:
  X11HotKeys() = default;
  ~X11HotKeys() override;

  bool installHandler(Handler handler) override;
  bool handlerInstalled() const override { return bool(m_handler); }
  std::optional<HotKeyRef> registerHotKey(quint32 key, quint32 modifiers, const HotKeyID& id) override;
  void unregisterHotKey(HotKeyRef ref) override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  // The X modifier mask of a modifier mask; none when it holds other bits.
  static std::optional<uint16_t> xModifiers(quint32 modifiers);

 private:
  struct Entry {
    x11::KeyCombo combo;
    HotKeyID id;
  };
  QHash<HotKeyRef, Entry> m_entries;
  HotKeyRef m_next = 1;
  Handler m_handler;
  bool m_filtering = false;
};

using SystemHotKeys = Facility<HotKeys, X11HotKeys>;

}  // namespace pebra::platform
