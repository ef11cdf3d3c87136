// The translation page's behaviour: which changes translate, when a session
// is kept or replaced, what a result, a failure or a stale answer leaves in
// the model.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include "core/Localization.h"
#include "translate/TranslateFixture.h"
#include "translate/TranslatePage.h"

using namespace pebra;
using test::FakeTranslation;

namespace {

// Connects a real model and page to the fake engine and checks what reaches it. A change of source
// text makes the page arm the model's debounce; when the clock runs it out, the page serves the
// request on the next turn of the event loop, so settle() comes before the engine is inspected.
// The engine records sessions and requests separately, and a translation stays open until the test
// answers it.
class TranslatePageTest : public test::TranslateFixture {
 protected:
  // The base set-up comes first because the model reads the stored English and Spanish when it is
  // built.
  void SetUp() override {
    TranslateFixture::SetUp();
    model = makeModel();
    page = std::make_unique<TranslatePage>();
    page->setModel(model.get());
  }
  // The page goes before the model, since it was given only a raw pointer to it.
  void TearDown() override {
    page.reset();
    model.reset();
    TranslateFixture::TearDown();
  }
  // Types text as the editor does and lets the debounce run out.
  void type(const QString& text) {
    model->setSourceText(text);
    // Exactly the debounce delay, which is enough for the request to fire.
    clock.advance(0.45);
    settle();
  }
  // Lets the page serve the requests of this turn.
  static void settle() { QCoreApplication::processEvents(); }
  // Needs at least one request; back() on an empty list is undefined.
  const FakeTranslation::Request& latest() const { return *engine->requests.back(); }

  std::unique_ptr<TranslateModel> model;
  std::unique_ptr<TranslatePage> page;
};

}  // namespace

TEST_F(TranslatePageTest, TypingTranslatesTheWholeTextOnce) {
  model->setSourceText("H");
  // Shorter than the 0.45 s delay, so "H" never gets a request of its own; "Hi" starts the wait
  // afresh.
  clock.advance(0.2);
  model->setSourceText("Hi");
  clock.advance(0.45);
  settle();
  ASSERT_EQ(engine->requests.size(), 1u);
  EXPECT_EQ(latest().text, "Hi");
  ASSERT_EQ(engine->sessions.size(), 1u);
  EXPECT_EQ(engine->sessions[0].source, "en");
  EXPECT_EQ(engine->sessions[0].target, "es");
  EXPECT_EQ(engine->sessions[0].prepares, 1);
  EXPECT_TRUE(model->translating());

  engine->answerLatest(FakeTranslation::ok("Hola"));
  EXPECT_EQ(model->targetText(), "Hola");
  EXPECT_EQ(model->hint(), "");
  EXPECT_FALSE(model->translating());
}

TEST_F(TranslatePageTest, TranslateAgainKeepsTheSessionANewTargetOpensOne) {
  type("Hello");
  engine->answerLatest(FakeTranslation::ok("Hola"));
  // Same text and same pair, so the session is reused. With the typed request that makes three
  // translations, each preceded by its own prepare.
  page->again();
  settle();
  engine->answerLatest(FakeTranslation::ok("Hola"));
  page->again();
  settle();
  EXPECT_EQ(engine->sessions.size(), 1u);
  EXPECT_EQ(engine->sessions[0].translations, 3);
  EXPECT_EQ(engine->sessions[0].prepares, 3);
  engine->answerLatest(FakeTranslation::ok("Hola"));

  // A language from the menu translates at once, in a new session.
  page->pickTarget(3);  // Français
  settle();
  ASSERT_EQ(engine->sessions.size(), 2u);
  EXPECT_EQ(engine->sessions[1].target, "fr");
  EXPECT_EQ(latest().text, "Hello");
  EXPECT_EQ(UserDefaults::standard().stringValue("translate.target"), "fr");

  // Auto: the session has no source.
  page->pickSource(-1);
  settle();
  ASSERT_EQ(engine->sessions.size(), 3u);
  EXPECT_EQ(engine->sessions[2].source, "");
  EXPECT_EQ(page->config()->source, "");
}

TEST_F(TranslatePageTest, OnlyTheLatestTranslationWritesTheResult) {
  type("one");
  type("one two");
  ASSERT_EQ(engine->requests.size(), 2u);
  EXPECT_FALSE(engine->requests[0]->live);  // ended when the second began
  // answer() returns false for a request that has already ended, so "uno" never reaches the model.
  EXPECT_FALSE(engine->answer(0, FakeTranslation::ok("uno")));
  EXPECT_EQ(model->targetText(), "");
  EXPECT_TRUE(model->translating());
  engine->answer(1, FakeTranslation::ok("uno dos"));
  EXPECT_EQ(model->targetText(), "uno dos");
  EXPECT_FALSE(model->translating());

  // Also across a change of pair.
  type("three");
  // Index 0 is English. The new pair makes a fourth request, so size() - 2 below is index 2, the
  // one for "three" still aimed at Spanish.
  page->pickTarget(0);
  settle();
  EXPECT_FALSE(engine->answer(engine->requests.size() - 2, FakeTranslation::ok("tres")));
  EXPECT_EQ(model->targetText(), "uno dos");
}

