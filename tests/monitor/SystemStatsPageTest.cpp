// The system page: its grid and cells on snapshots, opening and switching
// details, and the page and detail views drawn on a live service.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "monitor/ReadingDetail.h"
#include "monitor/SystemStatsPage.h"
#include "notch/blocks/LayoutMeasure.h"
#include "notch/blocks/PanelBlocks.h"
#include "support/FakeSystemFiles.h"
#include "support/QuickSettle.h"
#include "support/StatsHarness.h"
#include "support/TestEnv.h"

using namespace pebra;

namespace {

constexpr double kGiB = 1024.0 * 1024 * 1024;
// Keep this in the order of the Reading enumerators: the symbol check casts an index of this list
// to a Reading.
const QStringList kAll{"cpu", "gpu", "memory", "temp", "fans", "network", "storage", "battery"};

}  // namespace

TEST(StatsPage, GridColumnsAndRows) {
  // Indexed by the number of cells, from 0 to 8. The count does not simply grow: three cells share
  // one row, while four make two rows of two.
  const int columns[] = {1, 1, 2, 3, 2, 3, 3, 4, 4};
  for (int n = 0; n <= 8; ++n) EXPECT_EQ(statsPage::columns(n), columns[n]) << n;
  EXPECT_TRUE(statsPage::rows(0).isEmpty());
  EXPECT_EQ(statsPage::rows(1), (QList<QList<int>>{{0}}));
  EXPECT_EQ(statsPage::rows(4), (QList<QList<int>>{{0, 1}, {2, 3}}));
  EXPECT_EQ(statsPage::rows(5), (QList<QList<int>>{{0, 1, 2}, {3, 4, 5}}));  // 5: an empty slot
  EXPECT_EQ(statsPage::rows(7), (QList<QList<int>>{{0, 1, 2, 3}, {4, 5, 6, 7}}));
  // Names must match exactly, so an unknown one and one with a trailing space are dropped. The
  // given order is kept.
  EXPECT_EQ(statsPage::readings({"battery", "water", "cpu", "cpu "}), (QList<Reading>{Reading::battery, Reading::cpu}));

  SystemStatsPage page;
  // "water" is dropped, leaving five cells in three columns: cpu, gpu and memory above, temp, fans
  // and an empty slot below. Only the second row has a line.
  page.setParts({"cpu", "water", "gpu", "memory", "temp", "fans"});
  const QVariantList rows = page.rowList();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_FALSE(rows[0].toMap()["line"].toBool());
  EXPECT_TRUE(rows[1].toMap()["line"].toBool());
  const QVariantList second = rows[1].toMap()["slots"].toList();
  ASSERT_EQ(second.size(), 3);
  EXPECT_EQ(second[1].toMap()["id"], "fans");
  EXPECT_EQ(second[1].toMap()["divider"].toDouble(), 1);
  EXPECT_EQ(second[2].toMap()["id"], "");  // the empty slot keeps its place, its divider unseen
  EXPECT_EQ(second[2].toMap()["divider"].toDouble(), 0);
  page.setParts({"cpu"});
  EXPECT_EQ(page.rowList().size(), 1);
  EXPECT_EQ(page.columns(), 1);
}

TEST(StatsPage, Cells) {
  SystemSnapshot s;
  s.down = 1536000;
  s.up = 1024;
  s.diskTotal = 100e9;
  s.diskFree = 30e9;
  const auto net = statsPage::cell(Reading::network, s);
  EXPECT_TRUE(net.speeds);
  EXPECT_EQ(net.down, "1,5 MB/s");
  EXPECT_EQ(net.up, "1 KB/s");
  EXPECT_EQ(net.upColor, Meter::pink());
  EXPECT_EQ(net.symbol, "network");
  EXPECT_EQ(net.title, "Network");
  const auto storage = statsPage::cell(Reading::storage, s);
  EXPECT_FALSE(storage.speeds);
  EXPECT_EQ(storage.value, "70%");
  EXPECT_EQ(storage.detail, "30 GB free");
  EXPECT_EQ(storage.barColor, Meter::storage());
  // 4 of 100 GB free means 96% used. Going back to 30 GB must restore the normal colour, since the
  // cell is worked out from the snapshot it is given and remembers no warning.
  s.diskFree = 4e9;  // the warning holds: the bar turns orange, and back
  EXPECT_EQ(statsPage::cell(Reading::storage, s).barColor, Meter::warning());
  s.diskFree = 30e9;
  EXPECT_EQ(statsPage::cell(Reading::storage, s).barColor, Meter::storage());
  const QStringList symbols{"cpu", "display", "memorychip", "thermometer.medium", "fanblades", "network", "internaldrive",
                            "battery.100"};
  for (int i = 0; i < kAll.size(); ++i) EXPECT_EQ(statsPage::symbol(Reading(i)), symbols[i]);
}

