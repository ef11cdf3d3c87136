/*
 * Tests how file drags and window drags are turned into pages, highlights and actions on the notch
 * panel. A DragRouting works on a real controller and a real drop page, while its hooks write to
 * plain members that the tests read. A file drag comes in either over the closed notch (the
 * dropWindow calls) or over the panel (the drag calls); it ends with a drop, or closes the panel
 * 0.4 s after it leaves or its button is released. The last tests wrap the pointer to show that
 * moves are held back while such a drag is being routed.
 */
#include <gtest/gtest.h>

#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include "app/DragRouting.h"
#include "notch/NotchController.h"
#include "shelf/DropActionsController.h"
#include "support/FakeClock.h"
#include "support/FakePointer.h"

using namespace pebra;

namespace {

// A 1512-wide notch screen: the strip starts at 756 - 490 + 36 = 302; with
// no photo server the five cells are 908 / 5 = 181.6 wide.
constexpr qreal kLeft = 302;
// The strip is 908 wide and begins at kLeft, so its last cell ends at 302 + 908 = 1210.
constexpr qreal kCell = 908.0 / 5;
// A point in the k-th visible cell, counted from 0, at the given fraction of its width: inCell(1)
// has x = 302 + 1.5 x 181.6 = 574.4. The position in the row is not the action's number, because
// the upload is left out.
QPointF inCell(int k, qreal frac = 0.5) { return {kLeft + (k + frac) * kCell, 60}; }

class DragRoutingTest : public ::testing::Test {
 protected:
  // The drop page and the routing share one clock, so a single advance moves the dwell, the
  // closing delay and the processing together.
  DragRoutingTest() : drop(&clock) {
    DragRouting::Hooks hooks;
    hooks.notchScreenWidth = [this]() -> std::optional<qreal> { return screenWidth; };
    hooks.addToTray = [this](const QList<QUrl>& u) { tray.append(u); };
    hooks.beep = [this] { ++beeps; };
    hooks.followPointer = [this] { ++follows; };
    hooks.tour.windowOpen = [this] { return onboardingOpen; };
    hooks.tour.performed = [this](const QString& g) { gestures.append(g); };
    routing = std::make_unique<DragRouting>(controller, drop, clock, hooks);
    routing->installPageHandlers();
    // Emptied so that no real action is carried out; the tests read the chosen action from
    // processing(). It also leaves the first action disabled, which the beep test uses.
    drop.performers = {};
    // The page that the tests expect back whenever a drag page closes.
    controller.setActiveView("media");
  }

  test::FakeClock clock;
  NotchController controller;
  DropActionsController drop;
  // Refers to the controller, the drop page and the clock, so it is declared after them and
  // destroyed before them.
  std::unique_ptr<DragRouting> routing;
  // Read through the hook at the time of a lookup; emptying it stands for having no notch screen.
  std::optional<qreal> screenWidth = 1512;
  QList<QUrl> tray;
  int beeps = 0;
  int follows = 0;
  bool onboardingOpen = false;
  QStringList gestures;
  const QList<QUrl> files{QUrl::fromLocalFile("/data/a.gif"), QUrl::fromLocalFile("/data/b.pdf")};
};

}  // namespace

TEST(DropActions, CellIndexSplitsTheStripEquallyAndClamps) {
  const auto six = dropAction::shownFor(true);
  const auto five = dropAction::shownFor(false);
  ASSERT_EQ(six.size(), 6);
  ASSERT_EQ(five.size(), 5);
  EXPECT_EQ(five.indexOf(DropAction::convert), 3);  // the fourth cell without the upload
  struct Case {
    qreal x;
    int six, five;
  };
  // The result is the number of the action, not of the cell. With five cells, 181.7 / 181.6 falls
  // in the second cell, whose action is number 2 since the upload, number 1, is missing. With six,
  // 151.33 is the first border, so 151.2 gives 0 and 151.4 gives 1. Points outside are drawn to
  // the nearest end.
  for (const Case& c : {Case{-50, 0, 0}, Case{0, 0, 0}, Case{151.2, 0, 0}, Case{151.4, 1, 0}, Case{181.7, 1, 2},
                        Case{460, 3, 3}, Case{560, 3, 4}, Case{727, 4, 5}, Case{907.9, 5, 5}, Case{5000, 5, 5}}) {
    EXPECT_EQ(DropActionsController::cellIndex(c.x, 908, six), c.six) << c.x;
    EXPECT_EQ(DropActionsController::cellIndex(c.x, 908, five), c.five) << c.x;
  }
}

