#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointF>

namespace pebra::platform {

// Watches the whole session's keyboard for the copy key and Escape, and,
// while asked to, the left mouse button: only these are reported, whatever
// window has the focus or the pointer. Keys are positions on the keyboard, whatever its
// layout. Nothing else about the keys is kept.
class CopyKeys : public QObject {
  Q_OBJECT

 public:
  enum class Key { c, escape };
  Q_ENUM(Key)

  using QObject::QObject;
  ~CopyKeys() override = default;

  // Whether the session lets this process watch other applications' keys.
  virtual bool trusted() const = 0;
  // Starts watching the keys; false when it cannot (yet).
  virtual bool start() = 0;
  virtual bool started() const = 0;
  // Reports presses of the left mouse button (over any window) while on.
  virtual void setWatchClicks(bool on) = 0;
  // Where the pointer is now, in Qt's global coordinates.
  virtual QPointF pointer() const = 0;

 signals:
  // A press (auto-repeats included) of C or Escape; `control` tells whether
  // Control was held with C (not read for Escape).
  void keyPressed(pebra::platform::CopyKeys::Key key, bool control);
  void clicked();
};

// XInput raw key presses (and, while clicks are watched, raw button presses)
// on the root window through Qt's connection, selected beside the pointer
// monitor's. Every other key is dropped at
// once by its key code; Control is read from the pointer's modifier state
// when C goes down. Trusted on X11; elsewhere it never starts.
class XInputCopyKeys : public CopyKeys, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  // X key codes of the C and Escape positions.
  static constexpr uint32_t kKeyC = 54;
  static constexpr uint32_t kKeyEscape = 9;

  explicit XInputCopyKeys(QObject* parent = nullptr);
  ~XInputCopyKeys() override;

  bool trusted() const override;
  bool start() override;
  bool started() const override { return m_started; }
  void setWatchClicks(bool on) override;
  QPointF pointer() const override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  bool select();
  bool controlHeld() const;

  int m_opcode = -1;
  bool m_started = false;
  bool m_clicks = false;
};

}  // namespace pebra::platform