TEST(StatsPage, CellsOpenUnlessEditingAndChipsAlwaysSwitch) {
  SystemStatsPage page;
  page.setParts({"temp", "memory"});
  page.setEditing(true);
  page.clickCell("temp");
  EXPECT_EQ(page.open(), "");
  page.setEditing(false);
  page.clickCell("temp");
  EXPECT_EQ(page.open(), "temp");
  page.setEditing(true);
  // Editing blocks a click on a cell but not choose(), which the chips use, so the open detail
  // changes from temp to memory.
  page.choose("memory");
  EXPECT_EQ(page.open(), "memory");
  // The overview chip is added in front of the parts, so index 0 is the overview, 1 is temp and 2
  // is memory. Choosing the empty name goes back to the overview.
  const QVariantList chips = page.chipList();
  ASSERT_EQ(chips.size(), 3);
  EXPECT_EQ(chips[0].toMap()["title"], "Overview");
  EXPECT_FALSE(chips[0].toMap()["on"].toBool());
  EXPECT_FALSE(chips[1].toMap()["on"].toBool());
  EXPECT_TRUE(chips[2].toMap()["on"].toBool());
  page.choose("");
  EXPECT_EQ(page.open(), "");
}

// The views on a live service, offscreen.
class StatsView : public ::testing::Test {
 protected:
  void SetUp() override {
    UserDefaults::standard().remove("pebra.lang");
    // Booted 3 days and 4 hours before the harness's clock (the boot time is
    // read once per process).
    auto files = std::make_unique<test::FakeSystemFiles>();
    // The harness counts seconds from 2001 and btime from 1970, so 978307200 converts between the
    // two. Taking off 3 days and 4 hours gives the uptime text "3d 4h" that the narrow detail is
    // checked for.
    files->set("/proc/stat", QByteArray("cpu  1 2 3 4\nbtime ") +
                                 QByteArray::number(qint64(test::StatsHarness::kStart + 978307200 - 3 * 86400 - 4 * 3600)) +
                                 "\n");
    platform::Kernel::install(std::move(files));
    SystemSnapshot& s = h.source->snapshot;
    s.cpu = 0.37;
    s.cpuUser = 0.25;
    s.cpuSystem = 0.12;
    s.cores = {0.2, 0.6, 0.3, 0.9, 0.1, 0.4, 0.5, 0.7};
    s.efficiencyCores = 4;
    s.gpu = 0.42;
    s.gpuMemory = 3 * kGiB;
    // Used memory is 6.5 + 2 + 1 = 9.5 of 16 GiB, or 59.4%, which the page shows as 59%.
    s.memory = {16 * kGiB, 6.5 * kGiB, 2 * kGiB, 1 * kGiB, 4 * kGiB, 0.25 * kGiB, 1};
    s.diskTotal = 500e9;
    s.diskFree = 120e9;
    s.down = 1536000;
    s.up = 40960;
    s.interface = "eth0";
    s.address = "192.168.1.20";
    s.battery = BatteryInfo{0.64, false, false, 185, 312, -7.26, std::nullopt};
    s.heat = {58, 71, 52, 40, 33};
    s.fans = {{1850, 1200, 5200}, {2100, 1200, 5200}};
    s.power = -14.2;
    s.load = {1.5, 1.25, 0.9};
    s.clocks = {3.2, 1.398, 1.6};
    // Deliberately not in order of load: the compiler is second here but has the highest share, so
    // the detail must sort to show it as process0.
    h.source->processList = {{"pebra", "/usr/bin/pebra", 0.031, 180e6},
                             {"compiler", "/usr/bin/compiler", 0.45, 900e6},
                             {"shell", "/bin/sh", 0.002, 8e6}};
    h.source->health = "91%";
  }
  void TearDown() override {
    // The view is bound to the stats and the engine, so it has to go before the members are
    // destroyed. Deleting null is harmless when a test has already removed it.
    delete view;
    platform::Kernel::reset();
  }

