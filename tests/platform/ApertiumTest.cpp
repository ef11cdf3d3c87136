// Apertium: which mode files are language pairs, which package brings a
// missing pair, how a source is chosen from the language guess, and the
// engine run as a child process with its bounds; the real engine when it is
// installed.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "platform/ApertiumPairs.h"
#include "platform/ApertiumTranslation.h"
#include "platform/LanguageGuess.h"
#include "support/TestEnv.h"

using namespace pebra::platform;
using namespace pebra::platform::apertium;
using pebra::test::kPatienceMs;

// A mode file counts as a pair only when its whole name is two language codes joined by one dash,
// then ".mode". Two-letter and three-letter codes both come out as two-letter ones, so
// "fra-deu.mode" gives fr to de just as "fr-es.mode" gives fr to es. Upper case, a backup suffix,
// a folder prefix or a trailing newline is refused.
TEST(ApertiumModes, OnlyTwoLanguageNamesOfOfferedLanguagesArePairs) {
  struct Case {
    const char* file;
    std::optional<Pair> pair;
  };
  const Case cases[] = {
      {"eng-spa.mode", Pair{"en", "es"}},
      {"spa-eng.mode", Pair{"es", "en"}},
      {"fr-es.mode", Pair{"fr", "es"}},
      {"spa-ita.mode", Pair{"es", "it"}},
      {"es-pt.mode", Pair{"es", "pt"}},
      {"fra-deu.mode", Pair{"fr", "de"}},
      {"spa-eng_US.mode", std::nullopt},   // a variant
      {"eco-es-fr.mode", std::nullopt},    // a chain
      {"eng-spa-tagger.mode", std::nullopt},
      {"eng-eus.mode", std::nullopt},      // Basque is not offered
      {"eng-eng.mode", std::nullopt},
      {"ENG-SPA.mode", std::nullopt},
      {"eng-spa.mode~", std::nullopt},
      {"eng-spa", std::nullopt},
      {"e-spa.mode", std::nullopt},
      {"engl-spa.mode", std::nullopt},
      {"../eng-spa.mode", std::nullopt},
      {"eng-spa.mode\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto mode = modeOf(QString::fromUtf8(c.file));
    // This has to be an ASSERT: the comparison further down dereferences c.pair, which is only
    // valid when both sides agree that there is a pair.
    ASSERT_EQ(mode.has_value(), c.pair.has_value());
    if (!mode) continue;
    EXPECT_EQ(mode->pair, *c.pair);
    // The mode keeps the file's own spelling, so "fra-deu.mode" stays "fra-deu" although its pair
    // is fr and de.
    EXPECT_EQ(mode->name + ".mode", QString::fromUtf8(c.file));
  }
  // Two files for one pair: the first by name.
  const QList<Mode> modes = modesIn({"spa-eng.mode", "README", "es-en.mode", "eng-spa.mode", "spa-eng_US.mode"});
  // "spa-eng" and "es-en" both mean es to en. "es-en" wins because it sorts first, although
  // "spa-eng" comes first in the input; README and the variant drop out.
  EXPECT_EQ(modes, (QList<Mode>{{"eng-spa", {"en", "es"}}, {"es-en", {"es", "en"}}}));
}

// One package serves both directions, and its name follows the package's own order and spelling of
// codes: pt to es asks for "apertium-es-pt", while it to es asks for "apertium-spa-ita". A pair
// without a package gets a different hint key and an empty package, and that includes an empty
// source and a source equal to the target.
TEST(ApertiumModes, MissingPairsNameTheirPackageEitherWay) {
  struct Case {
    Pair pair;
    const char* key;
    const char* package;
  };
  const Case cases[] = {
      {{"en", "es"}, "translate.install", "apertium-eng-spa"}, {{"es", "en"}, "translate.install", "apertium-eng-spa"},
      {{"fr", "es"}, "translate.install", "apertium-fr-es"},   {{"es", "fr"}, "translate.install", "apertium-fr-es"},
      {{"pt", "es"}, "translate.install", "apertium-es-pt"},   {{"it", "es"}, "translate.install", "apertium-spa-ita"},
      {{"en", "de"}, "translate.noPair", ""},                  {{"fr", "pt"}, "translate.noPair", ""},  // no chaining
      {{"", "en"}, "translate.noPair", ""},                    {{"en", "en"}, "translate.noPair", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.pair.source + ">" + c.pair.target).toStdString());
    const TranslationResult r = missing(c.pair);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.hintKey, c.key);
    EXPECT_EQ(r.package, c.package);
  }
  const QList<Mode> installed{{"eng-spa", {"en", "es"}}};
  EXPECT_EQ(std::get<Mode>(choose(installed, {"en", "es"})).name, "eng-spa");
  // choose returns either a Mode or a TranslationResult, and std::get throws on the wrong one, so
  // these two lines also check which kind came back. An installed en to es does not stand in for
  // es to en.
  EXPECT_EQ(std::get<TranslationResult>(choose(installed, {"es", "en"})).package, "apertium-eng-spa");
}

