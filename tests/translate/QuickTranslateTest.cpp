// Quick translate: the double copy command, Escape and clicks, where the
// popup goes, and the card's translation, size and copy button.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include "core/UserDefaults.h"
#include "support/FakeClock.h"
#include "support/FakeCopyKeys.h"
#include "support/FakeTranslation.h"
#include "support/FakeWindowShaper.h"
#include "support/TestEnv.h"
#include "translate/QuickTranslateContent.h"
#include "translate/QuickTranslateController.h"
#include "translate/QuickTranslatePopup.h"
#include "translate/QuickTranslateState.h"

using namespace pebra;
using test::FakeTranslation;

namespace {

// The controller gets its time, keys and selection search from fakes, so a test decides each
// moment itself: it presses keys, advances the clock and answers the search. The fakes are members
// declared before the controller, and the environment holds plain pointers to them, so they have
// to outlive it.
class QuickTranslateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::WindowShaping::install(std::make_unique<test::FakeWindowShaper>());
    QGuiApplication::clipboard()->setText("The cat is on the table.");
    keys.pointerAt = QPointF(400, 300);
  }
  void TearDown() override {
    // The controller goes while the fake window shaper is still installed.
    controller.reset();
    platform::WindowShaping::reset();
  }
  QuickTranslateController& start() {
    QuickTranslateController::Environment env;
    env.queue = &clock;
    env.now = [this] { return clock.now(); };
    env.keys = &keys;
    env.bounds = &bounds;
    controller = std::make_unique<QuickTranslateController>(env);
    // The lambda reads the member when it is called, so a test can change target between two
    // popups.
    controller->targetCode = [this] { return target; };
    controller->start();
    return *controller;
  }
  // Presses Control+C at these moments (seconds from now).
  void copiesAt(std::initializer_list<double> times) {
    double at = 0;
    for (double t : times) {
      // The times count from the call and are not gaps: {0, 0.7, 1.0} advances the clock by 0, 0.7
      // and 0.3 s. The last press is not followed by any delay.
      clock.advance(t - at);
      at = t;
      keys.copy();
    }
  }
  // Runs the fire delay and the search for the selection, answered with rect.
  void settle(std::optional<QRectF> rect = std::nullopt) {
    // After the delay a search is open only if the copies led to one; without it there is nothing
    // to answer, as with copied blanks.
    clock.advance(QuickTranslateController::kFireDelay);
    if (bounds.live) bounds.answer(rect);
  }
  QuickTranslatePopup& popup() { return *controller->popup(); }

  test::FakeTranslationScope engine;
  test::FakeClock clock;
  test::FakeCopyKeys keys;
  test::FakeSelectionBounds bounds;
  std::unique_ptr<QuickTranslateController> controller;
  QString target = "es";
};

}  // namespace