  void load(const char* file, const QVariantMap& inputs, QSize size) {
    QQmlComponent component(&engine, qmlFile("monitor", file));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    QObject* obj = component.createWithInitialProperties(inputs);
    ASSERT_TRUE(obj) << component.errorString().toStdString();
    view = qobject_cast<QQuickItem*>(obj);
    window.setColor(QColor::fromRgbF(0.05f, 0.05f, 0.07f));
    window.resize(size.width() + 48, size.height() + 36);
    // This sets only the visual parent. The window does not own the view, so it must be deleted by
    // the test or by TearDown().
    view->setParentItem(window.contentItem());
    view->setPosition({24, 18});
    view->setSize(size);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // The item named `name` under `root` (the view when none), by the item tree.
  QQuickItem* item(const QString& name, QQuickItem* root = nullptr) const {
    if (!root) root = view;
    if (!root) return nullptr;
    // Searches depth first through the visual children, because items created by repeaters and
    // loaders need not be reachable as QObject children. The first match wins, so a name used in
    // several cells must be looked up under its own cell.
    for (QQuickItem* c : root->childItems()) {
      if (c->objectName() == name) return c;
      if (QQuickItem* found = item(name, c)) return found;
    }
    return nullptr;
  }
  QString textOf(const QString& outer, const QString& inner) const {
    QQuickItem* o = item(outer);
    QQuickItem* i = o ? item(inner, o) : nullptr;
    // Returns an empty string while either item is missing, which lets callers poll until a view
    // has been built.
    return i ? i->property("text").toString() : QString();
  }
  void click(QQuickItem* i) {
    ASSERT_TRUE(i);
    const QPointF c = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, c.toPoint());
  }
  ReadingDetailModel* detail() const {
    // Null means that no detail is open. The lookup is made afresh each time because switching
    // readings replaces the item, and a kept pointer would dangle.
    QQuickItem* d = item("detail");
    return d ? d->property("model").value<ReadingDetailModel*>() : nullptr;
  }
  void shoot(const QString& name) {
    // Animations must have ended before the picture is taken, or it would differ from run to run;
    // the failure text names what still moves.
    ASSERT_TRUE(test::waitUntilStill(view)) << test::movingUnder(view).join(", ").toStdString();
    EXPECT_TRUE(test::saveShot(window.grabWindow(), name));
  }
  QVariantMap statsInputs(const QStringList& parts) {
    // Passed as a plain QObject pointer so that the QML property accepts it. The harness keeps
    // ownership.
    return {{"stats", QVariant::fromValue(static_cast<QObject*>(h.stats.get()))}, {"parts", parts}};
  }

  test::StatsHarness h;
  QQmlEngine engine;
  QQuickWindow window;
  QQuickItem* view = nullptr;
};