// The guessed languages are tried in order against the installed pairs into the target. Only when
// the guess is not reliable may a pair be chosen that the guess never named, and then only if it
// is the sole one into that target.
TEST(ApertiumModes, AGuessChoosesTheFirstLanguageWithAPairIntoTheTarget) {
  const QList<Mode> installed{{"spa-eng", {"es", "en"}}, {"fr-es", {"fr", "es"}}, {"pt-es", {"pt", "es"}}};
  struct Case {
    const char* what;
    Guess guess;
    const char* target;
    const char* mode;  // or the failure's package ("" for no pair)
    bool chosen;
  };
  // In "a later guess", it has no installed mode into es, so pt is taken, ahead of fr which also
  // has one. "unsure, two pairs" fails because fr-es and pt-es both lead into es and nothing
  // decides between them. In "reliable, no guess fits", spa-eng is the one pair into en, yet it is
  // not used, since the text is known not to be Spanish.
  const Case cases[] = {
      {"top guess", {{"es", "", ""}, true}, "en", "spa-eng", true},
      {"a later guess", {{"it", "pt", "fr"}, true}, "es", "pt-es", true},
      {"reliable, no guess fits", {{"it", "de", ""}, true}, "en", "", false},
      {"unsure, one pair into the target", {{"de", "", ""}, false}, "en", "spa-eng", true},
      {"unsure, two pairs into the target", {{"de", "", ""}, false}, "es", "", false},
      {"unsure, unknown language", {{"", "", ""}, false}, "en", "spa-eng", true},
      {"reliable, the package is named", {{"it", "", ""}, true}, "es", "apertium-spa-ita", false},
      {"text in the target's language", {{"en", "", ""}, true}, "en", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto choice = chooseForGuess(installed, c.guess, QString::fromUtf8(c.target));
    // Checking the kind first keeps the std::get calls below from throwing.
    ASSERT_EQ(std::holds_alternative<Mode>(choice), c.chosen);
    if (c.chosen)
      EXPECT_EQ(std::get<Mode>(choice).name, c.mode);
    else
      EXPECT_EQ(std::get<TranslationResult>(choice).package, c.mode);
  }
}

// decodeOutput returns an optional: empty output is a valid empty text, while output that is too
// long or not UTF-8 gives no value at all.
TEST(ApertiumModes, OutputIsUtf8TextOfAtMostAMebibyte) {
  EXPECT_EQ(decodeOutput("El gato est\xc3\xa1"), QString::fromUtf8("El gato está"));
  EXPECT_EQ(decodeOutput(""), QString(""));
  EXPECT_EQ(decodeOutput(QByteArray(kMaxOutputBytes, 'a'))->size(), kMaxOutputBytes);
  // The limit itself is allowed; one byte more is refused whole, not cut down to size.
  EXPECT_FALSE(decodeOutput(QByteArray(kMaxOutputBytes + 1, 'a')));
  // The bytes 0xff and 0xfe occur nowhere in UTF-8.
  EXPECT_FALSE(decodeOutput("\xff\xfe"));
  // 0xc3 opens a two-byte character whose second byte is absent, so text cut in mid-character is
  // refused too.
  EXPECT_FALSE(decodeOutput("half \xc3"));
}

TEST(LanguageGuess, NamesTheLanguageOfASentence) {
  const Guess es = guessLanguage(QString::fromUtf8("El gato está sobre la mesa y el perro duerme en el jardín."));
  // first() must not be called on an empty list, so the test stops here if there is no guess.
  ASSERT_FALSE(es.languages.isEmpty());
  EXPECT_EQ(es.languages.first(), "es");
  const Guess en = guessLanguage("The cat is on the table and the dog sleeps in the garden.");
  EXPECT_EQ(en.languages.first(), "en");
  const Guess zh = guessLanguage(QString::fromUtf8("我们今天下午在图书馆见面，然后一起去吃饭。"));
  // Chinese is reported with its script, not as a bare "zh".
  EXPECT_EQ(zh.languages.first(), "zh-Hans");
  // Nothing to go on.
  EXPECT_EQ(guessLanguage("12345").languages.value(0), "");
}

namespace {

// A data folder with the given mode files, run by the fake engine.
class FakeEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(data.path() + "/modes"));
    addMode("eng-spa");
  }
  // The file stays empty, as the tests with the fake engine depend on its name alone. A failed
  // ASSERT in here or in behave leaves only the helper, and the test goes on.
  void addMode(const QString& name) {
    QFile f(data.path() + "/modes/" + name + ".mode");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Opening with WriteOnly empties the file first, so a test can change the behaviour between two
  // runs of the same engine.
  void behave(const QByteArray& how) {
    QFile f(data.path() + "/behaviour");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(how);
  }
  ApertiumTranslation engine(int timeoutMs = apertium::kTimeoutMs) {
    return ApertiumTranslation({pebra::test::fixturePath("apertium/fake-apertium.sh"), data.path(), timeoutMs});
  }
  // Runs one translation to its end.
  std::optional<TranslationResult> translate(ApertiumTranslation& e, const QString& source, const QString& text,
                                             int ms = kPatienceMs) {
    // Every translation through this helper goes into Spanish; only the source varies.
    auto session = e.openSession(source, "es");
    session->prepare();
    std::optional<TranslationResult> result;
    // The job has to be held in a variable, since dropping it ends the translation without an
    // answer. It is declared after result, so it is destroyed before the variable its callback
    // writes to.
    auto job = session->translate(text, [&](const TranslationResult& r) { result = r; });
    // The callback may only come later, from the event loop; a caller may still be storing the job
    // when translate returns.
    EXPECT_FALSE(result) << "answered inside the call";
    // An empty optional means that no answer came in time, which is not the same as an answer that
    // reports a failure.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, ms)) return std::nullopt;
    return result;
  }
  // A killed process stays in /proc as a zombie until its parent collects it, so state Z counts as
  // ended.
  static bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    // The stat line reads "pid (name) state ...", and the name may itself hold spaces and
    // brackets. Searching for the last bracket is what finds the state: in "42 (a) b) S 1" it
    // stands two characters after the second closing one.
    const int close = text.lastIndexOf(')');
    return close > 0 && text.size() > close + 2 && text[close + 2] != 'Z';
  }
  // Gives 0 while the file does not exist or holds no number, so callers can poll until the value
  // is above 0.
  qint64 childPid() const {
    QFile f(data.path() + "/child.pid");
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
  }

  QTemporaryDir data;
};

}  // namespace