TEST_F(QuickTranslateTest, TwoCopiesWithinAPairOpenThePopup) {
  struct Case {
    const char* what;
    std::initializer_list<double> presses;
    int popups;
  };
  // The limit lies between 0.5 and 0.7 s. In the third case the press at 0.7 is too late for the
  // first one but counts as a new first press, which 1.0 completes. In the fourth, 0 and 0.2 form
  // the pair and 0.4 is left waiting for a partner.
  const Case cases[] = {
      {"0.5 s apart", {0, 0.5}, 1},
      {"0.7 s apart", {0, 0.7}, 0},
      {"0.7 s, then a third 0.3 s later", {0, 0.7, 1.0}, 1},
      {"three 0.2 s apart: the third begins a new pair", {0, 0.2, 0.4}, 1},
      {"four 0.2 s apart", {0, 0.2, 0.4, 0.6}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    copiesAt(c.presses);
    clock.advance(QuickTranslateController::kFireDelay);
    // Searches for the selection stand for popups here: one starts for each pair once its fire
    // delay has passed, and none is answered.
    EXPECT_EQ(bounds.finds, c.popups);
    bounds.finds = 0;
    // Each case needs a new controller, since a press left waiting, like the one at 0.4, could
    // pair with the first press of the next case.
    controller.reset();
  }
}

TEST_F(QuickTranslateTest, ThePopupShowsAfterTheShortDelayBelowTheSelection) {
  start();
  ASSERT_TRUE(controller->popup());
  // The popup is created at start and stays hidden until it is needed.
  EXPECT_FALSE(popup().isVisible());
  copiesAt({0, 0.5});
  // The two advances bracket the fire delay: nothing at 0.079 s after the second press, the search
  // at 0.081 s.
  clock.advance(0.079);
  EXPECT_EQ(bounds.finds, 0);
  clock.advance(0.002);
  ASSERT_EQ(bounds.finds, 1);
  // The search alone shows nothing; the popup waits for the place it reports.
  EXPECT_FALSE(popup().isVisible());
  bounds.answer(QRectF(566, 404, 149, 17));
  ASSERT_TRUE(popup().isVisible());
  EXPECT_TRUE(controller->shown());
  // The selection's lower edge is at 404 + 17 = 421, and the popup starts 6 below it, flush with
  // its left edge.
  EXPECT_EQ(popup().frame().topLeft(), QPointF(566, 427));
  EXPECT_EQ(popup().frame().width(), 360);
  EXPECT_EQ(popup().state().text(), "The cat is on the table.");
  EXPECT_EQ(popup().state().targetCode(), "es");
  EXPECT_TRUE(keys.watchingClicks);
  // The popup's own translation, of the trimmed text, detecting the source.
  ASSERT_FALSE(engine->requests.empty());
  EXPECT_EQ(engine->requests.back()->text, "The cat is on the table.");
  EXPECT_EQ(engine->sessions.back().source, "");
  EXPECT_EQ(engine->sessions.back().target, "es");
}

TEST_F(QuickTranslateTest, WithoutTheSelectionsPlaceThePopupGoesBelowThePointer) {
  start();
  copiesAt({0, 0.3});
  settle(std::nullopt);
  ASSERT_TRUE(popup().isVisible());
  // The pointer is at (400, 300), and the popup's corner goes 10 below it.
  EXPECT_EQ(popup().frame().topLeft(), QPointF(400, 310));
  popup().orderOut();

  // No answer within 0.3 s: the pointer's place; a late answer changes nothing.
  keys.pointerAt = QPointF(50, 60);
  copiesAt({0, 0.3});
  clock.advance(QuickTranslateController::kFireDelay);
  // These advances bracket the wait for an answer, 0.29 and then 0.31 s after the search began.
  clock.advance(0.29);
  EXPECT_FALSE(popup().isVisible());
  clock.advance(0.02);
  ASSERT_TRUE(popup().isVisible());
  EXPECT_EQ(popup().frame().topLeft(), QPointF(50, 70));
  EXPECT_FALSE(bounds.answer(QRectF(566, 404, 149, 17)));
  EXPECT_EQ(popup().frame().topLeft(), QPointF(50, 70));
}

TEST_F(QuickTranslateTest, CopiedSpacesOpenNothingAndUseThePair) {
  start();
  QGuiApplication::clipboard()->setText(" \n\t ");
  copiesAt({0, 0.3});
  settle();
  EXPECT_EQ(bounds.finds, 0);
  EXPECT_FALSE(popup().isVisible());
  // The pair was used: one more press is a first press.
  QGuiApplication::clipboard()->setText("Hello");
  // This press comes only 0.08 s after the second copy, so it would complete a pair at once if
  // that copy still counted as a first press.
  keys.copy();
  clock.advance(0.1);
  EXPECT_EQ(bounds.finds, 0);
}

TEST_F(QuickTranslateTest, OnlyControlMakesACopyCommand) {
  start();
  keys.press(platform::CopyKeys::Key::c, false);
  keys.press(platform::CopyKeys::Key::c, false);
  // 0.1 s is longer than the fire delay, so a pair would have started its search by now.
  clock.advance(0.1);
  EXPECT_EQ(bounds.finds, 0);
  // A plain C between two copies does not break the pair.
  keys.copy();
  keys.press(platform::CopyKeys::Key::c, false);
  keys.copy();
  clock.advance(0.1);
  EXPECT_EQ(bounds.finds, 1);
}

TEST_F(QuickTranslateTest, EscapeAndOutsideClicksHideThePopup) {
  start();
  keys.escape();  // nothing shown: nothing happens
  EXPECT_FALSE(controller->shown());
  copiesAt({0, 0.3});
  settle(QRectF(100, 100, 50, 10));
  ASSERT_TRUE(controller->shown());
  keys.escape();
  EXPECT_FALSE(controller->shown());
  EXPECT_FALSE(popup().isVisible());
  // Outside clicks are watched only while the popup shows, so hiding it has to end the watch.
  EXPECT_FALSE(keys.watchingClicks);

  copiesAt({0, 0.3});
  settle(QRectF(100, 100, 50, 10));
  ASSERT_TRUE(popup().isVisible());
  const QRectF frame = popup().frame();
  keys.clickAt(frame.center());
  EXPECT_TRUE(popup().isVisible());
  // QRectF::bottomRight() is the true corner, so 5 further each way is just outside the frame.
  keys.clickAt(frame.bottomRight() + QPointF(5, 5));
  EXPECT_FALSE(popup().isVisible());
  EXPECT_FALSE(controller->shown());
}

TEST_F(QuickTranslateTest, UntrustedNothingIsCreatedAndNothingRetries) {
  keys.isTrusted = false;
  start();
  EXPECT_FALSE(controller->popup());
  EXPECT_FALSE(controller->retrying());
  EXPECT_EQ(keys.startCalls, 0);
  // An empty queue shows that no retry is scheduled, unlike for a trusted keyboard that fails to
  // start.
  EXPECT_EQ(clock.pending(), 0);
  copiesAt({0, 0.3});
  clock.advance(1);
  EXPECT_EQ(bounds.finds, 0);
}

TEST_F(QuickTranslateTest, AKeyboardThatCannotBeWatchedYetIsTriedEverySecond) {
  keys.canStart = false;
  start();
  // Being trusted is enough for the popup to exist, even while the keyboard cannot be watched.
  EXPECT_TRUE(controller->popup());
  EXPECT_EQ(keys.startCalls, 1);
  EXPECT_TRUE(controller->retrying());
  clock.advance(1);
  EXPECT_EQ(keys.startCalls, 2);
  clock.advance(3);
  // One try at the start, one after 1 s and three more over the next 3 s make five. The sixth, at
  // 5 s, succeeds, and the count then stays at 6.
  EXPECT_EQ(keys.startCalls, 5);
  keys.canStart = true;
  clock.advance(1);
  EXPECT_TRUE(controller->watching());
  EXPECT_FALSE(controller->retrying());
  clock.advance(10);
  EXPECT_EQ(keys.startCalls, 6);
  EXPECT_EQ(clock.pending(), 0);
}

TEST_F(QuickTranslateTest, ThePairIsTimedOnAMonotonicClockOfItsOwn) {
  EXPECT_TRUE(QElapsedTimer::isMonotonic());
  // The process's clock, not the test's: two presses in quick succession.
  QuickTranslateController::Environment env;
  // now is left empty, so the controller times the presses by itself. The fire delay still runs on
  // the fake queue, which is why the clock has to be advanced below.
  env.queue = &clock;
  env.keys = &keys;
  env.bounds = &bounds;
  QuickTranslateController own(env);
  own.start();
  keys.copy();
  keys.copy();
  clock.advance(QuickTranslateController::kFireDelay);
  EXPECT_EQ(bounds.finds, 1);
}

TEST_F(QuickTranslateTest, TheTargetIsAskedForAtEveryPopup) {
  start();
  copiesAt({0, 0.3});
  settle();
  EXPECT_EQ(popup().state().targetCode(), "es");
  target = "fr";
  // The first popup is still showing; a new pair presents again with the target as it is now.
  copiesAt({0, 0.3});
  settle();
  EXPECT_EQ(popup().state().targetCode(), "fr");
  ASSERT_EQ(engine->sessions.size(), 3u);  // at creation ("vi"), "es", then "fr"
  EXPECT_EQ(engine->sessions[2].target, "fr");

  // Until the delegate replaces it: the stored target, else "vi".
  UserDefaults::standard().setValue("translate.target", "ja");
  // These two controllers are never started: targetCode already has its default after
  // construction.
  QuickTranslateController stored(QuickTranslateController::Environment{&clock, {}, &keys, &bounds, {}});
  EXPECT_EQ(stored.targetCode(), "ja");
  // An empty stored value counts as no choice, so the fallback applies.
  UserDefaults::standard().setValue("translate.target", "");
  QuickTranslateController fallback(QuickTranslateController::Environment{&clock, {}, &keys, &bounds, {}});
  EXPECT_EQ(fallback.targetCode(), "vi");
  // The defaults are shared by the tests of this program, so the key is removed for those that
  // follow.
  UserDefaults::standard().remove("translate.target");
}

namespace {

// The card on its own: presentations, results and the copy button.
class QuickTranslateCard : public ::testing::Test {
 protected:
  void SetUp() override { platform::WindowShaping::install(std::make_unique<test::FakeWindowShaper>()); }
  void TearDown() override {
    // The popup goes before the fake shaper is taken away, as in the fixture above.
    popup.reset();
    platform::WindowShaping::reset();
  }
  QQuickItem* find(const char* name) { return popup->rootItem()->findChild<QQuickItem*>(name); }

  test::FakeTranslationScope engine;
  std::unique_ptr<QuickTranslatePopup> popup = std::make_unique<QuickTranslatePopup>();
};

}  // namespace

TEST_F(QuickTranslateCard, APresentationTranslatesAndTheCardGrowsDownwards) {
  QuickTranslateState& s = popup->state();
  QuickTranslateContent& c = popup->content();
  popup->present("Hello", "es", QPointF(100, 200));
  EXPECT_EQ(s.token(), 1);
  EXPECT_TRUE(s.busy());
  EXPECT_EQ(c.shownResult(), QString::fromUtf8("…"));
  EXPECT_FALSE(c.canCopy());
  // The area follows the result's height but stays between 56 and 240, so the waiting ellipsis
  // gets the minimum.
  EXPECT_EQ(c.areaHeight(), 56);
  const QRectF before = popup->frame();
  EXPECT_EQ(before.topLeft(), QPointF(100, 200));

  QString longText;
  // 40 sentences of 42 characters make 1680, enough to pass the 240 limit and need scrolling.
  for (int i = 0; i < 40; ++i) longText += "Una frase bastante larga que ocupa sitio. ";
  ASSERT_TRUE(engine->answerLatest(FakeTranslation::ok(longText)));
  EXPECT_FALSE(s.busy());
  EXPECT_EQ(s.result(), longText);
  // The text is laid out after the answer arrives, so the new height has to be waited for, while
  // result() is set at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup->frame().height() > before.height(); }, test::kPatienceMs));
  // The top left corner stays where it was presented, so the card gains height at its lower edge
  // only.
  EXPECT_EQ(popup->frame().topLeft(), QPointF(100, 200));
  EXPECT_GT(c.resultH(), 240);
  EXPECT_EQ(c.areaHeight(), 240);
  EXPECT_TRUE(c.scrolls());
  EXPECT_TRUE(find("scrollIndicator")->isVisible());

  // A short one: the lowest height, no indicator, and the card shrinks back.
  popup->present("Hi", "es", QPointF(100, 200));
  engine->answerLatest(FakeTranslation::ok("Hola"));
  // The wait is for the text's own height, because areaHeight() cannot show when a short text has
  // settled below the minimum.
  ASSERT_TRUE(QTest::qWaitFor([&] { return c.resultH() < 56; }, test::kPatienceMs));
  EXPECT_EQ(c.areaHeight(), 56);
  EXPECT_FALSE(c.scrolls());
  EXPECT_FALSE(find("scrollIndicator")->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return popup->frame().height() <= before.height(); }, test::kPatienceMs));
  EXPECT_EQ(popup->frame().topLeft(), QPointF(100, 200));
}

