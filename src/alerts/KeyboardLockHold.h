#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace pebra {

// The press-and-hold gesture of the keyboard lock's unlock button: held for
// kHoldMs without moving more than kMaxMovement points from where it
// started, it completes; released or moved further, it is cancelled.
// Also the overlay's texts, so they follow the current language.
class KeyboardLockHold : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the keyboard lock for its overlays.")
  Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged)
  Q_PROPERTY(QString label READ label NOTIFY textsChanged)
  Q_PROPERTY(QString title READ title NOTIFY textsChanged)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY textsChanged)
  Q_PROPERTY(int fillMs READ fillMs CONSTANT)
  Q_PROPERTY(int drainMs READ drainMs CONSTANT)

 public:
  static constexpr int kHoldMs = 1500;
  static constexpr double kMaxMovement = 80;
  static constexpr int kDrainMs = 200;

  explicit KeyboardLockHold(QObject* parent = nullptr);

  bool holding() const { return m_holding; }
  // "kb.unlocking" while holding, else "kb.holdToUnlock".
  QString label() const;
  static QString title();
  static QString subtitle();
  int fillMs() const { return kHoldMs; }
  int drainMs() const { return kDrainMs; }

  // Pointer pressed, moved (while pressed) and released, in one coordinate
  // space.
  Q_INVOKABLE void press(double x, double y);
  Q_INVOKABLE void move(double x, double y);
  Q_INVOKABLE void release();

 signals:
  void holdingChanged();
  // A text changed: the hold began or ended, or the language changed.
  void textsChanged();
  // The hold lasted its whole time.
  void completed();

 private:
  void setHolding(bool on);

  QTimer m_timer;
  QPointF m_start;
  bool m_holding = false;
};

}  // namespace pebra
