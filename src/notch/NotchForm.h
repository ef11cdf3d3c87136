#pragma once

#include <QSizeF>
#include <QString>
#include <optional>

#include "notch/surface/NotchShapes.h"

namespace pebra {

// What the notch shows, in priority order: the first that applies wins.
enum class NotchContent { dropActions, snap, openPanel, hud, alert, focusTimer, countdown, media, sides, bare };

namespace notchContent {
// "dropActions", "snap", "openPanel", "hud", "alert", "focusTimer",
// "countdown", "media", "sides", "bare".
QString name(NotchContent content);
}  // namespace notchContent

// The state the notch's form is decided from: a plain snapshot of the models.
struct NotchInputs {
  bool isOpen = false;
  QString activeView;
  QSizeF closedSize;           // the closed-notch rectangle, w × h
  bool hasNotch = false;       // the screen has a camera housing
  bool hudSet = false;         // the volume or brightness indicator has a state
  bool alertSet = false;       // an alert is current
  bool alertIsReminder = false;  // the current alert asks for an answer
  bool pomodoroRunning = false;
  bool showPomodoroControls = true;
  bool timerSet = false;       // a countdown has an end
  bool isPlaying = false;
  bool hasSides = false;       // either side item is not none
  int bottomButtonCount = 0;
  int homeRows = 2;
  qreal openContentH = 256;    // measured height of the drop-actions and snap pages
  qreal barProtrude = 32;      // depth of the bottom bar's tab below the panel

  bool operator==(const NotchInputs&) const = default;
};

// A spring given as response (seconds) and damping fraction.
struct NotchSpring {
  double response = 0;
  double dampingFraction = 0;
  bool operator==(const NotchSpring&) const = default;
};

// The form of the notch computed from its inputs: which content, the
// outline's size and the OpenPanelShape parameters.
struct NotchForm {
  static constexpr qreal kPageWidth = 920;
  static constexpr qreal kDropActionsWidth = 980;
  static constexpr qreal kSnapWidth = 868;
  static constexpr qreal kDefaultPageHeight = 292;
  static constexpr qreal kTallPageHeight = 436;
  static constexpr qreal kMinMeasuredPanelHeight = 200;
  static constexpr qreal kMeasureThreshold = 0.5;
  static constexpr qreal kInitialContentHeight = 256;
  static constexpr qreal kBarProtrude = 32;
  static constexpr qreal kOuter = 42;
  static constexpr qreal kInner = 32;
  static constexpr qreal kShadowOpacity = 0.28;
  static constexpr qreal kShadowRadius = 7;
  static constexpr qreal kShadowOffsetY = 4;

  static inline constexpr NotchSpring kSizeSpring{0.46, 0.8};
  static inline constexpr NotchSpring kCloseSpring{0.46, 1.0};
  static inline constexpr NotchSpring kPageSpring{0.4, 1.0};

  NotchContent content = NotchContent::bare;
  bool isHUD = false;
  bool isAlert = false;
  bool isAsking = false;
  bool isDropActions = false;
  bool isSnap = false;
  bool isMedia = false;
  bool isTimerActivity = false;
  bool isSides = false;
  bool hasBar = false;

  qreal panelWidth = 0;
  qreal panelHeight = 0;  // without the bar's tab
  qreal height = 0;       // the whole outline: panelHeight plus the tab when hasBar
  OpenPanelShape outline;
  qreal shadowOpacity = 0;
  qreal pomodoroSideWidth = 72;  // each side area of the focus-timer activity

  static NotchForm compute(const NotchInputs& in);

  // The fixed size of the open panel for a page; none for the pages that
  // size to their content ("dropActions", "snap").
  static std::optional<QSizeF> fixedSize(const QString& id, int homeRows);
  // The same with the stored number of home rows.
  static std::optional<QSizeF> fixedSize(const QString& id);

  // The bottom tab's wanted width for n buttons: 58 n + 2 max(n − 1, 0) + 20.
  static qreal barWidth(int buttons);

  // The header title of a page.
  static QString viewTitle(const QString& id);

  // What a measured content height changes: the controller's panel height
  // and the stored content height, each only when set.
  struct Measured {
    std::optional<qreal> openPanelHeight;
    std::optional<qreal> openContentH;
    bool operator==(const Measured&) const = default;
  };
  static Measured contentMeasured(qreal height, bool isOpen, const QString& activeView, qreal openContentH,
                                  int homeRows);

  // The spring that animates the change from one state to the next, or none
  // when no watched value changed. The first watched value that changed in
  // this order decides: open state, playing, focus timer, countdown, HUD,
  // side items, alert, reminder alert, drop actions, page, home rows.
  static std::optional<NotchSpring> animation(const NotchInputs& before, const NotchInputs& after);
};

}  // namespace pebra
