#include "app/AppDelegate.h"

#include <QCoreApplication>
#include <QPropertyAnimation>
#include <QQmlEngine>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "alerts/BluetoothManager.h"
#include "alerts/KeyboardLockController.h"
#include "alerts/NotchAlertCenter.h"
#include "alerts/ReminderClock.h"
#include "alerts/Reminders.h"
#include "alerts/SystemHUDManager.h"
#include "app/SystemObservers.h"
#include "core/Format.h"
#include "core/Localization.h"
#include "core/Permissions.h"
#include "core/Qml.h"
#include "core/Subscription.h"
#include "core/UserDefaults.h"
#include "core/UserNotifications.h"
#include "home/QuickTimer.h"
#include "media/ArtworkColor.h"
#include "media/NowPlayingManager.h"
#include "monitor/SamplingNeeds.h"
#include "notch/NotchController.h"
#include "notch/NotchGeometry.h"
#include "notch/NotchRootView.h"
#include "notch/NotchWindow.h"
#include "notch/ScreenCoordinates.h"
#include "notch/SideItem.h"
#include "photos/PhotoDrive.h"
#include "platform/Bell.h"
#include "platform/CaptureHiding.h"
#include "platform/PointerMonitor.h"
#include "platform/TerminateSignal.h"
#include "productivity/PomodoroManager.h"
#include "services/CalendarManager.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "shelf/DropActionsController.h"
#include "shelf/NotchDropWindow.h"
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
constexpr double kBackToStart = 20;
constexpr double kMenuRecheck = 0.3;
const QString kDropActions = QStringLiteral("dropActions");
}  // namespace

AppDelegate::AppDelegate() : AppDelegate(Environment{}) {}

