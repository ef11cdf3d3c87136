/*
 * Drives the models of the calendar, day and lunar widgets without a window and checks their
 * texts, colours and ticks. Clock supplies a time made of a fixed start, the fake queue's seconds
 * and a jump; advancing the queue runs due ticks, while changing the jump moves the time alone.
 * Sleep and the fake applications and launcher are installed process-wide, so a test puts them in
 * place before it uses a model and resets them at its end. Expected texts depend on the stored
 * language, which Lang sets before the model is read.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "CalendarSupport.h"
#include "core/Qml.h"
#include "home/CalendarWidgetModel.h"
#include "home/DayWidgetModel.h"
#include "home/LunarWidgetModel.h"
#include "platform/AppLauncher.h"
#include "platform/FileApps.h"
#include "platform/SleepWake.h"
#include "settings/AppSettings.h"
#include "support/FakeClock.h"
#include "support/FakeLauncher.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::Lang;
using test::local;

// The default application of each content type, set by the test.
class FakeFileApps : public platform::FileApps {
 public:
  QList<platform::FileApp> forType(const QString& type) override {
    // Goes through defaultFor(), so this query too is recorded in `asked`.
    const auto app = defaultFor(type);
    return app ? QList{*app} : QList<platform::FileApp>{};
  }
  std::optional<platform::FileApp> defaultFor(const QString& type) override {
    // Recorded before the lookup, so a question without an answer counts as well.
    asked << type;
    const auto it = defaults.constFind(type);
    return it == defaults.constEnd() ? std::nullopt : std::optional(*it);
  }
  bool launch(const QString&, const QList<QUrl>&) override { return false; }
  QHash<QString, platform::FileApp> defaults;
  QStringList asked;
};

// A clock that stands at `start` until the test moves it.
struct Clock {
  explicit Clock(QDateTime start) : start(std::move(start)) {}
  // The queue counts in seconds: advance(0.4) adds 400 ms. `jump` is added on top and lets no
  // queued tick run.
  QDateTime now() const { return start.addMSecs(qint64(queue.now() * 1000)).addSecs(jump); }
  MinuteTimeline::Clock clock() {
    // The result points into this object, so a Clock must outlive the model that holds it; the
    // tests declare it first.
    return {[this] { return now(); }, &queue, start.timeZone()};
  }
  QDateTime start;
  qint64 jump = 0;  // seconds added behind the queue's back, as a sleep does
  test::FakeClock queue;
};

// Keeps a plain pointer to the installed object so that a test can emit woke() itself. Ownership
// passes to platform::Sleep, and the pointer is not for use after the reset.
struct Sleep {
  Sleep() : wake(new platform::SleepWake) { platform::Sleep::install(std::unique_ptr<platform::SleepWake>(wake)); }
  ~Sleep() { platform::Sleep::reset(); }
  platform::SleepWake* wake;
};

// Follows one timeline through showing, ticking, hiding and waking. The number of pending queue
// entries tells whether it has a tick waiting, and that there are never two at the points checked.
TEST(MinuteTimelineTest, TicksAtEachMinuteOnlyWhileShownAndRealignsAfterWake) {
  // Exactly on the minute the wait is a full 60000 ms, not 0; a zero would make a tick fire again
  // at once.
  EXPECT_EQ(MinuteTimeline::msToNextMinute(local("UTC", 2024, 1, 1, 9, 0, 0)), 60000);
  EXPECT_EQ(MinuteTimeline::msToNextMinute(local("UTC", 2024, 1, 1, 9, 0, 59).addMSecs(750)), 250);
  Sleep sleep;
  // Half a second before 9:42, so the first tick is due after 0.5 s, and the two advances of 0.4
  // and 0.1 s fall on either side of it.
  Clock clock(local("Europe/Berlin", 2024, 4, 15, 9, 41, 59).addMSecs(500));
  MinuteTimeline timeline;
  timeline.setClock(clock.clock());
  QSignalSpy changed(&timeline, &MinuteTimeline::changed);
  EXPECT_FALSE(timeline.ticking());
  EXPECT_EQ(clock.queue.pending(), 0);
  timeline.setShown(true);
  // date() is cut to the minute: 9:41:59.5 reads as 9:41:00.
  EXPECT_EQ(timeline.date(), local("Europe/Berlin", 2024, 4, 15, 9, 41));
  EXPECT_EQ(clock.queue.pending(), 1);
  clock.queue.advance(0.4);
  EXPECT_EQ(timeline.date().time(), QTime(9, 41));
  clock.queue.advance(0.1);
  EXPECT_EQ(timeline.date().time(), QTime(9, 42));
  EXPECT_EQ(timeline.moment().time(), QTime(9, 42));
  clock.queue.advance(60);
  EXPECT_EQ(timeline.date().time(), QTime(9, 43));
  // A tick that has run leaves exactly one successor.
  EXPECT_EQ(clock.queue.pending(), 1);
  changed.clear();
  timeline.setShown(false);
  EXPECT_EQ(clock.queue.pending(), 0);
  // Five minutes pass from 9:43:00 with nothing queued; showing the timeline again below must read
  // 9:48 at once, without waiting for a tick.
  clock.queue.advance(300);
  EXPECT_EQ(changed.count(), 0) << "no work while hidden";
  // Waking while hidden must not redraw or start the ticks.
  emit sleep.wake->woke();
  EXPECT_EQ(changed.count(), 0);
  timeline.setShown(true);
  EXPECT_EQ(timeline.date().time(), QTime(9, 48));
  // Asleep for three hours, 20 s into a minute: the next tick waits 40 s.
  clock.jump = 3 * 3600 + 20;
  emit sleep.wake->woke();
  EXPECT_EQ(timeline.date().time(), QTime(12, 48));
  // The tick that was set at 9:48 for a minute later is replaced, not joined by a second one.
  EXPECT_EQ(clock.queue.pending(), 1);
  clock.queue.advance(39.9);
  EXPECT_EQ(timeline.date().time(), QTime(12, 48));
  clock.queue.advance(0.1);
  EXPECT_EQ(timeline.date().time(), QTime(12, 49));
}

QColor colorOf(const QVariant& cell) { return cell.toMap().value("color").value<QColor>(); }

// September 2024 begins on a Sunday, so with Sunday first there are no leading blanks: the 30 days
// fill four weeks and two cells of a fifth. The 17th is cell 16 counted from 0, which is row 2,
// column 2.
TEST(CalendarWidgetTest, EnglishMonthStartsOnSundayWithBothEndsTinted) {
  Lang en("en");
  Clock clock(local("Europe/Berlin", 2024, 9, 17, 10, 30));
  CalendarWidgetModel model;
  model.setClock(clock.clock());
  EXPECT_EQ(model.weekdayText(), "Tue");
  EXPECT_EQ(model.dayText(), "17");
  EXPECT_EQ(model.monthText(), "Sep");
  QStringList names;
  for (const QVariant& h : model.headers()) names << h.toMap().value("text").toString();
  EXPECT_EQ(names, (QStringList{"S", "M", "T", "W", "T", "F", "S"}));
  for (int i = 0; i < 7; ++i) {
    const QColor c = colorOf(model.headers()[i]);
    if (i == 0 || i == 6) {
      EXPECT_EQ(c.rgb(), CalendarWidgetModel::weekend().rgb()) << i;
      // The opacity is compared with a tolerance because a QColor stores it as an integer.
      EXPECT_NEAR(c.alphaF(), 0.7, 0.01) << i;
    } else {
      EXPECT_EQ(c, QColor::fromRgbF(1, 1, 1, 0.4f)) << i;
    }
  }
  const QVariantList weeks = model.weeks();
  ASSERT_EQ(weeks.size(), 5);
  auto cell = [&](int row, int column) { return weeks[row].toList().at(column).toMap(); };
  EXPECT_EQ(cell(0, 0).value("text"), "1");
  EXPECT_EQ(cell(4, 1).value("text"), "30");
  EXPECT_EQ(cell(4, 2).value("text"), "");
  const QVariantMap today = cell(2, 2);
  EXPECT_EQ(today.value("text"), "17");
  EXPECT_TRUE(today.value("today").toBool());
  EXPECT_EQ(today.value("color").value<QColor>(), QColor(Qt::white));
  // Opacity tells past days (0.45) from coming ones (0.9), and the tint tells weekend days; the
  // two are independent. A blank cell stays white even in a weekend column.
  struct Expect {
    int row, column;
    QRgb rgb;
    double opacity;
  } expects[] = {
      {2, 1, QColor(Qt::white).rgb(), 0.45},              // the 16th, yesterday
      {2, 3, QColor(Qt::white).rgb(), 0.9},               // the 18th
      {2, 0, CalendarWidgetModel::weekend().rgb(), 0.45},  // Sunday the 15th
      {2, 6, CalendarWidgetModel::weekend().rgb(), 0.9},   // Saturday the 21st
      {4, 6, QColor(Qt::white).rgb(), 0.9},               // a gap
  };
  for (const Expect& e : expects) {
    const QColor c = cell(e.row, e.column).value("color").value<QColor>();
    EXPECT_EQ(c.rgb(), e.rgb) << e.row << "," << e.column;
    EXPECT_NEAR(c.alphaF(), e.opacity, 0.01) << e.row << "," << e.column;
    EXPECT_FALSE(cell(e.row, e.column).value("today").toBool());
  }
}

// The same month with Monday first: Sunday the 1st has 6 blanks before it, and 6 + 30 = 36 cells
// need a sixth row.
TEST(CalendarWidgetTest, VietnameseStartsOnMondayWithTheTintOnTheLastTwo) {
  Lang vi("vi");
  Clock clock(local("Europe/Berlin", 2024, 9, 17, 10, 30));
  CalendarWidgetModel model;
  model.setClock(clock.clock());
  const QLocale locale = DayCalendar::localeOf(AppLang::Vietnamese);
  // The expected names come from QLocale itself, since their wording belongs to the locale data.
  // Its days run from 1 for Monday to 7 for Sunday.
  EXPECT_EQ(model.headers()[0].toMap().value("text"), locale.standaloneDayName(1, QLocale::NarrowFormat));
  EXPECT_EQ(model.headers()[6].toMap().value("text"), locale.standaloneDayName(7, QLocale::NarrowFormat));
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(colorOf(model.headers()[i]).rgb() == CalendarWidgetModel::weekend().rgb(), i >= 5) << i;
  EXPECT_EQ(model.weeks().size(), 6);
  EXPECT_EQ(model.weekdayText(), locale.dayName(2, QLocale::ShortFormat));
}

TEST(CalendarWidgetTest, HeadersTintSaturdayAndSundayDaysTheCalendarsWeekend) {
  // Israel's weekend is Friday and Saturday; its week starts on Sunday.
  const DayCalendar israel = test::calendarIn("Asia/Jerusalem", "he_IL");
  const QColor weekend = CalendarWidgetModel::weekend();
  // Column 0 is Sunday and column 5 is Friday. Friday's header stays plain although the day cells
  // below it are tinted.
  EXPECT_EQ(CalendarWidgetModel::header(0, israel).value("color").value<QColor>().rgb(), weekend.rgb());
  EXPECT_NE(CalendarWidgetModel::header(5, israel).value("color").value<QColor>().rgb(), weekend.rgb());
  const QDateTime today = local("Asia/Jerusalem", 2024, 9, 17, 9);
  // startOfDay() gives the first moment of the date even in a zone whose clock change skips
  // midnight. rgb() leaves the opacity out, so it does not matter whether the day lies before or
  // after today.
  auto dayColor = [&](int d) {
    return CalendarWidgetModel::cell(QDate(2024, 9, d).startOfDay(israel.zone), today, israel)
        .value("color")
        .value<QColor>()
        .rgb();
  };
  EXPECT_EQ(dayColor(20), weekend.rgb());  // Friday
  EXPECT_EQ(dayColor(21), weekend.rgb());  // Saturday
  EXPECT_EQ(dayColor(22), QColor(Qt::white).rgb());  // Sunday
}

TEST(CalendarWidgetTest, RollsOverToTheNewMonthWithinAMinuteOfMidnight) {
  Lang en("en");
  Sleep sleep;
  // The tick due in 30 s falls exactly on midnight, so that one tick has to change the day, the
  // month and the whole grid.
  Clock clock(local("America/New_York", 2024, 9, 30, 23, 59, 30));
  CalendarWidgetModel model;
  model.setClock(clock.clock());
  model.setShown(true);
  EXPECT_EQ(model.dayText(), "30");
  clock.queue.advance(30);
  EXPECT_EQ(model.dayText(), "1");
  EXPECT_EQ(model.monthText(), "Oct");
  EXPECT_EQ(model.weeks()[0].toList().at(2).toMap().value("text"), "1");  // a Tuesday
  EXPECT_TRUE(model.weeks()[0].toList().at(2).toMap().value("today").toBool());
}

TEST(CalendarWidgetTest, TapStartsTheCalendarTypesDefaultApplication) {
  // Plain pointers stay here to set the defaults and read the records; the installed owners delete
  // the fakes at the resets below.
  auto* apps = new FakeFileApps;
  platform::OpenWithApps::install(std::unique_ptr<platform::FileApps>(apps));
  auto* launcher = new test::FakeLauncher;
  platform::Launcher::install(std::unique_ptr<platform::AppLauncher>(launcher));
  {
    // The model lives in a scope of its own so that it is gone before the resets.
    CalendarWidgetModel model;
    model.open();
    // One open() asks once, for this type alone.
    EXPECT_EQ(apps->asked, QStringList{"text/calendar"});
    EXPECT_TRUE(launcher->launched.isEmpty()) << "no calendar application: nothing";
    // The launcher is handed the desktop entry's id, not the name or the command line.
    apps->defaults.insert("text/calendar", {"org.example.Diary.desktop", "Diary", "diary %u"});
    model.open();
    EXPECT_EQ(launcher->launched, QStringList{"org.example.Diary.desktop"});
    // The application is still set and would start, so the unchanged count comes from `editing`
    // alone.
    model.setProperty("editing", true);
    model.open();
    EXPECT_EQ(launcher->launched.size(), 1) << "the layout editor's preview starts nothing";
  }
  platform::Launcher::reset();
  platform::OpenWithApps::reset();
}

// The desktop's own lookup: mimeapps.list names the default of text/calendar
// among the desktop entries, whose Exec line records each start.
TEST(CalendarWidgetTest, TapStartsTheDesktopEntryOnce) {
  const QString root = test::tempRoot();
  const QString record = root + "/record-started";
  const QString script = root + "/record-start";
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script appends its arguments to its own path with "ed" added: record-start writes to
    // record-started, the path in `record`. Because it appends, a second start would leave a
    // second line.
    f.write("#!/bin/sh\necho \"$@\" >> \"$0\"ed\n");
    // Linux refuses to execute a file that is still open for writing.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  // Only the test's own folders: no system application may answer.
  qputenv("XDG_DATA_DIRS", (root + "/no-system-data").toUtf8());
  ASSERT_TRUE(QDir().mkpath(root + "/data/applications"));
  {
    // Both files close at the end of this scope, which flushes them before the lookup reads them.
    QFile entry(root + "/data/applications/org.example.Diary.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The word after the script's path becomes its argument, so "start" is what the record must
    // contain.
    entry.write("[Desktop Entry]\nType=Application\nName=Diary\nMimeType=text/calendar;\nExec=" + script.toUtf8() +
                " start\n");
    QFile list(root + "/config/mimeapps.list");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\ntext/calendar=org.example.Diary.desktop\n");
  }
  CalendarWidgetModel model;
  model.open();
  // The application is a separate process, so its record appears some time after open() has
  // returned.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, test::kPatienceMs));
  // The shell creates the file before echo writes to it. The pause lets that line arrive, and
  // gives an unwanted second start time to show.
  QTest::qWait(200);
  QFile f(record);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "start\n");
}

TEST(DayWidgetTest, LabelBarAndHours) {
  Lang en("en");
  // A store of its own keeps the working hours at their defaults, 9 to 18, whatever other tests
  // have set.
  UserDefaults defaults(test::tempRoot() + "/day-defaults.json");
  AppSettings settings(defaults);
  // The fraction is the elapsed part of the working day, held at 0 before it and at 1 after it. At
  // 16:59:20 that is 28760 of 32400 s, about 0.888. The remaining 1 h 0 min 40 s is rounded up to
  // the next minute, hence "1h 1m".
  struct Case {
    int h, mi, s;
    const char* label;
    double fraction;
  } cases[] = {
      {8, 15, 0, "Starts in 45m", 0},
      {16, 59, 20, "1h 1m left", (7 * 3600 + 59 * 60 + 20) / (9.0 * 3600)},
      {18, 0, 0, "Work day is over", 1},
      {23, 30, 0, "Work day is over", 1},
  };
  for (const Case& c : cases) {
    // On this date Berlin's clocks skip from 2:00 to 3:00. A start hour reckoned as nine elapsed
    // hours after midnight would fall at 10:00 and make these labels an hour wrong.
    Clock clock(local("Europe/Berlin", 2024, 3, 31, c.h, c.mi, c.s));
    DayWidgetModel model;
    model.setSettings(&settings);
    model.setClock(clock.clock());
    EXPECT_EQ(model.label(), c.label) << c.h << ":" << c.mi;
    EXPECT_NEAR(model.fraction(), c.fraction, 1e-9) << c.h << ":" << c.mi;
    EXPECT_EQ(model.dateText(), "Sunday, Mar 31");
    EXPECT_EQ(model.startText(), "9:00");
    EXPECT_EQ(model.endText(), "18:00");
  }
  Clock clock(local("Europe/Berlin", 2024, 3, 31, 23, 30));
  DayWidgetModel model;
  model.setSettings(&settings);
  model.setClock(clock.clock());
  QSignalSpy changed(&model, &DayWidgetModel::changed);
  // 24 means the midnight that ends the day. At 23:30 the day was over with an end of 18; now half
  // an hour is left, although the clock has not moved.
  settings.setDayEnd(24);
  EXPECT_EQ(changed.count(), 1) << "a new end hour redraws at once";
  EXPECT_EQ(model.endText(), "24:00");
  EXPECT_EQ(model.label(), "30m left");
}

TEST(DayWidgetTest, DateInEachLanguage) {
  const QDate day(2024, 9, 17);
  EXPECT_EQ(DayWidgetModel::dateText(day, AppLang::English), "Tuesday, Sep 17");
  const QString vi = DayWidgetModel::dateText(day, AppLang::Vietnamese);
  EXPECT_TRUE(vi.startsWith(QString::fromUtf8("Thứ"))) << vi.toStdString();
  EXPECT_TRUE(vi.contains("17")) << vi.toStdString();
  EXPECT_EQ(DayWidgetModel::dateText(day, AppLang::Chinese), QString::fromUtf8("9月17日星期二"));
  // dateText() is told its language, whereas label() takes none and goes by the stored one, so the
  // language is set just before it.
  Lang lang("vi");
  EXPECT_EQ(DayWidgetModel::label(DayProgress(local("UTC", 2024, 9, 17, 8, 15), 9, 18, test::calendarIn("UTC"))),
            QString::fromUtf8("Bắt đầu sau 45 phút"));
}

// A null dayLine or newYear means that the case leaves that text unchecked.
struct LunarCase {
  const char* lang;
  QDate day;
  const char* dayText;
  const char* month;
  const char* year;
  const char* dayLine;
  const char* newYear;
};

TEST(LunarWidgetTest, TextsOfTheDay) {
  // The language, not the clock's zone, picks the lunar calendar: the zone is the same in all
  // cases, yet 17 February 2007 is new year's day in English and Vietnamese and still the 30th in
  // Chinese. That new moon fell before midnight in UTC+7 and after it in UTC+8. The 2023 case is
  // the first day of a leap month, which repeats the number 2.
  const LunarCase cases[] = {
      {"en", {2024, 2, 10}, "1", "Month 1", "Year Jia Chen", "Day Jia Chen", "Lunar New Year"},
      {"en", {2024, 2, 9}, "30", "Month 12", "Year Gui Mao", "Day Gui Mao", "New Year in 1 days"},
      {"en", {2023, 3, 22}, "1", "Leap 2", "Year Gui Mao", nullptr, nullptr},
      {"en", {2007, 2, 17}, "1", "Month 1", "Year Ding Hai", nullptr, "Lunar New Year"},
      {"vi", {2007, 2, 17}, "1", "Tháng 1", "Năm Đinh Hợi", nullptr, "Tết Nguyên Đán"},
      {"zh", {2007, 2, 17}, "30", "12月", "丙戌年", nullptr, "距春节还有 1 天"},
      {"zh", {2024, 2, 10}, "1", "1月", "甲辰年", "甲辰日", "春节"},
  };
  for (const LunarCase& c : cases) {
    Lang lang(c.lang);
    Clock clock(QDateTime(c.day, QTime(9, 0), QTimeZone("Asia/Ho_Chi_Minh")));
    LunarWidgetModel model;
    model.setClock(clock.clock());
    const std::string where = std::string(c.lang) + " " + c.day.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(model.dayText(), QString::fromUtf8(c.dayText)) << where;
    EXPECT_EQ(model.monthLabel(), QString::fromUtf8(c.month)) << where;
    EXPECT_EQ(model.yearLine(), QString::fromUtf8(c.year)) << where;
    if (c.dayLine) {
      EXPECT_EQ(model.dayLine(), QString::fromUtf8(c.dayLine)) << where;
    }
    if (c.newYear) {
      EXPECT_EQ(model.newYearLine(), QString::fromUtf8(c.newYear)) << where;
    }
  }
}

TEST(LunarWidgetTest, NamesOfAList) {
  Lang en("en");
  // Indexes count from 0, so the ten stems end at 9 and the twelve branches at 11. The first index
  // past the end gives an empty string.
  EXPECT_EQ(LunarWidgetModel::name("lunar.stems", 0), "Jia");
  EXPECT_EQ(LunarWidgetModel::name("lunar.stems", 9), "Gui");
  EXPECT_EQ(LunarWidgetModel::name("lunar.stems", 10), "");
  EXPECT_EQ(LunarWidgetModel::name("lunar.branches", 11), "Hai");
  EXPECT_EQ(LunarWidgetModel::name("lunar.branches", 12), "");
  // Stem 2 exists and branch 12 does not; the space between the two parts stays even when the
  // second is empty.
  EXPECT_EQ(LunarWidgetModel::cycle(2, 12), "Bing ");
  // A key the table lacks reads as itself: its empty pieces are dropped.
  EXPECT_EQ(LunarWidgetModel::name("a,,b", 1), "b");
  EXPECT_EQ(LunarWidgetModel::name("a,,b", 2), "");
}

}  // namespace
}  // namespace pebra
