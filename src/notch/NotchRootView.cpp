/*
 * Gathers the managers' state into one NotchInputs snapshot, has NotchForm compute a form from it
 * and publishes both through m_form. Manager signals lead to recompute(), which drops a snapshot
 * equal to the last one. Requests from the QML go the other way: contentMeasured(), runAction()
 * and triggerMenu() act on the controller or emit signals for others to carry out. The controller,
 * HUD, alerts and timer sit in QPointers that turn null when their object is destroyed, so they
 * are tested at each use; the settings fall back to the shared instance and are used without a
 * test.
 */
#include "notch/NotchRootView.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QJsonValue>

#include "alerts/NotchAlertCenter.h"
#include "alerts/SystemHUDManager.h"
#include "core/LanguageWatch.h"
#include "core/Localization.h"
#include "home/QuickTimer.h"
#include "media/MediaPage.h"
#include "media/NowPlayingManager.h"
#include "notch/NotchController.h"
#include "notch/strips/ActionRunner.h"
#include "productivity/PomodoroManager.h"
#include "monitor/SystemStatsManager.h"
#include "services/CalendarManager.h"
#include "settings/AppSettings.h"
#include "shelf/DropActionsController.h"
#include "snapping/SnapController.h"
#include "snapping/SnapLayout.h"

