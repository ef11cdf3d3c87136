#include "app/AppDelegate.h"

#include <QCoreApplication>
#include <QPropertyAnimation>
#include <QQmlEngine>
#include <QTimer>

#include "alerts/BluetoothManager.h"
#include "alerts/KeyboardLockController.h"
#include "alerts/NotchAlertCenter.h"
#include "alerts/ReminderClock.h"
#include "alerts/Reminders.h"
#include "alerts/SystemHUDManager.h"
#include "app/AppSettings.h"
#include "app/Permissions.h"
#include "app/QmlTypes.h"
#include "app/UserDefaults.h"
#include "media/ArtworkColor.h"
#include "media/NowPlayingManager.h"
#include "notch/NotchController.h"
#include "notch/NotchGeometry.h"
#include "notch/NotchRootView.h"
#include "notch/NotchWindow.h"
#include "platform/PointerMonitor.h"
#include "platform/TerminateSignal.h"
#include "settings/SettingsWindowController.h"

namespace pebra {

namespace {
constexpr double kReminderHideAfter = 30;
}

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
  // PomodoroManager joins here (focus timer).
  m_settings = &AppSettings::shared();
  step(QStringLiteral("take AppSettings"));
  // TrayManager::shared() joins here (file tray).
  // DropActionsController joins here (file drop).
  // SnapController, with no highlight, joins here (window snapping).
  m_hud = std::make_unique<SystemHUDManager>();
  step(QStringLiteral("create SystemHUDManager"));
  // TranslateModel joins here (translation).
  // QuickTranslateController joins here (translation).
  m_bluetooth = std::make_unique<BluetoothManager>();
  step(QStringLiteral("create BluetoothManager"));
  // SystemStatsManager joins here (system monitor).
  // The menu-bar monitor stays none until launch (system monitor).
  // ScreenTimeManager joins here (screen time).
  // NotesManager, loading its notes file, joins here (notes).
  // TodoManager, loading its tasks file, joins here (tasks).
  // CalendarManager joins here (calendar agenda).
  // ClipboardManager on the clipboard and the standard defaults joins here (clipboard history).

  // The remaining members.
  PointerPolicy::Sources sources;
  QPointer<AppDelegate> self(this);
  sources.isPlaying = [self] { return self && self->m_nowPlaying->info().isPlaying; };
  // The focus timer's and the countdown's answers join with those managers.
  sources.pomodoroRunning = [] { return false; };
  sources.pomodoroFinished = [] { return false; };
  sources.dismissFinished = [] {};
  sources.countdownSet = [] { return false; };
  sources.hudShowing = [self] { return self && self->m_hud->state().has_value(); };
  sources.reminderAlertShown = [self] {
    return self && self->m_alerts && self->m_alerts->current() && self->m_alerts->current()->reminder.has_value();
  };
  sources.holdAlert = [self](bool on) {
    if (self) self->alerts().hold(on);
  };
  sources.fixedSize = [](const QString& id) { return NotchRootView::fixedSize(id); };
  m_policy = std::make_unique<PointerPolicy>(*m_controller, *m_settings, static_cast<NotchHost&>(*this),
                                            std::move(sources), m_queue);
}

