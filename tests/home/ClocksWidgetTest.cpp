/*
 * Checks the world clocks first as rows computed by the model, then as the QML widget in a window.
 * The settings hold the list of zone identifiers; the model turns each one the system knows into a
 * row with city name, offset from the local zone, time, and day or night. Clocks joins settings, a
 * fake queue and a model for the first part, while ClocksView loads the widget with settings of
 * its own. A view test sets the list before load() and changes it afterwards to see the widget
 * follow.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "CalendarSupport.h"
#include "core/Qml.h"
#include "home/ClocksWidgetModel.h"
#include "notch/sides/SidesActivity.h"
#include "settings/AppSettings.h"
#include "settings/SettingsNav.h"
#include "settings/SettingsWindowController.h"
#include "support/FakeClock.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::local;

// Settings of their own and a timeline standing at `start` (Berlin time)
// until the test moves it.
struct Clocks {
  explicit Clocks(QDateTime start) : start(std::move(start)) {
    model.setSettings(&settings);
    // `this->start` is needed: the parameter of the same name hides the member and has already
    // been moved from.
    model.setClock({[this] { return this->start.addMSecs(qint64(queue.now() * 1000)); }, &queue,
                    this->start.timeZone()});
  }
  QStringList names() const {
    QStringList out;
    for (const QVariant& r : model.rows()) out << r.toMap().value("name").toString();
    return out;
  }
  // An index past the end gives an empty map, so a missing row fails the comparison instead of
  // reading outside the list.
  QVariantMap row(int i) const { return model.rows().value(i).toMap(); }

  // The order of the members counts. The store needs the folder's path and the settings need the
  // store; the model points to the settings and the queue, so it comes last and is destroyed
  // first.
  QTemporaryDir dir;
  UserDefaults defaults{dir.path() + "/defaults.json"};
  AppSettings settings{defaults};
  QDateTime start;
  test::FakeClock queue;
  ClocksWidgetModel model;
};

TEST(ClocksWidgetTest, DefaultCitiesWithOffsetsAndTimesInTheirZones) {
  Clocks c(local("Europe/Berlin", 2025, 1, 15, 13, 30, 20));
  ASSERT_EQ(c.settings.clocks(), (QStringList{"America/New_York", "Europe/London", "Asia/Tokyo"}));
  EXPECT_FALSE(c.model.empty());
  EXPECT_EQ(c.names(), (QStringList{"New York", "London", "Tokyo"}));
  // In January Berlin is at UTC+1, New York at UTC-5, London at UTC and Tokyo at UTC+9. So 13:30
  // in Berlin is 7:30, 12:30 and 21:30 there, and Tokyo alone is in its night.
  struct Want {
    const char* offset;
    QTime time;
    bool day;
  } want[] = {{"-6h", QTime(7, 30), true}, {"-1h", QTime(12, 30), true}, {"+8h", QTime(21, 30), false}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c.row(i).value("offset").toString(), want[i].offset) << i;
    // The expected text is built with the same locale, so the test holds with a 12-hour clock as
    // well as a 24-hour one.
    EXPECT_EQ(c.row(i).value("time").toString(), SidesActivity::clockText(want[i].time, QLocale())) << i;
    EXPECT_EQ(c.row(i).value("day").toBool(), want[i].day) << i;
  }

  // An identifier the system has no zone for gives no row; the others keep
  // their order. The local zone itself is +0h.
  QSignalSpy changed(&c.model, &ClocksWidgetModel::changed);
  c.settings.setClocks({"Asia/Tokyo", "Mars/Olympus_Mons", "Europe/Berlin", "Asia/Kolkata"});
  EXPECT_EQ(changed.count(), 1) << "a new list redraws at once";
  EXPECT_EQ(c.names(), (QStringList{"Tokyo", "Berlin", "Kolkata"}));
  EXPECT_EQ(c.row(1).value("offset").toString(), "+0h");
  // Kolkata is at UTC+5:30 and Berlin at UTC+1; minutes are written just when the difference is
  // not in whole hours.
  EXPECT_EQ(c.row(2).value("offset").toString(), "+4h30");

  // An empty list is a valid setting and is not replaced by the default cities.
  c.settings.setClocks({});
  EXPECT_TRUE(c.model.empty());
  EXPECT_TRUE(c.model.rows().isEmpty());
}

TEST(ClocksWidgetTest, DayFromSevenToSevenAndOffsetsAcrossAClockChange) {
  // The day includes 7:00 and excludes 19:00, so both edges are tried a minute before and on the
  // hour.
  struct Case {
    int h, mi;
    bool day;
  } cases[] = {{6, 59, false}, {7, 0, true}, {18, 59, true}, {19, 0, false}, {0, 0, false}, {12, 0, true}};
  const QTimeZone berlin("Europe/Berlin");
  for (const Case& k : cases) {
    // The moment is given in the row's own zone, so the hour in the table is the hour the row
    // shows. Berlin affects the offset and not `day`.
    const QDateTime at = local("Asia/Tokyo", 2025, 6, 1, k.h, k.mi);
    const auto row = ClocksWidgetModel::row("Asia/Tokyo", at, berlin, QLocale());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->day, k.day) << k.h << ":" << k.mi;
  }
  // New York against Berlin: -6h, -5h in the weeks the two changes fall
  // apart (America moves on 9 March, Europe on 30 March 2025).
  EXPECT_EQ(ClocksWidgetModel::row("America/New_York", local("Europe/Berlin", 2025, 3, 8, 12), berlin, QLocale())->offset,
            "-6h");
  // New York is already at UTC-4 while Berlin is still at UTC+1. The offset therefore has to be
  // worked out for the given moment, not once per zone.
  EXPECT_EQ(ClocksWidgetModel::row("America/New_York", local("Europe/Berlin", 2025, 3, 20, 12), berlin, QLocale())->offset,
            "-5h");
  EXPECT_EQ(ClocksWidgetModel::row("America/New_York", local("Europe/Berlin", 2025, 4, 2, 12), berlin, QLocale())->offset,
            "-6h");
  // An empty identifier names no zone and gives no row.
  EXPECT_FALSE(ClocksWidgetModel::row("", local("Europe/Berlin", 2025, 4, 2, 12), berlin, QLocale()));

  // The name is the last piece between slashes that is not empty, with underscores turned into
  // spaces: "Europe//London/" gives "London". If there is no such piece, as in "/", the identifier
  // itself is returned.
  struct Name {
    const char* id;
    const char* name;
  } names[] = {{"America/New_York", "New York"},
               {"America/Argentina/Buenos_Aires", "Buenos Aires"},
               {"UTC", "UTC"},
               {"Europe//London/", "London"},
               {"/", "/"}};
  for (const Name& n : names) EXPECT_EQ(ClocksWidgetModel::cityName(n.id), n.name) << n.id;
}

TEST(ClocksWidgetTest, RedrawsAtEachMinuteOnlyWhileShown) {
  // At 30 s past the minute the first tick is due after 30 s. The second falls on 19:00, where the
  // row must change to night along with its time.
  Clocks c(local("Europe/Berlin", 2025, 1, 15, 18, 58, 30));
  c.settings.setClocks({"Europe/Berlin"});
  // Setting the list redraws but queues no tick while the widget is hidden.
  EXPECT_EQ(c.queue.pending(), 0);
  c.model.setShown(true);
  EXPECT_TRUE(c.row(0).value("day").toBool());
  c.queue.advance(29.9);
  EXPECT_EQ(c.row(0).value("time").toString(), SidesActivity::clockText(QTime(18, 58), QLocale()));
  c.queue.advance(0.1);
  EXPECT_EQ(c.row(0).value("time").toString(), SidesActivity::clockText(QTime(18, 59), QLocale()));
  c.queue.advance(60);
  EXPECT_EQ(c.row(0).value("time").toString(), SidesActivity::clockText(QTime(19, 0), QLocale()));
  EXPECT_FALSE(c.row(0).value("day").toBool());
  c.model.setShown(false);
  EXPECT_EQ(c.queue.pending(), 0);
}

// The widget as the home board shows it, in a window of its own.
struct ClocksView : ::testing::Test {
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> view;
  QTemporaryDir dir;
  UserDefaults defaults{dir.path() + "/defaults.json"};
  AppSettings settings{defaults};

  void load() {
    QQmlComponent component(&engine, qmlFile("home", "ClocksWidget"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The settings are passed as an initial property, so they are in place before the component
    // completes; set afterwards, the first bindings would run without them.
    view.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"settings", QVariant::fromValue(&settings)}})));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setParentItem(window.contentItem());
    // A margin of 12 on all sides: 216 + 24 and 72 + 24 give the window's 240 × 96.
    view->setPosition({12, 12});
    view->setSize({216, 72});
    window.setColor(QColor(20, 20, 22));
    window.resize(240, 96);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // An item that is hidden, itself or through a parent, counts as absent. A null result thus means
  // "not on screen", which the tests rely on for the pill and the rows.
  QQuickItem* item(const QString& name) {
    for (QObject* o : test::objectsUnder(view.get()))
      if (auto* i = qobject_cast<QQuickItem*>(o); i && i->objectName() == name && i->isVisible()) return i;
    return nullptr;
  }
  void TearDown() override {
    if (view) view->setParentItem(nullptr);
  }
};

TEST_F(ClocksView, RowsOrThePillThatOpensTheHomeSettings) {
  // The middle city has a long name, which puts the most pressure on the width of its row.
  settings.setClocks({"America/New_York", "America/Argentina/Buenos_Aires", "Asia/Tokyo"});
  load();
  for (const char* id : {"America/New_York", "America/Argentina/Buenos_Aires", "Asia/Tokyo"}) {
    QQuickItem* row = item(QStringLiteral("clock.") + id);
    ASSERT_TRUE(row) << id;
    EXPECT_DOUBLE_EQ(row->height(), 19);
    // The name gives way; offset and time keep their width and stay apart.
    QQuickItem *name = nullptr, *offset = nullptr, *time = nullptr;
    for (QQuickItem* child : row->childItems()) {
      if (child->objectName() == "name") name = child;
      if (child->objectName() == "offset") offset = child;
      if (child->objectName() == "time") time = child;
    }
    ASSERT_TRUE(name && offset && time);
    // A width equal to the implicit width means that the text is neither cut nor stretched.
    EXPECT_DOUBLE_EQ(offset->width(), offset->implicitWidth());
    EXPECT_DOUBLE_EQ(time->width(), time->implicitWidth());
    // At least 7 lies between neighbouring texts; the 0.01 absorbs rounding in the layout.
    EXPECT_LE(name->x() + name->width() + 7, offset->x() + 0.01) << id;
    EXPECT_LE(offset->x() + offset->width() + 7, time->x() + 0.01) << id;
    EXPECT_DOUBLE_EQ(time->x() + time->width(), row->width());
  }
  EXPECT_FALSE(item("clocksChoose"));
  // The shot is taken after the view has come to rest, so it does not catch a transition halfway.
  EXPECT_TRUE(test::waitUntilStill(view.get()) && test::saveShot(window.grabWindow(), "home/clocks.png"));

  settings.setClocks({});
  QQuickItem* pill = nullptr;
  // The pill appears in answer to the changed setting, so the search is repeated until it succeeds
  // and leaves the item in `pill`.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (pill = item("clocksChoose")) != nullptr; }, test::kPatienceMs));
  EXPECT_FALSE(item("clock.Asia/Tokyo"));
  EXPECT_TRUE(test::waitUntilStill(view.get()) && test::saveShot(window.grabWindow(), "home/clocks-none.png"));
  QTest::mouseClick(&window, Qt::LeftButton, {}, pill->mapToScene({pill->width() / 2, pill->height() / 2}).toPoint());
  // The controller is shared by the whole process. The test therefore closes the window it opened
  // and waits until it is gone, or later tests would find it open.
  SettingsWindowController& c = SettingsWindowController::shared();
  ASSERT_TRUE(QTest::qWaitFor([&] { return c.window() != nullptr; }, test::kPatienceMs));
  EXPECT_EQ(c.nav().panel(), "home");
  c.performClose();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !c.window(); }, test::kPatienceMs));
}

}  // namespace
}  // namespace pebra
