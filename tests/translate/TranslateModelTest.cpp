// The translation model: its language table, the stored languages, the
// debounced requests and the swap.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "translate/TranslateFixture.h"

using namespace pebra;

namespace {

// Exercises the model on its own, with no page attached, so a translation request shows up only as
// a rise of trigger(). Text goes in through setSourceText(), scheduleTranslate() arms the
// debounce, and time passes only when a test advances the fake clock. Stored codes have to be in
// place before make(), because the model under test starts from them.
class TranslateModelTest : public test::TranslateFixture {
 protected:
  // Runs the fixture's clean-up as set-up: instead of English and Spanish, both keys are absent
  // and a model falls back to Auto and Vietnamese.
  void SetUp() override { TearDown(); }
  std::unique_ptr<TranslateModel> make() { return makeModel(); }
  static TransLang lang(const char* code) {
    for (const TransLang& l : TransLang::common())
      if (l.code == code) return l;
    return {};
  }
  // The raw variant keeps a missing key (invalid) apart from a stored empty text, which is how
  // Auto is saved.
  static QVariant stored(const char* key) { return UserDefaults::standard().value(key); }
};

}  // namespace

TEST_F(TranslateModelTest, TheTableHoldsFifteenLanguagesInMenuOrder) {
  QStringList codes;
  for (const TransLang& l : TransLang::common()) codes << l.code;
  // The order is part of the contract, since the page picks languages by index: "fr" stands at 3,
  // so pickTarget(3) means French.
  EXPECT_EQ(codes, (QStringList{"en", "vi", "de", "fr", "es", "it", "pt", "ru", "zh-Hans", "zh-Hant", "ja", "ko", "th",
                                "ar", "hi"}));
  EXPECT_EQ(lang("vi").name, QString::fromUtf8("Tiếng Việt"));
  EXPECT_EQ(lang("zh-Hant").name, QString::fromUtf8("繁體中文"));
  EXPECT_EQ(TransLang::autoEntry(), (TransLang{"", "Auto"}));
  EXPECT_FALSE(TransLang::common().contains(TransLang::autoEntry()));
  // Both fields count.
  EXPECT_NE((TransLang{"en", "English"}), (TransLang{"en", "Anglais"}));
}

