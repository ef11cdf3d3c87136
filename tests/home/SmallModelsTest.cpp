/*
 * Exercises a daily water count, a list of picked colours, the caption shown over those colours,
 * and the offset text of a world clock. The models that save do so in a defaults file inside a
 * temporary directory, so tests can seed it beforehand and read back what was written. Time comes
 * in as an argument or from a clock advanced by hand, and the colour sampler is answered by the
 * test, so nothing waits or depends on a user.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include "core/UserDefaults.h"
#include "home/ColorPicks.h"
#include "home/ColorsWidgetModel.h"
#include "home/WaterLog.h"
#include "home/WorldClock.h"
#include "support/FakeClock.h"
#include "support/FakeColorSampler.h"

namespace pebra {
namespace {

// The directory is declared first because the store's path is built from it; in reverse order, the
// store is destroyed before the directory is removed.
struct Store {
  QTemporaryDir dir;
  UserDefaults store{dir.path() + "/defaults.json"};
};

// Noon by default, in the system's time zone, since only the day matters to most callers.
QDateTime local(int y, int m, int d, int h = 12) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

TEST(WaterLogTest, FirstAddWritesTheDayAndTheCount) {
  Store s;
  WaterLog log(s.store);
  log.refresh(local(2024, 1, 9));
  EXPECT_EQ(log.count(), 0);
  EXPECT_TRUE(s.store.keys().isEmpty());  // nothing before the first change
  log.add(1, local(2024, 1, 9));
  EXPECT_EQ(log.count(), 1);
  EXPECT_EQ(s.store.stringValue("waterDay"), "2024-1-9");
  EXPECT_EQ(s.store.type("waterCount"), UserDefaults::Type::Int);
  EXPECT_EQ(s.store.integerValue("waterCount"), 1);
}

TEST(WaterLogTest, CountStaysWithinZeroAndNinetyNine) {
  Store s;
  WaterLog log(s.store);
  const QDateTime now = local(2024, 7, 3);
  log.add(-1, now);
  EXPECT_EQ(log.count(), 0);
  // The add changes nothing at zero, but it still writes the count.
  EXPECT_EQ(s.store.integerValue("waterCount"), 0);
  for (int i = 0; i < 99; ++i) log.add(1, now);
  EXPECT_EQ(log.count(), 99);
  log.add(1, now);
  EXPECT_EQ(log.count(), 99);
  EXPECT_EQ(s.store.integerValue("waterCount"), 99);
  // The count is already 99, so a plain int sum with INT_MAX would overflow before it could be
  // limited.
  log.add(INT_MAX, now);  // no overflow on the way
  EXPECT_EQ(log.count(), 99);
  log.add(INT_MIN, now);
  EXPECT_EQ(log.count(), 0);
}

TEST(WaterLogTest, ADayRollsOverLazilyWithoutWriting) {
  Store s;
  s.store.setValue("waterDay", "2024-7-2");
  s.store.setValue("waterCount", 5);
  WaterLog log(s.store);
  log.refresh(local(2024, 7, 2, 23));
  EXPECT_EQ(log.count(), 5);  // the saved count of that day
  // Created after the saved count was loaded, so it sees only the rollover and what follows.
  QSignalSpy counts(&log, &WaterLog::countChanged);
  log.refresh(local(2024, 7, 3, 0));  // the next morning
  EXPECT_EQ(log.count(), 0);
  EXPECT_EQ(counts.count(), 1);
  EXPECT_EQ(s.store.stringValue("waterDay"), "2024-7-2");  // kept until the next add
  EXPECT_EQ(s.store.integerValue("waterCount"), 5);
  log.refresh(local(2024, 7, 3, 18));  // same day again: nothing published
  EXPECT_EQ(counts.count(), 1);
  // The add starts from the new day's 0, not from the 5 still in the store, and only now replaces
  // both keys.
  log.add(1, local(2024, 7, 3, 18));
  EXPECT_EQ(s.store.stringValue("waterDay"), "2024-7-3");
  EXPECT_EQ(s.store.integerValue("waterCount"), 1);

  // A saved count out of range shows as saved until an add keeps it in range.
  s.store.setValue("waterDay", "2024-7-4");
  s.store.setValue("waterCount", 150);
  log.refresh(local(2024, 7, 4));
  EXPECT_EQ(log.count(), 150);
  // 150 - 1 = 149 is still too high, so the result is limited to 99.
  log.add(-1, local(2024, 7, 4));
  EXPECT_EQ(log.count(), 99);
}

TEST(WaterLogTest, DayKeys) {
  // Month and day carry no leading zeros; a padded key wouldn't match a saved one.
  EXPECT_EQ(WaterLog::key(QDate(2024, 1, 9)), "2024-1-9");
  EXPECT_EQ(WaterLog::key(QDate(2023, 12, 31)), "2023-12-31");
  EXPECT_EQ(WaterLog::key(QDate(2024, 7, 3)), "2024-7-3");
}

// Colour picks over a store of their own, a sampler answered by hand and a
// clipboard that records.
struct Picks : Store {
  test::FakeColorSampler sampler;
  test::FakeClock clock;
  QStringList clipboard;
  // Declared last so that it's destroyed first, while the store, sampler and clock it was given
  // pointers to still exist.
  std::unique_ptr<ColorPicks> picks;
  // Kept apart from construction so that a test can fill the store first. Calling it again
  // replaces the object with one that reads the store anew.
  void make() {
    picks = std::make_unique<ColorPicks>(
        ColorPicks::Environment{&store, &sampler, [this](const QString& t) { clipboard << t; }, &clock});
  }
};

TEST(ColorPicksTest, PickedRedGoesToTheClipboardAndTheFront) {
  Picks p;
  p.make();
  EXPECT_TRUE(p.picks->colors().isEmpty());
  p.picks->pick();
  EXPECT_TRUE(p.picks->sampling());
  p.picks->pick();  // already on screen
  // The second pick was ignored while the first was waiting, so the sampler was asked just once.
  EXPECT_EQ(p.sampler.asked, 1);
  ASSERT_TRUE(p.sampler.answer(QColor(255, 0, 0)));
  EXPECT_FALSE(p.picks->sampling());
  EXPECT_EQ(p.clipboard, QStringList{"#FF0000"});
  EXPECT_EQ(p.picks->colors(), QStringList{"#FF0000"});
  EXPECT_EQ(p.store.value("pickedColors").toStringList(), QStringList{"#FF0000"});

  // Cancelled: nothing changes.
  p.picks->pick();
  ASSERT_TRUE(p.sampler.answer(std::nullopt));
  EXPECT_FALSE(p.picks->sampling());
  EXPECT_EQ(p.clipboard.size(), 1);
  EXPECT_EQ(p.picks->colors().size(), 1);

  p.picks->pick();
  p.sampler.answer(QColor(0, 0, 255));
  p.picks->pick();
  p.sampler.answer(QColor(255, 0, 0));  // again: to the front, once
  EXPECT_EQ(p.picks->colors(), (QStringList{"#FF0000", "#0000FF"}));
}

TEST(ColorPicksTest, AnEleventhColourDropsTheOldest) {
  Picks p;
  QStringList ten;
  // Ten different shades of red, so no entry can be taken for a repeat of another.
  for (int i = 0; i < 10; ++i) ten << ColorPicks::hex(i / 10.0, 0, 0);
  p.store.setValue("pickedColors", ten);
  p.make();
  EXPECT_EQ(p.picks->colors(), ten);
  p.picks->copy("#00FF00");
  ASSERT_EQ(p.picks->colors().size(), 10);
  EXPECT_EQ(p.picks->colors().first(), "#00FF00");
  // The new colour takes the front and ten[9] falls off the end, which leaves ten[8] last.
  EXPECT_EQ(p.picks->colors().last(), ten[8]);
  EXPECT_EQ(p.store.value("pickedColors").toStringList(), p.picks->colors());
}

TEST(ColorPicksTest, StoredListIsTakenAsItIsOrNotAtAll) {
  Picks p;
  // Twelve equal entries break both the limit of ten and the rule against repeats, which shows
  // that neither is applied on loading.
  QStringList twelve(12, QStringLiteral("#123456"));
  p.store.setValue("pickedColors", twelve);
  p.make();
  EXPECT_EQ(p.picks->colors().size(), 12);  // used unchanged
  // One entry that isn't a string rejects the whole list; a bare string isn't read as a list of
  // one.
  for (const QVariant& v : {QVariant(QVariantList{"#FF0000", 3}), QVariant("#FF0000"), QVariant(7)}) {
    p.store.setValue("pickedColors", v);
    p.make();
    EXPECT_TRUE(p.picks->colors().isEmpty());
  }
}

TEST(ColorPicksTest, HexAndColour) {
  EXPECT_EQ(ColorPicks::hex(0.5, 0.5, 0.5), "#808080");  // 127.5 rounds up
  // Components are limited to 0 to 1 before scaling: 1.2 becomes FF and -0.1 becomes 00.
  EXPECT_EQ(ColorPicks::hex(1.2, -0.1, 1), "#FF00FF");
  EXPECT_EQ(ColorPicks::hex(QColor::fromRgbF(1.2f, -0.1f, 0.5f)), "#FF0080");
  EXPECT_EQ(ColorPicks::hex(QColor(255, 0, 0)), "#FF0000");
  EXPECT_EQ(ColorPicks::hex(QColor::fromHsvF(0, 1, 1)), "#FF0000");
  // An invalid colour has no code, rather than passing for black.
  EXPECT_EQ(ColorPicks::hex(QColor()), std::nullopt);

  const QColor c = ColorPicks::color("#00FF80");
  EXPECT_EQ(c.red(), 0);
  EXPECT_EQ(c.green(), 255);
  EXPECT_EQ(c.blue(), 128);
  EXPECT_EQ(c.alpha(), 255);
  // The first character is dropped whatever it is, and the rest is read as one hexadecimal number
  // whose low 24 bits are the colour. So #FF is blue, not a shorthand, and #80FF0000 loses its
  // leading 80. Text that isn't purely ASCII hex digits gives black, as does a number over 32 bits
  // such as #1FFFFFFFF; #00000000FF is longer but its value fits.
  struct Case {
    const char* code;
    QRgb rgb;
  } cases[] = {{"", 0},           {"#", 0},           {"#XYZ", 0},         {"#12345G", 0},
               {"#٣٣٣", 0},       {"#+FF", 0},        {"# FF", 0},         {"#FF", 0x0000FF},
               {"#AbCdEf", 0xABCDEF}, {"X00FF80", 0x00FF80}, {"#80FF0000", 0xFF0000}, {"#1FFFFFFFF", 0},
               {"#00000000FF", 0x0000FF}};
  // The result is opaque in every case, including the codes that can't be read.
  for (const Case& k : cases) EXPECT_EQ(ColorPicks::color(QString::fromUtf8(k.code)).rgb(), 0xFF000000 | k.rgb) << k.code;
}

TEST(ColorsWidgetModelTest, CaptionAndTheCopiedNote) {
  Picks p;
  p.make();
  ColorsWidgetModel m;
  m.setPicks(p.picks.get());
  EXPECT_EQ(m.caption(), "");
  p.picks->copy("#FF0000");
  p.picks->copy("#00FF00");
  EXPECT_EQ(m.caption(), "#00FF00");  // the newest
  m.hover("#FF0000", true);
  EXPECT_EQ(m.caption(), "#FF0000");
  m.hover("#00FF00", true);  // on to the next swatch
  // The leave event names its swatch, so one that arrives after the next swatch was entered can't
  // clear the newer hover.
  m.hover("#FF0000", false);  // leaving the first keeps the second's
  EXPECT_EQ(m.caption(), "#00FF00");
  m.hover("#00FF00", false);

  m.copy("#FF0000");
  EXPECT_EQ(p.clipboard.last(), "#FF0000");
  EXPECT_EQ(p.picks->colors().first(), "#FF0000");
  EXPECT_EQ(m.caption(), "Copied");
  p.clock.advance(0.5);
  m.copy("#00FF00");  // a second click 0.5 s later
  // The clock now stands at 0.5 + 0.699 = 1.199 s after the first click, just before the note
  // ends. The second click didn't extend it.
  p.clock.advance(0.699);
  EXPECT_TRUE(m.copied());
  p.clock.advance(0.001);  // 1.2 s after the first click
  EXPECT_FALSE(m.copied());
  EXPECT_EQ(m.caption(), "#00FF00");
  // Now 1.7 s after the first click and 1.2 s after the second: the second click must neither
  // bring the note back nor leave a wait pending.
  p.clock.advance(0.5);
  EXPECT_FALSE(m.copied());
  EXPECT_EQ(p.clock.pending(), 0);
}

TEST(WorldClockTest, Offsets) {
  const QDateTime at(QDate(2025, 1, 15), QTime(12, 0), Qt::UTC);
  const QTimeZone utc = QTimeZone::utc();
  // Offsets are cut to whole minutes, so 59 s either way is +0h, without a minus sign. The sign
  // belongs to the whole offset and survives a zero hour: -2700 s is -0h45. Minutes appear only
  // when they aren't zero.
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{19800, "+5h30"}, {-10800, "-3h"}, {0, "+0h"}, {2700, "+0h45"}, {-34200, "-9h30"},
               {-2700, "-0h45"}, {59, "+0h"},     {-59, "+0h"}, {50400, "+14h"}};
  for (const Case& c : cases) EXPECT_EQ(WorldClock::offset(QTimeZone(c.seconds), utc, at), c.text) << c.seconds;

  // Each zone's offset at the instant: London against New York is 5 h in
  // winter, 4 h in the weeks between the two daylight-saving changes.
  const QTimeZone london("Europe/London"), newYork("America/New_York");
  // Without these zones in the system's data the comparisons below would mean nothing.
  ASSERT_TRUE(london.isValid() && newYork.isValid());
  EXPECT_EQ(WorldClock::offset(london, newYork, at), "+5h");
  EXPECT_EQ(WorldClock::offset(newYork, london, at), "-5h");
  // New York is already on summer time at UTC-4 while London is still at UTC+0; by 20 April both
  // have changed and the gap is 5 h again.
  EXPECT_EQ(WorldClock::offset(london, newYork, QDateTime(QDate(2025, 3, 20), QTime(12, 0), Qt::UTC)), "+4h");
  EXPECT_EQ(WorldClock::offset(london, newYork, QDateTime(QDate(2025, 4, 20), QTime(12, 0), Qt::UTC)), "+5h");
  // London is at UTC+1 in July, so Kolkata's 5h30 shrinks to 4h30.
  EXPECT_EQ(WorldClock::offset(QTimeZone("Asia/Kolkata"), london, QDateTime(QDate(2025, 7, 1), QTime(), Qt::UTC)),
            "+4h30");
  EXPECT_EQ(WorldClock::offset(london, london, at), "+0h");
}

}  // namespace
}  // namespace pebra
