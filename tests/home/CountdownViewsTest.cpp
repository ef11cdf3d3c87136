/*
 * Tests the countdown and the colour picks on clocks moved by hand, from the ticker's arithmetic
 * up to the QML faces. Countdown builds a timer with fakes for sound and time; a view or a
 * CountdownTicker reads that timer and queues its refreshes on the same clock. Advancing the clock
 * therefore runs both the timer's end and the refreshes. View tests load one QML file, click items
 * by name and wait for the face to follow before they check the timer behind it.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "home/ColorPicks.h"
#include "home/CountdownTicker.h"
#include "home/QuickTimer.h"
#include "notch/sides/SidesActivity.h"
#include "platform/ClockChanges.h"
#include "platform/SleepWake.h"
#include "support/FakeClock.h"
#include "support/FakeColorSampler.h"
#include "support/FakeSounds.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"
#include "HomeView.h"

namespace pebra {
namespace {

// A countdown on a clock moved by hand, starting at 10:00:00 local time.
struct Countdown {
  // The timer comes last because it is handed pointers to the members above; it is also destroyed
  // first, while they still exist.
  QTemporaryDir dir;
  UserDefaults store{dir.path() + "/defaults.json"};
  test::FakeClock clock;
  test::FakeSounds sounds;
  platform::SleepWake sleep;
  platform::WallClock wallClock;
  const QDateTime base = QDateTime(QDate(2025, 3, 4), QTime(10, 0));
  // Steps such as 0.3 + 0.699 + 0.001 need not add up exactly in binary. Rounding keeps the result
  // on the intended millisecond, where cutting off could lose one.
  QDateTime now() const { return base.addMSecs(qint64(std::llround(clock.now() * 1000))); }
  QuickTimer timer{{&clock, [this] { return now(); }, &store, &sounds, &sleep, &wallClock}};
};

TEST(CountdownTickerTest, RefreshesOnceASecondAnchoredAtTheEndWhileShown) {
  Countdown c;
  CountdownTicker t;
  t.setTimer(&c.timer);
  c.timer.start(5);
  c.clock.advance(0.3);
  // End and total are set by hand here, which lets the test later give the ticker an end that the
  // timer does not have.
  t.setEnd(c.timer.endOrInvalid());
  t.setTotal(c.timer.total());
  EXPECT_EQ(t.text(), "5:00");  // 299.7 s rounds up
  EXPECT_FALSE(t.ticking());    // hidden: nothing runs
  t.setShown(true);
  ASSERT_TRUE(t.ticking());
  EXPECT_EQ(c.clock.pending(), 2);  // the end and this refresh
  // 299.001 s are left, which still rounds up to 5:00. One millisecond more reaches 299 s, when
  // the refresh is due: 700 ms after the ticker was shown.
  c.clock.advance(0.699);
  EXPECT_EQ(t.text(), "5:00");
  c.clock.advance(0.001);  // 299 s left exactly
  EXPECT_EQ(t.text(), "4:59");
  EXPECT_DOUBLE_EQ(t.left(), 299);
  // 1 + 149 = 150 s have passed, half of the 300.
  c.clock.advance(149);
  EXPECT_EQ(t.text(), "2:30");
  EXPECT_DOUBLE_EQ(t.fraction(), 0.5);
  EXPECT_EQ(t.endText(), SidesActivity::clockText(QTime(10, 5), QLocale()));
  t.setShown(false);
  EXPECT_FALSE(t.ticking());
  // What stays queued is the timer's own end, since hiding the display must not stop the
  // countdown.
  EXPECT_EQ(c.clock.pending(), 1);

  // Past the end (before the model's wait runs out) it shows 0:00 and stops.
  t.setShown(true);
  // The end is 0.5 s in the past; the time left is held at 0 instead of turning negative.
  t.setEnd(c.now().addMSecs(-500));
  EXPECT_EQ(t.text(), "0:00");
  EXPECT_DOUBLE_EQ(t.left(), 0);
  EXPECT_FALSE(t.ticking());
  // Without a valid end the ticker shows zero, and the fraction is 0 even though a total is still
  // set.
  t.setEnd(QDateTime());
  EXPECT_EQ(t.text(), "0:00");
  EXPECT_DOUBLE_EQ(t.fraction(), 0);

  // The wait reaches to the next whole second of the time left: 299700 ms wait 700. A whole number
  // of seconds waits a full 1000, as does 0, so the wait is never zero in these cases and a
  // refresh cannot repeat at once.
  struct Case {
    qint64 left, next;
  } cases[] = {{299700, 700}, {299000, 1000}, {1, 1}, {999, 999}, {0, 1000}};
  for (const Case& k : cases) EXPECT_EQ(CountdownTicker::msToNextSecond(k.left), k.next) << k.left;
}

TEST_F(HomeView, TimerWidgetFaces) {
  Countdown c;
  load("TimerWidget", {{"timer", QVariant::fromValue(&c.timer)}}, QSize(240, 130));
  // Idle: the hint and the four presets.
  ASSERT_TRUE(visible("timerIdle"));
  for (int m : {1, 5, 10, 30}) EXPECT_TRUE(visible("timerChoice." + QString::number(m))) << m;
  EXPECT_DOUBLE_EQ(item("timerChoice.1")->height(), 38);
  // The presets share the width equally, whatever the length of their number.
  EXPECT_DOUBLE_EQ(item("timerChoice.1")->width(), item("timerChoice.30")->width());
  EXPECT_TRUE(shot("timer-idle.png"));

  click("timerChoice.10");
  // The face may change after the click has returned, so the test waits for it before reading its
  // texts.
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible("timerRunning"); }, test::kPatienceMs));
  // The clock has not moved yet, so ten minutes count from exactly 10:00:00.
  EXPECT_EQ(c.timer.end(), c.base.addSecs(600));
  EXPECT_EQ(text("timerLeft"), "10:00");
  EXPECT_EQ(text("timerEnd"), SidesActivity::clockText(QTime(10, 10), QLocale()));
  EXPECT_FALSE(visible("timerIdle"));

  // 2:30 of a 5-minute countdown: half a bar; one minute more: 3.5 of 6.
  c.timer.start(5);
  c.clock.advance(150);
  ASSERT_TRUE(QTest::qWaitFor([&] { return text("timerLeft") == "2:30"; }, test::kPatienceMs));
  // The fill is found once and used again after the minute is added, so it has to be the same item
  // throughout the countdown.
  QQuickItem* bar = item("timerBar");
  QQuickItem* fill = nullptr;
  for (QObject* o : test::objectsUnder(bar))
    if (o->objectName() == "barFill") fill = qobject_cast<QQuickItem*>(o);
  ASSERT_TRUE(fill);
  EXPECT_NEAR(fill->width(), bar->width() / 2, 0.01);
  EXPECT_TRUE(shot("timer-running.png"));
  click("timerMore");
  ASSERT_TRUE(QTest::qWaitFor([&] { return text("timerLeft") == "3:30"; }, test::kPatienceMs));
  EXPECT_NEAR(fill->width(), bar->width() * 3.5 / 6, 0.01);
  click("timerStop");
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible("timerIdle"); }, test::kPatienceMs));
  EXPECT_FALSE(c.timer.hasEnd());

  // Longer than an hour: the hours form.
  c.timer.start(60);
  // The hours form already begins at exactly one hour.
  ASSERT_TRUE(QTest::qWaitFor([&] { return text("timerLeft") == "1:00:00"; }, test::kPatienceMs));

  // The end: "Time is up", 5m, Again and Close.
  c.timer.start(5);
  // 300 s bring the clock exactly to the end; the timer must ring there and not a tick later.
  c.clock.advance(300);
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible("timerDone"); }, test::kPatienceMs));
  EXPECT_EQ(text("timerRang"), "5m");
  EXPECT_TRUE(c.timer.ringing());
  EXPECT_TRUE(shot("timer-done.png"));
  click("timerAgain");
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible("timerRunning"); }, test::kPatienceMs));
  EXPECT_FALSE(c.timer.ringing());
  // Again starts the length that rang, 300 s, not the hour set before it.
  EXPECT_DOUBLE_EQ(c.timer.total(), 300);
  c.clock.advance(300);
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible("timerDone"); }, test::kPatienceMs));
  click("timerClose");
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible("timerIdle"); }, test::kPatienceMs));
  EXPECT_FALSE(c.timer.ringing());
  // Close silences the sound and also forgets that the timer rang; otherwise the face would not
  // return to idle.
  EXPECT_FALSE(c.timer.rang());
}

TEST_F(HomeView, TimerActivityShowsTheStopwatchOrTheCoverAndNeverANegativeTime) {
  Countdown c;
  c.timer.start(5);
  load("TimerActivityView",
       {{"timer", QVariant::fromValue(&c.timer)}, {"end", c.timer.endOrInvalid()}, {"notchWidth", 180},
        {"notchHeight", 32}},
       QSize(328 + 24, 32 + 24));
  // The view is 148 wider than the notch of 180 it is given.
  EXPECT_DOUBLE_EQ(view->implicitWidth(), 328);
  EXPECT_TRUE(visible("activityStopwatch"));
  EXPECT_FALSE(visible("activityArtwork"));
  EXPECT_EQ(text("activityTime"), "5:00");
  // 300 - 61 = 239 s are left, which is 3:59.
  c.clock.advance(61);
  ASSERT_TRUE(QTest::qWaitFor([&] { return text("activityTime") == "3:59"; }, test::kPatienceMs));
  EXPECT_TRUE(shot("timer-activity.png"));

  // Media information that says it is playing puts the cover in the stopwatch's place; the
  // countdown goes on beside it.
  QVariantMap info{{"title", "Song"}, {"artist", "Band"}, {"isPlaying", true}};
  view->setProperty("info", info);
  EXPECT_TRUE(visible("activityArtwork"));
  EXPECT_FALSE(visible("activityStopwatch"));
  EXPECT_DOUBLE_EQ(item("activityArtwork")->width(), 20);
  EXPECT_TRUE(shot("timer-activity-music.png"));

  // Between the end and the model's wait running out: 0:00.
  view->setProperty("end", c.now().addSecs(-2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return text("activityTime") == "0:00"; }, test::kPatienceMs));
}

TEST_F(HomeView, ColorsWidget) {
  QTemporaryDir dir;
  UserDefaults store(dir.path() + "/defaults.json");
  test::FakeColorSampler sampler;
  test::FakeClock clock;
  QStringList clipboard;
  // The clipboard is replaced by a list, so the test sees each copy in order and leaves the
  // system's clipboard alone.
  ColorPicks picks({&store, &sampler, [&](const QString& t) { clipboard << t; }, &clock});
  load("ColorsWidget", {{"picks", QVariant::fromValue(&picks)}}, QSize(260, 110));
  // The board's launched action, counting into a name.
  QObject counter;
  view->setProperty("close", counting(counter));

  // None yet: the pill, no caption, the note.
  EXPECT_TRUE(visible("colorsPick"));
  EXPECT_EQ(text("colorsCaption"), "");
  EXPECT_TRUE(visible("colorsNote"));
  EXPECT_EQ(text("colorsNote"), "The code is copied for you");
  EXPECT_TRUE(shot("colors-empty.png"));

  click("colorsPick");
  EXPECT_EQ(counter.objectName(), "x");  // the panel closes first
  // The sampler stays open until the test answers, so asking and receiving a colour are checked
  // apart.
  ASSERT_EQ(sampler.asked, 1);
  sampler.answer(QColor(255, 0, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible("swatch.#FF0000"); }, test::kPatienceMs));
  EXPECT_EQ(text("colorsCaption"), "#FF0000");
  EXPECT_EQ(clipboard, QStringList{"#FF0000"});
  EXPECT_FALSE(visible("colorsNote"));

  // Seven: a row of five and two below.
  for (const char* code : {"#00FF00", "#0000FF", "#FFFF00", "#00FFFF", "#FF00FF", "#808080"}) picks.copy(code);
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible("swatch.#00FF00"); }, test::kPatienceMs));
  // The newest colour comes first: #808080, #FF00FF, #00FFFF, #FFFF00, #0000FF, then #00FF00 and
  // #FF0000 in the second row. That makes #0000FF the fifth and #00FF00 the sixth.
  QQuickItem* newest = item("swatch.#808080");
  QQuickItem* fifth = item("swatch.#0000FF");
  QQuickItem* sixth = item("swatch.#00FF00");
  ASSERT_TRUE(newest && fifth && sixth);
  // Swatches can exist before they have been positioned, so comparing coordinates earlier could
  // read them all at the same place.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sixth->y() > newest->y(); }, test::kPatienceMs));  // laid out
  EXPECT_DOUBLE_EQ(newest->y(), fifth->y());
  // The second row lies one swatch of 18 and a gap of 5 below the first.
  EXPECT_DOUBLE_EQ(sixth->y(), newest->y() + 18 + 5);
  EXPECT_DOUBLE_EQ(sixth->x(), newest->x());
  EXPECT_DOUBLE_EQ(newest->height(), 18);
  EXPECT_TRUE(shot("colors-seven.png"));

  // A click: "Copied" for 1.2 s, the code on the clipboard and in front.
  click("swatch.#00FF00");
  EXPECT_EQ(clipboard.last(), "#00FF00");
  // The colour moves to the front instead of being added again, so the list still has seven
  // entries at the end.
  EXPECT_EQ(picks.colors().first(), "#00FF00");
  ASSERT_TRUE(QTest::qWaitFor([&] { return text("colorsCaption") == "Copied"; }, test::kPatienceMs));
  clock.advance(1.2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return text("colorsCaption") != "Copied"; }, test::kPatienceMs));

  // A cancelled pick changes nothing.
  click("colorsPick");
  sampler.answer(std::nullopt);
  EXPECT_EQ(picks.colors().size(), 7);
  // One pick, six copies and one click make eight; the cancelled pick adds none.
  EXPECT_EQ(clipboard.size(), 8);
  // The panel was closed for the second pick too, since that happens before it is known whether a
  // colour will be chosen.
  EXPECT_EQ(counter.objectName(), "xx");
}

}  // namespace
}  // namespace pebra
