/*
 * Turns drag callbacks from the notch view and the drop window into changes of the controller's
 * active view and calls on the drop-actions page. An arriving file drag remembers the current view
 * and opens the page, moves pick the cell, and a drop starts its action or fills the tray. Leaving
 * only starts a delayed close, which the next enter, move or drop cancels. Window drags switch to
 * the snap page and back with a remembered view of their own. The pointer wrapper at the end reads
 * the drag state kept here to hold back movements, and reports button releases.
 */
#include "app/DragRouting.h"

#include <algorithm>
#include <cmath>

#include "app/PointerPolicy.h"
#include "notch/NotchController.h"
#include "notch/surface/ClickThroughHostingView.h"
#include "shelf/DropActionsController.h"
#include "shelf/NotchDropWindow.h"

namespace pebra {

namespace {
const QString kDropActions = QStringLiteral("dropActions");
const QString kTray = QStringLiteral("tray");
const QString kSnap = QStringLiteral("snap");
}  // namespace

DragRouting::DragRouting(NotchController& controller, DropActionsController& dropActions, WorkQueue& queue,
                         Hooks hooks, QObject* parent)
    : QObject(parent), m_controller(controller), m_dropActions(&dropActions), m_queue(queue), m_hooks(std::move(hooks)) {}

DragRouting::~DragRouting() = default;

void DragRouting::install(ClickThroughHostingView& view) {
  // The callbacks hold a guarded pointer, so one that fires after this object is destroyed does
  // nothing.
  QPointer<DragRouting> self(this);
  view.onDragEnter = [self](const QList<QUrl>& urls) {
    if (self) self->dragEnter(urls);
  };
  view.onDragMove = [self](QPointF p) {
    if (self) self->dragMove(p);
  };
  view.onDragExit = [self] {
    if (self) self->dragExit();
  };
  view.onFileDropAt = [self](const QList<QUrl>& urls, QPointF p) {
    if (self) self->fileDropAt(urls, p);
  };
}

void DragRouting::install(NotchDropWindow& window) {
  QPointer<DragRouting> self(this);
  window.onEnter = [self](const QList<QUrl>&) {
    if (self) self->dropWindowEnter();
  };
  window.onUpdate = [self] {
    if (self) self->dropWindowUpdate();
  };
  window.onExit = [self] {
    if (self) self->dropWindowExit();
  };
  window.onDrop = [self](const QList<QUrl>& urls) {
    if (self) self->dropWindowDrop(urls);
  };
}

void DragRouting::installPageHandlers() {
  if (!m_dropActions) return;
  QPointer<DragRouting> self(this);
  m_dropActions->onShelf = [self](const QList<QUrl>& urls) {
    if (self) self->shelf(urls);
  };
  m_dropActions->onClose = [self] {
    if (self) self->pageClose();
  };
}

void DragRouting::openDropActions() {
  m_hooks.tour.performedIfOpen(QStringLiteral("file"));
  // The view is remembered only when coming from another page. On a second enter the active view
  // is already this page, and storing it would make the later close return to the page itself.
  if (m_controller.activeView() != kDropActions) {
    m_viewBeforeDrop = m_controller.activeView();
    m_controller.setActiveView(kDropActions);
  }
  if (!m_controller.isOpen()) m_controller.setIsOpen(true);
}

void DragRouting::scheduleDropClose() {
  m_dropCloseWork.reset();
  // A pending dwell is dropped too, so the convert cell cannot expand after the pointer has left.
  m_convertDwell.reset();
  m_dropCloseWork = m_queue.after(kCloseDelay, [this] {
    m_dropCloseWork.reset();
    // Cleared before the view check, so the file drag also ends when the tray or another view is
    // showing; that view is then left as it is.
    m_fileDrag = false;
    if (m_controller.activeView() != kDropActions) return;
    if (m_dropActions) m_dropActions->reset();
    m_controller.setActiveView(m_viewBeforeDrop);
    m_controller.close();
  });
}

int DragRouting::cellAt(QPointF point) const {
  const auto width = m_hooks.notchScreenWidth ? m_hooks.notchScreenWidth() : std::nullopt;
  if (!width) return 0;
  // The strip's left edge on a panel centred on the screen: a width of 1440 gives 720 - 490 + 36 =
  // 266, so x = 380 lies 114 into the strip.
  const qreal left = *width * 0.5 - kPanelHalfWidth + kStripInset;
  return DropActionsController::cellIndex(point.x() - left, kStripWidth);
}

std::optional<int> DragRouting::convertChipIndex(QPointF point) const {
  const auto width = m_hooks.notchScreenWidth ? m_hooks.notchScreenWidth() : std::nullopt;
  if (!width || !m_dropActions) return std::nullopt;
  const qreal left = *width * 0.5 - kPanelHalfWidth + kStripInset;
  const QList<DropAction>& shown = dropAction::shown();
  if (shown.isEmpty()) return std::nullopt;
  const qreal w = kStripWidth / qreal(shown.size());
  // indexOf gives -1 when convert is not among the shown actions; the first cell's position is
  // then used.
  const qsizetype k = std::max<qsizetype>(0, shown.indexOf(DropAction::convert));
  const qreal d = point.x() - (left + qreal(k) * w);
  if (d < 0 || d > w) return std::nullopt;
  const int n = int(m_dropActions->convertFormats().size());
  if (n == 0) return 0;
  // The cell is split evenly among the formats. With four shown actions a cell is 227 wide, and
  // three formats make chips of about 75.7, so d = 100 gives chip 1. At d = 227 the division gives
  // 3, which the clamp brings back to 2.
  const int chip = int(std::trunc(d / (w / qreal(std::max(n, 1)))));
  return std::clamp(chip, 0, n - 1);
}

void DragRouting::selectChipUnder(QPointF point) {
  // An index comes back only while the drop-actions controller exists, so the pointer needs no
  // check of its own here.
  if (const auto chip = convertChipIndex(point)) m_dropActions->selectConvertChip(*chip);
}

void DragRouting::dragEnter(const QList<QUrl>& urls) {
  cancelDropClose();
  m_fileDrag = true;
  // An open tray takes the files itself: the page is not opened, and the drop is handled by the
  // tray branch of fileDropAt.
  if (m_controller.isOpen() && m_controller.activeView() == kTray) return;
  openDropActions();
  if (m_dropActions) m_dropActions->analyze(urls);
}

void DragRouting::dragMove(QPointF point) {
  cancelDropClose();
  if (m_controller.activeView() != kDropActions || !m_dropActions) return;
  const int cell = cellAt(point);
  m_dropActions->setHighlighted(cell);
  if (cell == int(DropAction::convert)) {
    if (m_dropActions->convertExpanded()) {
      // Started once and left running while the pointer moves within the cell, so the dwell counts
      // from the first move onto it; leaving the cell cancels it.
      selectChipUnder(point);
    } else if (!m_convertDwell) {
      m_convertDwell = m_queue.after(kConvertDwell, [this] {
        m_convertDwell.reset();
        if (m_dropActions) m_dropActions->setConvertExpanded(true);
      });
    }
    return;
  }
  m_convertDwell.reset();
  if (m_dropActions->convertExpanded()) m_dropActions->setConvertExpanded(false);
}

void DragRouting::dragExit() { scheduleDropClose(); }

void DragRouting::fileDropAt(const QList<QUrl>& urls, QPointF point) {
  cancelDropClose();
  m_fileDrag = false;
  if (m_controller.activeView() == kTray) {
    if (m_hooks.addToTray) m_hooks.addToTray(urls);
    return;
  }
  if (!m_dropActions) return;
  const int cell = cellAt(point);
  // The chip is chosen from the drop point before processing starts, as the last move may have
  // been over another chip.
  if (cell == int(DropAction::convert) && m_dropActions->convertExpanded()) selectChipUnder(point);
  m_convertDwell.reset();
  const auto action = dropAction::fromRawValue(cell);
  if (!action || m_dropActions->disabled().contains(cell)) {
    if (m_hooks.beep) m_hooks.beep();
    return;
  }
  m_dropActions->startProcessing(*action, urls);
}

void DragRouting::dropWindowEnter() {
  cancelDropClose();
  m_fileDrag = true;
  openDropActions();
}

void DragRouting::dropWindowUpdate() { cancelDropClose(); }

void DragRouting::dropWindowExit() { scheduleDropClose(); }

void DragRouting::dropWindowDrop(const QList<QUrl>& urls) {
  cancelDropClose();
  m_fileDrag = false;
  openDropActions();
  // This window reports no drop position, so there is no cell to pick and the files go to the
  // shelf action.
  if (m_dropActions) m_dropActions->startProcessing(DropAction::shelf, urls);
}

void DragRouting::buttonsReleased() {
  // A close already pending keeps its original deadline. A drop that arrives after the release
  // still cancels the close, provided it comes within the 0.4 s delay.
  if (m_fileDrag && !m_dropCloseWork) scheduleDropClose();
}

void DragRouting::shelf(const QList<QUrl>& urls) {
  if (m_hooks.addToTray) m_hooks.addToTray(urls);
  m_controller.setActiveView(kTray);
  if (!m_controller.isOpen()) m_controller.setIsOpen(true);
}

void DragRouting::pageClose() {
  m_controller.setActiveView(m_viewBeforeDrop);
  m_controller.close();
}

void DragRouting::openSnapPanel() {
  m_viewBeforeSnap = m_controller.activeView();
  m_controller.setActiveView(kSnap);
  m_hooks.tour.performedIfOpen(QStringLiteral("window"));
  if (!m_controller.isOpen()) m_controller.setIsOpen(true);
}

void DragRouting::closeSnapPanel() {
  m_controller.setActiveView(m_viewBeforeSnap);
  m_controller.close();
}

void DragRouting::windowDragged() {
  if (m_hooks.followPointer) m_hooks.followPointer();
}

DragQuietPointer::DragQuietPointer(platform::PointerMonitor& pointer, DragRouting& routing, QObject* parent)
    : platform::PointerMonitor(parent), m_pointer(&pointer), m_routing(&routing) {
  connect(&pointer, &platform::PointerMonitor::moved, this, [this] {
    // Both drag states are read at each movement, so reporting resumes with the first move after
    // the drag has ended.
    if (m_routing && (m_routing->fileDragActive() || m_routing->windowDragActive())) return;
    emit moved();
  });
  connect(&pointer, &platform::PointerMonitor::buttonsChanged, this, [this] {
    // Passed on only once no button is held, so a button going down, or one of two being released,
    // does not count as the end of a drag.
    if (m_routing && m_pointer && !m_pointer->buttonHeld()) m_routing->buttonsReleased();
  });
}

}  // namespace pebra
