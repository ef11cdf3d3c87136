#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "platform/PointerMonitor.h"

namespace pebra {

class ClickThroughHostingView;
class DropActionsController;
class NotchController;
class NotchDropWindow;
class WorkItem;
class WorkQueue;

// The onboarding tour as the delegate reaches it: whether its window is open,
// and marking a gesture ("open", "menu", "file", "window") as performed
// (nothing when it already is).
struct TourGestures {
  std::function<bool()> windowOpen;
  std::function<void(const QString&)> performed;

  // Marks the gesture when the onboarding window is open.
  void performedIfOpen(const QString& gesture) const {
    if (windowOpen && windowOpen() && performed) performed(gesture);
  }
};

// Routes files dragged onto the notch and windows dragged by the mouse: files
// open the drop-actions page, the cell under the pointer is highlighted and
// the chosen action runs on the drop; a window drag can open the snap page.
// Main thread only.
class DragRouting : public QObject {
  Q_OBJECT

 public:
  static constexpr double kCloseDelay = 0.4;
  static constexpr double kConvertDwell = 0.35;
  // The action strip: 908 wide, 36 inside a 980-wide panel centred on the screen.
  static constexpr qreal kStripWidth = 908;
  static constexpr qreal kStripInset = 36;
  static constexpr qreal kPanelHalfWidth = 490;

  struct Hooks {
    // The notch screen's width, none without a notch screen.
    std::function<std::optional<qreal>()> notchScreenWidth;
    std::function<void(const QList<QUrl>&)> addToTray;
    std::function<void()> beep;
    std::function<void()> followPointer;
    // A window drag is tracked (its page and targets follow the pointer).
    std::function<bool()> windowDragging;
    TourGestures tour;
  };

  DragRouting(NotchController& controller, DropActionsController& dropActions, WorkQueue& queue, Hooks hooks,
              QObject* parent = nullptr);
  ~DragRouting() override;

  // Installs the callbacks; both are set anew on every rebuild of the windows.
  void install(ClickThroughHostingView& view);
  void install(NotchDropWindow& window);
  void installPageHandlers();

  // The notch window's hosting view (points window-local; the window starts
  // at the screen's left edge).
  void dragEnter(const QList<QUrl>& urls);
  void dragMove(QPointF point);
  void dragExit();
  void fileDropAt(const QList<QUrl>& urls, QPointF point);

  // The drop window over the closed notch.
  void dropWindowEnter();
  void dropWindowUpdate();
  void dropWindowExit();
  void dropWindowDrop(const QList<QUrl>& urls);

  // The drop-actions page's requests.
  void shelf(const QList<QUrl>& urls);
  void pageClose();

  // The pointer's buttons went up. A file drag ends with its drop or its
  // exit right after; when neither came, the drag's end went unseen (its
  // source may be gone), and the panel closes as after an exit.
  void buttonsReleased();

  // The window-drag tracker's callbacks.
  void openSnapPanel();
  void closeSnapPanel();
  void windowDragged();

  // The action (raw value) of the cell under a point; action 0 without a
  // notch screen.
  int cellAt(QPointF point) const;
  // The format chip under a point, when the point lies on the convert cell.
  std::optional<int> convertChipIndex(QPointF point) const;

  QString viewBeforeDrop() const { return m_viewBeforeDrop; }
  QString viewBeforeSnap() const { return m_viewBeforeSnap; }
  bool hasDropCloseWork() const { return bool(m_dropCloseWork); }
  // From a file drag's arrival over the notch until its drop, or until the
  // close after it left (or after its button went up) has run.
  bool fileDragActive() const { return m_fileDrag; }
  bool windowDragActive() const { return m_hooks.windowDragging && m_hooks.windowDragging(); }
  bool hasConvertDwell() const { return bool(m_convertDwell); }

 private:
  void openDropActions();
  void scheduleDropClose();
  void cancelDropClose() { m_dropCloseWork.reset(); }
  void selectChipUnder(QPointF point);

  NotchController& m_controller;
  QPointer<DropActionsController> m_dropActions;
  WorkQueue& m_queue;
  Hooks m_hooks;
  std::unique_ptr<WorkItem> m_dropCloseWork;
  std::unique_ptr<WorkItem> m_convertDwell;
  QString m_viewBeforeDrop = QStringLiteral("pomodoro");
  QString m_viewBeforeSnap = QStringLiteral("pomodoro");
  bool m_fileDrag = false;
};

// The pointer as the pointer policy sees it: movements made while a file
// drag is routed or a window drag is tracked are not reported, since a drag
// with the button held is not a hover (the drag's own callbacks open and
// close the panel meanwhile). The
// release of the pointer's buttons is passed to the routing.
class DragQuietPointer : public platform::PointerMonitor {
 public:
  DragQuietPointer(platform::PointerMonitor& pointer, DragRouting& routing, QObject* parent = nullptr);
  bool start() override { return m_pointer ? m_pointer->start() : false; }
  QPointF position() const override { return m_pointer ? m_pointer->position() : QPointF(); }

 private:
  QPointer<platform::PointerMonitor> m_pointer;
  QPointer<DragRouting> m_routing;
};

}  // namespace pebra
