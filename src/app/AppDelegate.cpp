/*
 * Builds the application's managers in a fixed order, joins them through callbacks and runs the
 * launch and quit sequences. The constructor makes the managers, the drag routing, the notch
 * windows and the pointer policy; applicationDidFinishLaunching() then starts them, with callbacks
 * installed before the sources that use them. The alert centre and the reminders are made on first
 * use, through alerts() and reminders(). Finished countdowns, due reminders and coming meetings
 * all end as posts to that alert centre. Environment values replace clocks, queues and data
 * sources, and its trace hears the name of each stage.
 */
#include "app/AppDelegate.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cmath>

#include "alerts/BluetoothManager.h"
#include "alerts/KeyboardLockController.h"
#include "alerts/NotchAlertCenter.h"
#include "alerts/ReminderClock.h"
#include "alerts/Reminders.h"
#include "alerts/SystemHUDManager.h"
#include "app/Subscriptions.h"
#include "app/SystemObservers.h"
#include "core/Format.h"
#include "core/Localization.h"
#include "core/Moments.h"
#include "core/Permissions.h"
#include "core/UserDefaults.h"
#include "core/UserNotifications.h"
#include "home/QuickTimer.h"
#include "home/WaterLog.h"
#include "media/ArtworkColor.h"
#include "media/NowPlayingManager.h"
#include "monitor/MenuBarMonitor.h"
#include "monitor/SystemStatsManager.h"
#include "notch/NotchController.h"
#include "notch/surface/NotchGeometry.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotosPage.h"
#include "platform/Bell.h"
#include "platform/PointerMonitor.h"
#include "platform/TerminateSignal.h"
#include "productivity/NotesManager.h"
#include "productivity/PomodoroManager.h"
#include "productivity/ScreenTimeManager.h"
#include "productivity/TodoManager.h"
#include "services/CalendarManager.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "settings/WelcomeWindow.h"
#include "shelf/ClipboardManager.h"
#include "shelf/DropActionsController.h"
#include "shelf/TrayCardInteraction.h"
#include "shelf/TrayManager.h"
#include "snapping/SnapController.h"
#include "snapping/SnapHotkeys.h"
#include "snapping/WindowDrag.h"
#include "snapping/WindowSnapper.h"
#include "translate/TranslateModel.h"

