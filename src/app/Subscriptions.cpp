/*
 * Joins the managers by chains that each have a value computed from current state, the signals
 * that make it be computed again, and a sink that acts on another manager. The chains hold raw
 * pointers and references taken from Parts, so the managers must outlive this object. Several
 * chains listen to the same isOpenChanged signal and read the active page as well, which makes the
 * order of page and open state matter to callers. The only state kept here beside the parts is the
 * pending return to the start page.
 */
#include "app/Subscriptions.h"

#include <QSet>
#include <algorithm>

#include "alerts/NotchAlertCenter.h"
#include "alerts/Reminders.h"
#include "alerts/SystemHUDManager.h"
#include "app/NotchWindowHost.h"
#include "app/PointerPolicy.h"
#include "core/Subscription.h"
#include "core/WorkQueue.h"
#include "home/QuickTimer.h"
#include "monitor/SamplingNeeds.h"
#include "notch/NotchController.h"
#include "notch/sides/SideItem.h"
#include "productivity/PomodoroManager.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace {
// The page id that both the tourOpen and dropReturn sinks test for.
const QString kDropActions = QStringLiteral("dropActions");
}  // namespace

Subscriptions::Subscriptions(Parts parts, QObject* parent) : QObject(parent), m_parts(std::move(parts)) {}

// Defined here because the header only forward-declares WorkItem, and unique_ptr needs the full
// type to delete it.
Subscriptions::~Subscriptions() = default;

void Subscriptions::followPresence() {
  // The alert center is a signal source here, so it is fetched at once, unlike the timer in
  // followRinging.
  NotchAlertCenter& alerts = m_parts.alerts();
  SystemHUDManager* hud = &m_parts.hud;
  Publisher<bool>([&alerts, hud] {
    const auto& current = alerts.current();
    return current && current->reminder.has_value() && !hud->state().has_value();
  })
      .on(&alerts, &NotchAlertCenter::currentChanged)
      .on(hud, &SystemHUDManager::stateChanged)
      .dropRepeats()
      .skipFirst()
      .sink(this, Delivery::nextTurn, [this](bool) { m_parts.policy.updateMouseInteractivity(); });
}

// Fetches the timer inside the sink, so subscribing alone does not make one. Opening quiets the
// bell but does not call setRang, and it is closing that clears the value with nullopt.
void Subscriptions::followRinging() {
  NotchController* c = &m_parts.controller;
  Publisher<bool>([c] { return c->isOpen(); })
      .on(c, &NotchController::isOpenChanged)
      .skipFirst()
      .dropRepeats()
      .sink(this, Delivery::immediate, [this](bool open) {
        QuickTimer& t = m_parts.timer();
        if (!t.rang()) return;
        t.quiet();
        if (open)
          m_parts.alerts().hide();
        else
          t.setRang(std::nullopt);
      });
}

