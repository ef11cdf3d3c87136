/*
 * Decides what the notch shows and how large its outline is, purely from a snapshot of inputs.
 * compute first settles which states hold, then picks the content, size, radii and shadow from
 * them. contentMeasured feeds a page's measured height back towards the next snapshot, and
 * animation runs compute on two snapshots to choose a spring for the change between them. Apart
 * from the fixedSize overload that reads the stored home rows, sizes depend on the arguments
 * alone.
 */
#include "notch/NotchForm.h"

#include <QtMath>
#include <algorithm>

#include "core/Localization.h"
#include "notch/strips/NotchButton.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace notchContent {
QString name(NotchContent content) {
  switch (content) {
    case NotchContent::dropActions: return QStringLiteral("dropActions");
    case NotchContent::snap: return QStringLiteral("snap");
    case NotchContent::openPanel: return QStringLiteral("openPanel");
    case NotchContent::hud: return QStringLiteral("hud");
    case NotchContent::alert: return QStringLiteral("alert");
    case NotchContent::focusTimer: return QStringLiteral("focusTimer");
    case NotchContent::countdown: return QStringLiteral("countdown");
    case NotchContent::media: return QStringLiteral("media");
    case NotchContent::sides: return QStringLiteral("sides");
    case NotchContent::bare: return QStringLiteral("bare");
  }
  return QStringLiteral("bare");
}
}  // namespace notchContent

namespace {

// These two pages take their height from openContentH, so fixedSize has no answer for them.
bool isMeasuredPage(const QString& id) {
  return id == QLatin1String("dropActions") || id == QLatin1String("snap");
}

}  // namespace

NotchForm NotchForm::compute(const NotchInputs& in) {
  NotchForm f;
  const bool open = in.isOpen;
  const bool closed = !open;
  const qreal w = in.closedSize.width();
  const qreal h = in.closedSize.height();

  // The order matters: the HUD suppresses an alert, and isAsking builds on the settled isAlert.
  f.isHUD = closed && in.hudSet;
  f.isAlert = closed && !f.isHUD && in.alertSet;
  f.isAsking = f.isAlert && in.alertIsReminder;
  f.isDropActions = open && in.activeView == QLatin1String("dropActions");
  f.isSnap = open && in.activeView == QLatin1String("snap");
  f.isMedia = open && in.activeView == QLatin1String("media");
  // This flag can hold while a HUD, an alert or the focus timer is showing; the content chain
  // below decides which is seen. isSides, in contrast, excludes every rival itself.
  f.isTimerActivity = closed && in.timerSet;
  f.isSides = closed && in.hasSides && !f.isHUD && !f.isAlert && !in.pomodoroRunning && !f.isTimerActivity &&
              !in.isPlaying;
  f.hasBar = open && !f.isDropActions && !f.isSnap && in.bottomButtonCount > 0;

  const bool focus = closed && in.pomodoroRunning;
  const bool playing = closed && in.isPlaying;

  // The first match wins, so a closed notch with both a running focus timer and playing media
  // shows the timer.
  if (f.isDropActions) f.content = NotchContent::dropActions;
  else if (f.isSnap) f.content = NotchContent::snap;
  else if (open) f.content = NotchContent::openPanel;
  else if (f.isHUD) f.content = NotchContent::hud;
  else if (f.isAlert) f.content = NotchContent::alert;
  else if (focus) f.content = NotchContent::focusTimer;
  else if (f.isTimerActivity) f.content = NotchContent::countdown;
  else if (playing) f.content = NotchContent::media;
  else if (f.isSides) f.content = NotchContent::sides;
  else f.content = NotchContent::bare;

  // Width: the alert is tested before the HUD, which is fine because the two
  // exclude each other.
  const std::optional<QSizeF> fixed = open ? fixedSize(in.activeView, in.homeRows) : std::nullopt;
  // The branches for closed states follow the content's priority, so width and content agree. The
  // focus timer's 304 or 144 is twice the pomodoroSideWidth set below (152 or 72); change them
  // together.
  if (f.isDropActions) f.panelWidth = kDropActionsWidth;
  else if (f.isSnap) f.panelWidth = kSnapWidth;
  else if (open) f.panelWidth = fixed ? fixed->width() : kPageWidth;
  else if (f.isAlert) f.panelWidth = in.hasNotch ? w + 184 : 340;
  else if (f.isHUD) f.panelWidth = in.hasNotch ? w + 96 : 290;
  else if (focus) f.panelWidth = w + (in.showPomodoroControls ? 304 : 144);
  else if (f.isTimerActivity) f.panelWidth = w + 148;
  else if (playing) f.panelWidth = w + 100;
  else if (f.isSides) f.panelWidth = w + 156;
  else f.panelWidth = w;

  // The extra heights add up: a reminder alert on a screen with a notch gets h + 32 + 42 = h + 74,
  // a plain alert without a notch just h.
  if (f.isHUD) f.panelHeight = in.hasNotch ? h + 44 : 47;
  else if (f.isAlert) f.panelHeight = h + (in.hasNotch ? 32 : 0) + (f.isAsking ? 42 : 0);
  else if (closed) f.panelHeight = h;
  else if (f.isDropActions || f.isSnap) f.panelHeight = in.openContentH;
  else f.panelHeight = fixed ? fixed->height() : kDefaultPageHeight;

  // An ordinary 292-high page with a 32-deep bar becomes 324 high in all; panelHeight itself stays
  // 292.
  f.height = f.panelHeight + (f.hasBar ? in.barProtrude : 0);

  // The width is set even without a bar; a barHeight of 0 marks its absence.
  f.outline.barWidth = barWidth(in.bottomButtonCount);
  f.outline.barHeight = f.hasBar ? in.barProtrude : 0;
  f.outline.topRadius = open ? 22 : 10;
  if (open) f.outline.panelBottomRadius = 26;
  else if (f.isHUD) f.outline.panelBottomRadius = 24;
  else if (f.isAsking) f.outline.panelBottomRadius = 22;
  else if (f.isAlert && in.hasNotch) f.outline.panelBottomRadius = 18;
  else f.outline.panelBottomRadius = 10;
  f.outline.outer = kOuter;
  f.outline.inner = kInner;

  f.shadowOpacity = open ? kShadowOpacity : 0;
  f.pomodoroSideWidth = in.showPomodoroControls ? 152 : 72;
  return f;
}

