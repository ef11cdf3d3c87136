#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>
#include <memory>

#include "core/Qml.h"

class QQmlEngine;
class QQuickView;
class QQuickWindow;

namespace pebra {

// Locks the keyboard for cleaning: while locked every key is swallowed
// system-wide and every screen shows a dimmed overlay whose button, held
// for 1.5 s, unlocks. Main thread only.
//
// The keyboard is taken through platform::KeyboardGrabs and the screens
// come from platform::SystemScreens. With no screen there would be nothing
// to unlock from, so the lock is refused; while locked, every change of the
// screen configuration rebuilds the overlays on the screens present then.
class KeyboardLockController : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)

 public:
  explicit KeyboardLockController(QObject* parent = nullptr);
  ~KeyboardLockController() override;

  // Made on first use, never torn down.
  static KeyboardLockController& shared();

  bool isLocked() const { return m_locked; }

  // Nothing when already locked. Does not engage when the desktop does not
  // let the keyboard be taken (the Accessibility permission is asked for),
  // when there is no screen, or when the keyboard cannot be taken.
  Q_INVOKABLE void lock();
  // Nothing when not locked.
  Q_INVOKABLE void unlock();

  // The overlay windows, one per screen in screen order.
  QList<QQuickWindow*> overlays() const;

  // Rebuilds the overlays when locked. Connected to the screen signals while
  // locked; runs on a later turn of the event loop.
  void screensChanged();

 signals:
  void isLockedChanged();

 private:
  void showOverlay();
  void closeOverlays();
  // Deletes the overlays and the QML engine; the shared instance does so as
  // the application object goes away.
  void releaseViews();
  void watchScreens(bool on);
  void rebuild();

  bool m_locked = false;
  bool m_rebuildQueued = false;
  std::unique_ptr<QQmlEngine> m_engine;
  QList<QPointer<QQuickView>> m_overlays;
  QList<QMetaObject::Connection> m_screenWatch;
};

// QML's singleton "KeyboardLock": the one lock, for the views that offer it
// (isLocked, lock()).
struct KeyboardLockForeign {
  Q_GADGET
  QML_FOREIGN(KeyboardLockController)
  QML_NAMED_ELEMENT(KeyboardLock)
  QML_SINGLETON

 public:
  static KeyboardLockController* create(QQmlEngine*, QJSEngine*) { return qmlShared(KeyboardLockController::shared()); }
};

}  // namespace pebra
