#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Screens.h"
#include "platform/WindowSystem.h"
#include "snapping/SnapLayout.h"

namespace pebra {

class AppSettings;
class SnapController;
class SnapPreview;
class WorkItem;
class WorkQueue;

namespace platform {
class PointerMonitor;
}

// Recognises a drag of another application's window by the left button,
// system-wide, and snaps the window where it is dropped: at a screen edge
// or corner (SnapLayout's edge rule), or on a tile of the snap page, which
// opens under the notch when the pointer comes near it. A preview shows
// where the window will land; SnapController::highlight names the layout.
//
// Geometry is in screen coordinates (origin at the bottom left of the main
// screen, y upwards), window frames in window coordinates (WindowSnapper).
// Main thread only.
class WindowDrag : public QObject {
  Q_OBJECT

 public:
  enum class Phase { idle, checking, ignored, window };

  struct Target {
    SnapLayout layout;
    platform::ScreenInfo screen;
    friend bool operator==(const Target&, const Target&) = default;
  };

  // Given by the application: onDrag runs at every movement with the left
  // button held, before anything else; openPanel shows the panel on the
  // snap page, closePanel closes it and brings the earlier page back.
  struct Callbacks {
    std::function<void()> onDrag;
    std::function<void()> openPanel;
    std::function<void()> closePanel;
  };

  // What a test replaces.
  struct Environment {
    WorkQueue* queue = nullptr;                                // the event loop's timers when none
    std::function<std::unique_ptr<SnapPreview>()> makePreview;  // a SnapPreviewWindow when none
    std::function<void()> askForTrust;                         // the permission request when none
  };

  static constexpr double kCheckInterval = 0.05;
  static constexpr qreal kSameSize = 3;
  static constexpr qreal kMoved = 4;
  static constexpr int kChecksBeforeGivingUp = 13;
  static constexpr qreal kPanelHalfWidth = 494;
  static constexpr qreal kPanelReach = 150;
  static constexpr qreal kPanelClose = 170;
  static constexpr double kPanelDelay = 0.3;
  static constexpr double kSharedEdgeDelay = 0.15;
  static constexpr qreal kTilesLeft = 394;
  static constexpr qreal kTileColumn = 80;

  // Follows the pointer monitor's left button and movements from now on.
  WindowDrag(AppSettings& settings, SnapController& snap, platform::PointerMonitor& pointer, Callbacks callbacks,
             Environment env, QObject* parent = nullptr);
  ~WindowDrag() override;

  // The monitor's events. Times are event times in seconds.
  void leftMouseDown(bool overOwnWindow);
  void leftMouseDragged(double timestamp);
  void leftMouseUp();

  Phase phase() const { return m_phase; }
  // The dragged window while the phase is `window`.
  std::optional<platform::WindowRef> window() const { return m_window; }
  // Where a release would place the window.
  std::optional<Target> target() const { return m_target; }
  // An edge target on a shared edge whose aiming waits.
  std::optional<Target> waiting() const;
  bool hasPanelWork() const { return bool(m_panelWork); }
  bool panelShown() const { return m_panelShown; }
  int checks() const { return m_checks; }
  double checkedAt() const { return m_checkedAt; }
  bool askedForTrust() const { return m_askedForTrust; }
  // None until first shown.
  SnapPreview* preview() const { return m_preview.get(); }

  // The platform's mouse-in-rectangle test on unflipped rectangles: x from
  // the left edge inclusive, y up to the top edge inclusive.
  static bool mouseInRect(const QPointF& p, const QRectF& r);
  // Near the notch: within 494 of the notched screen's centre and at most
  // 150 below its top (the frame grown by 1 at top and bottom holding p).
  static bool inPanelZone(const QPointF& p, const QRectF& notchedFrame);
  // The snap page's tile under p, by the horizontal position alone: ten
  // columns of 80 from 394 left of the notched screen's centre.
  static std::optional<SnapLayout> tileAt(const QPointF& p, const QRectF& notchedFrame);

 private:
  struct Candidate {
    platform::WindowRef window;
    QRectF frame;  // window coordinates, at the first check
  };
  struct Waiting {
    Target target;
    std::unique_ptr<WorkItem> work;
  };

  QPointF pointerLocation() const;
  std::optional<QRectF> notchedFrame() const;
  bool inPanelZone(const QPointF& p) const;
  void reset();
  void check(const QPointF& p);
  void update(const QPointF& p);
  void waitForPanel();
  void aim(const std::optional<Target>& t);
  void closeSnapPage();
  SnapPreview& showablePreview();

  AppSettings& m_settings;
  QPointer<SnapController> m_snap;
  QPointer<platform::PointerMonitor> m_pointer;
  Callbacks m_callbacks;
  Environment m_env;
  WorkQueue& m_queue;

  std::unique_ptr<SnapPreview> m_preview;
  Phase m_phase = Phase::idle;
  std::optional<platform::WindowRef> m_window;
  std::optional<QSizeF> m_restoredSize;  // given back by restoreSize() in this press
  std::optional<Candidate> m_candidate;
  int m_checks = 0;
  double m_checkedAt = 0;
  std::optional<Target> m_target;
  std::optional<Waiting> m_waiting;
  std::unique_ptr<WorkItem> m_panelWork;
  bool m_panelShown = false;
  bool m_askedForTrust = false;
  bool m_leftHeld = false;
  bool m_ownPress = false;  // the press went to a window of this process
};

}  // namespace pebra
