/*
 * Opens and closes the popover of one reading at a time. Opening builds a fresh window around the
 * QML page, places it by the anchor, shapes and shows it, then tells the sampling service and
 * starts listening for presses; closing undoes this and remembers which reading closed and when.
 * That record lets the next toggle tell a new click from the one that has just closed the popover.
 * The QML engine is made once and shared by successive windows.
 */
#include "monitor/MonitorPanel.h"

#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickItem>
#include <cmath>

#include "core/Moments.h"
#include "core/Qml.h"
#include "media/SourceApp.h"
#include "monitor/SystemStatsManager.h"
#include "notch/surface/ClickThroughHostingView.h"
#include "notch/surface/NotchShapes.h"
#include "platform/AppLauncher.h"
#include "platform/CaptureHiding.h"
#include "platform/DesktopApps.h"
#include "platform/PointerMonitor.h"
#include "platform/StatusTray.h"
#include "platform/X11WindowShaper.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"

namespace pebra {

namespace {

constexpr Qt::WindowFlags kFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                   Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus;

}  // namespace

MonitorPanel::MonitorPanel(AppSettings& settings, SystemStatsManager& stats)
    : MonitorPanel(settings, stats, Environment()) {}

MonitorPanel::MonitorPanel(AppSettings& settings, SystemStatsManager& stats, Environment env)
    : m_settings(settings), m_stats(stats), m_env(std::move(env)) {}

MonitorPanel::~MonitorPanel() {
  close();
  m_engine.reset();
}

double MonitorPanel::now() const { return m_env.now ? m_env.now() : steadySeconds(); }

// Made at the first opening and kept for later ones. The icon provider goes in before a page
// loads, since the tool row refers to its icons by URL.
QQmlEngine& MonitorPanel::engine() {
  if (!m_engine) {
    m_engine = std::make_unique<QQmlEngine>();
    sourceApp::installIconProvider(m_engine.get());
  }
  return *m_engine;
}

const QList<QStringList>& MonitorPanel::toolCandidates() {
  static const QList<QStringList> candidates = {
      {QStringLiteral("gnome-system-monitor"), QStringLiteral("org.gnome.SystemMonitor"),
       QStringLiteral("org.kde.plasma-systemmonitor"), QStringLiteral("htop")},
      {QStringLiteral("org.gnome.Logs")},
      {QStringLiteral("org.gnome.Terminal"), QStringLiteral("org.kde.konsole"), QStringLiteral("debian-xterm")},
      {QStringLiteral("hardinfo")},
  };
  return candidates;
}

// Within a group the first id that is found wins and the rest are skipped; a group with no match
// adds nothing, so the row can be shorter than the candidate list.
QList<MonitorPanel::Tool> MonitorPanel::findTools() {
  QList<Tool> tools;
  for (const QStringList& ids : toolCandidates()) {
    for (const QString& id : ids) {
      const std::optional<platform::DesktopApp> app = platform::Apps::get().find(id);
      if (!app) continue;
      tools.append({id, app->name});
      break;
    }
  }
  return tools;
}

QVariantList MonitorPanel::toolList() const {
  QVariantList list;
  for (const Tool& t : m_tools)
    list.append(QVariantMap{{QStringLiteral("id"), t.id},
                            {QStringLiteral("name"), t.name},
                            {QStringLiteral("icon"), sourceApp::iconUrl(t.id)}});
  return list;
}

QRectF MonitorPanel::place(QSizeF size, const QRectF& anchor, const QList<platform::ScreenInfo>& screens) {
  const platform::ScreenInfo* screen = nullptr;
  for (const platform::ScreenInfo& s : screens) {
    // An empty rectangle intersects nothing, so an anchor without area is matched by its corner
    // instead.
    if (QRectF(s.geometry).intersects(anchor) ||
        (anchor.isEmpty() && QRectF(s.geometry).adjusted(0, 0, 1, 1).contains(anchor.topLeft()))) {
      screen = &s;
      break;
    }
  }
  if (!screen && !screens.isEmpty()) screen = &screens.first();
  const QRectF visible = screen ? QRectF(screen->availableGeometry) : QRectF(anchor.x(), anchor.y(), 0, 0);
  const qreal w = size.width();
  const qreal h = size.height();
  // Centred on the anchor, then held inside the edges. On a visible area from 0 to 1920, a 290-pt
  // popover for an anchor centred at 1900 would start at 1755 and is moved to 1622. The right edge
  // is applied last and wins when both cannot be met.
  qreal x = std::max(visible.left() + kInset, anchor.center().x() - w / 2);
  x = std::min(visible.right() - w - kInset, x);
  const bool lowerHalf = screen && anchor.center().y() > QRectF(screen->geometry).center().y();
  const qreal y = lowerHalf ? anchor.top() - h - kGap : anchor.bottom() + kGap;
  return {x, y, w, h};
}

void MonitorPanel::toggle(Reading reading, const QRectF& anchor) {
  // The record is dropped after this close, so a quick third click opens the popover again instead
  // of meeting the guard below.
  if (m_shown == reading) {
    close();
    m_closed.reset();
    return;
  }
  // A press can close the popover before its click arrives here, and without this test that click
  // would reopen it. Closed at 10.00 and clicked at 10.10, it stays closed; the record is then
  // used up, so a click at 10.15 opens it. Another reading's popover may be open at this point,
  // hence the close().
  if (m_closed && m_closed->reading == reading && now() - m_closed->at < kReopenGuard) {
    close();
    m_closed.reset();
    return;
  }
  // Must come before m_shown is set, because close() records and clears that field.
  close();
  m_shown = reading;
  m_tools = findTools();
  emit toolsChanged();

  auto* window = new ClickThroughHostingView;
  window->setFlags(kFlags);
  window->setProperty("_q_showWithoutActivating", true);
  const bool translucent = window->seeThroughWhenComposited();
  window->load(engine(), qmlFile(QStringLiteral("monitor"), QStringLiteral("MonitorPanelView")),
               {{QStringLiteral("stats"), QVariant::fromValue<QObject*>(&m_stats)},
                {QStringLiteral("reading"), enumName::rawValue(reading)},
                {QStringLiteral("panel"), QVariant::fromValue<QObject*>(this)}});
  // The width is fixed and the height follows the loaded page, rounded up to whole points; 200
  // serves when there is no root item.
  QSizeF fit(kWidth, 200);
  if (QQuickItem* root = window->rootItem()) fit = QSizeF(kWidth, std::max<qreal>(1, std::ceil(root->implicitHeight())));
  const QRectF frame = place(fit, anchor, platform::SystemScreens::get().screens());
  window->setGeometry(frame.toAlignedRect());
  // Creates the native window without showing it, so that the hints, shape and capture setting are
  // applied before it first appears.
  window->create();
  auto& shaper = platform::WindowShaping::get();
  shaper.setPanelHints(*window);
  const QRect all(QPoint(0, 0), window->size());
  // Without translucency the rounded corners have to be cut out of the window's shape; otherwise
  // the full rectangle is kept.
  if (translucent) {
    shaper.setBoundingShape(*window, QRegion(all));
  } else {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(all), kRadius, kRadius);
    shaper.setBoundingShape(*window, filledRegion(outline));
  }
  platform::WindowCapture::get().setHidden(*window, m_settings.hideFromCapture());
  window->show();
  window->raise();
  m_window = window;
  m_anchor = anchor;
  m_openedAt = now();
  emit shownChanged();
  m_stats.setPanelOpen(true);

