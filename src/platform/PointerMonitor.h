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
  // Sent right after each moved(): the server time, in milliseconds, of
  // the latest movement it reports.
  void movedAt(qint64 time);
  // A button went down or up; read buttonHeld().
  void buttonsChanged();
  // The left button went down or up, at the event's server time (ms);
  // ownWindow: it went down over a window of this process (its window
  // manager's frame included) where that window takes the pointer.
  void leftButton(bool down, qint64 time, bool ownWindow);
  // The left or the right button went down, anywhere; read position() for
  // where.
  void pressed();
};

// XInput2 raw motion selected on the root window through Qt's xcb
// connection: the server sends an event for each movement of a pointing
// device and nothing while it rests. Events of one batch are folded into
// one report on the next turn of the event loop. Pointer warps make no raw
// events. The position is QCursor::pos(), asked once per report for all
// that it tells (a round trip to the server). Raw button events
// tell whether a button is held (a drag may be under way); they keep coming
// while another client grabs the pointer, as a window manager does to move
// a window. Event times are the server's, counted on past its 32-bit wrap.
class XInputPointerMonitor : public PointerMonitor, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  explicit XInputPointerMonitor(QObject* parent = nullptr);
  ~XInputPointerMonitor() override;

  bool start() override;
  QPointF position() const override;
  bool buttonHeld() const override { return m_held != 0; }
  // Asks the server which top-level window holds the pointer (input shapes
  // count) and whether one of this process's windows lies in it.
  bool overOwnWindow() const;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void report();
  qint64 unwrap(quint32 time);

  QPointF m_reported;  // the position while a report is being told
  int m_telling = 0;
  int m_opcode = -1;
  quint32 m_lastTime = 0;
  qint64 m_epoch = 0;
  qint64 m_motionTime = 0;
  bool m_reportQueued = false;
  bool m_started = false;
  unsigned m_held = 0;  // bit per held button 1..3
};

}  // namespace pebra::platform