TEST_F(TranslatePageTest, WhiteSpaceClearsTheResultWithoutTranslating) {
  type("Hello");
  // Leaves a hint in the model, so that the blank text has something to clear.
  engine->answerLatest(FakeTranslation::install("apertium-eng-spa"));
  EXPECT_NE(model->hint(), "");
  // Blank text passes through the debounce like any other, but the page clears result and hint
  // itself and leaves the engine alone.
  type("  \n\t ");
  EXPECT_EQ(model->targetText(), "");
  EXPECT_EQ(model->hint(), "");
  EXPECT_EQ(engine->requests.size(), 1u);
  EXPECT_EQ(engine->sessions[0].translations, 1);
  // The clear button: the result goes 0.45 s later.
  model->setTargetText("x");
  model->setSourceText("");
  clock.advance(0.44);
  settle();
  EXPECT_EQ(model->targetText(), "x");
  clock.advance(0.01);
  settle();
  EXPECT_EQ(model->targetText(), "");
}

TEST_F(TranslatePageTest, AFailureLeavesAnEmptyResultAndSaysWhatIsMissing) {
  // An old result is planted to show that a failure empties it rather than leaving it beside the
  // hint.
  model->setTargetText("old");
  type("Hello");
  engine->answerLatest(FakeTranslation::install("apertium-eng-spa"));
  EXPECT_EQ(model->targetText(), "");
  EXPECT_TRUE(model->hint().contains("apertium-eng-spa")) << model->hint().toStdString();
  EXPECT_FALSE(model->translating());

  page->again();
  settle();
  // The third field is a localization key; the model's hint is its text in the interface language.
  engine->answerLatest({false, {}, "translate.noPair", {}});
  EXPECT_EQ(model->hint(), L("translate.noPair"));

  page->again();
  settle();
  // A failure without a key also has to remove the hint left by the previous one.
  engine->answerLatest(platform::TranslationResult::failure());
  EXPECT_EQ(model->hint(), "");
  EXPECT_EQ(model->targetText(), "");
  EXPECT_FALSE(model->translating());
}

TEST_F(TranslatePageTest, InsideTheLayoutEditorNothingTranslates) {
  page->setEditing(true);
  type("Hello");
  page->pickTarget(0);
  model->incrementTrigger();
  settle();
  EXPECT_TRUE(engine->requests.empty());
  EXPECT_TRUE(engine->sessions.empty());
  // Neither typing nor the picked language raised the count. incrementTrigger() did, yet the page
  // did not serve it while editing.
  EXPECT_EQ(model->trigger(), 1);  // only the direct request
}

TEST_F(TranslatePageTest, ClosingThePageMidTranslationLeavesNoBusyModel) {
  type("Hello");
  ASSERT_TRUE(model->translating());
  // Destroying the page has to end its open request and reset translating(), because the model
  // lives on and no answer will come.
  page.reset();
  EXPECT_FALSE(model->translating());
  EXPECT_EQ(engine->liveCount(), 0);
  // Requests made while no page is shown are not replayed.
  model->incrementTrigger();
  page = std::make_unique<TranslatePage>();
  // The model arrives with a trigger count raised earlier; the page must not take that as a new
  // request.
  page->setModel(model.get());
  settle();
  EXPECT_EQ(engine->requests.size(), 1u);
}

TEST_F(TranslatePageTest, SwapTranslatesTheOldResultBack) {
  type("Hello");
  engine->answerLatest(FakeTranslation::ok("Hola"));
  // A swap changes two languages and two texts at once. The page has to fold these into one
  // request, for "Hola" from Spanish to English.
  model->swap();
  settle();
  ASSERT_EQ(engine->sessions.size(), 2u);
  EXPECT_EQ(engine->sessions[1].source, "es");
  EXPECT_EQ(engine->sessions[1].target, "en");
  EXPECT_EQ(latest().text, "Hola");
  EXPECT_EQ(engine->requests.size(), 2u);  // one translation for the whole swap
  // Long enough for a debounce armed by the changed source text to have fired.
  clock.advance(1);
  settle();
  EXPECT_EQ(engine->requests.size(), 2u);  // and not again through the debounce
}

TEST_F(TranslatePageTest, CopyPutsTheResultOnTheClipboard) {
  // A known content makes an untouched clipboard recognizable.
  QGuiApplication::clipboard()->setText("before");
  page->copyResult();  // nothing to copy
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  model->setTargetText("Hola");
  page->copyResult();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hola");
}

TEST(TranslatePageMenu, AutoFirstWhenOfferedThenTheTableByIndex) {
  const QStringList names = TranslatePage::languageNames();
  ASSERT_FALSE(names.isEmpty());
  for (const bool withAuto : {true, false}) {
    SCOPED_TRACE(withAuto);
    const QVariantList entries = TranslatePage::languageMenu(withAuto);
    ASSERT_EQ(entries.size(), names.size() + (withAuto ? 1 : 0));
    // Auto shifts the rows but not the ids: with it, row 1 carries id "0". Ids are table indexes,
    // and -1 is what pickSource() takes for Auto.
    const qsizetype first = withAuto ? 1 : 0;
    if (withAuto) {
      EXPECT_EQ(entries[0].toMap().value("id").toString(), QStringLiteral("-1"));
      EXPECT_EQ(entries[0].toMap().value("title").toString(), QStringLiteral("Auto"));
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
      const QVariantMap e = entries[first + i].toMap();
      EXPECT_EQ(e.value("kind").toString(), QStringLiteral("button"));
      EXPECT_EQ(e.value("id").toString(), QString::number(i));
      EXPECT_EQ(e.value("title").toString(), names[i]);
    }
  }
}