  platform::PointerMonitor* pointer = m_env.pointer ? m_env.pointer() : nullptr;
  // Connected last, once the window, anchor and opening time that pressed() reads are set.
  if (pointer) m_monitors.append(connect(pointer, &platform::PointerMonitor::pressed, this, &MonitorPanel::pressed));
}

void MonitorPanel::pressed() {
  if (!m_window) return;
  platform::PointerMonitor* pointer = m_env.pointer ? m_env.pointer() : nullptr;
  if (!pointer) return;
  const QPointF at = pointer->position();
  if (QRectF(m_window->geometry()).contains(at)) return;
  // The press of the click that opened it: a host that draws the items may
  // tell of the click before the press is seen here.
  if (now() - m_openedAt < kReopenGuard && m_anchor.adjusted(-2, -4, 2, 4).contains(at)) return;
  platform::StatusTray& tray = m_env.tray ? *m_env.tray : platform::Tray::get();
  // A press on one of our own icons is left to the click that follows, which toggles or switches
  // the popover.
  if (tray.ownIconAt(at.toPoint())) return;
  close();
}

void MonitorPanel::close() {
  if (!m_window) return;
  if (m_shown) m_closed = Closed{*m_shown, now()};
  for (const QMetaObject::Connection& c : m_monitors) disconnect(c);
  m_monitors.clear();
  // The fields are cleared before the window is hidden and the signal sent, so a nested close()
  // returns at once and listeners already find nothing shown.
  ClickThroughHostingView* window = m_window;
  m_window = nullptr;
  m_shown.reset();
  window->hide();
  // The detail page leaves the screen now; it goes, with its window, once
  // the event that closed it (a click in it, maybe) has been handled.
  if (QQuickItem* root = window->takeRootItem()) {
    root->setVisible(false);
    root->deleteLater();
  }
  window->deleteLater();
  emit shownChanged();
  m_stats.setPanelOpen(false);
}

void MonitorPanel::openSettings() {
  // Listeners to shownChanged run inside close() and could delete this panel, so it is checked
  // before its members are used again.
  QPointer<MonitorPanel> self(this);
  close();
  if (!self) return;
  if (m_env.showSettings) m_env.showSettings();
  else SettingsWindowController::shared().show(m_settings, std::nullopt, SettingsTab::menuBar);
}

// Only ids in the current row are launched; others are ignored.
void MonitorPanel::launch(const QString& id) {
  for (const Tool& t : m_tools)
    if (t.id == id) platform::Launcher::get().launch(id);
}

}  // namespace pebra