namespace pebra {

namespace {

// Accepts two shapes: a whole button object, whose action lies under "action", or the bare action
// itself. Both "action" and "symbol" must be present for the first reading; an object with just
// one of them is parsed as a bare action. The result is empty when fromJson() yields no action.
std::optional<NotchAction> actionFrom(const QVariant& v) {
  const QJsonValue json = QJsonValue::fromVariant(v);
  if (json.isObject() && json.toObject().contains(QStringLiteral("action")) &&
      json.toObject().contains(QStringLiteral("symbol")))
    return NotchAction::fromJson(json.toObject().value(QStringLiteral("action")));
  return NotchAction::fromJson(json);
}

QVariantMap entry(const QString& kind, const QString& id, const QString& title) {
  return {{QStringLiteral("kind"), kind}, {QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}

}  // namespace

NotchRootView::NotchRootView(const Models& models, QSizeF closedSize, bool hasNotch, qreal barProtrude,
                             QObject* parent)
    : QObject(parent),
      m_controller(models.controller),
      m_settings(models.settings ? models.settings : &AppSettings::shared()),
      m_sources(models.sources),
      m_hud(models.hud),
      m_alerts(models.alerts),
      m_timer(models.timer ? models.timer : &QuickTimer::shared()),
      m_dropActions(models.dropActions),
      m_snap(models.snap),
      m_form(new NotchFormModel(closedSize, hasNotch, barProtrude, this)) {
  if (m_controller) {
    connect(m_controller, &NotchController::isOpenChanged, this, &NotchRootView::recompute);
    connect(m_controller, &NotchController::activeViewChanged, this, &NotchRootView::recompute);
    // Pinning is not part of NotchInputs; it changes the title of the menu's pin entry, so the
    // menu is announced and the form left alone.
    connect(m_controller, &NotchController::pinnedChanged, this, &NotchRootView::menuChanged);
  }
  if (m_sources.nowPlaying) {
    // Seeded with the current title, so a first infoChanged for the same track does not count as a
    // title change.
    m_lastTitle = m_sources.nowPlaying->info().title;
    connect(m_sources.nowPlaying, &NowPlayingManager::infoChanged, this, &NotchRootView::onInfoChanged);
  }
  if (m_sources.pomodoro)
    connect(m_sources.pomodoro, &PomodoroManager::runningChanged, this, &NotchRootView::recompute);
  connect(m_settings, &AppSettings::hasSidesChanged, this, &NotchRootView::recompute);
  connect(m_settings, &AppSettings::showPomodoroControlsChanged, this, &NotchRootView::recompute);
  connect(m_settings, &AppSettings::bottomButtonsChanged, this, &NotchRootView::recompute);
  connect(m_settings, &AppSettings::homeRowsChanged, this, &NotchRootView::recompute);
  connect(m_settings, &AppSettings::waveformStyleRawChanged, this, &NotchRootView::waveformStyleChanged);
  // Both the page title and the menu's titles are looked up when read, so a language change needs
  // just the signals that make bindings read again.
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, [this] {
    m_form->retitle();
    emit menuChanged();
  });
  if (m_hud) connect(m_hud, &SystemHUDManager::stateChanged, this, &NotchRootView::recompute);
  if (m_alerts) connect(m_alerts, &NotchAlertCenter::currentChanged, this, &NotchRootView::recompute);
  if (m_timer) connect(m_timer, &QuickTimer::endChanged, this, &NotchRootView::recompute);

  // Comes after m_form is built, since readInputs() takes the closed size, hasNotch and
  // barProtrude from it. The first form has no earlier state to move from, so it is set without a
  // spring.
  const NotchInputs inputs = readInputs();
  m_form->set(inputs, NotchForm::compute(inputs), std::nullopt);
}

NotchController* NotchRootView::controller() const { return m_controller; }
DropActionsController* NotchRootView::dropActions() const { return m_dropActions; }
SnapController* NotchRootView::snap() const { return m_snap; }
SystemHUDManager* NotchRootView::hud() const { return m_hud; }
NotchAlertCenter* NotchRootView::alerts() const { return m_alerts; }
QuickTimer* NotchRootView::timer() const { return m_timer; }
CalendarManager* NotchRootView::calendar() const { return m_sources.calendar; }

QString NotchRootView::waveformStyle() const { return MediaPage::waveformStyle(m_settings->waveformStyleRaw()); }

SystemStatsManager* NotchRootView::systemStats() const { return qobject_cast<SystemStatsManager*>(m_sources.stats); }

// Builds a full snapshot from current values instead of patching the last one, so it does not
// matter which signal asked for it. Fields of a missing manager show the idle state. A value that
// should affect the form has to be read here, and its change signal connected to recompute() in
// the constructor.
NotchInputs NotchRootView::readInputs() const {
  NotchInputs in;
  if (m_controller) {
    in.isOpen = m_controller->isOpen();
    in.activeView = m_controller->activeView();
  }
  in.closedSize = QSizeF(m_form->closedWidth(), m_form->closedHeight());
  in.hasNotch = m_form->hasNotch();
  in.hudSet = m_hud && m_hud->state().has_value();
  if (m_alerts && m_alerts->current()) {
    in.alertSet = true;
    in.alertIsReminder = m_alerts->current()->reminder.has_value();
  }
  in.pomodoroRunning = m_sources.pomodoro && m_sources.pomodoro->running();
  in.showPomodoroControls = m_settings->showPomodoroControls();
  in.timerSet = m_timer && m_timer->end().has_value();
  in.isPlaying = m_sources.nowPlaying && m_sources.nowPlaying->info().isPlaying;
  in.hasSides = m_settings->hasSides();
  in.bottomButtonCount = int(m_settings->bottomButtons().size());
  in.homeRows = m_settings->homeRows();
  in.openContentH = m_openContentH;
  in.barProtrude = m_form->barProtrude();
  return in;
}

void NotchRootView::recompute() {
  const NotchInputs next = readInputs();
  if (next == m_form->inputs()) return;
  // The animation is chosen from the old and new inputs; the old ones are still in m_form here,
  // because arguments are evaluated before set() replaces them.
  m_form->set(next, NotchForm::compute(next), NotchForm::animation(m_form->inputs(), next));
}

// Connected only when nowPlaying exists, hence no null test. A pause keeps the title, so it
// reaches recompute() without sending the artwork again.
void NotchRootView::onInfoChanged() {
  const QString title = m_sources.nowPlaying->info().title;
  if (title != m_lastTitle) {
    m_lastTitle = title;
    updateColor();
  }
  recompute();
}

void NotchRootView::setArtworkColor(const QColor& color) {
  // An equal colour ends here, so a binding that writes back what it read cannot loop.
  if (color == m_artworkColor) return;
  m_artworkColor = color;
  emit artworkColorChanged();
}

// Splits a measured height into up to two results, each optional: one for the controller's open
// panel, one for the content height kept here. The latter is itself an input of the form, so it
// goes through recompute(). An empty result leaves the stored value as it was.
void NotchRootView::contentMeasured(qreal height) {
  if (!m_controller) return;
  const NotchForm::Measured m = NotchForm::contentMeasured(height, m_controller->isOpen(),
                                                           m_controller->activeView(), m_openContentH,
                                                           m_settings->homeRows());
  if (m.openPanelHeight) m_controller->setOpenPanelHeight(*m.openPanelHeight);
  if (m.openContentH) {
    m_openContentH = *m.openContentH;
    recompute();
  }
}

void NotchRootView::updateColor() {
  if (!m_sources.nowPlaying) {
    emit artworkChanged(QByteArray(), false, QString());
    return;
  }
  const NowPlayingInfo& info = m_sources.nowPlaying->info();
  // The key joins title and artist with nothing between them: "Song" and "Band" give "SongBand".
  emit artworkChanged(info.artworkBytes(), info.hasArtwork(), info.title + info.artist);
}

bool NotchRootView::isSelected(const NotchAction& action, const QString& activeView, bool pinned) {
  switch (action.kind()) {
    case NotchAction::Kind::openView: return action.payload() == activeView;
    case NotchAction::Kind::togglePin: return pinned;
    default: return false;
  }
}

bool NotchRootView::isSelected(const QVariant& button) const {
  const std::optional<NotchAction> action = actionFrom(button);
  if (!action || !m_controller) return false;
  return isSelected(*action, m_controller->activeView(), m_controller->pinned());
}

void NotchRootView::openFromActivity() {
  if (m_controller && !m_controller->isOpen()) m_controller->setIsOpen(true);
}

void NotchRootView::answer(const QString& kind, bool done) {
  if (m_alerts) m_alerts->answer(kind, done);
}

void NotchRootView::runAction(const QVariant& action) {
  const std::optional<NotchAction> a = actionFrom(action);
  if (!a) return;
  // Reported before it runs, so directly connected listeners still see the state from before the
  // action. Without a controller it is reported but not run.
  emit actionRequested(*a);
  if (m_controller) ActionRunner::run(*a, *m_controller);
}

// Built anew on each read, with titles in the current language and the pin title chosen by the
// pinned state. The ids must match those triggerMenu() tests for.
QVariantList NotchRootView::menu() const {
  QVariantList out;
  const bool pinned = m_controller && m_controller->pinned();
  out << entry(QStringLiteral("button"), QStringLiteral("pin"),
               L(pinned ? QStringLiteral("menu.unpin") : QStringLiteral("action.togglePin")));
  out << entry(QStringLiteral("button"), QStringLiteral("lock"), L(QStringLiteral("action.lockKeyboard")));
  out << entry(QStringLiteral("button"), QStringLiteral("refresh"), L(QStringLiteral("action.refresh")));
  QVariantMap windows = entry(QStringLiteral("submenu"), QStringLiteral("windows"),
                              L(QStringLiteral("settings.tab.windows")));
  QVariantList layouts;
  for (const QList<SnapLayout>& group : snapLayout::groups()) {
    // Added before a group, never after one, so no divider ends the list: groups of 2 and 3
    // layouts give 2 + 1 + 3 = 6 entries.
    if (!layouts.isEmpty()) layouts << entry(QStringLiteral("divider"), QString(), QString());
    for (SnapLayout layout : group)
      layouts << entry(QStringLiteral("button"), QStringLiteral("snap.") + enumName::rawValue(layout),
                       L(snapLayout::titleKey(layout)));
  }
  // The map stores a copy of the list, so this has to follow the loop that fills it.
  windows.insert(QStringLiteral("entries"), layouts);
  out << windows;
  out << entry(QStringLiteral("divider"), QString(), QString());
  out << entry(QStringLiteral("button"), QStringLiteral("settings"), L(QStringLiteral("menu.settings")));
  out << entry(QStringLiteral("button"), QStringLiteral("support"), L(QStringLiteral("menu.support")));
  out << entry(QStringLiteral("button"), QStringLiteral("quit"), L(QStringLiteral("menu.quit")));
  return out;
}

// An id that matches no branch, such as a divider's empty one, does nothing.
void NotchRootView::triggerMenu(const QString& id) {
  if (id == QLatin1String("pin")) {
    if (m_controller) m_controller->togglePin();
  } else if (id == QLatin1String("lock")) {
    // The panel is closed before the lock is requested.
    if (m_controller) m_controller->close();
    emit lockKeyboardRequested();
  } else if (id == QLatin1String("refresh")) {
    if (NowPlayingManager* np = NowPlayingManager::shared()) np->refresh();
  } else if (id.startsWith(QLatin1String("snap."))) {
    // mid(5) drops the five characters of "snap.", and a name that is no known layout emits
    // nothing.
    if (const auto layout = enumName::fromRaw<SnapLayout>(id.mid(5))) emit snapRequested(enumName::rawValue(*layout));
  } else if (id == QLatin1String("settings")) {
    emit settingsRequested(m_controller ? m_controller->activeView() : QString(), QString());
  } else if (id == QLatin1String("support")) {
    emit settingsRequested(QString(), QStringLiteral("about"));
  } else if (id == QLatin1String("quit")) {
    emit quitRequested();
    // Queued, so quitting waits until this call has returned to the event loop and direct
    // receivers of quitRequested have finished.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
  }
}

}  // namespace pebra