AppDelegate::AppDelegate(Environment env)
    : m_env(std::move(env)), m_queue(m_env.queue ? *m_env.queue : WorkQueue::main()) {
  // Creation order; each manager is whole before the next is made.
  m_controller = std::make_unique<NotchController>();
  step(QStringLiteral("create NotchController"));
  // Starts the media adapter at once and becomes NowPlayingManager::shared().
  m_nowPlaying = m_env.adapterProgram ? std::make_unique<NowPlayingManager>(*m_env.adapterProgram)
                                      : std::make_unique<NowPlayingManager>();
  step(QStringLiteral("create NowPlayingManager"));
  m_pomodoro = std::make_unique<PomodoroManager>();
  step(QStringLiteral("create PomodoroManager"));
  m_settings = &AppSettings::shared();
  step(QStringLiteral("take AppSettings"));
  // TrayManager::shared() joins here (file tray).
  m_dropActions = std::make_unique<DropActionsController>(&m_queue);
  step(QStringLiteral("create DropActionsController"));
  m_snap = std::make_unique<SnapController>();
  step(QStringLiteral("create SnapController"));
  m_hud = std::make_unique<SystemHUDManager>();
  step(QStringLiteral("create SystemHUDManager"));
  m_translate = std::make_unique<TranslateModel>(*m_settings, m_queue);
  step(QStringLiteral("create TranslateModel"));
  if (!m_env.quickTranslate.queue) m_env.quickTranslate.queue = &m_queue;
  m_quickTranslate = std::make_unique<QuickTranslateController>(m_env.quickTranslate);
  step(QStringLiteral("create QuickTranslateController"));
  m_bluetooth = std::make_unique<BluetoothManager>();
  step(QStringLiteral("create BluetoothManager"));
  // SystemStatsManager is made here with the system monitor; until then the
  // environment may hand in its sampling needs.
  m_systemStats = m_env.stats;
  // The menu-bar monitor stays none until launch (system monitor).
  // ScreenTimeManager joins here (screen time).
  // NotesManager, loading its notes file, joins here (notes).
  // TodoManager, loading its tasks file, joins here (tasks).
  {
    CalendarManager::Environment calendar;
    if (m_env.calendarStore) calendar.store = m_env.calendarStore();
    calendar.queue = &m_queue;
    calendar.now = m_env.now;
    m_calendar = std::make_unique<CalendarManager>(std::move(calendar));
  }
  step(QStringLiteral("create CalendarManager"));
  // ClipboardManager on the clipboard and the standard defaults joins here (clipboard history).

  // The remaining members.
  PointerPolicy::Sources sources;
  QPointer<AppDelegate> self(this);
  sources.isPlaying = [self] { return self && self->m_nowPlaying->info().isPlaying; };
  // The focus timer's and the countdown's answers join with those managers.
  sources.pomodoroRunning = [self] { return self && self->m_pomodoro->running(); };
  sources.pomodoroFinished = [self] { return self && self->m_pomodoro->finished(); };
  sources.dismissFinished = [self] {
    if (self) self->m_pomodoro->dismissFinished();
  };
  sources.countdownSet = [self] { return self && self->timer().hasEnd(); };
  sources.hudShowing = [self] { return self && self->m_hud->state().has_value(); };
  sources.reminderAlertShown = [self] {
    return self && self->m_alerts && self->m_alerts->current() && self->m_alerts->current()->reminder.has_value();
  };
  sources.holdAlert = [self](bool on) {
    if (self) self->alerts().hold(on);
  };
  sources.canTranslate = [self] { return self && self->m_translate->canTranslate(); };
  sources.fixedSize = [](const QString& id) { return NotchRootView::fixedSize(id); };
  m_policy = std::make_unique<PointerPolicy>(*m_controller, *m_settings, static_cast<NotchHost&>(*this),
                                            std::move(sources), m_queue);
  // The translation page may now close (or stay) where the pointer rests.
  connect(m_translate.get(), &TranslateModel::canTranslateChanged, m_policy.get(), &PointerPolicy::handleMouseMoved);

  DragRouting::Hooks hooks;
  hooks.notchScreenWidth = []() -> std::optional<qreal> {
    const auto screen = NotchScreen::withNotch();
    if (!screen) return std::nullopt;
    return qreal(screen->geometry.width());
  };
  // TrayManager::shared().add(urls) joins addToTray with the file tray.
  hooks.beep = [] { platform::SystemBell::get().beep(); };
  hooks.followPointer = [self] {
    if (self) self->m_policy->followPointer();
  };
  hooks.windowDragging = [self] {
    return self && self->m_windowDrag && self->m_windowDrag->phase() == WindowDrag::Phase::window;
  };
  hooks.tour = m_env.tour;
  m_routing = std::make_unique<DragRouting>(*m_controller, *m_dropActions, m_queue, std::move(hooks));
}

AppDelegate::~AppDelegate() {
  if (m_dropWindow) delete m_dropWindow.data();
  if (m_window) delete m_window.data();
}

QuickTimer& AppDelegate::timer() const { return m_env.timer ? *m_env.timer : QuickTimer::shared(); }

void AppDelegate::step(const QString& name) {
  if (m_env.trace) m_env.trace(name);
}

bool AppDelegate::welcomeSeen() {
  // Missing or not a Boolean counts as false.
  const UserDefaults& d = UserDefaults::standard();
  return d.type(QStringLiteral("welcomeSeen")) == UserDefaults::Type::Bool && d.boolValue(QStringLiteral("welcomeSeen"));
}

NotchAlertCenter& AppDelegate::alerts() {
  if (!m_alerts) m_alerts = std::make_unique<NotchAlertCenter>(*m_settings, *m_bluetooth);
  return *m_alerts;
}

Reminders& AppDelegate::reminders() {
  if (!m_reminders) {
    QPointer<AppDelegate> self(this);
    m_reminders = std::make_unique<Reminders>(
        *m_settings,
        [self](const NotchAlert& alert) {
          if (self) self->alerts().post(alert, kReminderHideAfter);
        },
        [self] { return self && !self->m_controller->isOpen(); });
  }
  return *m_reminders;
}

