#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/WorkQueue.h"
#include "platform/Screens.h"

namespace pebra {

class AppSettings;
class NotchController;

namespace platform {
class PointerMonitor;
}

// What the policy does to the notch window. The application delegate
// implements it; tests fake it.
class NotchHost {
 public:
  virtual ~NotchHost() = default;
  virtual bool hasWindow() const = 0;
  // Switches whether the notch window takes mouse events (its input shape).
  virtual void setIgnoresMouseEvents(bool ignores) = 0;
  // Builds the notch windows again on NotchScreen::withNotch(); calls
  // PointerPolicy::setScreen() for the screen it builds on.
  virtual void setupWindow() = 0;
  // Shows the notch window with a fade from transparent.
  virtual void fadeIn() = 0;
};

// Decides from the pointer's movements when the closed notch opens, when
// the open panel closes, where the notch window takes mouse events, and
// moves the notch to the screen under the pointer. Geometry is in notch
// coordinates (ScreenCoordinates). Main thread only.
class PointerPolicy : public QObject {
  Q_OBJECT

 public:
  // What the policy reads of managers that live elsewhere.
  struct Sources {
    std::function<bool()> isPlaying;           // now playing says it plays
    std::function<bool()> pomodoroRunning;     // the focus timer runs
    std::function<bool()> pomodoroFinished;    // a focus phase has finished
    std::function<void()> dismissFinished;     // clears the finished phase
    std::function<bool()> countdownSet;        // the countdown has an end
    std::function<bool()> hudShowing;          // the volume/brightness indicator has a state
    std::function<bool()> reminderAlertShown;  // the alert on show carries a reminder kind
    std::function<void(bool)> holdAlert;       // pauses the alert's hide delay while held
    std::function<bool()> canTranslate;        // a translation can be typed on its page
    // The fixed size of a page; none for pages sized by their content.
    std::function<std::optional<QSizeF>(const QString&)> fixedSize;
  };

  static constexpr double kCloseDelay = 0.25;
  static constexpr double kFollowDelay = 0.2;

  PointerPolicy(NotchController& controller, AppSettings& settings, NotchHost& host, Sources sources,
                WorkQueue& queue = WorkQueue::main(), QObject* parent = nullptr);
  ~PointerPolicy() override;

  // The pointer source the policy reads and follows (the global and the
  // local monitor in one). Not owned.
  void setPointer(platform::PointerMonitor* pointer);
  // Installs the monitors and the follow-the-pointer subscription.
  void setupMouseMonitor(platform::PointerMonitor* pointer);

  // The window was built on `screen`: records its frame and closed notch.
  void setScreen(const platform::ScreenInfo& screen);

  void handleMouseMoved();
  void updateMouseInteractivity();
  void followPointer();
  void moveNotch(const std::optional<platform::ScreenInfo>& screen);

  // Menu tracking (set by the menu observers).
  bool menuOpen() const { return m_menuOpen; }
  void setMenuOpen(bool open) { m_menuOpen = open; }
  // Something of the open panel runs outside it (a drag out of the tray,
  // the folder chooser): the panel does not close meanwhile.
  bool heldOpen() const { return m_heldOpen; }
  void setHeldOpen(bool held) { m_heldOpen = held; }
  // A menu began tracking: the pending close is dropped.
  void cancelPendingClose() { m_pendingClose.reset(); }
  // A finished focus phase has (not) yet been under the pointer.
  bool doneAcknowledged() const { return m_doneAcknowledged; }
  void setDoneAcknowledged(bool v) { m_doneAcknowledged = v; }
  // Drops a pending hover-open.
  void cancelPendingOpen() { m_pendingOpen.reset(); }

  // State, for the delegate and for tests.
  QRectF closedRect() const { return m_closedRect; }
  QRectF notchFrame() const { return m_notchFrame; }
  qreal stickyOpenH() const { return m_stickyOpenH; }
  bool pointerWasFar() const { return m_pointerWasFar; }
  bool hasPendingOpen() const { return bool(m_pendingOpen); }
  bool hasPendingClose() const { return bool(m_pendingClose); }
  bool hasFollowWork() const { return bool(m_followWork); }

  // Derived geometry.
  qreal closedPad() const;
  QRectF hotArea() const;
  QRectF farArea() const;
  std::optional<QRectF> reminderArea() const;
  std::optional<std::pair<QRectF, QRectF>> liveClusterRects() const;
  bool isOverLiveControls(const QPointF& p) const;
  bool isInOpenForm(const QPointF& p, qreal height) const;

  // The pointer in notch coordinates.
  QPointF pointerLocation() const;

  // Containment of the platform: minimum edges inclusive, maximum exclusive.
  static bool contains(const QRectF& r, const QPointF& p);
  // Shrinks by dx left and right and by dy at the bottom and the top.
  static QRectF inset(const QRectF& r, qreal dx, qreal dy) { return r.adjusted(dx, dy, -dx, -dy); }

 private:
  void openCheck();
  void closeNow();
  bool open() const;
  bool running() const { return m_sources.pomodoroRunning && m_sources.pomodoroRunning(); }
  bool finished() const { return m_sources.pomodoroFinished && m_sources.pomodoroFinished(); }
  std::optional<platform::ScreenInfo> notchScreen() const;

  NotchController& m_controller;
  AppSettings& m_settings;
  NotchHost& m_host;
  Sources m_sources;
  WorkQueue& m_queue;
  QPointer<platform::PointerMonitor> m_pointer;

  QRectF m_closedRect;
  QRectF m_notchFrame;
  std::unique_ptr<WorkItem> m_pendingOpen;
  std::unique_ptr<WorkItem> m_pendingClose;
  std::unique_ptr<WorkItem> m_followWork;
  qreal m_stickyOpenH = 0;
  bool m_menuOpen = false;
  bool m_heldOpen = false;
  bool m_doneAcknowledged = false;
  bool m_pointerWasFar = false;
  bool m_monitorsInstalled = false;
};

}  // namespace pebra