TEST_F(DragRoutingTest, FileDraggedOntoTheClosedNotchOpensTheDropPageAndLeavingCloses) {
  routing->dropWindowEnter();
  EXPECT_TRUE(controller.isOpen());
  EXPECT_EQ(controller.activeView(), "dropActions");
  EXPECT_EQ(routing->viewBeforeDrop(), "media");

  // Over the open panel: the cell under the pointer lights up.
  routing->dropWindowExit();
  routing->dragEnter(files);
  routing->dragMove(inCell(4));
  EXPECT_FALSE(routing->hasDropCloseWork());
  EXPECT_EQ(drop.highlighted(), int(DropAction::zip));
  routing->dragMove(inCell(1));
  EXPECT_EQ(drop.highlighted(), int(DropAction::shelf));

  // Away for less than 0.4 s and back: still open.
  routing->dragExit();
  // Just under the 0.4 s limit. The full second after the return shows that the close was
  // cancelled and not merely put off.
  clock.advance(0.39);
  routing->dragEnter(files);
  clock.advance(1);
  EXPECT_EQ(controller.activeView(), "dropActions");
  EXPECT_TRUE(controller.isOpen());

  // Away for 0.4 s: the page before and closed, the page's state reset.
  routing->dragExit();
  clock.advance(0.4);
  EXPECT_FALSE(controller.isOpen());
  EXPECT_EQ(controller.activeView(), "media");
  EXPECT_FALSE(drop.highlighted());
  EXPECT_FALSE(routing->hasDropCloseWork());
}

TEST_F(DragRoutingTest, CellUnderThePointer) {
  struct Case {
    QPointF p;
    int action;
  };
  // Points left and right of the strip count as its first and last cell. The second cell gives 2,
  // because action 1, the upload, has no cell here.
  for (const Case& c : {Case{{0, 0}, 0}, Case{inCell(0), 0}, Case{inCell(1), 2}, Case{inCell(2), 3},
                        Case{inCell(3), 4}, Case{inCell(4), 5}, Case{{1500, 10}, 5}})
    EXPECT_EQ(routing->cellAt(c.p), c.action) << c.p.x();
  screenWidth.reset();
  // Without a width there is nothing to measure against, so the answer falls back to 0 and no chip
  // is found.
  EXPECT_EQ(routing->cellAt(inCell(4)), 0);  // no notch screen
  EXPECT_FALSE(routing->convertChipIndex(inCell(3)));
}

TEST_F(DragRoutingTest, DwellingOnConvertExpandsTheChipsAndDropSelectsTheChip) {
  routing->dragEnter(files);  // a GIF: all three formats
  ASSERT_EQ(drop.convertFormats().size(), 3);
  routing->dragMove(inCell(3, 0.1));
  clock.advance(0.2);
  routing->dragMove(inCell(3, 0.2));  // the dwell is not restarted by moves
  // 0.2 + 0.14 = 0.34 s is short of the 0.35 s dwell and the next 0.02 passes it. Had the second
  // move restarted the wait, the chips would not be open by then.
  clock.advance(0.14);
  EXPECT_FALSE(drop.convertExpanded());
  clock.advance(0.02);
  EXPECT_TRUE(drop.convertExpanded());
  EXPECT_FALSE(routing->hasConvertDwell());

  // Chips share the cell: a third each.
  routing->dragMove(inCell(3, 0.1));
  EXPECT_EQ(drop.convertFormat(), ConvertFormat::png);
  // Three chips of about 60.5 share the 181.6 wide cell, so 0.1 is in the first (index 0) and 0.9
  // in the last (index 2).
  EXPECT_EQ(routing->convertChipIndex(inCell(3, 0.9)), 2);
  EXPECT_FALSE(routing->convertChipIndex(inCell(2, 0.9)));
  EXPECT_FALSE(routing->convertChipIndex(inCell(4, 0.1)));

  // Another cell collapses them and drops a pending dwell.
  routing->dragMove(inCell(4));
  EXPECT_FALSE(drop.convertExpanded());
  routing->dragMove(inCell(3));
  // Left before the dwell was over: the wait must be dropped, or the chips would open while the
  // pointer is on another cell.
  routing->dragMove(inCell(2));
  clock.advance(1);
  EXPECT_FALSE(drop.convertExpanded());

  // Dropping on an expanded chip chooses its format first.
  routing->dragMove(inCell(3));
  clock.advance(0.35);
  ASSERT_TRUE(drop.convertExpanded());
  // At 0.95 the point is in the third chip, so the format becomes heic although the earlier move
  // had set png. The format has to be set before the action starts.
  routing->fileDropAt(files, inCell(3, 0.95));
  EXPECT_EQ(drop.convertFormat(), ConvertFormat::heic);
  EXPECT_EQ(drop.processing(), DropAction::convert);
  EXPECT_EQ(beeps, 0);
}