void AppDelegate::applicationDidFinishLaunching() {
  if (m_launched) return;
  m_launched = true;
  QPointer<AppDelegate> self(this);

  // 1. An accessory process: only the notch, which stays out of the taskbar.
  m_regular = false;
  connect(&SettingsWindowController::shared(), &SettingsWindowController::windowChanged, this,
          &AppDelegate::updateActivationPolicy);
  step(QStringLiteral("launch accessory"));

  // 2. First run: the once-only privacy clean-up.
  if (!welcomeSeen()) {
    Permissions::clearStale();
    step(QStringLiteral("launch clearStale"));
  }

  // 3. The sources bundle, without the alert centre yet.
  m_sources = PanelSources{};
  m_sources.nowPlaying = m_nowPlaying.get();
  m_sources.pomodoro = m_pomodoro.get();
  m_sources.stats = m_systemStats;
  m_sources.calendar = m_calendar.get();
  m_sources.bluetooth = m_bluetooth.get();
  m_sources.translate = m_translate.get();
  SettingsWindowController::shared().sources = m_sources;
  step(QStringLiteral("launch sources"));

  // 4. The notch window on the notch screen; makes the alert centre.
  setupWindow();
  step(QStringLiteral("launch setupWindow"));

  // 5. The alert centre joins the bundle.
  if (SettingsWindowController::shared().sources) SettingsWindowController::shared().sources->alerts = &alerts();
  m_sources.alerts = &alerts();
  step(QStringLiteral("launch sources.alerts"));

  // 6. The photo client reports its uploads through the alert centre.
  PhotoDrive::shared().setAlerts(&alerts());
  step(QStringLiteral("launch photos.alerts"));

  // 7.
  m_hud->start();
  step(QStringLiteral("launch hud.start"));

  // 8. Quick translate asks the model for its target at every popup.
  m_quickTranslate->targetCode = [self] {
    return self ? self->m_translate->targetLang().code : QStringLiteral("vi");
  };
  m_quickTranslate->start();
  step(QStringLiteral("launch quickTranslate.start"));
  // 9.
  if (m_systemStats) {
    m_systemStats->start();
    step(QStringLiteral("launch systemStats.start"));
  }
  // 10. The menu-bar monitor is made here (system monitor).
  // 11. screenTime.start() joins here (screen time).

  // 12. (The window-drag tracker, WindowDrag with the snap controller and
  // m_routing's windowDragged, openSnapPanel and closeSnapPanel, joins
  // setupMouseMonitor() with window snapping.)
  setupMouseMonitor();
  step(QStringLiteral("launch setupMouseMonitor"));

  // 13.
  alerts().start();
  step(QStringLiteral("launch alerts.start"));

  // 14. Permission grants; the calendar permission is the agenda's access.
  {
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
    Permissions::shared().setCalendarRequest([calendar](std::function<void()> answered) {
      if (calendar) calendar->requestAccess(std::move(answered));
      else if (answered) answered();
    });
  }
  Permissions::shared().granted = [self](Permissions::Kind kind) {
    if (!self) return;
    switch (kind) {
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

  // 15. First run: the onboarding window at its first step
  // (WelcomeWindow::shared().show(settings, hello) joins here, onboarding).
  if (!welcomeSeen()) step(QStringLiteral("launch onboarding"));

  // 16. Answers to reminder alerts go to the reminders.
  alerts().onAnswer = [self](NotchAlert::ReminderKind kind, bool done) {
    if (!self) return;
    if (const auto k = enumName::fromRaw<ReminderClock::Kind>(alertReminderRaw(kind))) self->reminders().answer(*k, done);
  };
  step(QStringLiteral("launch alerts.onAnswer"));

  // 17. A reminder alert on show (with no indicator up) decides where the
  // window takes the mouse.
  Publisher<bool>([this] {
    const auto& current = alerts().current();
    return current && current->reminder.has_value() && !m_hud->state().has_value();
  })
      .on(&alerts(), &NotchAlertCenter::currentChanged)
      .on(m_hud.get(), &SystemHUDManager::stateChanged)
      .dropRepeats()
      .skipFirst()
      .sink(this, Delivery::nextTurn, [this](bool) { m_policy->updateMouseInteractivity(); });
  step(QStringLiteral("launch presence"));

  // 18. A finished countdown becomes an alert; a saved one is restored.
  timer().finished = [self](int minutes) {
    if (self) {
      self->countdownFinished(minutes);
    } else {
      UserNotificationCenter::post({QStringLiteral("pebra.timer"), L(QStringLiteral("widget.timer.done")),
                                    format(L(QStringLiteral("time.m")), {minutes})});
    }
  };
  timer().restore(now());
  step(QStringLiteral("launch countdown"));

  // 19. Opening the panel while a finished countdown rings stops the bell and
  // hides its alert; closing it stops the bell and ends the ringing.
  Publisher<bool>([this] { return m_controller->isOpen(); })
      .on(m_controller.get(), &NotchController::isOpenChanged)
      .skipFirst()
      .dropRepeats()
      .sink(this, Delivery::immediate, [this](bool open) {
        QuickTimer& t = timer();
        if (!t.rang()) return;
        t.quiet();
        if (open)
          alerts().hide();
        else
          t.setRang(std::nullopt);
      });
  step(QStringLiteral("launch ringing"));

  // 20. Meetings about to start become alerts; then the agenda starts
  // (clipboard.start() joins here with the clipboard history).
  m_calendar->onStartingSoon = [self](const AgendaItem& item) {
    if (self) self->meetingStartingSoon(item.title, item.start);
  };
  m_calendar->start();
  step(QStringLiteral("launch calendar"));

  // 21.
  observeScreens();
  observeMenus();
  step(QStringLiteral("launch observers"));
  quitCleanlyOnSigterm();
  step(QStringLiteral("launch sigterm"));

  // 22.
  installSubscriptions();
}

void AppDelegate::installSubscriptions() {
  NotchController* c = m_controller.get();
  AppSettings* s = m_settings;

  // The start page, whenever it is set while the panel is closed.
  Publisher<QString>([s] { return s->startPanel(); })
      .on(s, &AppSettings::startPanelChanged)
      .filter([](const QString& v) { return !v.isEmpty(); })
      .sink(this, Delivery::immediate, [c](const QString& page) {
        if (!c->isOpen()) c->setActiveView(page);
      });
  step(QStringLiteral("launch startPanel"));

  // Back to the start page 20 s after the panel closes.
  Publisher<bool>([c] { return c->isOpen(); })
      .on(c, &NotchController::isOpenChanged)
      .dropRepeats()
      .sink(this, Delivery::immediate, [this](bool open) { returnToStartLater(open); });
  step(QStringLiteral("launch backToStart"));

  Publisher<bool>([s] { return s->hideFromCapture(); })
      .on(s, &AppSettings::hideFromCaptureChanged)
      .sink(this, Delivery::immediate, [this](bool hidden) { applyCaptureHiding(hidden); });
  step(QStringLiteral("launch captureHiding"));

  Publisher<bool>([c, s] { return wantsDetailedSampling(c->isOpen(), c->activeView(), s->homeWidgets(), s->homeRows()); })
      .on(c, &NotchController::isOpenChanged)
      .on(c, &NotchController::activeViewChanged)
      .on(s, &AppSettings::homeWidgetsChanged)
      .on(s, &AppSettings::homeRowsChanged)
      .dropRepeats()
      .sink(this, Delivery::immediate, [this](bool detailed) {
        SamplingNeeds* stats = m_systemStats;
        if (!stats || detailed == stats->detailed()) return;
        stats->setDetailed(detailed);
        if (detailed) stats->sample();
        stats->schedule();
      });
  step(QStringLiteral("launch detailedSampling"));

  Publisher<QList<SideItem>>([s] { return QList<SideItem>{s->sideLeft(), s->sideRight()}; })
      .on(s, &AppSettings::sideLeftChanged)
      .on(s, &AppSettings::sideRightChanged)
      .sink(this, Delivery::immediate, [this](const QList<SideItem>& sides) {
        SamplingNeeds* stats = m_systemStats;
        if (!stats) return;
        const QList<Reading> readings = sideItem::sampled(sides);
        const QSet<Reading> wanted(readings.begin(), readings.end());
        if (wanted == stats->sidesWant()) return;
        stats->setSidesWant(wanted);
        if (!readings.isEmpty()) stats->sample();
        stats->schedule();
      });
  step(QStringLiteral("launch sideSampling"));

  // Repeats are delivered too; the first delivery makes the reminders.
  Publisher<bool>([s] { return Reminders::wanted(*s); })
      .on(s, &AppSettings::remindStandChanged)
      .on(s, &AppSettings::remindWaterChanged)
      .on(s, &AppSettings::remindSleepChanged)
      .sink(this, Delivery::immediate, [this](bool on) { reminders().update(on); });
  step(QStringLiteral("launch reminders"));

  // The tour's "open" gesture, unless a file or window drag opened the panel.
  Publisher<bool>([c] { return c->isOpen(); })
      .on(c, &NotchController::isOpenChanged)
      .filter([](bool open) { return open; })
      .sink(this, Delivery::immediate, [this, c](bool) {
        const QString view = c->activeView();
        if (view == kDropActions || view == QLatin1String("snap")) return;
        m_env.tour.performedIfOpen(QStringLiteral("open"));
      });
  step(QStringLiteral("launch tourOpen"));

  // The open state and the focus timer decide where the window takes the mouse.
  Publisher<std::pair<bool, bool>>([this, c] { return std::pair{c->isOpen(), m_pomodoro->running()}; })
      .on(c, &NotchController::isOpenChanged)
      .on(m_pomodoro.get(), &PomodoroManager::runningChanged)
      .sink(this, Delivery::nextTurn, [this](const std::pair<bool, bool>&) { m_policy->updateMouseInteractivity(); });
  step(QStringLiteral("launch interactivity"));

  // A panel closed on the drop-actions page returns to the page before it.
  Publisher<bool>([c] { return c->isOpen(); })
      .on(c, &NotchController::isOpenChanged)
      .sink(this, Delivery::nextTurn, [this, c](bool open) {
        if (!open && c->activeView() == kDropActions) c->setActiveView(m_routing->viewBeforeDrop());
      });
  step(QStringLiteral("launch dropReturn"));

  // A focus phase ended: the panel opens on the focus timer and stays open
  // until the pointer has been over it.
  Publisher<int>([this] { return m_pomodoro->finishSignal(); })
      .on(m_pomodoro.get(), &PomodoroManager::finishSignalChanged)
      .skipFirst()
      .sink(this, Delivery::nextTurn, [this, c](int) {
        m_policy->setDoneAcknowledged(false);
        c->setActiveView(QStringLiteral("pomodoro"));
        if (!c->isOpen()) c->setIsOpen(true);
      });
  step(QStringLiteral("launch focusEnd"));
}

void AppDelegate::returnToStartLater(bool isOpen) {
  m_backToStart.reset();
  if (isOpen) return;
  m_backToStart = m_queue.after(kBackToStart, [this] {
    m_backToStart.reset();
    const QString start = m_settings->startPanel();
    if (!m_controller->isOpen() && !start.isEmpty()) m_controller->setActiveView(start);
  });
}

bool AppDelegate::wantsDetailedSampling(bool isOpen, const QString& activeView, const QList<HomeWidget>& widgets,
                                        int homeRows) {
  if (!isOpen) return false;
  if (activeView == QLatin1String("stats")) return true;
  if (activeView != QLatin1String("home")) return false;
  const QList<HomeWidget> board = widgets.mid(0, std::max(0, homeRows) * 4);
  return board.contains(HomeWidget::system) || board.contains(HomeWidget::network);
}

void AppDelegate::applyCaptureHiding(bool hidden) {
  auto& capture = platform::WindowCapture::get();
  if (m_window) capture.setHidden(*m_window, hidden);
  if (m_dropWindow) capture.setHidden(*m_dropWindow, hidden);
  if (QWindow* w = SettingsWindowController::shared().window()) capture.setHidden(*w, hidden);
}

void AppDelegate::countdownFinished(int minutes) {
  const QString title = L(QStringLiteral("widget.timer.done"));
  const QString detail = format(L(QStringLiteral("time.m")), {minutes});
  alerts().post(NotchAlert::make(QStringLiteral("stopwatch"), title, detail, NotchAlert::Tint::orange),
                kCountdownHideAfter);
  UserNotificationCenter::post({QStringLiteral("pebra.timer"), title, detail});
}

void AppDelegate::meetingStartingSoon(const QString& title, const QDateTime& start) {
  if (!m_settings->alertMeeting()) return;
  // Whole minutes, halves away from zero; less than two shows as one.
  const double minutes = std::round(double(now().msecsTo(start)) / 60000.0);
  const int shown = minutes >= 2 ? int(minutes) : 1;
  alerts().post(NotchAlert::make(QStringLiteral("calendar"), title, format(L(QStringLiteral("alert.inMinutes")), {shown}),
                                 NotchAlert::Tint::orange),
                kMeetingHideAfter);
}

void AppDelegate::observeScreens() {
  if (m_screens) return;
  m_screens = std::make_unique<ScreenObserver>(m_queue, [this] { checkScreens(); });
  m_screens->start();
}

void AppDelegate::checkScreens() {
  const auto screen = NotchScreen::withNotch();
  if (!screen) return;
  const QRectF rect = NotchGeometry::closedNotchRect(*screen);
  const bool rebuild = rect != m_policy->closedRect() || !m_window ||
                       screen->geometry.width() != m_window->geometry().width() ||
                       screen->geometry.top() != m_window->geometry().top();
  if (!rebuild) return;
  setupWindow();
  m_policy->updateMouseInteractivity();
}

void AppDelegate::observeMenus() {
  if (m_menus) return;
  m_menus = std::make_unique<MenuTracker>(
      [this] {
        m_policy->setMenuOpen(true);
        if (m_controller->isOpen()) m_env.tour.performedIfOpen(QStringLiteral("menu"));
        m_policy->cancelPendingClose();
      },
      [this] {
        m_policy->setMenuOpen(false);
        m_menuRecheck = m_queue.after(kMenuRecheck, [this] { m_policy->handleMouseMoved(); });
      });
  m_menus->start();
}

void AppDelegate::setupMouseMonitor() {
  platform::PointerMonitor* pointer = m_env.pointer;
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
  m_windowDrag = std::make_unique<WindowDrag>(*m_settings, *m_snap, *pointer, std::move(drag), std::move(dragEnv));
  m_quietPointer = std::make_unique<DragQuietPointer>(*pointer, *m_routing);
  m_policy->setupMouseMonitor(m_quietPointer.get());
  // The drop target takes shape only while a button is held near the notch.
  connect(pointer, &platform::PointerMonitor::buttonsChanged, this, [this, pointer] { updateDropArming(*pointer); });
  connect(pointer, &platform::PointerMonitor::moved, this, [this, pointer] {
    if (pointer->buttonHeld() || (m_dropWindow && m_dropWindow->armed())) updateDropArming(*pointer);
  });
  // The snap hot keys follow snapKeys and snapShortcuts.
  SnapHotkeys::follow(*m_settings, this);
}

void AppDelegate::updateDropArming(const platform::PointerMonitor& pointer) {
  if (!m_dropWindow) return;
  constexpr qreal kReachSide = 120, kReachBelow = 160;
  const QRectF reach = QRectF(m_dropWindow->geometry()).adjusted(-kReachSide, -1, kReachSide, kReachBelow);
  m_dropWindow->setArmed(pointer.buttonHeld() && reach.contains(pointer.position()));
}

void AppDelegate::quitCleanlyOnSigterm() {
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
  if (m_terminated) return;
  m_terminated = true;
  step(QStringLiteral("terminate nowPlaying.stop"));
  m_nowPlaying->stop();
  // screenTime.tick(), endSession() and save() join here (screen time).
  UserDefaults::standard().flush();
  step(QStringLiteral("terminate done"));
}

void AppDelegate::updateActivationPolicy() {
  // The onboarding window joins the test (onboarding).
  const bool regular = SettingsWindowController::shared().window() != nullptr;
  if (regular == m_regular) return;
  m_regular = regular;
  emit regularChanged();
}

void AppDelegate::setIgnoresMouseEvents(bool ignores) {
  if (m_window) m_window->setIgnoresMouseEvents(ignores);
}

void AppDelegate::setupWindow() {
  const auto screen = NotchScreen::withNotch();
  if (!screen) return;
  if (m_window) {
    m_window->hide();
    m_window->deleteLater();
    m_window = nullptr;
    m_rootView = nullptr;
  }
  if (m_dropWindow) {
    m_dropWindow->hide();
    m_dropWindow->deleteLater();
    m_dropWindow = nullptr;
  }
  m_policy->setScreen(*screen);
  const QRectF closed = m_policy->closedRect();

  if (!m_engine) {
    m_engine = std::make_unique<QQmlEngine>();
  }
  auto* window = new NotchWindow(*screen);
  NotchRootView::Models models;
  models.controller = m_controller.get();
  models.settings = m_settings;
  models.sources = m_sources;
  models.hud = m_hud.get();
  models.alerts = &alerts();
  models.timer = &timer();
  models.dropActions = m_dropActions.get();
  models.snap = m_snap.get();
  m_rootView = new NotchRootView(models, closed.size(), screen->topSafeInset > 0, NotchForm::kBarProtrude, window);
  connectRootView();
  window->load(*m_engine, qmlFile(QStringLiteral("notch"), QStringLiteral("NotchRootView")),
               {{QStringLiteral("view"), QVariant::fromValue<QObject*>(m_rootView)}});
  m_routing->installPageHandlers();
  m_routing->install(*window);
  window->show();
  m_window = window;
  // The notch is on every workspace whether or not the screen has a camera
  // housing.
  buildDropWindow();
  applyCaptureHiding(m_settings->hideFromCapture());
  emit windowRebuilt();
}

void AppDelegate::buildDropWindow() {
  const QRectF closed = ScreenCoordinates::current().toQt(m_policy->closedRect());
  auto* drop = new NotchDropWindow(closed, m_window);
  m_routing->install(*drop);
  drop->orderFront();
  m_dropWindow = drop;
}

void AppDelegate::connectRootView() {
  NotchRootView* view = m_rootView;
  connect(view, &NotchRootView::lockKeyboardRequested, this, [] { KeyboardLockController::shared().lock(); });
  connect(view, &NotchRootView::settingsRequested, this, [this](const QString& panel, const QString& tab) {
    SettingsWindowController::shared().show(*m_settings, panel.isEmpty() ? std::nullopt : std::optional(panel),
                                            enumName::fromRaw<SettingsTab>(tab));
  });
  connect(view, &NotchRootView::quitRequested, this, [] { QCoreApplication::quit(); });
  connect(view, &NotchRootView::snapRequested, this, [](const QString& layout) {
    if (const auto l = enumName::fromRaw<SnapLayout>(layout)) WindowSnapper::run(*l);
  });
  // The artwork colour is averaged in the background and fed back to the view.
  if (!m_artworkColor) m_artworkColor = std::make_unique<ArtworkColor>();
  connect(view, &NotchRootView::artworkChanged, m_artworkColor.get(),
          [colors = m_artworkColor.get()](const QByteArray& data, bool hasArtwork, const QString& key) {
            colors->update(hasArtwork ? std::optional<QByteArray>(data) : std::nullopt, key);
          });
  connect(m_artworkColor.get(), &ArtworkColor::colorChanged, view,
          [view, colors = m_artworkColor.get()] { view->setArtworkColor(colors->color()); });
  view->setArtworkColor(m_artworkColor->color());
}

void AppDelegate::fadeIn() {
  if (!m_window) return;
  m_window->setOpacity(0);
  auto* fade = new QPropertyAnimation(m_window.data(), "opacity", m_window.data());
  fade->setDuration(250);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace pebra