std::optional<QSizeF> NotchForm::fixedSize(const QString& id, int homeRows) {
  if (isMeasuredPage(id)) return std::nullopt;
  if (id == QLatin1String("home")) {
    if (homeRows == 1) return QSizeF(kPageWidth, 180);
    // Each row past the second adds 113: two rows give 292, three give 405. A single row has its
    // own height above.
    return QSizeF(kPageWidth, 292 + 113 * (homeRows - 2));
  }
  static const QStringList tall = {QStringLiteral("notes"), QStringLiteral("tasks"), QStringLiteral("clipboard"),
                                   QStringLiteral("tray"), QStringLiteral("photos")};
  if (tall.contains(id)) return QSizeF(kPageWidth, kTallPageHeight);
  // Unknown ids also end up here, so the result is empty only for the two measured pages.
  return QSizeF(kPageWidth, kDefaultPageHeight);
}

std::optional<QSizeF> NotchForm::fixedSize(const QString& id) {
  return fixedSize(id, AppSettings::shared().homeRows());
}

qreal NotchForm::barWidth(int buttons) {
  // A negative count is treated as 0, which gives 20; three buttons give 174 + 4 + 20 = 198.
  const int n = std::max(buttons, 0);
  return 58.0 * n + 2.0 * std::max(n - 1, 0) + 20;
}

QString NotchForm::viewTitle(const QString& id) {
  if (id == QLatin1String("snap")) return L(QStringLiteral("panel.snap"));
  // An empty id is titled as the home page.
  return NotchAction::pageTitle(id.isEmpty() ? QStringLiteral("home") : id);
}

NotchForm::Measured NotchForm::contentMeasured(qreal height, bool isOpen, const QString& activeView,
                                               qreal openContentH, int homeRows) {
  Measured m;
  // Written as a negated comparison so that NaN is rejected along with zero and negative heights.
  if (!isOpen || !(height > 0)) return m;
  const std::optional<QSizeF> fixed = fixedSize(activeView, homeRows);
  if (!fixed) {
    m.openPanelHeight = std::max(height, kMinMeasuredPanelHeight);
    // The raw height is stored, not the clamped one: measuring 150 against a stored 256 gives a
    // panel height of 200 and a content height of 150. A difference of 0.5 or less leaves the
    // stored value alone.
    if (qAbs(height - openContentH) > kMeasureThreshold) m.openContentH = height;
  } else {
    // On a fixed page the measurement only triggers the update; its value is not used.
    m.openPanelHeight = fixed->height();
  }
  return m;
}

std::optional<NotchSpring> NotchForm::animation(const NotchInputs& before, const NotchInputs& after) {
  // Tested first because opening or closing also flips many of the flags below. Opening may
  // overshoot slightly (damping 0.8), closing does not (1.0).
  if (before.isOpen != after.isOpen) return after.isOpen ? kSizeSpring : kCloseSpring;
  const NotchForm a = compute(before);
  const NotchForm b = compute(after);
  // Every entry leads to the same spring, so their order has no effect on the result. Playing and
  // the focus timer are compared as inputs, so a change counts even while a HUD covers them.
  const bool watched[] = {
      (!before.isOpen && before.isPlaying) != (!after.isOpen && after.isPlaying),
      (!before.isOpen && before.pomodoroRunning) != (!after.isOpen && after.pomodoroRunning),
      a.isTimerActivity != b.isTimerActivity,
      a.isHUD != b.isHUD,
      a.isSides != b.isSides,
      a.isAlert != b.isAlert,
      a.isAsking != b.isAsking,
      a.isDropActions != b.isDropActions,
  };
  for (bool changed : watched)
    if (changed) return kSizeSpring;
  // Reached only if no watched flag changed: moving from media to snap uses the page spring,
  // whereas moving to drop actions has already returned the size spring.
  if (before.activeView != after.activeView) return kPageSpring;
  if (before.homeRows != after.homeRows) return kPageSpring;
  // Other differences, such as a new openContentH alone, get no spring.
  return std::nullopt;
}

}  // namespace pebra
