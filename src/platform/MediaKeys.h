#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSet>

#include "platform/Facility.h"

namespace pebra::platform {

// The keyboard's volume, mute and brightness keys, taken from the desktop.
// Codes: 0 sound up, 1 sound down, 2 brightness up, 3 brightness down,
// 7 mute.
class MediaKeys : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~MediaKeys() override = default;

  struct Grabbed {
    bool audio = false;       // all three sound keys are ours
    bool brightness = false;  // both brightness keys are ours
  };

  // Takes the sound keys (all or none) and, when asked, the brightness keys
  // (both or none). Keys already taken stay taken.
  virtual Grabbed grab(bool brightness) = 0;
  // Gives every key back.
  virtual void release() = 0;

 signals:
  // A key went down (also on each auto-repeat).
  void pressed(int code);
};

// X11 passive grabs on the root window, on Qt's own connection. A grab fails
// when another client holds the key.
class X11MediaKeys : public MediaKeys, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  explicit X11MediaKeys(QObject* parent = nullptr);
  ~X11MediaKeys() override;

  Grabbed grab(bool brightness) override;
  void release() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  // Grabs every key of codes (each with the lock modifiers); all or none.
  bool grabAll(const QList<int>& codes);
  void ungrab(const QList<int>& codes);

  QHash<int, QList<quint8>> m_keycodes;  // media code -> X key codes
  QSet<int> m_held;                      // media codes grabbed
  bool m_filtering = false;
};

using Keys = Facility<MediaKeys, X11MediaKeys>;

}  // namespace pebra::platform