TEST_F(StatsView, PageStartsTheServiceAndOpensAndSwitchesDetails) {
  load("SystemStatsView", statsInputs(kAll), {760, 199});
  EXPECT_TRUE(h.stats->timerInterval());  // start() on coming on screen
  h.run(2.5);
  QQuickItem* memory = item("cell_memory");
  ASSERT_TRUE(memory);
  EXPECT_TRUE(QTest::qWaitFor([&] { return textOf("cell_memory", "cellValue") == "59%"; }, test::kPatienceMs));
  QQuickItem* down = item("downRow", item("cell_network"));
  ASSERT_TRUE(down);
  EXPECT_EQ(item("speed", down)->property("text"), "1,5 MB/s");
  shoot("monitor/system-page.png");

  // Remembered before any detail opens: a detail raises the sampling rate, and the later
  // comparisons prove that leaving gives it back.
  const double interval = h.stats->interval();
  click(item("cell_cpu"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return detail() != nullptr; }, test::kPatienceMs));
  EXPECT_EQ(detail()->readingName(), "cpu");
  EXPECT_EQ(h.stats->processWatchers(), 1);
  h.run(3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return textOf("process0", "processName") == "compiler"; },
                              test::kPatienceMs));
  shoot("monitor/cpu-detail-wide.png");

  // A chip switch builds a fresh page: the span starts again at 3 minutes.
  detail()->setSpan(3600);
  click(item("chip_temp"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return detail() && detail()->readingName() == "temp"; }, test::kPatienceMs));
  EXPECT_EQ(detail()->span(), 180);
  // The temp detail lists no processes, so switching to it releases the watcher that cpu held;
  // memory takes one again below.
  EXPECT_EQ(h.stats->processWatchers(), 0);
  shoot("monitor/temp-detail-wide.png");
  click(item("chip_memory"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return detail() && detail()->readingName() == "memory"; }, test::kPatienceMs));
  EXPECT_EQ(h.stats->processWatchers(), 1);
  click(item("chip_all"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return detail() == nullptr; }, test::kPatienceMs));
  EXPECT_TRUE(item("grid")->isVisible());
  EXPECT_EQ(h.stats->processWatchers(), 0);
  EXPECT_EQ(h.stats->interval(), interval);

  // Leaving by the panel going away while a detail shows.
  click(item("cell_memory"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return detail() != nullptr; }, test::kPatienceMs));
  EXPECT_EQ(h.stats->processWatchers(), 1);
  // Hiding must release the watcher although the detail still exists, and showing takes it again.
  // Deleting the visible view then has to release it once more, leaving no watcher behind.
  view->setVisible(false);
  EXPECT_EQ(h.stats->processWatchers(), 0);
  view->setVisible(true);
  EXPECT_EQ(h.stats->processWatchers(), 1);
  delete view;
  // Cleared so that TearDown() does not delete the view a second time.
  view = nullptr;
  EXPECT_EQ(h.stats->processWatchers(), 0);
  EXPECT_EQ(h.stats->interval(), interval);
}

TEST_F(StatsView, EditingLeavesTheOverview) {
  load("SystemStatsView", statsInputs({"cpu", "battery"}), {760, 199});
  LayoutMeasure::of(view, true)->setEditing(true);
  click(item("cell_cpu"));
  // Gives a wrongly opened detail the chance to appear; without it the check could pass merely
  // because nothing had been processed yet.
  QCoreApplication::processEvents();
  EXPECT_EQ(detail(), nullptr);
  EXPECT_TRUE(item("grid")->isVisible());
}

TEST_F(StatsView, NarrowDetails) {
  // The detail is loaded here without the page around it, so the test starts the service itself.
  h.stats->start();
  h.run(3);
  load("ReadingDetail",
       {{"stats", QVariant::fromValue(static_cast<QObject*>(h.stats.get()))}, {"reading", "cpu"}, {"wide", false}},
       {290, 640});

  EXPECT_EQ(h.stats->processWatchers(), 1);
  h.run(3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return textOf("process0", "processName") == "compiler"; },
                              test::kPatienceMs));
  EXPECT_EQ(item("rowValue", item("uptime"))->property("text"), "3d 4h");
  shoot("monitor/cpu-detail-narrow.png");
  // load() overwrites the pointer, so the first view has to be deleted before the next one is
  // loaded.
  delete view;
  view = nullptr;
  EXPECT_EQ(h.stats->processWatchers(), 0);
  load("ReadingDetail",
       {{"stats", QVariant::fromValue(static_cast<QObject*>(h.stats.get()))}, {"reading", "storage"}, {"wide", false}},
       {290, 300});
  shoot("monitor/storage-detail-narrow.png");
}

TEST(StatsPage, TextsFollowTheInterfaceLanguage) {
  SystemStatsPage page;
  page.setParts({"cpu"});
  ReadingDetailModel detail;
  detail.setReading("memory");
  int chips = 0, details = 0;
  QObject::connect(&page, &SystemStatsPage::chipsChanged, [&] { ++chips; });
  QObject::connect(&detail, &ReadingDetailModel::changed, [&] { ++details; });
  // No event loop runs between this change and the checks, so both objects must announce it
  // directly. The counts need only be above zero, since one change may be signalled more than
  // once.
  UserDefaults::standard().setValue("pebra.lang", QStringLiteral("vi"));
  EXPECT_GT(chips, 0);
  EXPECT_GT(details, 0);
  EXPECT_EQ(page.chipList()[0].toMap()["title"], QString::fromUtf8("Tổng quan"));
  EXPECT_EQ(detail.middle()[0].rows[0].label, QString::fromUtf8("Ứng dụng"));
  UserDefaults::standard().remove("pebra.lang");
}