TEST_F(DragRoutingTest, DropOnADisabledActionOnlyBeeps) {
  routing->dragEnter(files);
  routing->fileDropAt(files, inCell(0));  // nothing sends to nearby devices here
  EXPECT_EQ(beeps, 1);
  // Cell 4 holds the zip action, so this drop is refused by the given set and not for want of a
  // performer.
  drop.setDisabled({int(DropAction::zip)});
  routing->fileDropAt(files, inCell(4));
  EXPECT_EQ(beeps, 2);
  EXPECT_FALSE(drop.processing());
  routing->fileDropAt(files, inCell(2));
  EXPECT_EQ(drop.processing(), DropAction::openWith);
}

TEST_F(DragRoutingTest, OverTheOpenTrayFilesGoStraightIntoTheTray) {
  controller.setActiveView("tray");
  controller.setIsOpen(true);
  routing->dragEnter(files);
  // This move would light up the zip cell on the drop page. With the tray open there must be no
  // page change and no highlight.
  routing->dragMove(inCell(4));
  EXPECT_EQ(controller.activeView(), "tray");
  EXPECT_FALSE(drop.highlighted());
  routing->fileDropAt(files, inCell(4));
  EXPECT_EQ(tray, files);
  EXPECT_FALSE(drop.processing());
}

TEST_F(DragRoutingTest, DropOnTheClosedNotchShelvesTheFiles) {
  routing->dropWindowEnter();
  routing->dropWindowDrop(files);
  EXPECT_EQ(drop.processing(), DropAction::shelf);
  // The shelf action runs for a moment before it hands over; after 0.6 s the files are in the tray
  // and the panel shows them.
  clock.advance(0.6);
  EXPECT_EQ(tray, files);
  EXPECT_EQ(controller.activeView(), "tray");
  EXPECT_TRUE(controller.isOpen());

  // The page's own close returns to the page before the drag.
  controller.setActiveView("dropActions");
  drop.onClose();
  EXPECT_EQ(controller.activeView(), "media");
  EXPECT_FALSE(controller.isOpen());
}

TEST_F(DragRoutingTest, WindowDragOpensAndClosesTheSnapPage) {
  routing->windowDragged();
  // A moved window only asks for the pointer to be followed; opening the snap page is a call of
  // its own.
  EXPECT_EQ(follows, 1);
  routing->openSnapPanel();
  EXPECT_EQ(controller.activeView(), "snap");
  EXPECT_TRUE(controller.isOpen());
  EXPECT_EQ(routing->viewBeforeSnap(), "media");
  routing->closeSnapPanel();
  EXPECT_EQ(controller.activeView(), "media");
  EXPECT_FALSE(controller.isOpen());
  EXPECT_TRUE(gestures.isEmpty());  // no onboarding window

  onboardingOpen = true;
  routing->openSnapPanel();
  routing->closeSnapPanel();
  routing->dropWindowEnter();
  // Opening the snap page and entering with a file are recorded once each; closing the snap page
  // records nothing.
  EXPECT_EQ(gestures, (QStringList{"window", "file"}));
}