// Calls step after each subscription is made, so the last name reported shows how far the launch
// has come. Call it once: nothing here stops a second call from subscribing everything again.
void Subscriptions::install(const std::function<void(const QString&)>& step) {
  NotchController* c = &m_parts.controller;
  AppSettings* s = &m_parts.settings;

  // The start page, whenever it is set while the panel is closed.
  Publisher<QString>([s] { return s->startPanel(); })
      .on(s, &AppSettings::startPanelChanged)
      .filter([](const QString& v) { return !v.isEmpty(); })
      .sink(this, Delivery::immediate, [c](const QString& page) {
        // An open panel keeps its page. The new start page is then used after the next close, when
        // returnToStartLater reads the setting afresh.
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
      .sink(this, Delivery::immediate, [this](bool hidden) { m_parts.windows.applyCaptureHiding(hidden); });
  step(QStringLiteral("launch captureHiding"));

  // The value depends on four properties, so each has its signal listed. Without one of them, the
  // detailed flag would stay stale until another signal fired.
  Publisher<bool>([c, s] { return wantsDetailedSampling(c->isOpen(), c->activeView(), s->homeWidgets(), s->homeRows()); })
      .on(c, &NotchController::isOpenChanged)
      .on(c, &NotchController::activeViewChanged)
      .on(s, &AppSettings::homeWidgetsChanged)
      .on(s, &AppSettings::homeRowsChanged)
      .dropRepeats()
      .sink(this, Delivery::immediate, [this](bool detailed) {
        if (m_parts.stats) m_parts.stats->setDetailed(detailed);
      });
  step(QStringLiteral("launch detailedSampling"));

  // Both sides go out together even when one has changed, because setSidesWant takes the needs of
  // the two as one value.
  Publisher<QList<SideItem>>([s] { return QList<SideItem>{s->sideLeft(), s->sideRight()}; })
      .on(s, &AppSettings::sideLeftChanged)
      .on(s, &AppSettings::sideRightChanged)
      .sink(this, Delivery::immediate, [this](const QList<SideItem>& sides) {
        if (m_parts.stats) m_parts.stats->setSidesWant(sideItem::sampled(sides));
      });
  step(QStringLiteral("launch sideSampling"));

  // Repeats are delivered too; the first delivery makes the reminders.
  Publisher<bool>([s] { return Reminders::wanted(*s); })
      .on(s, &AppSettings::remindStandChanged)
      .on(s, &AppSettings::remindWaterChanged)
      .on(s, &AppSettings::remindSleepChanged)
      .sink(this, Delivery::immediate, [this](bool on) { m_parts.reminders().update(on); });
  step(QStringLiteral("launch reminders"));

  // The tour's "open" gesture, unless a file or window drag opened the panel.
  Publisher<bool>([c] { return c->isOpen(); })
      .on(c, &NotchController::isOpenChanged)
      .filter([](bool open) { return open; })
      .sink(this, Delivery::immediate, [this, c](bool) {
        // The page is read when the open state is delivered, so code that opens the panel for a
        // drag must set the page first.
        const QString view = c->activeView();
        if (view == kDropActions || view == QLatin1String("snap")) return;
        m_parts.tour.performedIfOpen(QStringLiteral("open"));
      });
  step(QStringLiteral("launch tourOpen"));

  // The open state and the focus timer decide where the window takes the mouse.
  PomodoroManager* pomodoro = &m_parts.pomodoro;
  // The pair only names what is watched. The sink ignores its values, and the policy is called
  // without arguments.
  Publisher<std::pair<bool, bool>>([c, pomodoro] { return std::pair{c->isOpen(), pomodoro->running()}; })
      .on(c, &NotchController::isOpenChanged)
      .on(pomodoro, &PomodoroManager::runningChanged)
      .sink(this, Delivery::nextTurn,
            [this](const std::pair<bool, bool>&) { m_parts.policy.updateMouseInteractivity(); });
  step(QStringLiteral("launch interactivity"));

  // A panel closed on the drop-actions page returns to the page before it.
  Publisher<bool>([c] { return c->isOpen(); })
      .on(c, &NotchController::isOpenChanged)
      .sink(this, Delivery::nextTurn, [this, c](bool open) {
        // The page is checked when the sink runs, so one chosen since the panel closed is left
        // alone. If a start page is set, the delayed return can still replace the page restored
        // here.
        if (!open && c->activeView() == kDropActions) c->setActiveView(m_parts.routing.viewBeforeDrop());
      });
  step(QStringLiteral("launch dropReturn"));

  // A focus phase ended: the panel opens on the focus timer and stays open
  // until the pointer has been over it.
  Publisher<int>([pomodoro] { return pomodoro->finishSignal(); })
      .on(pomodoro, &PomodoroManager::finishSignalChanged)
      .skipFirst()
      .sink(this, Delivery::nextTurn, [this, c](int) {
        m_parts.policy.setDoneAcknowledged(false);
        // The page is set before the panel opens because the sinks of isOpenChanged, such as
        // detailedSampling and tourOpen, read the active page and would otherwise see the previous
        // one.
        c->setActiveView(QStringLiteral("pomodoro"));
        if (!c->isOpen()) c->setIsOpen(true);
      });
  step(QStringLiteral("launch focusEnd"));
}

// Drops any wait still running on every call, so opening cancels the return and each close starts
// a full wait. Closed at 0 s, reopened at 15 s and closed again at 18 s, the panel returns at 38
// s, not at 20 s.
void Subscriptions::returnToStartLater(bool isOpen) {
  m_backToStart.reset();
  if (isOpen) return;
  m_backToStart = m_parts.queue.after(kBackToStart, [this] {
    // Cleared first, so that hasBackToStart() turns false once the wait is over.
    m_backToStart.reset();
    // Read when the wait ends, so a start page changed in the meantime is the one used, and an
    // empty one leaves the page as it is.
    const QString start = m_parts.settings.startPanel();
    if (!m_parts.controller.isOpen() && !start.isEmpty()) m_parts.controller.setActiveView(start);
  });
}

bool Subscriptions::wantsDetailedSampling(bool isOpen, const QString& activeView, const QList<HomeWidget>& widgets,
                                          int homeRows) {
  if (!isOpen) return false;
  if (activeView == QLatin1String("stats")) return true;
  if (activeView != QLatin1String("home")) return false;
  // The board has four widgets to a row: with homeRows 2 only the first 8 count, and a network
  // widget at index 8 is ignored. The clamp matters because mid() with a negative length would
  // take the whole list.
  const QList<HomeWidget> board = widgets.mid(0, std::max(0, homeRows) * 4);
  return board.contains(HomeWidget::system) || board.contains(HomeWidget::network);
}

}  // namespace pebra
