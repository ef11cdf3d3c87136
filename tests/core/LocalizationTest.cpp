/*
 * Checks which language is in effect, how texts are looked up and filled, and that the text table
 * is complete and consistent. The language comes from the stored "pebra.lang" if that is usable,
 * else from the first system language, and the tests steer both through the fixture. LanguageWatch
 * is shared by the whole process and keeps its state between tests, so its test compares revisions
 * with a starting value and puts the language back at the end. The table tests need no fixture, as
 * they read rows directly and not through the current language.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "core/Format.h"
#include "core/LanguageWatch.h"
#include "core/Localization.h"
#include "core/UserDefaults.h"
#include "support/FakeSystemLanguages.h"
#include "support/TestEnv.h"

using namespace pebra;

namespace {

// Starts each test with an English system and, on the way out, removes the stored override and the
// fake, since both are global and would leak into later tests.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { useSystem({"en-US"}); }
  void TearDown() override {
    UserDefaults::standard().remove("pebra.lang");
    platform::Languages::reset();
  }
  static void useSystem(QStringList langs) {
    // Replaces the whole source of system languages, so calling it again in mid-test is how a test
    // changes the system's language.
    platform::Languages::install(std::make_unique<test::FakeSystemLanguages>(std::move(langs)));
  }
  static void override(const QString& code) { UserDefaults::standard().setValue("pebra.lang", code); }
};

TEST_F(LocalizationTest, OverrideAndSystemLanguageRules) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    QStringList system;
    AppLang expected;
  };
  // Codes are matched exactly when stored but without regard to case when they come from the
  // system: "EN" is no override, so "vi" decides, while "VI-VN" still means Vietnamese. Only the
  // first system language counts: "pt-BR" before "vi-VN" gives English. An unknown code such as
  // "fr" falls through to the system, and an unknown system language to English.
  const Case cases[] = {
      {"vi", {"en-US"}, AppLang::Vietnamese},
      {"zh", {"vi-VN"}, AppLang::Chinese},
      {"en", {"zh-Hans"}, AppLang::English},
      {nullptr, {"zh-Hant-TW"}, AppLang::Chinese},
      {"system", {"zh-Hant-TW"}, AppLang::Chinese},
      {"EN", {"vi"}, AppLang::Vietnamese},
      {nullptr, {"VI-VN"}, AppLang::Vietnamese},
      {nullptr, {"pt-BR", "vi-VN"}, AppLang::English},
      {nullptr, {}, AppLang::English},
      {"fr", {"fr-FR"}, AppLang::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " / " + c.system.join(',').toStdString());
    if (c.stored) override(c.stored);
    else UserDefaults::standard().remove("pebra.lang");
    useSystem(c.system);
    EXPECT_EQ(appLang::current(), c.expected);
  }
}

TEST_F(LocalizationTest, LookupFollowsTheLanguageAndFallsBack) {
  override("vi");
  EXPECT_EQ(L("alert.off"), QString::fromUtf8("Đã ngắt"));
  UserDefaults::standard().remove("pebra.lang");
  useSystem({"zh-Hant-TW"});
  EXPECT_EQ(L("alert.off"), QString::fromUtf8("已断开"));
  // An unknown key comes back as its own text, so a gap shows up as a key and not as an empty
  // label.
  EXPECT_EQ(L("no.such.key"), "no.such.key");
}

TEST_F(LocalizationTest, WatchCountsOnlyChangesOfTheLanguageInEffect) {
  override("en");
  LanguageWatch& watch = LanguageWatch::shared();
  ASSERT_EQ(watch.language(), AppLang::English);
  // The watch outlives single tests, so its revision may already be above zero; the checks below
  // are relative to this.
  const int start = watch.revision();
  int signals_ = 0;
  const auto counting = QObject::connect(&watch, &LanguageWatch::changed, [&] { ++signals_; });
  override("vi");
  EXPECT_EQ(watch.revision(), start + 1);
  EXPECT_EQ(watch.language(), AppLang::Vietnamese);
  override("vi");      // written again, same language
  override("system");  // the system's language is English
  // Of the last two writes only one counts: "vi" over "vi" changes nothing, then "system" goes
  // from Vietnamese to English.
  EXPECT_EQ(watch.revision(), start + 2);
  override("en");
  UserDefaults::standard().setValue("other.key", "vi");
  // Neither write moves the count: "en" replaces a "system" that already meant English, and the
  // other key has nothing to do with the language.
  EXPECT_EQ(watch.revision(), start + 2);
  // Removing "en" falls back to the system, still English, so this is no change. Only the step to
  // a Chinese system brings the third revision.
  UserDefaults::standard().remove("pebra.lang");
  useSystem({"zh-CN"});
  override("system");
  EXPECT_EQ(watch.revision(), start + 3);
  EXPECT_EQ(signals_, 3);
  EXPECT_EQ(LanguageWatch::text("alert.off"), L("alert.off", AppLang::Chinese));
  // The lambda holds a reference to the local counter, while the watch lives on after the test;
  // left connected, a later change would write to a dead variable.
  QObject::disconnect(counting);
  UserDefaults::standard().remove("other.key");
  useSystem({"en-US"});
  // Leaves the shared watch at English before TearDown removes the key.
  override("en");
}

TEST_F(LocalizationTest, TimeHmFormatsInEachLanguage) {
  EXPECT_EQ(format(L("time.hm", AppLang::English), {2, 5}), "2h 5m");
  EXPECT_EQ(format(L("time.hm", AppLang::Vietnamese), {2, 5}), QString::fromUtf8("2 giờ 5 phút"));
}

// An inserted text is not searched again, so the "%@" given as first argument stays and "x" goes
// to the second place. "%%" becomes one "%" and uses up no argument. A placeholder without an
// argument stays as it is, as do a lone "%" at the end and forms other than %d and %@.
TEST(FormatTest, FillsLeftToRightInOnePass) {
  EXPECT_EQ(format("%@ and %@", {"%@", "x"}), "%@ and x");
  EXPECT_EQ(format("Open: %@", {"%2 %d"}), "Open: %2 %d");
  EXPECT_EQ(format("%d%% of %d", {50, 8}), "50% of 8");
  EXPECT_EQ(format("%d and %@", {1}), "1 and %@");
  EXPECT_EQ(format("100%", {}), "100%");
  EXPECT_EQ(format("%.1f %s", {3}), "%.1f %s");
}

}  // namespace

namespace {

QStringList placeholders(const QString& text) {
  QStringList out;
  // "%%" comes first in the pattern so that an escaped percent is consumed as a pair. In "%%d" the
  // match is "%%" and the "d" is left over; otherwise "%d" would be counted as a placeholder.
  static const QRegularExpression re(QStringLiteral("%%|%[d@]"));
  for (auto it = re.globalMatch(text); it.hasNext();) {
    const QString m = it.next().captured();
    if (m != "%%") out.append(m);
  }
  return out;
}

TEST(L10nTableTest, HoldsExactlyTheExpectedKeysInOrder) {
  QFile f(pebra::test::fixturePath("l10n-keys.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList expected = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  // A separate check of the size gives a short message when a key is added or lost, before the
  // full lists are compared. Both this number and the fixture have to follow a change of the
  // table.
  ASSERT_EQ(expected.size(), 581);
  EXPECT_EQ(l10n::keys(), expected);
}

TEST(L10nTableTest, EveryRowHasThreeTextsWithTheSamePlaceholders) {
  // At least two parts joined by dots, the first beginning with a small letter: "time.hm" passes,
  // "time" and "Time.hm" do not.
  static const QRegularExpression keyShape(QStringLiteral("^[a-z][A-Za-z0-9]*(\\.[A-Za-z0-9]+)+$"));
  for (const QString& key : l10n::keys()) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_TRUE(keyShape.match(key).hasMatch());
    const QStringList row = l10n::row(key);
    ASSERT_EQ(row.size(), 3);
    for (const QString& t : row) EXPECT_FALSE(t.isEmpty());
    // Order matters as well as number, because format() fills from left to right: a translation
    // that swapped %d and %@ would receive the arguments in the wrong places.
    EXPECT_EQ(placeholders(row[1]), placeholders(row[0]));
    EXPECT_EQ(placeholders(row[2]), placeholders(row[0]));
  }
}

TEST(L10nTableTest, TextsSpeakOfThisSystem) {
  // Words that belong to another desktop platform must not reach the user,
  // in any language.
  static const QRegularExpression foreign(
      QStringLiteral("\\b(macOS|Mac|Finder|Retina|System Settings|Dock|AirDrop|Night Shift|True Tone)\\b|⌘|"
                     "快捷指令|隔空投送|夜览|原彩|访达|程序坞"));
  // Vietnamese names the notch with one word.
  static const QRegularExpression notchWord(QStringLiteral("\\bnotch\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
  for (const QString& key : l10n::keys()) {
    SCOPED_TRACE(key.toStdString());
    const QStringList row = l10n::row(key);
    // This pattern is case-sensitive and bound to whole words, so "dock" and "Machine" are
    // allowed.
    for (const QString& text : row) EXPECT_FALSE(foreign.match(text).hasMatch()) << text.toStdString();
    // Column 1 is the Vietnamese text. The other languages are free to use the word.
    EXPECT_FALSE(notchWord.match(row.value(1)).hasMatch()) << row.value(1).toStdString();
  }
  // "Shortcuts" of the widget are user shortcuts, not keyboard ones.
  EXPECT_NE(l10n::row("widget.shortcuts").value(1), l10n::row("win.keys").value(1));
}

}  // namespace