TEST_F(DragRoutingTest, PointerMovesAreNotHoversWhileAFileDragIsRouted) {
  test::FakePointer pointer;
  // Sits between the real pointer and whoever listens for hovers, and asks the routing whether a
  // file drag is going on.
  DragQuietPointer quiet(pointer, *routing);
  int reports = 0;
  QObject::connect(&quiet, &platform::PointerMonitor::moved, [&] { ++reports; });
  EXPECT_TRUE(quiet.start());
  EXPECT_TRUE(pointer.started);
  pointer.moveTo({10, 10});
  EXPECT_EQ(reports, 1);

  routing->dropWindowEnter();
  pointer.moveTo({20, 10});
  routing->dropWindowExit();
  pointer.moveTo({30, 400});
  // Both moves were held back: the one during the drag and the one after the exit, while the close
  // is still pending. Reported, they could count as hovers.
  EXPECT_EQ(reports, 1);
  // The position is still passed through, so it is right even when the moves themselves are not
  // reported.
  EXPECT_EQ(quiet.position(), QPointF(30, 400));
  clock.advance(0.4);  // the close after the drag left
  pointer.moveTo({40, 400});
  EXPECT_EQ(reports, 2);

  routing->dragEnter(files);
  // A drop ends the drag at once, so the next move is reported without a wait.
  routing->fileDropAt(files, inCell(2));
  pointer.moveTo({50, 400});
  EXPECT_EQ(reports, 3);
}

TEST_F(DragRoutingTest, ADragWhoseEndNeverComesClosesAsAfterAnExit) {
  test::FakePointer pointer;
  // The routing is given no pointer of its own, so a button release reaches it through this
  // wrapper.
  DragQuietPointer quiet(pointer, *routing);
  int reports = 0;
  QObject::connect(&quiet, &platform::PointerMonitor::moved, [&] { ++reports; });

  struct Case {
    const char* name;
    std::function<void()> enter;
  };
  // Both ways in, each with a follow-up move, must recover in the same manner.
  const Case cases[] = {
      {"over the panel", [&] { routing->dragEnter(files); routing->dragMove(inCell(2)); }},
      {"over the closed notch", [&] { routing->dropWindowEnter(); routing->dropWindowUpdate(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports = 0;
    pointer.setHeld(true);
    c.enter();
    clock.advance(10);  // a drag may rest as long as the button is held
    EXPECT_TRUE(routing->fileDragActive());
    EXPECT_TRUE(controller.isOpen());

    // The button goes up and neither a drop nor an exit follows.
    pointer.setHeld(false);
    // From the release it behaves like an exit: at 0.39 s moves are still held back and the page
    // stands, and 0.01 s later the drag is over.
    clock.advance(0.39);
    pointer.moveTo({30, 300});
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(controller.activeView(), "dropActions");
    clock.advance(0.01);
    EXPECT_FALSE(routing->fileDragActive());
    EXPECT_FALSE(controller.isOpen());
    EXPECT_EQ(controller.activeView(), "media");
    EXPECT_FALSE(drop.highlighted());
    pointer.moveTo({40, 300});
    EXPECT_EQ(reports, 1);
  }

  // A drop right after the release is the drag's own end: no close.
  pointer.setHeld(true);
  routing->dragEnter(files);
  pointer.setHeld(false);
  // Well inside the 0.4 s after the release, so the drop must cancel the close that the release
  // has set.
  clock.advance(0.1);
  routing->fileDropAt(files, inCell(4));
  EXPECT_EQ(drop.processing(), DropAction::zip);
  EXPECT_FALSE(routing->hasDropCloseWork());

  // A release after the exit keeps the close the exit set.
  pointer.setHeld(true);
  routing->dragEnter(files);
  routing->dragExit();
  clock.advance(0.3);
  pointer.setHeld(false);
  // 0.3 + 0.1 makes 0.4 s since the exit, but only 0.1 s since the release. Being closed now shows
  // that the release did not start the wait again.
  clock.advance(0.1);
  EXPECT_FALSE(routing->fileDragActive());
  EXPECT_FALSE(controller.isOpen());

  // Without a file drag a release does nothing.
  controller.setActiveView("media");
  pointer.setHeld(true);
  pointer.setHeld(false);
  EXPECT_FALSE(routing->hasDropCloseWork());
}