TEST_F(TranslateModelTest, StoredLanguagesAreReadBackByCode) {
  struct Case {
    const char* what;
    QVariant source, target;  // invalid: nothing stored
    TransLang wantSource, wantTarget;
  };
  // An unknown source falls back to Auto and an unknown target to Vietnamese. An empty code counts
  // as known, so an empty target stays Auto. Numbers and booleans are not converted to text.
  const Case cases[] = {
      {"nothing stored", {}, {}, TransLang::autoEntry(), lang("vi")},
      {"stored codes", "ja", "fr", lang("ja"), lang("fr")},
      {"codes outside the table", "xx", "en-GB", TransLang::autoEntry(), lang("vi")},
      {"empty codes", "", "", TransLang::autoEntry(), TransLang::autoEntry()},
      {"codes compared exactly", "JA", "zh-hans", TransLang::autoEntry(), lang("vi")},
      {"not a text", 3, true, TransLang::autoEntry(), lang("vi")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both keys are overwritten in each round, so nothing stored by the previous case reaches the
    // next model.
    UserDefaults::standard().setValue("translate.source", c.source);
    UserDefaults::standard().setValue("translate.target", c.target);
    auto m = make();
    EXPECT_EQ(m->sourceLang(), c.wantSource);
    EXPECT_EQ(m->targetLang(), c.wantTarget);
    // Reading writes nothing.
    EXPECT_EQ(stored("translate.source"), c.source);
    EXPECT_EQ(stored("translate.target"), c.target);
  }
}

TEST_F(TranslateModelTest, EveryAssignmentStoresTheCode) {
  auto m = make();
  QSignalSpy changed(m.get(), &TranslateModel::targetLangChanged);
  // The target is Vietnamese only by fallback here, with nothing stored. Assigning it again must
  // still write "vi", though no change is signalled.
  m->setTargetLang(lang("vi"));  // the same language
  EXPECT_EQ(stored("translate.target"), QVariant("vi"));
  EXPECT_EQ(changed.count(), 0);
  m->setTargetLang(lang("ko"));
  m->setSourceLang(TransLang::autoEntry());
  EXPECT_EQ(stored("translate.target"), QVariant("ko"));
  // Auto is written as an empty text rather than by removing the key.
  EXPECT_EQ(stored("translate.source"), QVariant(""));
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(TranslateModelTest, TypingRequestsOneTranslationAfterTheLastKey) {
  auto m = make();
  // Each call restarts the 0.45 s delay. The loop spans 0.5 s, so a delay counted from the first
  // key would already have fired; the last key is only 0.1 s old.
  for (const char* text : {"H", "He", "Hel", "Hell", "Hello"}) {
    m->setSourceText(text);
    m->scheduleTranslate();
    clock.advance(0.1);
  }
  EXPECT_EQ(m->trigger(), 0);
  clock.advance(0.34);
  EXPECT_EQ(m->trigger(), 0);
  clock.advance(0.02);  // 0.45 s after the last call
  EXPECT_EQ(m->trigger(), 1);
  EXPECT_FALSE(m->hasPendingDebounce());
  clock.advance(5);
  EXPECT_EQ(m->trigger(), 1);

  // A request armed for an older text does not fire for a newer one.
  m->scheduleTranslate();
  // No scheduleTranslate() follows this change, so the only armed request belongs to "Hello" and
  // must lapse.
  m->setSourceText("Hello!");
  clock.advance(1);
  EXPECT_EQ(m->trigger(), 1);
}

TEST_F(TranslateModelTest, WithoutTranslateWhileTypingOnlyAnEmptiedEditorIsRequested) {
  settings.setTranslateAuto(false);
  auto m = make();
  m->setSourceText("Hello");
  m->scheduleTranslate();
  clock.advance(1);
  EXPECT_EQ(m->trigger(), 0);
  // A pending request is cancelled by typing, too.
  settings.setTranslateAuto(true);
  m->scheduleTranslate();
  settings.setTranslateAuto(false);
  m->setSourceText("Hello you");
  m->scheduleTranslate();
  clock.advance(1);
  EXPECT_EQ(m->trigger(), 0);

  // An emptied editor is requested even with the setting off, because the old result still has to
  // be cleared. It waits the same 0.45 s.
  m->setSourceText("");
  m->scheduleTranslate();
  clock.advance(0.44);
  EXPECT_EQ(m->trigger(), 0);
  clock.advance(0.02);
  EXPECT_EQ(m->trigger(), 1);
}

TEST_F(TranslateModelTest, SwapExchangesLanguagesAndTextsAndAsksAtOnce) {
  // Set-up removed the source, and a swap does nothing from Auto. The target stays at its
  // Vietnamese fallback.
  UserDefaults::standard().setValue("translate.source", "en");
  auto m = make();
  m->setSourceText("A");
  m->setTargetText("B");
  // Arms a request that the swap has to cancel; otherwise trigger() would reach 2 once the second
  // has passed.
  m->scheduleTranslate();
  m->swap();
  EXPECT_EQ(m->sourceLang(), lang("vi"));
  EXPECT_EQ(m->targetLang(), lang("en"));
  EXPECT_EQ(m->sourceText(), "B");
  EXPECT_EQ(m->targetText(), "A");
  EXPECT_EQ(stored("translate.source"), QVariant("vi"));
  EXPECT_EQ(stored("translate.target"), QVariant("en"));
  EXPECT_EQ(m->trigger(), 1);
  clock.advance(1);  // the pending request was cancelled
  EXPECT_EQ(m->trigger(), 1);
}

TEST_F(TranslateModelTest, SwapWithAutoSourceChangesNothing) {
  auto m = make();
  m->setSourceText("A");
  m->setTargetText("B");
  // With the key absent, a swap that wrongly stored a language would be seen by the contains()
  // check below.
  UserDefaults::standard().remove("translate.source");
  QSignalSpy anything(m.get(), &TranslateModel::sourceLangChanged);
  m->swap();
  EXPECT_EQ(m->sourceLang(), TransLang::autoEntry());
  EXPECT_EQ(m->sourceText(), "A");
  EXPECT_EQ(m->targetText(), "B");
  EXPECT_EQ(m->trigger(), 0);
  EXPECT_FALSE(UserDefaults::standard().contains("translate.source"));
  EXPECT_EQ(anything.count(), 0);
}

TEST_F(TranslateModelTest, CanTranslateWhileSomePairIsInstalled) {
  engine->pairsInstalled = false;
  auto m = make();
  EXPECT_FALSE(m->canTranslate());
  QSignalSpy changed(m.get(), &TranslateModel::canTranslateChanged);
  engine->pairsInstalled = true;
  // The model asks the engine again here and signals once, for the step from false to true.
  m->refreshCanTranslate();
  EXPECT_TRUE(m->canTranslate());
  EXPECT_EQ(changed.count(), 1);
}
