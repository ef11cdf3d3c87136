#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

#include "app/DragRouting.h"
#include "app/NotchWindowHost.h"
#include "app/PointerPolicy.h"
#include "home/PanelSources.h"
#include "translate/QuickTranslateController.h"

namespace pebra {

class AppSettings;
class ArtworkColor;
class BluetoothManager;
class CalendarManager;
class ClipboardManager;
class TodoManager;
class DropActionsController;
class MenuBarMonitor;
class MenuTracker;
class NotchAlertCenter;
class NotchController;
class NowPlayingManager;
class NotesManager;
class PomodoroManager;
class ScreenTimeManager;
class QuickTimer;
class WaterLog;
class Reminders;
class SamplingNeeds;
class ScreenObserver;
class SystemStatsManager;
class SnapController;
class Subscriptions;
class SystemHUDManager;
class TranslateModel;
class TrayManager;
class WindowDrag;

namespace platform {
class FrontmostApp;
class CalendarStore;
class PointerMonitor;
class SleepWake;
class TerminateSignal;
}  // namespace platform

// The composition root: creates and owns every long-lived manager in a fixed
// order, runs the launch steps (the notch windows, the services, the pointer
// monitors, the subscriptions) and the stop path. Lives for the whole
// process. Main thread only.
class AppDelegate : public QObject {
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
    // Managers built elsewhere (not owned); absent ones are skipped.
    SamplingNeeds* stats = nullptr;       // the system monitor's sampling service; its own when none
    // The calendars the agenda reads; the calendar folder when none.
    std::function<std::unique_ptr<platform::CalendarStore>()> calendarStore;
    QuickTimer* timer = nullptr;          // QuickTimer::shared() when none
    WaterLog* water = nullptr;            // WaterLog::shared() when none
    TourGestures tour;                    // the onboarding tour; WelcomeTour's while WelcomeWindow is open when unset
    // Opens the onboarding on a first run; WelcomeWindow's at its first step when none.
    std::function<void(AppSettings&)> showOnboarding;
    std::function<QDateTime()> now;       // the wall clock when none
    QuickTranslateController::Environment quickTranslate;  // the keyboard, selection and clocks of quick translate
    platform::FrontmostApp* frontmost = nullptr;  // the frontmost application's window (not owned); X11's when none
    std::function<double()> idle;         // seconds since input for screen time; the X screen saver's when none
    platform::SleepWake* sleep = nullptr; // sleep and power-off (not owned); logind's when none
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
  PomodoroManager& pomodoro() { return *m_pomodoro; }
  NotesManager& notes() { return *m_notes; }
  ScreenTimeManager& screenTime() { return *m_screenTime; }
  DropActionsController& dropActions() { return *m_dropActions; }
  SnapController& snapController() { return *m_snap; }
  // The window-drag tracker, made with the pointer monitor at launch.
  WindowDrag* windowDrag() const { return m_windowDrag.get(); }
  DragRouting& dragRouting() { return *m_routing; }
  ScreenObserver& screenObserver() { return m_windows->screenObserver(); }
  MenuTracker& menuTracker() { return *m_menus; }
  // The menu-bar monitor, made at launch once the sampling has started; none
  // before, or when the environment's sampling service is not the system's.
  MenuBarMonitor* menuBarMonitor() const { return m_menuBarMonitor.get(); }
  AppSettings& settings() { return *m_settings; }
  TrayManager& tray() { return *m_tray; }
  SystemHUDManager& hud() { return *m_hud; }
  BluetoothManager& bluetooth() { return *m_bluetooth; }
  TranslateModel& translate() { return *m_translate; }
  CalendarManager& calendar() { return *m_calendar; }
  ClipboardManager& clipboard() { return *m_clipboard; }
  TodoManager& todo() { return *m_todo; }
  QuickTranslateController& quickTranslate() { return *m_quickTranslate; }
  // Created on first use.
  NotchAlertCenter& alerts();
  Reminders& reminders();
  bool hasAlerts() const { return bool(m_alerts); }
  bool hasReminders() const { return bool(m_reminders); }

  PointerPolicy& pointerPolicy() { return *m_policy; }
  NotchWindow* window() const { return m_windows->window(); }
  NotchDropWindow* dropWindow() const { return m_windows->dropWindow(); }
  QRectF closedRect() const { return m_policy->closedRect(); }
  const PanelSources& sources() const { return m_sources; }
  bool hasBackToStart() const;

  // A countdown of `minutes` ended: the notch alert and the local
  // notification "pebra.timer".
  void countdownFinished(int minutes);
  // A meeting starts soon: the notch alert "in N min" when meeting alerts are on.
  void meetingStartingSoon(const QString& title, const QDateTime& start);

 signals:
  void regularChanged();
  void windowRebuilt();

 private:
  // Joins a root view's requests to the pieces outside the notch.
  void joinRootView(NotchRootView& view);
  NotchRootView::Models rootViewModels();

  void step(const QString& name);
  void setupMouseMonitor();
  void observeMenus();
  void quitCleanlyOnSigterm();
  QDateTime now() const { return m_env.now ? m_env.now() : QDateTime::currentDateTime(); }
  QuickTimer& timer() const;
  void updateActivationPolicy();
  static bool welcomeSeen();

  Environment m_env;
  WorkQueue& m_queue;

  // Created in this order by the constructor.
  std::unique_ptr<NotchController> m_controller;
  std::unique_ptr<NowPlayingManager> m_nowPlaying;
  std::unique_ptr<PomodoroManager> m_pomodoro;
  std::unique_ptr<ScreenTimeManager> m_screenTime;
  std::unique_ptr<NotesManager> m_notes;
  AppSettings* m_settings = nullptr;
  TrayManager* m_tray = nullptr;
  std::unique_ptr<DropActionsController> m_dropActions;
  std::unique_ptr<SnapController> m_snap;
  std::unique_ptr<SystemHUDManager> m_hud;
  std::unique_ptr<TranslateModel> m_translate;
  std::unique_ptr<QuickTranslateController> m_quickTranslate;
  std::unique_ptr<ArtworkColor> m_artworkColor;
  std::unique_ptr<BluetoothManager> m_bluetooth;
  // Created on first use.
  std::unique_ptr<NotchAlertCenter> m_alerts;
  std::unique_ptr<Reminders> m_reminders;

  std::unique_ptr<SystemStatsManager> m_ownStats;
  SamplingNeeds* m_systemStats = nullptr;
  std::unique_ptr<MenuBarMonitor> m_menuBarMonitor;
  std::unique_ptr<TodoManager> m_todo;
  std::unique_ptr<CalendarManager> m_calendar;
  std::unique_ptr<ClipboardManager> m_clipboard;

  std::unique_ptr<platform::TerminateSignal> m_sigterm;
  std::unique_ptr<MenuTracker> m_menus;
  std::unique_ptr<WorkItem> m_menuRecheck;
  std::unique_ptr<WorkItem> m_holdRecheck;
  std::unique_ptr<DragRouting> m_routing;
  PanelSources m_sources;
  std::unique_ptr<NotchWindowHost> m_windows;
  std::unique_ptr<PointerPolicy> m_policy;
  std::unique_ptr<Subscriptions> m_subscriptions;
  std::unique_ptr<platform::PointerMonitor> m_ownPointer;
  std::unique_ptr<DragQuietPointer> m_quietPointer;
  std::unique_ptr<WindowDrag> m_windowDrag;
  bool m_regular = false;
  bool m_launched = false;
  bool m_terminated = false;
};

}  // namespace pebra