TEST_F(FakeEngine, TranslatesThroughTheDiscoveredModeOnStandardInput) {
  behave("echo");
  ApertiumTranslation e = engine();
  EXPECT_TRUE(e.anyPairInstalled());
  // The quotes, backticks and $( ) would change or run if the text ever passed through a shell
  // command line.
  const auto r = translate(e, "en", "a; $(rm -rf x) `b` \"c\"");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
  // The echo behaviour answers with the mode's name before the text, so one comparison shows both
  // which mode ran and that the text arrived unchanged.
  EXPECT_EQ(r->text, "eng-spa:a; $(rm -rf x) `b` \"c\"");
  // A pair that is not there is not run.
  const auto missingPair = translate(e, "fr", "bonjour");
  ASSERT_TRUE(missingPair);
  EXPECT_FALSE(missingPair->ok);
  EXPECT_EQ(missingPair->hintKey, "translate.install");
  EXPECT_EQ(missingPair->package, "apertium-fr-es");
}

TEST_F(FakeEngine, PairsAreReadAgainAtEveryPrepare) {
  behave("echo");
  ApertiumTranslation e = engine();
  auto session = e.openSession("fr", "es");
  // The mode appears after the session was opened, so only a fresh look at the folder in or after
  // prepare can find it.
  addMode("fr-es");
  session->prepare();
  std::optional<TranslationResult> result;
  auto job = session->translate("bonjour", [&](const TranslationResult& r) { result = r; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kPatienceMs));
  EXPECT_EQ(result->text, "fr-es:bonjour");

  QDir(data.path() + "/modes").removeRecursively();
  // No prepare comes between the removal and this call, so the answer cannot rest on an earlier
  // reading, and a folder that is gone counts as no pairs.
  EXPECT_FALSE(e.anyPairInstalled());
}

// Each bound ends in the same plain failure, with no part of the output passed on. One engine
// object serves all the cases, so a failed run must leave it fit for the next.
TEST_F(FakeEngine, BoundsEndTheTranslationAsAFailure) {
  struct Case {
    const char* what;
    const char* behaviour;
    qsizetype inputBytes;
  };
  const Case cases[] = {
      {"input over 64 KiB", "echo", kMaxInputBytes + 1},
      {"output over 1 MiB", "flood", 10},
      {"the engine fails", "fail", 10},
      {"output that is not text", "binary", 10},
  };
  ApertiumTranslation e = engine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    behave(c.behaviour);
    // The letter a is one byte in UTF-8, so the length in characters equals the input size in
    // bytes. The other cases send just 10, which keeps the input limit out of play.
    const auto r = translate(e, "en", QString(c.inputBytes, 'a'));
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, TranslationResult::failure());
  }
  // Exactly 64 KiB still goes through.
  behave("echo");
  const auto r = translate(e, "en", QString(kMaxInputBytes, 'a'));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
}

