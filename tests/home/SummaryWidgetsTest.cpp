/*
 * Checks four home widgets, system meters, screen time, network rates and the water count, first
 * through their models' static row functions and then as QML views on one fixture. Readings go
 * from a fake machine's snapshot through the sampling service to the models, so a test edits the
 * snapshot and calls sample() before it looks at a text. Screen time comes from a JSON file
 * written before its tracker is built. The water log and the settings share one defaults store,
 * and the water view reads its time from a fixture field that a test can move.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/UserDefaults.h"
#include "home/NetworkWidgetModel.h"
#include "home/ScreenTimeWidgetModel.h"
#include "home/SystemWidgetModel.h"
#include "home/WaterLog.h"
#include "home/WaterWidgetModel.h"
#include "monitor/MonitorItems.h"
#include "notch/blocks/PanelBlocks.h"
#include "settings/AppSettings.h"
#include "support/StatsHarness.h"
#include "support/WidgetWindow.h"

namespace pebra {
namespace {

using Row = SystemWidgetModel::Row;
constexpr double kGiB = 1024.0 * 1024 * 1024;

TEST(SystemWidgetTest, ThresholdsAreStrictAndTheBatteryMayBeMissing) {
  struct Case {
    double cpu, memory;
    std::optional<double> battery;
    QStringList percents;
    QList<QColor> colors;
  } cases[] = {
      {0.9, 0.9, 0.2, {"90%", "90%", "20%"}, {Meter::cpu(), Meter::memory(), Meter::battery()}},
      {0.91, 0.905, 0.19, {"91%", "91%", "19%"}, {Meter::warning(), Meter::warning(), Meter::warning()}},
      {0.005, 0.004, 1, {"1%", "0%", "100%"}, {Meter::cpu(), Meter::memory(), Meter::battery()}},
      // No battery: "--" over an empty bar in its own colour, not a critical 0 %.
      {0, 0, std::nullopt, {"0%", "0%", "--"}, {Meter::cpu(), Meter::memory(), Meter::battery()}},
      {0.3, 0.5, 0, {"30%", "50%", "0%"}, {Meter::cpu(), Meter::memory(), Meter::warning()}},
  };
  for (const Case& c : cases) {
    const QList<Row> rows = SystemWidgetModel::rowsOf(c.cpu, c.memory, c.battery);
    ASSERT_EQ(rows.size(), 3);
    // The parentheses around each list keep its commas from splitting the macro's arguments.
    EXPECT_EQ((QStringList{rows[0].label, rows[1].label, rows[2].label}), (QStringList{"CPU", "Memory", "Battery"}));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(rows[i].percent, c.percents[i]) << c.cpu << " row " << i;
      EXPECT_EQ(rows[i].color, c.colors[i]) << c.cpu << " row " << i;
    }
    // A missing battery has the same fraction as an empty one, 0; the text and the colour are what
    // tell them apart.
    EXPECT_DOUBLE_EQ(rows[2].fraction, c.battery.value_or(0));
  }
}

// A tracker over a file holding today's (2026-03-10) records, at 23:59.
std::unique_ptr<ScreenTimeManager> trackerOf(const QTemporaryDir& dir, const QList<ScreenTimeManager::AppRec>& today) {
  // The day used as key has to be the date env.now returns below, or the tracker would find no
  // records for today. Records are keyed by bundle ID, so give each one in the list its own.
  ScreenTimeManager::Store day;
  for (const ScreenTimeManager::AppRec& r : today) day.apps["2026-03-10"].insert(r.bundleID, r);
  const QString file = dir.path() + "/screentime.json";
  QFile f(file);
  // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
  // the function runs on.
  if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << file.toStdString();
  f.write(ScreenTimeManager::encode(day));
  // Closing flushes the buffered bytes, so the whole file is on disk before the manager is built
  // over it.
  f.close();
  ScreenTimeManager::Environment env;
  env.file = file;
  env.now = [] { return QDateTime(QDate(2026, 3, 10), QTime(23, 59)); };
  return std::make_unique<ScreenTimeManager>(env);
}

// Without a tracker and with an empty one the total is "0s". System processes count towards the
// total, 600 + 300 s = 15m, yet produce no row.
TEST(ScreenTimeWidgetTest, NothingYetOrOnlySystemProcesses) {
  QTemporaryDir dir;
  ScreenTimeWidgetModel model;
  EXPECT_EQ(model.total(), "0s");
  auto nothing = trackerOf(dir, {});
  model.setScreenTime(nothing.get());
  EXPECT_EQ(model.total(), "0s");
  EXPECT_TRUE(model.rows().isEmpty());
  auto system = trackerOf(dir, {{"org.gnome.Shell", "GNOME Shell", 600, true}, {"Xorg", "Xorg", 300, true}});
  model.setScreenTime(system.get());
  EXPECT_EQ(model.total(), "15m");
  EXPECT_TRUE(model.rows().isEmpty()) << "the pooled row is left out";
}

// The pooled 3000 s are longer than Firefox's 2700 s but take no place among the two rows, and the
// 30 s of the calculator fall off the end. 7500 s read as 2h 5m. The input is already in falling
// order, so this checks the choice of rows and not a sort.
TEST(ScreenTimeWidgetTest, TwoLongestWithoutThePooledRow) {
  EXPECT_TRUE(ScreenTimeWidgetModel::rowsOf({}).isEmpty());
  EXPECT_TRUE(ScreenTimeWidgetModel::rowsOf({{ScreenTimeManager::kPooledID, "Other", 900, true}}).isEmpty());
  const QList<ScreenTimeWidgetModel::Row> rows = ScreenTimeWidgetModel::rowsOf(
      {{"org.gnome.Terminal", "Terminal", 7500, false},
       {ScreenTimeManager::kPooledID, "Other", 3000, true},
       {"firefox-esr", "Firefox ESR", 2700, false},
       {"org.gnome.Calculator", "Calculator", 30, false}});
  EXPECT_EQ(rows, (QList<ScreenTimeWidgetModel::Row>{{"org.gnome.Terminal", "Terminal", "2h 5m"},
                                                    {"firefox-esr", "Firefox ESR", "45m"}}));
}

// The four widgets in slots of 240 pt on a sampling service with a fake
// machine, a tracker over a fixture file and a water log of their own.
struct Summaries : test::WidgetViews {
  test::StatsHarness h;
  QTemporaryDir dir;
  // The order of these members matters: the store needs the path of dir, and the settings and the
  // water log are built on the store. Destruction runs the other way round.
  UserDefaults store{dir.path() + "/defaults.json"};
  AppSettings settings{store, [] { return QStringList(); }};
  WaterLog water{store};
  QDateTime clock{QDate(2026, 3, 10), QTime(23, 59)};
  std::unique_ptr<ScreenTimeManager> tracker;

  void SetUp() override {
    // The standard defaults are shared by the whole process, so a language stored there by another
    // test would carry over into the texts compared here.
    UserDefaults::standard().remove("pebra.lang");
    SystemSnapshot& s = h.source->snapshot;
    s.cpu = 0.91;
    // 6 + 2 of 16 GiB make the 50% expected of the memory row.
    s.memory = {16 * kGiB, 6 * kGiB, 2 * kGiB, 0, 0, 0, 1};
    s.down = 999.6 * 1024;
    s.up = 2.5 * 1024 * 1024;
    // The snapshot is filled before the service starts and delivers, so views made later already
    // find these readings.
    h.stats->start();
    h.deliver();
    tracker = trackerOf(dir, {{"org.gnome.Terminal", "Terminal", 7500, false},
                              {"firefox-esr", "Firefox ESR with a name much too long for its row", 2700, false},
                              {"org.gnome.Calculator", "Calculator", 30, false},
                              {"org.gnome.Shell", "GNOME Shell", 900, true}});
  }
  // Members declared here are destroyed before those of the base class, so leaving the views to
  // the destructors would take their data away first.
  void TearDown() override { clear(); }  // the views go before what they show
  template <class Model>
  static Model* modelOf(QQuickItem* view) {
    // Gives null when the view's model is of another type.
    return qobject_cast<Model*>(view->property("model").value<QObject*>());
  }
  QQuickItem* waterView() {
    QQuickItem* v = make("WaterWidget", {{"settings", QVariant::fromValue(&settings)},
                                         {"water", QVariant::fromValue(&water)}},
                         {280, 130, 240, 80});
    // The lambda reads the fixture's field at each call, so assigning to clock is enough to change
    // the time the model sees.
    if (v) modelOf<WaterWidgetModel>(v)->setClock([this] { return clock; });
    return v;
  }
  void sample() {
    // Time moves on before the sample is taken, so the new sample gets a later time than the last
    // even when its values are the same.
    h.clock.advance(1);
    h.stats->sample();
    h.deliver();
  }
};

TEST_F(Summaries, TheFourWidgets) {
  QQuickItem* system = make("SystemWidget", {{"stats", QVariant::fromValue(h.stats.get())}}, {16, 16, 240, 80});
  QQuickItem* screen =
      make("ScreenTimeWidget", {{"screenTime", QVariant::fromValue(tracker.get())}}, {280, 16, 240, 80});
  QQuickItem* network = make("NetworkWidget", {{"stats", QVariant::fromValue(h.stats.get())}}, {16, 130, 240, 80});
  ASSERT_TRUE(system && screen && network);
  show({536, 226});
  QQuickItem* water = waterView();
  ASSERT_TRUE(water);

  QQuickItem* cpu = find(system, "systemRow.cpu");
  ASSERT_TRUE(cpu);
  EXPECT_EQ(text(cpu, "label"), "CPU");
  EXPECT_EQ(text(cpu, "percent"), "91%");
  EXPECT_EQ(find(cpu, "bar")->property("color").value<QColor>(), Meter::warning());
  EXPECT_DOUBLE_EQ(find(cpu, "percent")->width(), 36);
  EXPECT_EQ(text(find(system, "systemRow.memory"), "percent"), "50%");
  EXPECT_EQ(text(find(system, "systemRow.battery"), "percent"), "--");
  EXPECT_EQ(find(find(system, "systemRow.battery"), "bar")->property("fraction"), 0.0);

  // The sum is 11130 s, or 3h 5m 30s; the seconds are dropped. The 900 s of the system process are
  // counted although they have no row.
  EXPECT_EQ(text(screen, "screenTimeTotal"), "3h 5m");  // 7500 + 2700 + 30 + 900 s
  EXPECT_EQ(text(find(screen, "screenTimeRow0"), "time"), "2h 5m");
  QQuickItem* second = find(screen, "screenTimeRow1");
  ASSERT_TRUE(second);
  EXPECT_EQ(text(second, "time"), "45m");
  EXPECT_TRUE(find(second, "name")->property("truncated").toBool());
  // The right edge of the time is mapped into the row: the long name has to give way and leave the
  // time flush with the slot's 240 points.
  EXPECT_DOUBLE_EQ(find(second, "time")->mapToItem(second, {find(second, "time")->width(), 0}).x(), 240);
  EXPECT_FALSE(find(screen, "screenTimeRow2"));

  EXPECT_EQ(text(find(network, "networkDown"), "rate"), "1000 KB/s");
  EXPECT_EQ(text(find(network, "networkUp"), "rate"), "2,5 MB/s");
  auto* chart = qobject_cast<HistoryBarsItem*>(find(network, "networkChart"));
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->reading(), "network");
  EXPECT_DOUBLE_EQ(chart->span(), 180);
  EXPECT_DOUBLE_EQ(chart->height(), 44);
  // The chart ends at the service's own clock, which is why it moves on with a sample that changes
  // no value.
  EXPECT_DOUBLE_EQ(chart->end(), h.stats->clock());

  EXPECT_EQ(text(water, "waterStatus"), "8 to go today");
  EXPECT_TRUE(shot("summaries.png"));

  // A new sample with the same values redraws nothing of the system widget;
  // the network's history moves on.
  QSignalSpy systemRows(modelOf<SystemWidgetModel>(system), &SystemWidgetModel::changed);
  sample();
  EXPECT_EQ(systemRows.count(), 0);
  EXPECT_DOUBLE_EQ(chart->end(), h.stats->clock());
  h.source->snapshot.cpu = 0.9;
  h.source->snapshot.battery = BatteryInfo{0.19, false, false, {}, {}, {}, {}};
  sample();
  // The processor falls back to the limit and a battery appears in the same sample, which makes
  // one signal and not one for each row.
  EXPECT_EQ(systemRows.count(), 1);
  // The row is looked up again because a change of the model may have replaced the item found
  // before.
  cpu = find(system, "systemRow.cpu");
  ASSERT_TRUE(cpu);
  EXPECT_EQ(text(cpu, "percent"), "90%");
  EXPECT_EQ(find(cpu, "bar")->property("color").value<QColor>(), Meter::cpu());
  EXPECT_EQ(text(find(system, "systemRow.battery"), "percent"), "19%");
  EXPECT_EQ(find(find(system, "systemRow.battery"), "bar")->property("color").value<QColor>(), Meter::warning());
}

TEST_F(Summaries, NetworkRates) {
  NetworkWidgetModel network;
  NetworkWidgetModel* model = &network;
  EXPECT_EQ(model->down(), "0 KB/s") << "no service";
  model->setStats(h.stats.get());
  struct Case {
    double kib;
    const char* text;
  } cases[] = {{0, "0 KB/s"},          {999.4, "999 KB/s"},         {999.6, "1000 KB/s"},
               {1000, "1,0 MB/s"},     {102399, "100,0 MB/s"},      {102400, "100 MB/s"}};
  // The unit is chosen before rounding: 999.6 is below 1000 and so stays "1000 KB/s". From 1000
  // the value is divided by 1024, so 1000 gives 0.98 and reads "1,0 MB/s". The decimal goes once
  // the megabytes reach 100: 102399 / 1024 is just under and reads "100,0", 102400 / 1024 is 100
  // and reads "100".
  for (const Case& c : cases) {
    h.source->snapshot.down = c.kib * 1024;
    h.source->snapshot.up = c.kib * 1024;
    sample();
    EXPECT_EQ(model->down(), c.text) << c.kib;
    EXPECT_EQ(model->up(), c.text) << c.kib;
  }
}

TEST_F(Summaries, WaterCountsAgainstTheGoal) {
  QQuickItem* view = waterView();
  ASSERT_TRUE(view);
  show({536, 226});
  auto cells = [&] {
    QList<bool> out;
    // The loop stops at the first index without a cell, so the length of the list also checks how
    // many cells there are.
    for (int i = 0; QQuickItem* c = find(view, "waterCell" + QString::number(i)); ++i) out << c->property("filled").toBool();
    return out;
  };
  // Goal 8 at 0: a dim minus, eight empty cells; minus keeps 0.
  EXPECT_EQ(text(view, "waterCount"), "0");
  EXPECT_EQ(text(view, "waterGoal"), "of 8 glasses");
  EXPECT_DOUBLE_EQ(find(view, "waterLess")->opacity(), 0.35);
  EXPECT_EQ(cells(), QList<bool>(8, false));
  EXPECT_EQ(text(view, "waterStatus"), "8 to go today");
  click(find(view, "waterLess"));
  EXPECT_EQ(water.count(), 0);
  EXPECT_EQ(store.integerValue("waterCount"), 0);

  click(find(view, "waterMore"));
  EXPECT_EQ(text(view, "waterCount"), "1");
  EXPECT_DOUBLE_EQ(find(view, "waterLess")->opacity(), 1);
  EXPECT_EQ(cells(), (QList<bool>{true, false, false, false, false, false, false, false}));
  // One glass from the click and seven here meet the goal of 8. The time passed is the one the
  // view reads, so both count the same day.
  water.add(7, clock);
  EXPECT_EQ(cells(), QList<bool>(8, true));
  EXPECT_EQ(text(view, "waterStatus"), "Enough for today");
  water.add(1, clock);
  EXPECT_EQ(text(view, "waterCount"), "9");
  // The ninth glass shows in the number; the row of cells stays as long as the goal.
  EXPECT_EQ(cells(), QList<bool>(8, true));
  EXPECT_EQ(text(view, "waterStatus"), "Enough for today");
  EXPECT_TRUE(shot("water-over.png"));

  // Goal 4: four cells sharing the width less three gaps of 4.
  settings.setWaterGoal(4);
  ASSERT_EQ(cells().size(), 4);
  // (240 - 12) / 4 makes cells 57 points wide.
  EXPECT_DOUBLE_EQ(find(view, "waterCell0")->width(), (240 - 3 * 4) / 4.0);
  EXPECT_EQ(text(view, "waterGoal"), "of 4 glasses");

  // After midnight, coming on screen shows the new day's 0.
  clock = clock.addSecs(120);
  // 23:59 plus 120 s is 00:01 of the next day. Assigning the clock sends no signal, so the view
  // has to be hidden and shown to read it.
  view->setVisible(false);
  view->setVisible(true);
  EXPECT_EQ(text(view, "waterCount"), "0");
  EXPECT_EQ(text(view, "waterStatus"), "4 to go today");

  // 99 is the most.
  water.add(99, clock);
  // The new day began at 0, so the 99 glasses just added reach the limit exactly and one more
  // click changes nothing.
  click(find(view, "waterMore"));
  EXPECT_EQ(water.count(), 99);
}

}  // namespace
}  // namespace pebra
