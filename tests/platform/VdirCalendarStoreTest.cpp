// The calendar folder: its layout, colours, broken items, access and
// following its changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/QtPrinters.h"
#include "platform/CalendarStore.h"
#include "support/TestEnv.h"

using pebra::platform::CalendarStore;
using pebra::platform::VdirCalendarStore;

namespace {

const QTimeZone kBerlin("Europe/Berlin");

QDateTime utc(int y, int mo, int d, int h) { return QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::UTC); }

// A copy of the fixture folder that the test may change.
class VdirStore : public ::testing::Test {
 protected:
  // Only folders directly below the fixture root and the plain, not hidden, files in them are
  // copied. QFile::copy creates no folders, so each calendar's folder is made before its files.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/calendars";
    const QString from = pebra::test::fixturePath("calendars");
    for (const QString& cal : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QDir().mkpath(folder + "/" + cal);
      for (const QString& f : QDir(from + "/" + cal).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + "/" + cal + "/" + f, folder + "/" + cal + "/" + f));
    }
  }
  // A failed ASSERT returns from this function only, so the calling test goes on. The data is
  // flushed when f closes at the end of the scope, before a caller reads the file back.
  static void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
  }
  QTemporaryDir dir;
  QString folder;
};

}  // namespace

TEST_F(VdirStore, ReadsEveryCalendarWithItsColourAndSkipsBrokenItems) {
  VdirCalendarStore store(folder);
  EXPECT_EQ(store.status(), CalendarStore::Status::granted);
  const auto events = store.events(utc(2025, 3, 4, 0), utc(2025, 3, 5, 0), kBerlin);
  // Calendars in name order: personal (no colour), then work.
  ASSERT_EQ(events.size(), 2);
  EXPECT_EQ(events[0].title, "Dentist");
  EXPECT_FALSE(events[0].color.isValid());
  EXPECT_EQ(events[1].title, "Stand-up");
  EXPECT_EQ(events[1].color, QColor("#3366CC"));
  // QDateTime compares instants, so this holds whichever zone the event's start is kept in: 08:30
  // UTC is 09:30 in Berlin on that day.
  EXPECT_EQ(events[1].start, QDateTime(QDate(2025, 3, 4), QTime(8, 30), Qt::UTC));
}

TEST_F(VdirStore, ColourFiles) {
  struct Case {
    QByteArray text;
    QColor color;
  };
  // Blanks around the text are ignored, but the '#' and six or eight hex digits are required;
  // anything else gives an invalid colour. Alpha comes last: "#ff800080" is red 255, green 128,
  // blue 0, alpha 128. QColor's own parser takes alpha first and would read alpha 255, red 128,
  // green 0, blue 128.
  for (const Case& c : {Case{"#FF8000\n", QColor(255, 128, 0)}, Case{" #ff800080 ", QColor(255, 128, 0, 128)},
                        Case{"FF8000", QColor()}, Case{"#FF80", QColor()}, Case{"#GG8000", QColor()},
                        Case{"red", QColor()}, Case{"", QColor()}}) {
    EXPECT_EQ(VdirCalendarStore::colorFrom(c.text), c.color) << c.text.constData();
  }
}

TEST_F(VdirStore, AccessFollowsTheFolder) {
  VdirCalendarStore store(dir.path() + "/none");
  // A missing folder counts as not determined until access has been asked for, and as denied once
  // the request is answered.
  EXPECT_EQ(store.status(), CalendarStore::Status::notDetermined);
  EXPECT_TRUE(store.events(utc(2025, 3, 4, 0), utc(2025, 3, 5, 0), kBerlin).isEmpty());
  // granted starts as true, so finding it false later proves that the callback set it.
  bool answered = false, granted = true;
  store.requestAccess([&](bool g) {
    answered = true;
    granted = g;
  });
  EXPECT_FALSE(answered);  // on a later turn
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, pebra::test::kPatienceMs));
  EXPECT_FALSE(granted);
  EXPECT_EQ(store.status(), CalendarStore::Status::denied);
  QDir().mkpath(dir.path() + "/none");
  // The status looks at the folder again on each of these calls: creating it turns denied into
  // granted without a second request.
  EXPECT_EQ(store.status(), CalendarStore::Status::granted);
  EXPECT_EQ(VdirCalendarStore::defaultFolder(), qEnvironmentVariable("XDG_DATA_HOME") + "/calendars");
}

TEST_F(VdirStore, TellsOfEditedAddedAndRemovedItems) {
  VdirCalendarStore store(folder);
  QSignalSpy changed(&store, &CalendarStore::changed);
  store.watch();
  const QDateTime from = utc(2025, 3, 4, 0), to = utc(2025, 3, 5, 0);
  ASSERT_EQ(store.events(from, to, kBerlin).size(), 2);

  // Edited in place.
  QFile dentist(folder + "/personal/dentist.ics");
  ASSERT_TRUE(dentist.open(QIODevice::ReadOnly));
  QByteArray text = dentist.readAll();
  dentist.close();
  // replace() changes text itself, so it still holds the edited event when the party item is made
  // from it below.
  write(dentist.fileName(), text.replace("SUMMARY:Dentist", "SUMMARY:Dentist again"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() >= 1; }, pebra::test::kPatienceMs));
  auto events = store.events(from, to, kBerlin);
  ASSERT_EQ(events.size(), 2);
  EXPECT_EQ(events[0].title, "Dentist again");

  // Removed; then a new calendar with a new item.
  const int before = changed.count();
  ASSERT_TRUE(QFile::remove(dentist.fileName()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > before; }, pebra::test::kPatienceMs));
  EXPECT_EQ(store.events(from, to, kBerlin).size(), 1);
  const int again = changed.count();
  // The empty folder alone has to be told as a change. Waiting for it here keeps its signal apart
  // from that of the item written into it below.
  QDir().mkpath(folder + "/family");
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > again; }, pebra::test::kPatienceMs));
  store.events(from, to, kBerlin);  // follows the new calendar
  const int more = changed.count();
  // The item needs a UID of its own to stand for a different event. Its date is still that of the
  // removed one, so it falls in the same range and the count goes from 1 back to 2.
  write(folder + "/family/party.ics", text.replace("UID:dentist", "UID:party"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > more; }, pebra::test::kPatienceMs));
  EXPECT_EQ(store.events(from, to, kBerlin).size(), 2);
}

TEST_F(VdirStore, TellsWhenTheFolderAppears) {
  VdirCalendarStore store(dir.path() + "/later");
  QSignalSpy changed(&store, &CalendarStore::changed);
  // Watching starts while the path does not exist, so the store has to learn of the folder's
  // creation from outside it.
  store.watch();
  QDir().mkpath(dir.path() + "/later");
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() >= 1; }, pebra::test::kPatienceMs));
  EXPECT_EQ(store.status(), CalendarStore::Status::granted);
}