TEST_F(QuickTranslateCard, TheSameTargetKeepsItsSessionANewOneOpensAnother) {
  popup->present("Hello", "es", {});
  // Counted after the first presentation, so that only sessions opened by the later ones make a
  // difference.
  const size_t sessions = engine->sessions.size();
  popup->present("Hello again", "es", {});
  EXPECT_EQ(engine->sessions.size(), sessions);
  // Both texts went through the same session, although the second replaced the first before it was
  // answered.
  EXPECT_EQ(engine->sessions.back().translations, 2);
  ASSERT_EQ(engine->requests.size(), 2u);
  EXPECT_FALSE(engine->requests[0]->live);  // the first was superseded
  popup->present("Hello", "fr", {});
  EXPECT_EQ(engine->sessions.size(), sessions + 1);
  EXPECT_EQ(engine->sessions.back().target, "fr");
  // The stale answer of the superseded request writes nothing.
  EXPECT_FALSE(engine->answer(1, FakeTranslation::ok("stale")));
  EXPECT_EQ(popup->state().result(), "");
  // The French request is still open, so refusing the old answer must not end the busy state.
  EXPECT_TRUE(popup->state().busy());
}

TEST_F(QuickTranslateCard, AFailureLeavesNoResultButAHint) {
  popup->present("Hallo", "es", {});
  engine->answerLatest({false, {}, "translate.noPair", {}});
  EXPECT_EQ(popup->state().result(), "");
  EXPECT_FALSE(popup->state().busy());
  // While busy the card shows an ellipsis in place of the result; a failure has to clear that too.
  EXPECT_EQ(popup->content().shownResult(), "");
  EXPECT_FALSE(popup->content().canCopy());
  EXPECT_FALSE(popup->state().hint().isEmpty());
  EXPECT_TRUE(find("hint")->isVisible());
  // The next presentation starts without it.
  popup->present("Hello", "es", {});
  EXPECT_EQ(popup->state().hint(), "");
}