namespace pebra {

namespace {
constexpr double kReminderHideAfter = 30;
constexpr double kCountdownHideAfter = 20;
constexpr double kMeetingHideAfter = 10;
// Shared by menus and tray drags: the wait after either ends before the pointer's position is
// judged again.
constexpr double kMenuRecheck = 0.3;
}  // namespace

AppDelegate::AppDelegate() : AppDelegate(Environment{}) {}

// m_queue is initialised from m_env, since env has been moved from by then. This needs m_env to be
// declared before m_queue in the class.
AppDelegate::AppDelegate(Environment env)
    : m_env(std::move(env)), m_queue(m_env.queue ? *m_env.queue : WorkQueue::main()) {
  // The onboarding tour, while its window is open.
  if (!m_env.tour.windowOpen) m_env.tour.windowOpen = [] { return WelcomeWindow::shared().window() != nullptr; };
  // Both tour hooks are filled in before m_env.tour is handed to the routing and the subscriptions
  // further down, which would otherwise receive empty functions.
  if (!m_env.tour.performed) m_env.tour.performed = [](const QString& g) { WelcomeTour::shared().mark(g); };
  // Each manager is whole before the next is made.
  m_controller = std::make_unique<NotchController>();
  step(QStringLiteral("create NotchController"));
  // Starts the media adapter at once and becomes NowPlayingManager::shared().
  m_nowPlaying = m_env.adapterProgram ? std::make_unique<NowPlayingManager>(*m_env.adapterProgram)
                                      : std::make_unique<NowPlayingManager>();
  step(QStringLiteral("create NowPlayingManager"));
  m_pomodoro = std::make_unique<PomodoroManager>();
  step(QStringLiteral("create PomodoroManager"));
  // The settings and the tray are process-wide objects that the delegate only points to, unlike
  // the managers it holds in unique_ptr members.
  m_settings = &AppSettings::shared();
  step(QStringLiteral("take AppSettings"));
  // Loads the stored tray.
  m_tray = &TrayManager::shared();
  step(QStringLiteral("take TrayManager"));
  m_dropActions = std::make_unique<DropActionsController>(&m_queue);
  step(QStringLiteral("create DropActionsController"));
  m_snap = std::make_unique<SnapController>();
  step(QStringLiteral("create SnapController"));
  m_hud = std::make_unique<SystemHUDManager>();
  step(QStringLiteral("create SystemHUDManager"));
  m_translate = std::make_unique<TranslateModel>(*m_settings, m_queue);
  step(QStringLiteral("create TranslateModel"));
  // A queue chosen by the environment is kept; otherwise the popup controller runs on the same
  // queue as the other parts given m_queue.
  if (!m_env.quickTranslate.queue) m_env.quickTranslate.queue = &m_queue;
  m_quickTranslate = std::make_unique<QuickTranslateController>(m_env.quickTranslate);
  step(QStringLiteral("create QuickTranslateController"));
  m_bluetooth = std::make_unique<BluetoothManager>();
  step(QStringLiteral("create BluetoothManager"));
  // The system monitor's sampling, unless the environment hands one in.
  if (m_env.stats) {
    // The rest of the class uses m_systemStats whichever branch ran. Here m_ownStats stays null
    // and the delegate doesn't own the object, so whoever supplied it must keep it alive as long
    // as the delegate.
    m_systemStats = m_env.stats;
  } else {
    SystemStatsManager::Environment stats;
    // Passed on as it stands, null included, whereas the translation and calendar managers get the
    // resolved m_queue.
    stats.queue = m_env.queue;
    // The manager counts in seconds since 2001 while the environment's clock gives a QDateTime, so
    // the clock is wrapped. The test matters: wrapping an empty function would replace the default
    // with one that throws when called.
    if (m_env.now)
      stats.now = [now = m_env.now] { return secondsSince2001(now()); };
    m_ownStats = std::make_unique<SystemStatsManager>(std::move(stats));
    m_systemStats = m_ownStats.get();
  }
  step(QStringLiteral("create SystemStatsManager"));
  {
    // Reads "screentime.json".
    ScreenTimeManager::Environment screenTime;
    screenTime.now = m_env.now;
    screenTime.idle = m_env.idle;
    screenTime.frontmost = m_env.frontmost;
    screenTime.sleep = m_env.sleep;
    m_screenTime = std::make_unique<ScreenTimeManager>(std::move(screenTime));
  }
  step(QStringLiteral("create ScreenTimeManager"));
  // Reads "notes.json".
  m_notes = std::make_unique<NotesManager>();
  step(QStringLiteral("create NotesManager"));
  {
    // Reads "todos.json" and schedules the reminders still ahead.
    TodoManager::Environment todo;
    // The same conversion as for the system monitor, again only when a clock was supplied.
    if (m_env.now) todo.now = [now = m_env.now] { return secondsSince2001(now()); };
    todo.reminders.queue = m_env.queue;
    todo.reminders.sleep = m_env.sleep;
    m_todo = std::make_unique<TodoManager>(std::move(todo));
  }
  step(QStringLiteral("create TodoManager"));
  {
    CalendarManager::Environment calendar;
    // The factory is called once, here. Without one, the calendar environment keeps the store it
    // was constructed with.
    if (m_env.calendarStore) calendar.store = m_env.calendarStore();
    calendar.queue = &m_queue;
    calendar.now = m_env.now;
    m_calendar = std::make_unique<CalendarManager>(std::move(calendar));
  }
  step(QStringLiteral("create CalendarManager"));
  {
    ClipboardManager::Environment clipboard;
    clipboard.frontmost = m_env.frontmost;
    clipboard.now = m_env.now;
    // The clipboard belongs to the running QGuiApplication, so that must exist before the delegate
    // is constructed.
    m_clipboard = std::make_unique<ClipboardManager>(QGuiApplication::clipboard(), UserDefaults::standard(),
                                                     std::move(clipboard));
  }
  step(QStringLiteral("create ClipboardManager"));

  // Files and windows dragged onto the notch.
  QPointer<AppDelegate> self(this);
  DragRouting::Hooks hooks;
  // The screen is looked up at each call and not remembered, so the width follows changes of the
  // screen layout. No notch screen gives nullopt, not a width of 0.
  hooks.notchScreenWidth = []() -> std::optional<qreal> {
    const auto screen = NotchScreen::withNotch();
    if (!screen) return std::nullopt;
    return qreal(screen->geometry.width());
  };
  hooks.beep = [] { platform::SystemBell::get().beep(); };
  hooks.addToTray = [self](const QList<QUrl>& urls) {
    if (self) self->m_tray->add(urls);
  };
  // m_policy is made further down, after the routing and the windows, so this hook must not run
  // before the constructor has reached that point.
  hooks.followPointer = [self] {
    if (self) self->m_policy->followPointer();
  };
  // m_windowDrag stays null until setupMouseMonitor() runs during launch; until then the answer is
  // false.
  hooks.windowDragging = [self] {
    return self && self->m_windowDrag && self->m_windowDrag->phase() == WindowDrag::Phase::window;
  };
  hooks.tour = m_env.tour;
  m_routing = std::make_unique<DragRouting>(*m_controller, *m_dropActions, m_queue, std::move(hooks));

  // The notch windows, built at launch.
  m_windows = std::make_unique<NotchWindowHost>(NotchWindowHost::Parts{
      *m_settings, *m_routing, m_queue, [this] { return rootViewModels(); },
      [this](NotchRootView& view) { joinRootView(view); }});
  connect(m_windows.get(), &NotchWindowHost::windowRebuilt, this, &AppDelegate::windowRebuilt);

  // What the pointer does to the notch: opening, closing, taking the mouse.
  PointerPolicy::Sources sources;
  sources.isPlaying = [self] { return self && self->m_nowPlaying->info().isPlaying; };
  sources.pomodoroRunning = [self] { return self && self->m_pomodoro->running(); };
  sources.pomodoroFinished = [self] { return self && self->m_pomodoro->finished(); };
  sources.dismissFinished = [self] {
    if (self) self->m_pomodoro->dismissFinished();
  };
  sources.countdownSet = [self] { return self && self->timer().hasEnd(); };
  sources.hudShowing = [self] { return self && self->m_hud->state().has_value(); };
  // Reads m_alerts directly and not through alerts(), so that merely asking whether a reminder is
  // showing doesn't create the alert centre.
  sources.reminderAlertShown = [self] {
    return self && self->m_alerts && self->m_alerts->current() && self->m_alerts->current()->reminder.has_value();
  };
  sources.holdAlert = [self](bool on) {
    if (self) self->alerts().hold(on);
  };
  sources.canTranslate = [self] { return self && self->m_translate->canTranslate(); };
  sources.fixedSize = [](const QString& id) { return NotchRootView::fixedSize(id); };
  m_policy = std::make_unique<PointerPolicy>(*m_controller, *m_settings, *m_windows, std::move(sources), m_queue);
  // The policy needs the windows in its constructor and the windows need the policy, so the
  // windows are made first and receive the policy afterwards.
  m_windows->setPolicy(*m_policy);
  // A drag out of the tray or its folder chooser keeps the panel open; once
  // it ends, the panel closes if the pointer rests outside it.
  connect(&TrayPanelHold::shared(), &TrayPanelHold::activeChanged, this, [this] {
    const bool held = TrayPanelHold::shared().active();
    m_policy->setHeldOpen(held);
    if (held) {
      // A new drag may begin before the recheck of the previous one has run. Both that recheck and
      // a close already pending are dropped, as either could act on the panel during the drag.
      m_holdRecheck.reset();
      m_policy->cancelPendingClose();
    } else {
      // A pointer at rest sends no movement, so the policy is called as if it had moved; otherwise
      // the panel would stay open until the next real movement.
      m_holdRecheck = m_queue.after(kMenuRecheck, [this] { m_policy->handleMouseMoved(); });
    }
  });
  // The translation page may now close (or stay) where the pointer rests.
  connect(m_translate.get(), &TranslateModel::canTranslateChanged, m_policy.get(), &PointerPolicy::handleMouseMoved);

  // The managers' subscriptions to one another, installed at launch.
  m_subscriptions = std::make_unique<Subscriptions>(Subscriptions::Parts{
      *m_controller, *m_settings, *m_pomodoro, *m_hud, *m_policy, *m_routing, *m_windows, m_queue, m_systemStats,
      [this]() -> NotchAlertCenter& { return alerts(); }, [this]() -> Reminders& { return reminders(); },
      [this]() -> QuickTimer& { return timer(); }, m_env.tour});
}

// The notch windows go first, while everything they show still is.
AppDelegate::~AppDelegate() { m_windows.reset(); }

bool AppDelegate::hasBackToStart() const { return m_subscriptions->hasBackToStart(); }

// Launch, the root views, the policy and the subscriptions all reach the countdown through here,
// so an injected timer replaces the shared one for all of them.
QuickTimer& AppDelegate::timer() const { return m_env.timer ? *m_env.timer : QuickTimer::shared(); }

// During construction and launch a stage is named once its work is done; at quit the name comes
// before the work, with "terminate done" at the end.
void AppDelegate::step(const QString& name) {
  if (m_env.trace) m_env.trace(name);
}

bool AppDelegate::welcomeSeen() {
  // Missing or not a Boolean counts as false.
  const UserDefaults& d = UserDefaults::standard();
  return d.type(QStringLiteral("welcomeSeen")) == UserDefaults::Type::Bool && d.boolValue(QStringLiteral("welcomeSeen"));
}

// The first call has to come after the constructor has set m_settings and m_bluetooth, because
// both are dereferenced here.
NotchAlertCenter& AppDelegate::alerts() {
  if (!m_alerts) m_alerts = std::make_unique<NotchAlertCenter>(*m_settings, *m_bluetooth);
  return *m_alerts;
}

// Making the object doesn't start its timer; nothing ticks until update(true) is called on it.
Reminders& AppDelegate::reminders() {
  if (!m_reminders) {
    QPointer<AppDelegate> self(this);
    // If the delegate is gone, the second callback answers false, so Reminders::tick() returns
    // before it touches the clock or posts anything.
    m_reminders = std::make_unique<Reminders>(
        *m_settings,
        [self](const NotchAlert& alert) {
          if (self) self->alerts().post(alert, kReminderHideAfter);
        },
        [self] { return self && !self->m_controller->isOpen(); });
    // The glasses the water reminders count and add to.
    WaterLog* water = m_env.water ? m_env.water : &WaterLog::shared();
    // The three functions share one raw pointer, so an injected water log must outlive the
    // reminders.
    m_reminders->setWater({[water](const QDateTime& now) { water->refresh(now); }, [water] { return water->count(); },
                           [water](int glasses, const QDateTime& now) { water->add(glasses, now); }});
  }
  return *m_reminders;
}

// Safe to call again, since the flag is set before any work; the manager starts and signal
// connections below therefore happen once.
void AppDelegate::applicationDidFinishLaunching() {
  if (m_launched) return;
  m_launched = true;
  QPointer<AppDelegate> self(this);

  // An accessory process: only the notch, which stays out of the taskbar.
  m_regular = false;
  connect(&SettingsWindowController::shared(), &SettingsWindowController::windowChanged, this,
          &AppDelegate::updateActivationPolicy);
  connect(&WelcomeWindow::shared(), &WelcomeWindow::windowChanged, this, &AppDelegate::updateActivationPolicy);
  step(QStringLiteral("launch accessory"));

  // First run: the once-only privacy clean-up.
  if (!welcomeSeen()) {
    Permissions::clearStale();
    step(QStringLiteral("launch clearStale"));
  }

  // The sources bundle, without the alert centre yet.
  m_sources = PanelSources{};
  // rootViewModels() copies this bundle into the models it hands out, so it has to be filled
  // before the notch windows are set up.
  m_sources.nowPlaying = m_nowPlaying.get();
  m_sources.pomodoro = m_pomodoro.get();
  m_sources.notes = m_notes.get();
  m_sources.todo = m_todo.get();
  m_sources.stats = m_systemStats;
  m_sources.screenTime = m_screenTime.get();
  m_sources.calendar = m_calendar.get();
  m_sources.bluetooth = m_bluetooth.get();
  m_sources.translate = m_translate.get();
  m_sources.clipboard = m_clipboard.get();
  SettingsWindowController::shared().sources = m_sources;
  step(QStringLiteral("launch sources"));

  // The notch windows on the notch screen; makes the alert centre.
  m_windows->setupWindow();
  step(QStringLiteral("launch setupWindow"));

  // The alert centre joins the bundle.
  if (SettingsWindowController::shared().sources) SettingsWindowController::shared().sources->alerts = &alerts();
  // The settings window was given the bundle before the alert centre was in it, so the pointer is
  // set there and here. Root views also get the centre separately, through models.alerts.
  m_sources.alerts = &alerts();
  step(QStringLiteral("launch sources.alerts"));

  // The photo client reports its uploads through the alert centre.
  PhotoDrive::shared().setAlerts(&alerts());
  // The photos button on the photos page takes a photo shown large back to the grid.
  joinPhotoActions(PhotoDrive::shared());
  step(QStringLiteral("launch photos.alerts"));

  m_hud->start();
  step(QStringLiteral("launch hud.start"));

  // Quick translate asks the model for its target at every popup.
  m_quickTranslate->targetCode = [self] {
    return self ? self->m_translate->targetLang().code : QStringLiteral("vi");
  };
  // targetCode is set first, so that a popup arriving as soon as the controller starts already has
  // a target language to ask for.
  m_quickTranslate->start();
  step(QStringLiteral("launch quickTranslate.start"));
  m_systemStats->start();
  step(QStringLiteral("launch systemStats.start"));
  // The menu bar monitor needs the concrete manager, not just the interface. With an injected
  // source of another type the cast gives null and no menu bar monitor is made.
  if (auto* stats = dynamic_cast<SystemStatsManager*>(m_systemStats)) {
    MenuBarMonitor::Environment menuBar;
    // Resolved at each call and not captured, because m_ownPointer is made only by
    // setupMouseMonitor() below. Until then the result is null unless the environment supplies a
    // pointer monitor.
    menuBar.panel.pointer = [self]() -> platform::PointerMonitor* {
      if (!self) return nullptr;
      return self->m_env.pointer ? self->m_env.pointer : self->m_ownPointer.get();
    };
    m_menuBarMonitor = std::make_unique<MenuBarMonitor>(*m_settings, *stats, std::move(menuBar));
  }
  step(QStringLiteral("launch menuBarMonitor"));
  m_screenTime->start();
  step(QStringLiteral("launch screenTime.start"));

  setupMouseMonitor();
  step(QStringLiteral("launch setupMouseMonitor"));

  alerts().start();
  step(QStringLiteral("launch alerts.start"));

  // Permission grants; the calendar permission is the agenda's access.
  {
    // The permissions object is shared and may outlive the calendar manager, so the two callbacks
    // watch the manager itself. Once it is gone the status reads as not asked, the same as an
    // undetermined one.
    QPointer<CalendarManager> calendar(m_calendar.get());
    Permissions::shared().setCalendarStatus([calendar] {
      if (!calendar) return Permissions::State::notAsked;
      switch (calendar->store().status()) {
        case platform::CalendarStore::Status::granted: return Permissions::State::granted;
        case platform::CalendarStore::Status::denied: return Permissions::State::denied;
        case platform::CalendarStore::Status::notDetermined: break;
      }
      return Permissions::State::notAsked;
    });
    // The answered callback runs even when there is no calendar manager left, so a caller waiting
    // for the request to finish isn't left hanging.
    Permissions::shared().setCalendarRequest([calendar](std::function<void()> answered) {
      if (calendar) calendar->requestAccess(std::move(answered));
      else if (answered) answered();
    });
  }
  Permissions::shared().granted = [self](Permissions::Kind kind) {
    if (!self) return;
    switch (kind) {
      // A permission granted while the program runs takes effect at once: the agenda is read again
      // here, and the Bluetooth case starts watching before it refreshes the devices.
      case Permissions::Kind::calendar:
        self->m_calendar->reload();
        break;
      case Permissions::Kind::bluetooth:
        self->alerts().watchBluetooth();
        self->m_bluetooth->refresh();
        break;
      case Permissions::Kind::accessibility:
      case Permissions::Kind::notifications:
        break;
    }
  };
  step(QStringLiteral("launch permissions.granted"));

  // Answers to reminder alerts go to the reminders.
  alerts().onAnswer = [self](NotchAlert::ReminderKind kind, bool done) {
    if (!self) return;
    // Alerts and the clock have separate enumerations, joined here by name. The two sets of names
    // must stay equal; a name the clock doesn't know drops the answer silently.
    if (const auto k = enumName::fromRaw<ReminderClock::Kind>(alertReminderRaw(kind))) self->reminders().answer(*k, done);
  };
  step(QStringLiteral("launch alerts.onAnswer"));

  m_subscriptions->followPresence();
  step(QStringLiteral("launch presence"));

  // A finished countdown becomes an alert; a saved one is restored.
  timer().finished = [self](int minutes) {
    if (self) {
      self->countdownFinished(minutes);
    } else {
      // The timer may outlive the delegate. There is then no alert centre to post to, so the user
      // notification alone reports the end.
      UserNotificationCenter::post({QStringLiteral("pebra.timer"), L(QStringLiteral("widget.timer.done")),
                                    format(L(QStringLiteral("time.m")), {minutes})});
    }
  };
  // The finished callback is already in place, so an end reported while the saved countdown is
  // being restored still reaches the user.
  timer().restore(now());
  step(QStringLiteral("launch countdown"));

  m_subscriptions->followRinging();
  step(QStringLiteral("launch ringing"));

  // Meetings about to start become alerts; then the agenda starts.
  m_calendar->onStartingSoon = [self](const AgendaItem& item) {
    if (self) self->meetingStartingSoon(item.title, item.start);
  };
  // Started after onStartingSoon is set, so the first meeting it reports has a receiver.
  m_calendar->start();
  step(QStringLiteral("launch calendar"));
  m_clipboard->start();
  step(QStringLiteral("launch clipboard"));

  m_windows->observeScreens();
  observeMenus();
  step(QStringLiteral("launch observers"));
  quitCleanlyOnSigterm();
  step(QStringLiteral("launch sigterm"));

  // The subscriptions report their own stages through step(), so these appear in the trace in
  // sequence with the launch stages.
  m_subscriptions->install([this](const QString& name) { step(name); });

  // First run: after the rest of the start-up, the onboarding window at its
  // first step.
  if (!welcomeSeen()) {
    // An environment that supplies showOnboarding takes over the first-run display entirely, and
    // the welcome window isn't opened from here.
    if (m_env.showOnboarding) m_env.showOnboarding(*m_settings);
    else WelcomeWindow::shared().show(*m_settings, WelcomeStep::hello);
    step(QStringLiteral("launch onboarding"));
  }
}

void AppDelegate::countdownFinished(int minutes) {
  const QString title = L(QStringLiteral("widget.timer.done"));
  const QString detail = format(L(QStringLiteral("time.m")), {minutes});
  alerts().post(NotchAlert::make(QStringLiteral("stopwatch"), title, detail, NotchAlert::Tint::orange),
                kCountdownHideAfter);
  // Sent as well as the notch alert. The identifier is the one used when the delegate is gone, so
  // both paths name the notification alike.
  UserNotificationCenter::post({QStringLiteral("pebra.timer"), title, detail});
}

void AppDelegate::meetingStartingSoon(const QString& title, const QDateTime& start) {
  if (!m_settings->alertMeeting()) return;
  // Whole minutes, halves away from zero; less than two shows as one.
  const double minutes = std::round(double(now().msecsTo(start)) / 60000.0);
  // A start 150 seconds away is 2.5 minutes and shows as 3; 80 seconds is 1.33 and shows as 1. A
  // meeting that has already begun gives zero or less and also shows as 1.
  const int shown = minutes >= 2 ? int(minutes) : 1;
  alerts().post(NotchAlert::make(QStringLiteral("calendar"), title, format(L(QStringLiteral("alert.inMinutes")), {shown}),
                                 NotchAlert::Tint::orange),
                kMeetingHideAfter);
}

void AppDelegate::observeMenus() {
  // The tracker is made once; a second call would otherwise replace it while a menu is open and
  // lose the closing callback that clears the policy's flag.
  if (m_menus) return;
  m_menus = std::make_unique<MenuTracker>(
      [this] {
        m_policy->setMenuOpen(true);
        if (m_controller->isOpen()) m_env.tour.performedIfOpen(QStringLiteral("menu"));
        // The flag alone doesn't withdraw a close that was scheduled before the menu opened, so
        // that is cancelled too.
        m_policy->cancelPendingClose();
      },
      [this] {
        m_policy->setMenuOpen(false);
        // The pointer may have come to rest outside the panel while the menu was open. Calling the
        // policy after the delay lets it decide without waiting for another movement.
        m_menuRecheck = m_queue.after(kMenuRecheck, [this] { m_policy->handleMouseMoved(); });
      });
  m_menus->start();
}

void AppDelegate::setupMouseMonitor() {
  platform::PointerMonitor* pointer = m_env.pointer;
  // The monitor made here is owned by the delegate; one from the environment is only borrowed and
  // must outlive the objects below that are built on it.
  if (!pointer) {
    m_ownPointer = std::make_unique<platform::XInputPointerMonitor>();
    pointer = m_ownPointer.get();
  }
  // The window-drag tracker, on the routing's snap-page callbacks.
  QPointer<DragRouting> routing(m_routing.get());
  WindowDrag::Callbacks drag;
  drag.onDrag = [routing] {
    if (routing) routing->windowDragged();
  };
  drag.openPanel = [routing] {
    if (routing) routing->openSnapPanel();
  };
  drag.closePanel = [routing] {
    if (routing) routing->closeSnapPanel();
  };
  WindowDrag::Environment dragEnv;
  dragEnv.queue = &m_queue;
  // From here on the windowDragging hook given to the routing can answer true. The tracker takes
  // its callbacks through a guarded pointer to that same routing.
  m_windowDrag = std::make_unique<WindowDrag>(*m_settings, *m_snap, *pointer, std::move(drag), std::move(dragEnv));
  m_quietPointer = std::make_unique<DragQuietPointer>(*pointer, *m_routing);
  // The policy listens to the wrapper, which is built from the pointer source and the routing,
  // while the window-drag tracker and the windows' button handling use the source directly.
  m_policy->setupMouseMonitor(m_quietPointer.get());
  m_windows->followButtons(*pointer);
  // The snap hot keys follow snapKeys and snapShortcuts.
  SnapHotkeys::follow(*m_settings, this);
}

void AppDelegate::quitCleanlyOnSigterm() {
  // Without the environment's consent the process's signal handling is left as it was; the second
  // test prevents a second handler.
  if (!m_env.handleTerminateSignal || m_sigterm) return;
  // The handler only wakes the event loop; the normal quit runs there.
  m_sigterm = std::make_unique<platform::TerminateSignal>();
  connect(m_sigterm.get(), &platform::TerminateSignal::triggered, this, [] { QCoreApplication::quit(); });
}

bool AppDelegate::applicationShouldHandleReopen() {
  SettingsWindowController::shared().show(*m_settings);
  return false;
}

void AppDelegate::applicationWillTerminate() {
  // Quitting may be announced more than once; without the flag a repeat would end and save the
  // screen-time session again.
  if (m_terminated) return;
  m_terminated = true;
  step(QStringLiteral("terminate nowPlaying.stop"));
  m_nowPlaying->stop();
  step(QStringLiteral("terminate screenTime.save"));
  // The order matters: whatever tick() and endSession() change has to be in place before save()
  // writes it. The defaults are flushed last, so that values set by the earlier steps are
  // included.
  m_screenTime->tick();
  m_screenTime->endSession();
  m_screenTime->save();
  UserDefaults::standard().flush();
  step(QStringLiteral("terminate done"));
}

// Changes of the settings and welcome windows both lead here. The signal goes out only when the
// answer differs from the last one, so moving from one window to the other needn't announce
// anything.
void AppDelegate::updateActivationPolicy() {
  const bool regular = SettingsWindowController::shared().wantsRegular();
  if (regular == m_regular) return;
  m_regular = regular;
  emit regularChanged();
}

// The models carry plain pointers to objects the delegate keeps, so a view must not outlive it.
// Building them also creates the alert centre if nothing has asked for it yet.
NotchRootView::Models AppDelegate::rootViewModels() {
  NotchRootView::Models models;
  models.controller = m_controller.get();
  models.settings = m_settings;
  models.sources = m_sources;
  models.hud = m_hud.get();
  models.alerts = &alerts();
  models.timer = &timer();
  models.dropActions = m_dropActions.get();
  models.snap = m_snap.get();
  return models;
}

// Runs for each root view the window host hands over, so a rebuilt window is connected afresh. The
// view is sender or receiver in each connection, and Qt removes those connections when it is
// destroyed.
void AppDelegate::joinRootView(NotchRootView& rootView) {
  NotchRootView* view = &rootView;
  connect(view, &NotchRootView::lockKeyboardRequested, this, [] { KeyboardLockController::shared().lock(); });
  connect(view, &NotchRootView::settingsRequested, this, [this](const QString& panel, const QString& tab) {
    // An empty panel name becomes nullopt, meaning that no particular panel was asked for; the tab
    // is looked up by its raw name.
    SettingsWindowController::shared().show(*m_settings, panel.isEmpty() ? std::nullopt : std::optional(panel),
                                            enumName::fromRaw<SettingsTab>(tab));
  });
  connect(view, &NotchRootView::quitRequested, this, [] { QCoreApplication::quit(); });
  connect(view, &NotchRootView::snapRequested, this, [](const QString& layout) {
    // A layout name with no matching enumerator is ignored, so no window is moved.
    if (const auto l = enumName::fromRaw<SnapLayout>(layout)) WindowSnapper::run(*l);
  });
  // The artwork colour is averaged in the background and fed back to the view.
  if (!m_artworkColor) m_artworkColor = std::make_unique<ArtworkColor>();
  connect(view, &NotchRootView::artworkChanged, m_artworkColor.get(),
          [colors = m_artworkColor.get()](const QByteArray& data, bool hasArtwork, const QString& key) {
            // The flag decides, not the bytes: when it is false, nullopt is passed whatever data
            // holds.
            colors->update(hasArtwork ? std::optional<QByteArray>(data) : std::nullopt, key);
          });
  connect(m_artworkColor.get(), &ArtworkColor::colorChanged, view,
          [view, colors = m_artworkColor.get()] { view->setArtworkColor(colors->color()); });
  // The colour object is shared by successive views. A view that joins after the colour was worked
  // out has missed colorChanged, so it is given the current value once here.
  view->setArtworkColor(m_artworkColor->color());
}

}  // namespace pebra