AppDelegate::~AppDelegate() {
  if (m_window) delete m_window.data();
}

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
  m_sources.bluetooth = m_bluetooth.get();
  SettingsWindowController::shared().sources = m_sources;
  step(QStringLiteral("launch sources"));

  // 4. The notch window on the notch screen; makes the alert centre.
  setupWindow();
  step(QStringLiteral("launch setupWindow"));

  // 5. The alert centre joins the bundle.
  if (SettingsWindowController::shared().sources) SettingsWindowController::shared().sources->alerts = &alerts();
  m_sources.alerts = &alerts();
  step(QStringLiteral("launch sources.alerts"));

  // 6. The photo client's alert centre joins here (photo library).

  // 7.
  m_hud->start();
  step(QStringLiteral("launch hud.start"));

  // 8. Quick translate's target language and start join here (translation).
  // 9. systemStats.start() joins here (system monitor).
  // 10. The menu-bar monitor is made here (system monitor).
  // 11. screenTime.start() joins here (screen time).

  // 12.
  setupMouseMonitor();
  step(QStringLiteral("launch setupMouseMonitor"));

  // 13.
  alerts().start();
  step(QStringLiteral("launch alerts.start"));

  // 14. Permission grants.
  Permissions::shared().granted = [self](Permissions::Kind kind) {
    if (!self) return;
    switch (kind) {
      case Permissions::Kind::calendar:
        // calendar.reload() joins here (calendar agenda).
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
    if (const auto k = ReminderClock::fromRawValue(alertReminderRaw(kind))) self->reminders().answer(*k, done);
  };
  step(QStringLiteral("launch alerts.onAnswer"));

  // 17. Alert and HUD presence decide where the window takes the mouse.
  connect(&alerts(), &NotchAlertCenter::currentChanged, this,
          [this] { m_policy->updateMouseInteractivity(); }, Qt::QueuedConnection);
  connect(m_hud.get(), &SystemHUDManager::stateChanged, this,
          [this] { m_policy->updateMouseInteractivity(); }, Qt::QueuedConnection);
  step(QStringLiteral("launch presence"));

  // 18. The countdown-finished handler and QuickTimer::shared().restore(now) join here (countdown).
  // 19. The ringing-countdown open/close subscription joins here (countdown).
  // 20. calendar.onStartingSoon, calendar.start() and clipboard.start() join here.

  // 21. Screen and menu observers join here (system observers); then the
  // terminate signal.
  quitCleanlyOnSigterm();
  step(QStringLiteral("launch sigterm"));

  // 22. Subscriptions: the start page, the return to it, capture hiding,
  // system sampling, side-item sampling, reminders on/off and the tour
  // gesture join here; then the pointer interactivity on the open state
  // (the focus timer joins it); the drop-actions return and the focus
  // phase's end join after it.
  connect(m_controller.get(), &NotchController::isOpenChanged, this,
          [this] { m_policy->updateMouseInteractivity(); }, Qt::QueuedConnection);
  step(QStringLiteral("launch interactivity"));
}

void AppDelegate::setupMouseMonitor() {
  platform::PointerMonitor* pointer = m_env.pointer;
  if (!pointer) {
    m_ownPointer = std::make_unique<platform::XInputPointerMonitor>();
    pointer = m_ownPointer.get();
  }
  m_policy->setupMouseMonitor(pointer);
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
  m_policy->setScreen(*screen);
  const QRectF closed = m_policy->closedRect();

  if (!m_engine) {
    registerQmlTypes();
    m_engine = std::make_unique<QQmlEngine>();
  }
  auto* window = new NotchWindow(*screen);
  NotchRootView::Models models;
  models.controller = m_controller.get();
  models.settings = m_settings;
  models.sources = m_sources;
  models.hud = m_hud.get();
  models.alerts = &alerts();
  m_rootView = new NotchRootView(models, closed.size(), screen->topSafeInset > 0, NotchForm::kBarProtrude, window);
  connectRootView();
  window->load(*m_engine, QUrl(QStringLiteral("qrc:/notch/NotchRootView.qml")),
               {{QStringLiteral("view"), QVariant::fromValue<QObject*>(m_rootView)}});
  // The drop-actions callbacks and the window's file-drag handlers join here (file drop).
  window->show();
  m_window = window;
  // The notch is on every workspace whether or not the screen has a camera
  // housing; capture hiding and the drop window join with their features.
  emit windowRebuilt();
}

void AppDelegate::connectRootView() {
  NotchRootView* view = m_rootView;
  connect(view, &NotchRootView::lockKeyboardRequested, this, [] { KeyboardLockController::shared().lock(); });
  connect(view, &NotchRootView::settingsRequested, this, [this](const QString& panel, const QString& tab) {
    std::optional<SettingsTab> selected;
    for (SettingsTab t : {SettingsTab::home, SettingsTab::general, SettingsTab::buttons, SettingsTab::menuBar,
                          SettingsTab::windows, SettingsTab::alerts, SettingsTab::about}) {
      if (settingsTabRaw(t) == tab) selected = t;
    }
    SettingsWindowController::shared().show(*m_settings, panel.isEmpty() ? std::nullopt : std::optional(panel),
                                            selected);
  });
  connect(view, &NotchRootView::quitRequested, this, [] { QCoreApplication::quit(); });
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