TEST_F(QuickTranslateCard, CopyTurnsToCopiedUntilTheResultChanges) {
  QuickTranslateContent& c = popup->content();
  // A known text on the clipboard makes an unwanted copy visible.
  QGuiApplication::clipboard()->setText("before");
  popup->present("Hello", "es", {});
  c.copyResult();  // nothing to copy yet
  EXPECT_FALSE(c.copied());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  engine->answerLatest(FakeTranslation::ok("Hola"));
  c.copyResult();
  EXPECT_TRUE(c.copied());
  EXPECT_EQ(c.copyTitle(), "Copied");
  EXPECT_EQ(c.copySymbol(), "checkmark");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hola");
  popup->present("Bye", "es", {});
  // Presenting again drops the old result, so the button must stop claiming that the shown text
  // was copied.
  EXPECT_FALSE(c.copied());
  EXPECT_EQ(c.copyTitle(), "Copy");
}

TEST_F(QuickTranslateCard, OnlyTwoLinesOfTheSourceShow) {
  popup->present("one\ntwo\nthree\nfour\nfive", "es", {});
  auto* source = find("source");
  ASSERT_TRUE(source);
  // The line count is only right once the text has been laid out, so it is polled.
  EXPECT_TRUE(QTest::qWaitFor([&] { return source->property("lineCount").toInt() == 2; }, test::kPatienceMs))
      << source->property("lineCount").toInt();
  // Two lines alone would also fit a source of two lines; truncated shows that the other three
  // were left out.
  EXPECT_TRUE(source->property("truncated").toBool());
}
