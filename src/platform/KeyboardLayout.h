#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <QString>
#include <memory>

#include "platform/Facility.h"

class QSocketNotifier;
struct _XCBKeySymbols;

namespace pebra::platform {

// What the keys of the current keyboard layout type.
class KeyboardLayout {
 public:
  virtual ~KeyboardLayout() = default;
  // The character of a virtual key code, without modifiers; empty when the
  // key types none or there is no layout.
  virtual QString character(quint32 virtualKey) = 0;
};

// The server's key map on a connection of its own (xcb-keysyms), read again
// when the server announces a new map; the key's first keysym as text.
class X11KeyboardLayout : public QObject, public KeyboardLayout {
  Q_OBJECT

 public:
  X11KeyboardLayout();
  ~X11KeyboardLayout() override;
  QString character(quint32 virtualKey) override;

 private:
  void readEvents();
  xcb_connection_t* m_c = nullptr;
  _XCBKeySymbols* m_syms = nullptr;
  std::unique_ptr<QSocketNotifier> m_notifier;
};

using KeyboardLayouts = Facility<KeyboardLayout, X11KeyboardLayout>;

}  // namespace pebra::platform