TEST_F(FakeEngine, AnEngineThatNeverAnswersIsEndedWholeAtTheTimeOut) {
  behave("hang");
  // The time-out is cut to 300 ms so that it strikes well within the wait of the helper.
  ApertiumTranslation e = engine(300);
  const auto r = translate(e, "en", "hello");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, TranslationResult::failure());
  const qint64 child = childPid();
  ASSERT_GT(child, 0);
  // Ending only the engine's own process would leave the child it started behind. The wait allows
  // for the child disappearing a little after the failure was reported.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !running(child); }, kPatienceMs)) << "the engine's child lives on";
}

TEST_F(FakeEngine, ASupersededTranslationEndsWithoutAWord) {
  behave("hang");
  ApertiumTranslation e = engine();
  auto session = e.openSession("en", "es");
  bool answered = false;
  auto job = session->translate("hello", [&](const TranslationResult&) { answered = true; });
  // Dropping the job before the child exists would prove nothing about ending it, so the test
  // waits until its process id has been written.
  ASSERT_TRUE(QTest::qWaitFor([&] { return childPid() > 0; }, kPatienceMs));
  const qint64 child = childPid();
  // Letting go of the job is the way to cancel it: the processes end and the callback stays
  // silent.
  job.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !running(child); }, kPatienceMs));
  // Runs the event loop a little longer, so that a late callback would have its chance to show up.
  QTest::qWait(50);
  EXPECT_FALSE(answered);
}

namespace {
bool apertiumWithEnglishSpanish() {
  return QFile::exists("/usr/bin/apertium") && QFile::exists("/usr/share/apertium/modes/eng-spa.mode");
}
}  // namespace

TEST(RealApertium, TranslatesBetweenEnglishAndSpanish) {
  if (!apertiumWithEnglishSpanish()) GTEST_SKIP() << "apertium-eng-spa is not installed";
  ApertiumTranslation e;
  const auto run = [&](const QString& source, const QString& target, const QString& text) {
    auto session = e.openSession(source, target);
    session->prepare();
    std::optional<TranslationResult> result;
    auto job = session->translate(text, [&](const TranslationResult& r) { result = r; });
    // An EXPECT, because ASSERT cannot be used in a lambda that returns a value; after a time-out
    // the run counts as a failure below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kPatienceMs));
    return result.value_or(TranslationResult::failure());
  };
  const TranslationResult es = run("en", "es", "The cat is on the table.");
  ASSERT_TRUE(es.ok);
  // Only single words are looked for, so the test does not hang on the exact wording of the
  // installed language data.
  EXPECT_TRUE(es.text.contains("gato") && es.text.contains("mesa")) << es.text.toStdString();

  // With an empty source the language is guessed from the text.
  const TranslationResult en = run("", "en", QString::fromUtf8("El gato está sobre la mesa."));
  ASSERT_TRUE(en.ok);
  EXPECT_TRUE(en.text.contains("cat")) << en.text.toStdString();

  const TranslationResult de = run("en", "de", "The cat is on the table.");
  EXPECT_FALSE(de.ok);
  EXPECT_EQ(de.hintKey, "translate.noPair");
}

TEST(RealApertium, AFolderWithOneDirectionNamesThePackageForTheOther) {
  if (!apertiumWithEnglishSpanish()) GTEST_SKIP() << "apertium-eng-spa is not installed";
  QTemporaryDir data;
  ASSERT_TRUE(QDir().mkpath(data.path() + "/modes"));
  // Only one direction is copied, so the other is absent here even when the system folder has it.
  ASSERT_TRUE(QFile::copy("/usr/share/apertium/modes/eng-spa.mode", data.path() + "/modes/eng-spa.mode"));
  ApertiumTranslation e({QStringLiteral("apertium"), data.path(), apertium::kTimeoutMs});
  auto session = e.openSession("es", "en");
  session->prepare();
  std::optional<TranslationResult> back;
  auto job = session->translate(QString::fromUtf8("El gato está sobre la mesa."),
                                [&](const TranslationResult& r) { back = r; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return back.has_value(); }, kPatienceMs));
  // The package is named although the system has it installed: what counts is the data folder
  // given to the engine.
  EXPECT_EQ(back->hintKey, "translate.install");
  EXPECT_EQ(back->package, "apertium-eng-spa");

  // The one direction there runs from that folder.
  auto forward = e.openSession("en", "es");
  forward->prepare();
  std::optional<TranslationResult> there;
  auto job2 = forward->translate("The cat", [&](const TranslationResult& r) { there = r; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return there.has_value(); }, kPatienceMs));
  EXPECT_TRUE(there->ok);
  EXPECT_TRUE(there->text.contains("gato"));
}
