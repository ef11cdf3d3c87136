/*
 * Checks the Pomodoro page in two layers. The first tests call static functions of PomodoroPage
 * with plain numbers: dial geometry, drag slop, ring motion and texts. The PomodoroViews tests
 * then load QML components into a real window over a timer they share, changing the timer and
 * reading the items, or clicking items and reading the timer. Phases are run down with tick(),
 * while changes in the scene are waited for, because they need not be there when the call that
 * caused them returns.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <numbers>

#include "Harness.h"
#include "core/Qml.h"
#include "productivity/PomodoroPage.h"

namespace pebra {
namespace {

using Mode = PomodoroMode;

// A point of the dial's square at an angle (radians clockwise from
// 12 o'clock) and a distance from its centre.
QPointF onDialAt(double angle, double radius = 60) {
  // Screen y grows downwards, so the cosine is subtracted: a quarter turn gives (150, 90), the 3
  // o'clock side.
  return {90 + radius * std::sin(angle), 90 - radius * std::cos(angle)};
}
// One full turn stands for 60 minutes, so 15 minutes is a quarter turn.
double minutesAngle(double minutes) { return minutes / 60 * 2 * std::numbers::pi; }

TEST(PomodoroPageRules, DialMinutesFromTheAngle) {
  // The angle decides and the distance does not: (170, 90) is 80 from the centre and gives 15,
  // while the onDialAt points lie at 60. The point 0.01 radian short of a full turn is at 59.9
  // minutes and rounds to 60, whereas 12 o'clock itself counts as 0.
  struct Case {
    QPointF at;
    int minutes;
  } cases[] = {
      {QPointF(90, 10), 1},                         // 12 o'clock: 0 is raised to 1
      {onDialAt(2 * std::numbers::pi - 0.01), 60},  // just before a full turn
      {onDialAt(minutesAngle(24.5)), 25},           // halves round up
      {onDialAt(minutesAngle(24.49)), 24},
      {QPointF(170, 90), 15},
      {QPointF(90, 170), 30},
      {QPointF(10, 90), 45},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PomodoroPage::dialMinutes(c.at.x(), c.at.y()), c.minutes) << c.at.x() << ", " << c.at.y();
}

TEST(PomodoroPageRules, TheActivityRingGlidesOnlyWhereItShows) {
  // The closed notch's ring is 20 across: a tick of a 25-minute phase moves
  // its end by 0.04 pixel, a fiftieth of a turn by more than a pixel.
  struct Case {
    // A full turn of this ring is about 62.8 pixels, so 1/300 of it moves the end by 0.21 pixel
    // and does not glide, while 1/50 moves it by 1.26 and does. The direction makes no difference:
    // 0.7 to 0 glides too.
    double from, to;
    bool glides;
  } cases[] = {{0, 1.0 / 1500, false}, {0.5, 0.5 - 1.0 / 300, false}, {0, 1.0 / 50, true},
               {0.7, 0, true},         {0.3, 0.3, false},               {1, 0, true}};
  for (const Case& c : cases) EXPECT_EQ(PomodoroPage::ringGlides(c.from, c.to, 20), c.glides) << c.from << "→" << c.to;
  EXPECT_FALSE(PomodoroPage::ringGlides(0, 1, 0));  // no ring at all
}

TEST(PomodoroPageRules, DragSlopAndScreens) {
  EXPECT_FALSE(PomodoroPage::dragCounts("focus", 6, 0));
  EXPECT_FALSE(PomodoroPage::dragCounts("shortBreak", 5.6, 5.6));  // 7.9 away
  // The straight distance counts, not the larger axis: 6 and 6 are about 8.5 apart, beyond the 8
  // that 6 alone stays under.
  EXPECT_TRUE(PomodoroPage::dragCounts("focus", 6, 6));
  EXPECT_TRUE(PomodoroPage::dragCounts("custom", 0, 0));  // a click counts
  // The corner is about 124 from the centre at (90, 90); the point accepted below is 89 away.
  EXPECT_FALSE(PomodoroPage::onDial(2, 2));                // a corner of the square
  EXPECT_TRUE(PomodoroPage::onDial(90, 1));
  EXPECT_DOUBLE_EQ(PomodoroPage::dialProgress(1500), 1500.0 / 3600);
  // The dial holds one hour, so 7200 seconds are cut to a full turn instead of giving 2.
  EXPECT_DOUBLE_EQ(PomodoroPage::dialProgress(7200), 1);
  // The first flag wins over the second: with both set there is no motion at all.
  EXPECT_EQ(PomodoroPage::progressMotion(true, true), PomodoroPage::Motion::none);
  EXPECT_EQ(PomodoroPage::progressMotion(false, true), PomodoroPage::Motion::linear);
  EXPECT_EQ(PomodoroPage::progressMotion(false, false), PomodoroPage::Motion::spring);
  // The pill does not follow the order of skip(), which goes from the short break to the long one
  // and from custom to the short break. Here both offer focus.
  struct Next {
    const char* mode;
    const char* done;
    const char* pill;
  } next[] = {{"focus", "Focus complete!", "Start Short Break"},
              {"shortBreak", "Short Break complete!", "Start Focus"},
              {"longBreak", "Long Break complete!", "Start Focus"},
              {"custom", "Custom complete!", "Start Focus"}};
  for (const Next& n : next) {
    EXPECT_EQ(PomodoroPage::doneText(n.mode), n.done);
    EXPECT_EQ(PomodoroPage::startNextText(n.mode), n.pill);
  }
  EXPECT_EQ(PomodoroPage::minutesText(25), "25 min");
}

class PomodoroViews : public ::testing::Test, public test::TimerSetup, public test::ViewHarness {
 protected:
  // Shows one component in the window with the shared timer as its model. An ASSERT that fails in
  // here returns from load() alone and the calling test goes on, which is why tests check the
  // items they fetch afterwards. Items found under an earlier view have to be looked up again
  // after another load.
  void load(const char* name, const QVariantMap& props, QSize size) {
    QQmlComponent component(&engine, qmlFile("productivity", name));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    QVariantMap init = props;
    // Passed as an initial property, so the component's bindings already have the timer when they
    // are first evaluated. The cast makes the variant hold a plain QObject pointer, which QML
    // takes as an object.
    init.insert("pomodoro", QVariant::fromValue(static_cast<QObject*>(&timer)));
    if (view) view->setParentItem(nullptr);
    view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(init)));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setParentItem(window.contentItem());
    window.setColor(Qt::black);
    window.resize(size);
    // An item placed under contentItem does not follow the window's size by itself.
    view->setSize(size);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // On a timeout the result is null if the item does not exist, but the hidden item if it exists
  // and is not visible; the failure is recorded either way.
  QQuickItem* waitItem(const char* name) {
    QQuickItem* found = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (found = item(name)) && found->isVisible(); }, test::kPatienceMs))
        << name;
    return found;
  }
  QPoint at(QQuickItem* i, QPointF p) { return i->mapToScene(p).toPoint(); }
};

TEST_F(PomodoroViews, TimerPartWidthAndModeList) {
  load("PomodoroView", {{"parts", QStringList{"timer", "sessions"}}}, QSize(640, 200));
  QQuickItem* screen = waitItem("timerScreen");
  ASSERT_TRUE(screen);
  EXPECT_DOUBLE_EQ(screen->parentItem()->width(), 330);
  QQuickItem* list = waitItem("modeList");
  EXPECT_GT(list->width(), 200);
  timer.start();
  // Brings the dial to the middle of the phase for the picture, with 746 seconds left.
  for (int i = 0; i < 754; ++i) timer.tick();
  EXPECT_TRUE(shot("pomodoro-page.png"));

  view->setProperty("parts", QStringList{"timer"});
  // The list has to leave the scene, not just become invisible.
  ASSERT_TRUE(QTest::qWaitFor([&] { return item("modeList") == nullptr; }, test::kPatienceMs));
  screen = waitItem("timerScreen");
  EXPECT_TRUE(QTest::qWaitFor([&] { return screen->parentItem()->width() == 640; }, test::kPatienceMs))
      << screen->parentItem()->width();
}

TEST_F(PomodoroViews, DialDragCountsOutsideTheSlopOrInCustom) {
  load("PomodoroView", {{"parts", QStringList{"timer"}}}, QSize(400, 200));
  QQuickItem* area = waitItem("dialArea");
  ASSERT_TRUE(area);
  // A 6-point drag in focus changes nothing.
  const QPointF start = onDialAt(minutesAngle(20));
  QTest::mousePress(&window, Qt::LeftButton, {}, at(area, start));
  // 6 points are within the slop of 8, so the mode and the full 1500 seconds must survive the
  // whole gesture.
  QTest::mouseMove(&window, at(area, start + QPointF(6, 0)));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, at(area, start + QPointF(6, 0)));
  EXPECT_EQ(timer.mode(), Mode::focus);
  EXPECT_EQ(timer.remaining(), 1500);
  // Beyond 8 points it switches to custom and follows the pointer.
  timer.start();
  QTest::mousePress(&window, Qt::LeftButton, {}, at(area, start));
  // Mouse positions are whole pixels. At a radius of 60 one minute spans about 6.3 pixels, so
  // rounding by less than one cannot reach the next minute.
  QTest::mouseMove(&window, at(area, onDialAt(minutesAngle(40))));
  EXPECT_TRUE(view->property("isDragging").toBool());
  EXPECT_EQ(timer.mode(), Mode::custom);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(timer.remaining(), 40 * 60);
  QTest::mouseRelease(&window, Qt::LeftButton, {}, at(area, onDialAt(minutesAngle(40))));
  EXPECT_FALSE(view->property("isDragging").toBool());
  // In custom a plain click sets the minutes.
  QTest::mouseClick(&window, Qt::LeftButton, {}, at(area, onDialAt(minutesAngle(12))));
  EXPECT_EQ(timer.customMinutes(), 12);
  // The page's skip leaves the next phase stopped.
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(waitItem("skipButton")));
  EXPECT_EQ(timer.mode(), Mode::shortBreak);
  EXPECT_FALSE(timer.running());
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(waitItem("playPause")));
  EXPECT_TRUE(timer.running());
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(waitItem("playPause")));
  EXPECT_FALSE(timer.running());
}

TEST_F(PomodoroViews, FinishedScreenStartsTheNextPhase) {
  load("PomodoroView", {{"parts", QStringList{"timer", "sessions"}}}, QSize(640, 200));
  timer.select(Mode::longBreak);
  timer.start();
  for (int i = 0; i < 15 * 60; ++i) timer.tick();
  QQuickItem* done = waitItem("doneText");
  ASSERT_TRUE(done);
  EXPECT_EQ(done->property("text").toString(), "Long Break complete!");
  EXPECT_EQ(waitItem("startNext")->property("title").toString(), "Start Focus");
  timer.select(Mode::focus);
  timer.start();
  for (int i = 0; i < 1500; ++i) timer.tick();
  // Waits for the wording and not for the item alone, since a doneText was already shown for the
  // long break.
  ASSERT_TRUE(QTest::qWaitFor([&] { return item("doneText")->property("text") == "Focus complete!"; },
                              test::kPatienceMs));
  EXPECT_EQ(item("startNext")->property("title").toString(), "Start Short Break");
  EXPECT_TRUE(shot("pomodoro-finished.png"));
  // The pill moves on and starts the phase in one click, whereas the page's skip button leaves it
  // stopped.
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item("startNext")));
  EXPECT_EQ(timer.mode(), Mode::shortBreak);
  EXPECT_TRUE(timer.running());
  EXPECT_TRUE(waitItem("timerScreen"));
}

TEST_F(PomodoroViews, CustomStepper) {
  load("PomodoroView", {{"parts", QStringList{"sessions"}}}, QSize(320, 230));
  QQuickItem* row = waitItem("mode-custom");
  ASSERT_TRUE(row);
  // Fetched with item(), because waitItem() would wait for buttons that are still hidden here.
  QQuickItem* minus = item("stepperMinus");
  QQuickItem* plus = item("stepperPlus");
  ASSERT_TRUE(minus && plus);
  EXPECT_FALSE(minus->isVisible());  // only in the selected custom row
  EXPECT_EQ(item("stepperText")->property("horizontalAlignment").toInt(), Qt::AlignRight);
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(row));
  EXPECT_EQ(timer.mode(), Mode::custom);
  ASSERT_TRUE(QTest::qWaitFor([&] { return minus->isVisible(); }, test::kPatienceMs));
  // Being visible does not yet mean being in place; grabbing renders a frame, so centre() below
  // maps to the final positions.
  window.grabWindow();  // lays the row out anew
  // The two clicks start two minutes inside the limits and must land on 1 and 120.
  timer.setCustomMinutes(3);
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(minus));
  EXPECT_EQ(timer.customMinutes(), 1);
  timer.setCustomMinutes(118);
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(plus));
  EXPECT_EQ(timer.customMinutes(), 120);
  EXPECT_EQ(timer.remaining(), 120 * 60);
  // A click on the focus row selects it.
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(waitItem("mode-focus")));
  EXPECT_EQ(timer.mode(), Mode::focus);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !minus->isVisible(); }, test::kPatienceMs));
}

TEST_F(PomodoroViews, ActivityWithAndWithoutControls) {
  timer.start();
  // 1500 - 300 leaves 1200 seconds, the 20:00 expected in both rounds.
  for (int i = 0; i < 300; ++i) timer.tick();
  for (bool controls : {true, false}) {
    SCOPED_TRACE(controls);
    // Two sides and the notch give the full width: 180 + 304 = 484 with controls, 180 + 144 = 324
    // without.
    const double side = controls ? 152 : 72;
    load("PomodoroActivityView",
         {{"notchWidth", 180}, {"sideWidth", side}, {"notchHeight", 32}, {"showControls", controls},
          {"edgePad", 14}, {"leftPad", 22}},
         QSize(int(180 + 2 * side), 32));
    EXPECT_DOUBLE_EQ(view->implicitWidth(), 180 + 2 * side);
    QQuickItem* ring = waitItem("activityRing");
    EXPECT_DOUBLE_EQ(ring->mapToScene(QPointF(0, 0)).x(), 22);
    EXPECT_DOUBLE_EQ(ring->width(), 20);
    QQuickItem* time = waitItem("activityTime");
    EXPECT_EQ(time->property("text").toString(), "20:00");
    QQuickItem* stop = item("activityStop");
    const double right = 180 + 2 * side;
    if (controls) {
      ASSERT_TRUE(stop->isVisible());
      // With controls the stop button ends edgePad before the right edge. Without them the time
      // ends there at 22, the same distance the ring keeps on the left.
      EXPECT_NEAR(right - stop->mapToScene(QPointF(stop->width(), 0)).x(), 14, 0.5);
    } else {
      EXPECT_FALSE(stop->isVisible());
      EXPECT_NEAR(right - time->mapToScene(QPointF(time->width(), 0)).x(), 22, 0.5);
    }
    EXPECT_TRUE(shot(controls ? "pomodoro-activity-controls.png" : "pomodoro-activity.png"));
    // The signal is declared in QML and has no C++ member to point to, so it is named by its text
    // signature.
    QSignalSpy expand(view.get(), SIGNAL(expand()));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(ring));
    EXPECT_EQ(expand.count(), 1);
    EXPECT_TRUE(timer.running());  // the ring does not touch the timer
  }
  // With controls: skip starts the next phase at once; stop pauses.
  load("PomodoroActivityView", {{"sideWidth", 152}, {"showControls", true}}, QSize(484, 32));
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(waitItem("activitySkip")));
  EXPECT_EQ(timer.mode(), Mode::shortBreak);
  EXPECT_TRUE(timer.running());
  // Takes the break to 299, so that the 300 after the restart is a real change.
  timer.tick();
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item("activityRestart")));
  EXPECT_EQ(timer.remaining(), 300);
  EXPECT_TRUE(timer.running());
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item("activityStop")));
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(timer.remaining(), 300);
}

}  // namespace
}  // namespace pebra
