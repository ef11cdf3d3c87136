#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

#include "app/PointerPolicy.h"
#include "home/PanelSources.h"
#include "notch/NotchWindow.h"

class QQmlEngine;

namespace pebra {

class AppSettings;
class ArtworkColor;
class BluetoothManager;
class NotchAlertCenter;
class NotchController;
class NotchRootView;
class NowPlayingManager;
class Reminders;
class SystemHUDManager;

namespace platform {
class PointerMonitor;
class TerminateSignal;
}  // namespace platform

// Creates and owns every long-lived manager, builds the notch window, starts
// the services, installs the pointer monitors and subscriptions, and runs
// the stop path. Lives for the whole process. Main thread only.
class AppDelegate : public QObject, private NotchHost {
  Q_OBJECT
  Q_PROPERTY(bool regular READ regular NOTIFY regularChanged)

 public:
  // What a test replaces; the defaults are the process's own.
  struct Environment {
    WorkQueue* queue = nullptr;                    // the event loop's timers when none
    platform::PointerMonitor* pointer = nullptr;   // XInput raw motion when none (not owned)
    std::optional<QString> adapterProgram;         // the media adapter beside the executable when none
    // Told of each creation and launch step, in order ("create NotchController",
    // "launch accessory", …).
    std::function<void(const QString&)> trace;
    bool handleTerminateSignal = true;
  };

  AppDelegate();
  explicit AppDelegate(Environment env);
  ~AppDelegate() override;

  // The launch sequence.
  void applicationDidFinishLaunching();
  // A second launch or a reopen request: opens the settings window.
  bool applicationShouldHandleReopen();
  // Closing the last window never ends the process.
  static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
  // The stop path, run once before the process ends.
  void applicationWillTerminate();

  // True while a settings or onboarding window is open: the process then
  // shows in the taskbar through that window; otherwise only the notch
  // (which never does) is shown.
  bool regular() const { return m_regular; }

  NotchController& controller() { return *m_controller; }
  NowPlayingManager& nowPlaying() { return *m_nowPlaying; }
  AppSettings& settings() { return *m_settings; }
  SystemHUDManager& hud() { return *m_hud; }
  BluetoothManager& bluetooth() { return *m_bluetooth; }
  // Created on first use.
  NotchAlertCenter& alerts();
  Reminders& reminders();
  bool hasAlerts() const { return bool(m_alerts); }
  bool hasReminders() const { return bool(m_reminders); }

  PointerPolicy& pointerPolicy() { return *m_policy; }
  NotchWindow* window() const { return m_window; }
  QRectF closedRect() const { return m_policy->closedRect(); }
  const PanelSources& sources() const { return m_sources; }

 signals:
  void regularChanged();
  void windowRebuilt();

 private:
  // NotchHost
  bool hasWindow() const override { return m_window != nullptr; }
  void setIgnoresMouseEvents(bool ignores) override;
  void setupWindow() override;
  // Joins the root view's requests to the pieces outside the notch.
  void connectRootView();
  void fadeIn() override;

  void step(const QString& name);
  void setupMouseMonitor();
  void quitCleanlyOnSigterm();
  void updateActivationPolicy();
  static bool welcomeSeen();

  Environment m_env;
  WorkQueue& m_queue;

  // Created in this order by the constructor.
  std::unique_ptr<NotchController> m_controller;
  std::unique_ptr<NowPlayingManager> m_nowPlaying;
  AppSettings* m_settings = nullptr;
  std::unique_ptr<SystemHUDManager> m_hud;
  std::unique_ptr<ArtworkColor> m_artworkColor;
  std::unique_ptr<BluetoothManager> m_bluetooth;
  // Created on first use.
  std::unique_ptr<NotchAlertCenter> m_alerts;
  std::unique_ptr<Reminders> m_reminders;

  std::unique_ptr<platform::TerminateSignal> m_sigterm;
  std::unique_ptr<QQmlEngine> m_engine;
  NotchRootView* m_rootView = nullptr;  // owned by the window's content
  QPointer<NotchWindow> m_window;
  PanelSources m_sources;
  std::unique_ptr<PointerPolicy> m_policy;
  std::unique_ptr<platform::PointerMonitor> m_ownPointer;
  bool m_regular = false;
  bool m_launched = false;
  bool m_terminated = false;
};

}  // namespace pebra
