#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointF>

namespace pebra::platform {

// Reports every movement of the pointer, over any window of any client.
// Positions are in Qt's global coordinates.
class PointerMonitor : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~PointerMonitor() override = default;

  // Starts reporting; false when the display offers no way to.
  virtual bool start() = 0;
  // Where the pointer is now.
  virtual QPointF position() const = 0;
  // Whether a pointer button (left, middle or right) is held down.
  virtual bool buttonHeld() const { return false; }

 signals:
  // The pointer moved; read position() for where to.
  void moved();
  // A button went down or up; read buttonHeld().
  void buttonsChanged();
};

// XInput2 raw motion selected on the root window through Qt's xcb
// connection: the server sends an event for each movement of a pointing
// device and nothing while it rests. Events of one batch are folded into
// one report on the next turn of the event loop. Pointer warps make no raw
// events. The position is QCursor::pos() at report time. Raw button events
// tell whether a button is held (a drag may be under way).
class XInputPointerMonitor : public PointerMonitor, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  explicit XInputPointerMonitor(QObject* parent = nullptr);
  ~XInputPointerMonitor() override;

  bool start() override;
  QPointF position() const override;
  bool buttonHeld() const override { return m_held != 0; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void report();

  int m_opcode = -1;
  bool m_reportQueued = false;
  bool m_started = false;
  unsigned m_held = 0;  // bit per held button 1..3
};

}  // namespace pebra::platform
