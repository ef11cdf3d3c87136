// The detail page's texts and rows on snapshots, and its process watcher
// and battery-health calls on a live service.
#include <gtest/gtest.h>

#include "core/UserDefaults.h"
#include "monitor/MonitorKit.h"
#include "monitor/ReadingDetail.h"
#include "monitor/SystemStatsManager.h"
#include "notch/blocks/PanelBlocks.h"
#include "support/FakeSystemFiles.h"
#include "support/QtPrinters.h"
#include "support/StatsHarness.h"

using namespace pebra;
namespace rd = pebra::readingDetail;

namespace {

// Memory figures count in binary gigabytes though the texts say GB: 8.5 * kGiB reads "8,5 GB". The
// disk figures below are decimal instead, so 212e9 reads "212 GB".
constexpr double kGiB = 1024.0 * 1024 * 1024;

// The expected texts are English words with decimal commas, so a language stored earlier must not
// leak in; the setting is removed before each test body runs.
class Detail : public ::testing::Test {
 protected:
  void SetUp() override { UserDefaults::standard().remove("pebra.lang"); }
};

// label → value of a section's text rows.
QList<std::pair<QString, QString>> texts(const QList<rd::Row>& rows) {
  // Keeps the rows' order but drops the other kinds (gauges, cores, bars, stacks) without a trace,
  // so a matching result says nothing about those. It doesn't descend into a stack's nested rows
  // either; the memory test passes them in itself.
  QList<std::pair<QString, QString>> out;
  for (const rd::Row& r : rows)
    if (r.kind == rd::Row::Fact || r.kind == rd::Row::Legend || r.kind == rd::Row::Title) out.append({r.label, r.value});
  return out;
}

// Returns the first match as a pointer into the list, or nullptr. It is valid just as long as the
// list is: a temporary list passed in lasts to the end of the full expression. Callers dereference
// without a check, so an absent label crashes the test instead of failing it.
const rd::Row* rowOf(const QList<rd::Row>& rows, const QString& label) {
  for (const rd::Row& r : rows)
    if (r.label == label) return &r;
  return nullptr;
}

// The CPU share is a fraction (0.1234 shows as "12,3%") and the memory is in bytes. The path is
// built from the name, which the path check on the process rows relies on.
ProcessUse program(const char* name, double cpu, double memory) {
  return {QString::fromLatin1(name), QStringLiteral("/usr/bin/") + name, cpu, memory};
}

}  // namespace

// Some numbers worked through: storage is (359.32 - 212) / 359.32 = 0.41, hence 41%; memory adds
// app and wired, 6 + 2.5 = 8.5, and rounds a total of 15.6 to 16. Without a sensor the temperature
// keeps its two separating spaces after "--", with nothing behind them.
TEST_F(Detail, Headlines) {
  struct Case {
    const char* what;
    Reading reading;
    // Fills in just the fields the case is about. It runs on a fresh snapshot, so no value carries
    // over from the case before.
    std::function<void(SystemSnapshot&)> set;
    const char* headline;
  } const cases[] = {
      {"cpu with a clock", Reading::cpu, [](SystemSnapshot& s) { s.clocks.cpu = 3.2; s.heat.cpu = 48; }, "3,20 GHz, 48°"},
      {"cpu without a clock", Reading::cpu, [](SystemSnapshot& s) { s.heat.cpu = 48; }, "48°"},
      {"cpu without a sensor", Reading::cpu, [](SystemSnapshot&) {}, "--"},
      {"memory", Reading::memory, [](SystemSnapshot& s) { s.memory.app = 8.5 * kGiB; s.memory.total = 16 * kGiB; },
       "8,5 GB / 16 GB"},
      {"memory of 15.6 GiB", Reading::memory,
       [](SystemSnapshot& s) { s.memory.app = 6 * kGiB; s.memory.wired = 2.5 * kGiB; s.memory.total = 15.6 * kGiB; },
       "8,5 GB / 16 GB"},
      {"temperature", Reading::temp, [](SystemSnapshot& s) { s.heat.cpu = 62; }, "62°  Normal"},
      {"temperature without a sensor", Reading::temp, [](SystemSnapshot&) {}, "--  "},
      {"storage", Reading::storage, [](SystemSnapshot& s) { s.diskTotal = 359.32e9; s.diskFree = 212e9; },
       "41%  212 GB free"},
      {"battery absent", Reading::battery, [](SystemSnapshot&) {}, "--  No battery"},
      {"network offline", Reading::network, [](SystemSnapshot&) {}, "Offline"},
      {"network", Reading::network, [](SystemSnapshot& s) { s.address = "192.168.1.20"; }, "192.168.1.20"},
      {"fans", Reading::fans, [](SystemSnapshot& s) { s.fans = {{1200, 0, 6000}}; }, "1200 rpm"},
  };
  for (const Case& c : cases) {
    SystemSnapshot s;
    c.set(s);
    // The degree sign takes more than one byte in UTF-8, so the expected text is decoded
    // explicitly.
    EXPECT_EQ(rd::headline(c.reading, s), QString::fromUtf8(c.headline)) << c.what;
  }
}

TEST_F(Detail, SpansAndLegends) {
  // The argument is the selected span in seconds; the entry equal to it carries the true flag.
  const auto spans = rd::spans(86400);
  ASSERT_EQ(spans.size(), 3);
  EXPECT_EQ(spans[0], (rd::SpanLook{180, "3 min", false}));
  EXPECT_EQ(spans[1], (rd::SpanLook{3600, "1 hour", false}));
  EXPECT_EQ(spans[2], (rd::SpanLook{86400, "24 hours", true}));
  // 600 is none of the three spans, and the label falls back to that of the longest.
  EXPECT_EQ(rd::spanLabel(600), "24 hours");

  SystemSnapshot s;
  s.cpuUser = 0.123;
  s.cpuSystem = 0.05;
  s.down = 1536000;
  s.up = 2048;
  s.diskRead = 10240;
  // Shares are rounded to whole percents here: 0.123 becomes 12%. The process rows keep one
  // decimal.
  EXPECT_EQ(texts(rd::legend(Reading::cpu, s)), (QList<std::pair<QString, QString>>{{"User", "12%"}, {"System", "5%"}}));
  const auto net = rd::legend(Reading::network, s);
  EXPECT_EQ(texts(net), (QList<std::pair<QString, QString>>{{"Download", "1,5 MB/s"}, {"Upload", "2 KB/s"}}));
  EXPECT_EQ(net[0].color, Meter::cpu());
  EXPECT_EQ(net[1].color, Meter::pink());
  EXPECT_EQ(rd::legend(Reading::storage, s)[0].color, reading::color(Reading::storage));
  for (Reading r : {Reading::gpu, Reading::memory, Reading::temp, Reading::fans, Reading::battery})
    EXPECT_TRUE(rd::legend(r, s).isEmpty());
  // Stacking depends on both the reading and the flag: network stacks with false and not with
  // true, while the CPU legend stays unstacked even with false.
  EXPECT_TRUE(rd::legendStacked(Reading::network, false));
  EXPECT_TRUE(rd::legendStacked(Reading::storage, false));
  EXPECT_FALSE(rd::legendStacked(Reading::cpu, false));
  EXPECT_FALSE(rd::legendStacked(Reading::network, true));
}

TEST_F(Detail, ProcessRowsAreSortedStablyAndPadded) {
  // The order by CPU differs from the order by memory: build leads with 0.1234 but comes last with
  // 536,870,912 bytes. editor and shell tie at 0.05, so an unstable sort could swap them.
  const QList<ProcessUse> list{program("editor", 0.05, 900e6), program("build", 0.1234, 512 * 1024.0 * 1024),
                               program("shell", 0.05, 2e9)};
  // Shows filler rows as "-", so that one comparison checks the order and the padding together.
  const auto names = [](const QList<rd::ProcessRow>& rows) {
    QStringList out;
    for (const auto& r : rows) out << (r.filler ? QStringLiteral("-") : r.name);
    return out;
  };
  const auto cpuNarrow = rd::processRows(Reading::cpu, list, false);
  EXPECT_EQ(names(cpuNarrow), (QStringList{"build", "editor", "shell", "-", "-"}));  // equal shares keep their order
  EXPECT_EQ(cpuNarrow[0].value, "12,3%");
  EXPECT_EQ(cpuNarrow[0].path, "/usr/bin/build");
  // The flag selects the wide layout, which has seven rows where the narrow one has five.
  const auto memoryWide = rd::processRows(Reading::memory, list, true);
  EXPECT_EQ(names(memoryWide), (QStringList{"shell", "editor", "build", "-", "-", "-", "-"}));
  EXPECT_EQ(memoryWide[2].value, "512 MB");
  // An empty list still yields all seven rows, as filler, so the list's height doesn't depend on
  // how many programs there are.
  EXPECT_EQ(rd::processRows(Reading::cpu, {}, true).size(), 7);
  QList<ProcessUse> many;
  // Nine programs exceed the narrow limit, so the list must be cut as well as padded.
  for (int i = 0; i < 9; ++i) many << program("p", i / 100.0, 0);
  EXPECT_EQ(names(rd::processRows(Reading::cpu, many, false)).count("p"), 5);
  for (Reading r : {Reading::gpu, Reading::temp, Reading::fans, Reading::network, Reading::storage, Reading::battery})
    EXPECT_FALSE(rd::showsProcesses(r));
}

TEST_F(Detail, CoreRings) {
  struct Case {
    int cores;
    bool wide;
    double size;
  } const cases[] = {
      {8, true, 17}, {12, true, 17}, {13, false, 17}, {20, true, 232.0 / 20 - 2}, {20, false, 250.0 / 20 - 2},
      {0, true, 17}, {116, true, 1}, {125, false, 1}, {400, true, 1},
  };
  // The expected size is width / cores - 2, held between 1 and 17, with a width of 232 when wide
  // and 250 when narrow. 12 wide cores give 232 / 12 - 2 = 17.3, cut to 17; 20 give 9.6; 116 give
  // 0, raised to 1. Zero cores must give 17 without a division.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(rd::ringSize(c.cores, c.wide), c.size) << c.cores << c.wide;

  SystemSnapshot s;
  s.cores = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
  // The first four entries of the core list count as efficiency cores. The legends show group
  // means: (0.1 + 0.2 + 0.3 + 0.4) / 4 = 25% and (0.5 + 0.6 + 0.7 + 0.8) / 4 = 65%.
  s.efficiencyCores = 4;
  const auto mixed = rd::cores(s, true);
  ASSERT_EQ(mixed.rings.size(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(mixed.rings[i].color, i < 4 ? Meter::pink() : Meter::cpu()) << i;
    EXPECT_DOUBLE_EQ(mixed.rings[i].fraction, s.cores[i]);
  }
  EXPECT_EQ(texts(mixed.legends),
            (QList<std::pair<QString, QString>>{{"Efficiency cores", "25%"}, {"Performance cores", "65%"}}));
  // With no efficiency cores, their legend disappears rather than showing 0%, and the other mean
  // covers all eight: 3.6 / 8 = 45%.
  s.efficiencyCores = 0;
  const auto plain = rd::cores(s, true);
  for (const auto& r : plain.rings) EXPECT_EQ(r.color, Meter::cpu());
  EXPECT_EQ(texts(plain.legends), (QList<std::pair<QString, QString>>{{"Performance cores", "45%"}}));
  const auto none = rd::cores(SystemSnapshot{}, true);
  EXPECT_TRUE(none.rings.isEmpty());
  EXPECT_TRUE(none.legends.isEmpty());
  EXPECT_EQ(none.ringSize, 17);
}

TEST_F(Detail, GraphicsGauges) {
  // Joins label and text, so one comparison covers the gauges' order, names and values.
  const auto values = [](const rd::GpuLook& g) {
    QStringList out;
    for (const auto& x : g.gauges) out << x.label + "=" + x.value;
    return out;
  };
  SystemSnapshot s;
  s.memory.total = 16 * kGiB;
  s.gpuMemory = 4 * kGiB;
  s.gpu = 0.3;
  s.heat.gpu = 55;
  s.clocks.gpu = 1.398;
  s.clocks.gpuTop = 1.398;
  // The gauges take the colour of the page they stand on, not of the graphics reading. Memory is 4
  // / 16 = 25%, temperature is measured against 100°, and the clock against its top, 1.398 / 1.398
  // = 1.
  const auto cpuPage = rd::gpuGauges(Reading::cpu, s, false);
  EXPECT_EQ(values(cpuPage), (QStringList{"GPU=30%", "MEM=25%", "TEMP=55°", "GHz=1,40"}));
  EXPECT_DOUBLE_EQ(cpuPage.gauges[3].fraction, 1);
  EXPECT_DOUBLE_EQ(cpuPage.gauges[2].fraction, 0.55);
  for (const auto& g : cpuPage.gauges) EXPECT_EQ(g.color, Meter::cpu());
  EXPECT_TRUE(cpuPage.titled);  // narrow and not the graphics page
  EXPECT_EQ(cpuPage.title, "GPU");
  EXPECT_FALSE(rd::gpuGauges(Reading::cpu, s, true).titled);
  const auto gpuPage = rd::gpuGauges(Reading::gpu, s, false);
  EXPECT_FALSE(gpuPage.titled);
  for (const auto& g : gpuPage.gauges) EXPECT_EQ(g.color, Meter::gpu());

  s.clocks.gpuTop = 0.05;  // counts as 0.1
  // 1.398 / 0.1 = 13.98: the floor keeps a tiny top clock from blowing up the quotient, but the
  // fraction itself may exceed 1. Limiting it to a full circle is left to ringDegrees.
  EXPECT_DOUBLE_EQ(rd::gpuGauges(Reading::gpu, s, true).gauges[3].fraction, 13.98);
  s.clocks.gpuTop.reset();  // divided by 1
  EXPECT_DOUBLE_EQ(rd::gpuGauges(Reading::gpu, s, true).gauges[3].fraction, 1.398);

  const SystemSnapshot bare;  // no graphics at all, no memory total
  // A memory total of zero must not be divided by: the gauge reads "0%", while the readings that
  // are absent altogether read "--". The fraction is 0 either way, so the rings stay empty.
  const auto empty = rd::gpuGauges(Reading::gpu, bare, true);
  EXPECT_EQ(values(empty), (QStringList{"GPU=--", "MEM=0%", "TEMP=--", "GHz=--"}));
  for (const auto& g : empty.gauges) EXPECT_EQ(g.fraction, 0);
}

// The warning compares the unrounded temperature: 89.6 already reads "90°" but keeps the normal
// colour, and 90.0 warns. The fraction is the temperature over 100 and isn't clamped, so 104 gives
// 1.04.
TEST_F(Detail, TemperatureAndFanGauges) {
  struct Case {
    std::optional<double> t;
    const char* value;
    bool warning;
    double fraction;
  } const cases[] = {
      {89.6, "90°", false, 0.896}, {90.0, "90°", true, 0.9}, {104, "104°", true, 1.04}, {std::nullopt, "--", false, 0},
  };
  for (const Case& c : cases) {
    const auto g = rd::heat(Reading::temp, "CPU", c.t);
    EXPECT_EQ(g.value, QString::fromUtf8(c.value));
    EXPECT_EQ(g.color, c.warning ? Meter::warning() : Meter::temp()) << g.value.toStdString();
    EXPECT_DOUBLE_EQ(g.fraction, c.fraction);
    EXPECT_EQ(g.label, "CPU");
  }
  EXPECT_EQ(rd::heat(Reading::fans, "GPU", 40).color, Meter::fans());
  EXPECT_DOUBLE_EQ(ringDegrees(1.04), 360);

  // The fan's index counts from 0 and its label from 1. The fraction is speed over top speed,
  // 1234.5 / 5000 = 0.2469; the minimum of 1000 plays no part.
  const auto fan = rd::fan(Reading::fans, 0, {1234.5, 1000, 5000});
  EXPECT_EQ(fan.value, "1235");
  EXPECT_EQ(fan.label, "Fan 1");
  EXPECT_DOUBLE_EQ(fan.fraction, 1234.5 / 5000);
  // A top speed of 0 means it isn't known, and the fraction is 0 instead of a division by zero.
  EXPECT_EQ(rd::fan(Reading::fans, 2, {900, 0, 0}).fraction, 0);
  EXPECT_EQ(rd::fan(Reading::fans, 2, {900, 0, 0}).label, "Fan 3");
}

TEST_F(Detail, SectionsOfEveryReading) {
  using Texts = QList<std::pair<QString, QString>>;
  SystemSnapshot s;
  // Power is signed, and the row shows its size without the sign: "12,3 W".
  s.power = -12.34;
  s.load = {0, 0, 0};
  s.gpuMemory = 2 * kGiB;
  // Filled by position: CPU average, CPU hottest, GPU, SSD, battery, as the labels checked below
  // show. Reordering the struct's fields would mix up these values without a compile error.
  s.heat = {61.4, 72, 50, 38, 31};
  s.interface = "eth0";
  s.downTotal = 3 * kGiB;
  s.upTotal = 512 * 1024.0 * 1024;
  EXPECT_EQ(texts(rd::middle(Reading::cpu, s, true, {})), (Texts{{"Load average", "0,00  0,00  0,00"}}));
  const auto cpu = rd::middle(Reading::cpu, s, true, {});
  ASSERT_EQ(cpu.size(), 3);
  EXPECT_EQ(cpu[0].kind, rd::Row::Cores);
  EXPECT_EQ(cpu[1].kind, rd::Row::GpuGauges);
  EXPECT_EQ(texts(rd::middle(Reading::gpu, s, true, {})),
            (Texts{{"Memory in use", "2,0 GB"}, {"Whole computer draws", "12,3 W"}}));
  EXPECT_EQ(texts(rd::middle(Reading::network, s, true, {})),
            (Texts{{"Connection", "eth0"}, {"Downloaded since startup", "3,0 GB"}, {"Uploaded since startup", "512 MB"}}));

  // Temperature: four gauges, the peak, the fans only with fans, the power.
  const auto temp = rd::middle(Reading::temp, s, true, {});
  // Asserted, not expected, since the lines below read this row's gauges.
  ASSERT_EQ(temp[0].kind, rd::Row::Gauges);
  EXPECT_TRUE(temp[0].spread);
  QStringList labels;
  for (const auto& g : temp[0].gauges) labels << g.label + "=" + g.value;
  EXPECT_EQ(labels, (QStringList{"CPU=61°", "GPU=50°", "SSD=38°", "BATT=31°"}));
  EXPECT_EQ(texts(temp), (Texts{{"CPU hottest", "72°"}, {"Whole computer draws", "12,3 W"}}));
  // The single "Fans" row shows 2399.5 rounded to 2400, which is neither the sum (3599.5) nor the
  // mean (1799.75) of the two speeds.
  s.fans = {{1200, 0, 4000}, {2399.5, 0, 4000}};
  EXPECT_EQ(texts(rd::middle(Reading::temp, s, true, {})),
            (Texts{{"CPU hottest", "72°"}, {"Fans", "2400 rpm"}, {"Whole computer draws", "12,3 W"}}));

  // Fans: centred gauges with fans, one row without.
  const auto fans = rd::middle(Reading::fans, s, true, {});
  EXPECT_EQ(fans[0].kind, rd::Row::Gauges);
  EXPECT_FALSE(fans[0].spread);
  EXPECT_EQ(fans[0].gauges.size(), 2);
  EXPECT_EQ(texts(fans), (Texts{{"CPU average", "61°"}, {"Whole computer draws", "12,3 W"}}));
  // Without fans a text row replaces the gauges. The power row stays even when there is no
  // reading, as "--", unlike the fans row on the temperature page, which is left out.
  s.fans.clear();
  s.power.reset();
  EXPECT_EQ(texts(rd::middle(Reading::fans, s, true, {})),
            (Texts{{"Fans", "No fans"}, {"CPU average", "61°"}, {"Whole computer draws", "--"}}));
  s.interface.clear();
  EXPECT_EQ(rowOf(rd::middle(Reading::network, s, true, {}), "Connection")->value, "--");
}

// Used is total minus free. 1000e9 - 0.1e9 is just under a terabyte, so it stays in GB and rounds
// to "1000 GB", while the 0.1 GB left rounds to "0 GB". The warning colour is absent at 75% full
// and present at 96%.
TEST_F(Detail, StorageAndMemorySections) {
  struct Storage {
    double total, free;
    const char* used;
    const char* available;
    bool warning;
    double fraction;
  } const cases[] = {
      {2e12, 0.5e12, "1,50 TB", "500 GB", false, 0.75},
      {1000e9, 0.1e9, "1000 GB", "0 GB", true, 0.9999},
      {100e9, 4e9, "96 GB", "4 GB", true, 0.96},
      {0, 5e9, "-5 GB", "5 GB", false, 0},  // no capacity: an empty bar, the numbers as they are
  };
  for (const Storage& c : cases) {
    SystemSnapshot s;
    s.diskTotal = c.total;
    s.diskFree = c.free;
    const auto rows = rd::middle(Reading::storage, s, true, {});
    ASSERT_EQ(rows[0].kind, rd::Row::Bar);
    // The fraction comes out of a subtraction and a division, so it is compared with a tolerance.
    EXPECT_NEAR(rows[0].fraction, c.fraction, 1e-9) << c.used;
    EXPECT_EQ(rows[0].color, c.warning ? Meter::warning() : Meter::storage()) << c.used;
    EXPECT_EQ(rowOf(rows, "Used")->value, c.used);
    EXPECT_EQ(rowOf(rows, "Available")->value, c.available);
    EXPECT_EQ(rowOf(rows, "SSD temperature")->value, "--");
  }

  // Text and colour follow different rules: level 3 has no text of its own and reads "Normal", yet
  // it is coloured as a warning like 2 and 4.
  struct Pressure {
    int level;
    const char* text;
    bool warning;
  } const pressures[] = {{4, "Critical", true}, {2, "Warning", true}, {1, "Normal", false}, {3, "Normal", true}};
  for (const Pressure& p : pressures) {
    SystemSnapshot s;
    // By position: total, apps, kernel, compressed swap, cached files, swap used, pressure level.
    // The amounts that aren't zero all differ, so a swapped pair would show up in the texts.
    s.memory = {16 * kGiB, 6 * kGiB, 2 * kGiB, 1 * kGiB, 3 * kGiB, 0, p.level};
    const auto rows = rd::middle(Reading::memory, s, true, {});
    // The memory page is one stack whose rows are nested, which is why the texts are taken from
    // the stack and not from the page.
    ASSERT_EQ(rows.size(), 1);
    ASSERT_EQ(rows[0].kind, rd::Row::Stack);
    const auto& stack = rows[0].rows;
    EXPECT_EQ(texts(stack), (QList<std::pair<QString, QString>>{{"Apps", "6,0 GB"},
                                                                 {"Kernel", "2,0 GB"},
                                                                 {"Compressed swap", "1,0 GB"},
                                                                 {"Cached files", "3,0 GB"},
                                                                 {"Swap used", "0 MB"},
                                                                 {"Memory pressure (PSI)", p.text}}));
    EXPECT_EQ(stack[0].color, Meter::memory());
    EXPECT_EQ(stack[1].color, Meter::cpu());
    EXPECT_EQ(stack[2].color, Meter::pink());
    EXPECT_EQ(stack[5].color, p.warning ? Meter::warning() : QColor(Qt::white)) << p.level;
  }
}

// Unknown values are treated in two ways: capacity and charge cycles keep their row with "--", but
// the time and the charger's watts lose theirs. The sign of the power picks "Charging at" or
// "Using", and 0.04 W, which would read 0,0 W, gets neither. 185 minutes split into 3h 5m.
TEST_F(Detail, BatteryRows) {
  using Texts = QList<std::pair<QString, QString>>;
  struct Case {
    const char* what;
    std::optional<BatteryInfo> battery;
    std::optional<QString> health;
    Texts rows;
  } const cases[] = {
      {"none", std::nullopt, std::nullopt, {{"Battery", "No battery"}}},
      {"charging", BatteryInfo{0.5, true, true, 45, 312, 20.04, 96}, QString("91%"),
       {{"Full in", "45m"}, {"Maximum capacity", "91%"}, {"Charge cycles", "312"}, {"Charging at", "20,0 W"},
        {"Charger", "96 W"}, {"Temperature", "31°"}}},
      {"discharging", BatteryInfo{0.5, false, false, 185, std::nullopt, -7.26, std::nullopt}, std::nullopt,
       {{"Time left", "3h 5m"}, {"Maximum capacity", "--"}, {"Charge cycles", "--"}, {"Using", "7,3 W"},
        {"Temperature", "31°"}}},
      {"a trickle", BatteryInfo{1, true, false, std::nullopt, 10, 0.04, std::nullopt}, std::nullopt,
       {{"Maximum capacity", "--"}, {"Charge cycles", "10"}, {"Temperature", "31°"}}},
  };
  for (const Case& c : cases) {
    SystemSnapshot s;
    s.battery = c.battery;
    // The battery's temperature comes from the heat readings, not from BatteryInfo. It is set in
    // the case without a battery too, where it must not add a row.
    s.heat.battery = 31;
    const auto rows = rd::middle(Reading::battery, s, true, c.health);
    EXPECT_EQ(texts(rows), c.rows) << c.what;
    for (const auto& r : rows) EXPECT_EQ(r.color, QColor(Qt::white)) << c.what;
  }
}

TEST_F(Detail, LoadsBootDateAndUptime) {
  EXPECT_EQ(rd::loads({1.5, 1.25, 0.9}), "1,50  1,25  0,90");
  EXPECT_EQ(rd::loads({0, 0, 0}), "0,00  0,00  0,00");
  // No values give an empty text, not "--".
  EXPECT_EQ(rd::loads({}), "");
  EXPECT_EQ(rd::power(-12.34), "12,3 W");
  EXPECT_EQ(rd::power(std::nullopt), "--");

  test::FakeSystemFiles files;
  // No /proc/stat has been set yet, so this is the case of a file that can't be read.
  EXPECT_FALSE(rd::bootDateOf(files));
  files.set("/proc/stat", "cpu  1 2 3 4\nintr 5\nctxt 100\nbtime 1766102400\nprocesses 9\n");
  // This date counts from 1970, whereas the current time used below counts from 2001; the two are
  // 978,307,200 seconds apart.
  EXPECT_EQ(rd::bootDateOf(files), 1766102400.0);
  files.set("/proc/stat", "cpu  1 2 3 4\nbtime garbage\n");
  EXPECT_FALSE(rd::bootDateOf(files));

  // 2025-12-19 00:00 UTC booted, now 3 d 4 h 5 min later (seconds since 2001).
  const double now = 1766102400 - 978307200 + 3 * 86400 + 4 * 3600 + 5 * 60;
  // The difference is 273,900 s: 3 days leave 14,700 s, 4 hours leave 300 s, and those 5 minutes
  // are dropped because the text stops at two units.
  EXPECT_EQ(rd::uptime(1766102400.0, now), "3d 4h");
  // Unreadable boot time: no uptime rather than one counted from 1970.
  EXPECT_EQ(rd::uptime(std::nullopt, now), "--");
}

// Spaces around the key and number and a trailing carriage return are accepted. The key must match
// as a whole word, exactly one number must follow, and it must be above zero. Twenty nines don't
// fit into a qint64, whose limit is about 9.2e18, and must give nothing rather than a wrapped
// value.
TEST_F(Detail, TheBootTimeLine) {
  struct Case {
    const char* text;
    std::optional<qint64> seconds;
  } const cases[] = {
      {"btime 1766102400\n", 1766102400},
      {"cpu 1 2\n  btime   42  \r\n", 42},
      {"btime 0\n", std::nullopt},
      {"btime -5\n", std::nullopt},
      {"btime 12 13\n", std::nullopt},
      {"btime\n", std::nullopt},
      {"btimes 12\n", std::nullopt},
      {"btime 99999999999999999999\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(kerneltext::parseBootTime(c.text), c.seconds) << c.text;
}

// The watcher and battery-health calls on a live service.
class DetailOnService : public Detail {
 protected:
  // Must stay declared before the reference below: members are initialised in the order of
  // declaration, and the reference is bound through this one. GoogleTest builds a new fixture, and
  // so a new harness, for each test.
  test::StatsHarness h;
  SystemStatsManager& stats = *h.stats;
};

TEST_F(DetailOnService, CpuAndMemoryPagesHoldOneWatcherWhileOnScreen) {
  stats.start();
  h.deliver();
  // Taken before a page exists, as the reference for the end: once the last watcher is gone, the
  // service must return to this interval.
  const double interval = stats.interval();
  {
    ReadingDetailModel page;
    page.setStats(&stats);
    page.setReading("cpu");
    EXPECT_EQ(stats.processWatchers(), 0);  // not on screen yet
    page.setActive(true);
    EXPECT_EQ(stats.processWatchers(), 1);
    // While someone watches the processes, the service samples at an interval of 2.
    EXPECT_EQ(stats.interval(), 2);
    // Activating twice must not register a second watcher; a single deactivation would then leave
    // one behind.
    page.setActive(true);
    EXPECT_EQ(stats.processWatchers(), 1);
    page.setReading("memory");  // still a page with a process list
    EXPECT_EQ(stats.processWatchers(), 1);
    // Changing to a page without a process list releases the watcher although the page stays
    // active, and changing back to "cpu" takes it again.
    page.setReading("gpu");
    EXPECT_EQ(stats.processWatchers(), 0);
    page.setReading("cpu");
    page.setActive(false);  // the panel closed
    EXPECT_EQ(stats.processWatchers(), 0);
    page.setActive(true);
    EXPECT_EQ(stats.processWatchers(), 1);
  }  // the page went away while on screen
  // The page was destroyed without setActive(false), so its destruction has to release the
  // watcher. Otherwise the count would stay at 1 and the shorter interval would remain.
  EXPECT_EQ(stats.processWatchers(), 0);
  EXPECT_EQ(stats.interval(), interval);

  for (const char* r : {"gpu", "temp", "fans", "network", "storage", "battery"}) {
    ReadingDetailModel page;
    page.setStats(&stats);
    page.setReading(r);
    page.setActive(true);
    EXPECT_EQ(stats.processWatchers(), 0) << r;
    EXPECT_TRUE(page.processRows().isEmpty()) << r;
  }
}

TEST_F(DetailOnService, BatteryPageAsksForTheHealthAtMostOnceAnHour) {
  h.source->health = "93%";
  stats.start();
  h.deliver();
  // Each round builds a new page, so the limit on reads can't live in the page: the second one
  // must find that the health was already asked for.
  for (int i = 0; i < 2; ++i) {
    ReadingDetailModel page;
    page.setStats(&stats);
    page.setReading("battery");
    page.setActive(true);
    h.deliver();
  }
  EXPECT_EQ(h.source->healthReads, 1);
  // A snapshot without a battery gives the single row "No battery", and rowOf would find no
  // "Maximum capacity" to read. The battery therefore goes in first, and the run gives the service
  // time to sample it.
  h.source->snapshot.battery = BatteryInfo{0.8, false, false, 100, 5, -3, std::nullopt};
  h.run(2.5);
  // This page is never set active, yet it shows 93%: the value outlives the page that asked for
  // it.
  ReadingDetailModel page;
  page.setStats(&stats);
  page.setReading("battery");
  EXPECT_EQ(rowOf(page.middle(), "Maximum capacity")->value, "93%");
}

TEST_F(DetailOnService, TextsFollowEverySample) {
  stats.start();
  h.deliver();
  ReadingDetailModel page;
  page.setStats(&stats);
  page.setReading("cpu");
  page.setWide(false);
  int changes = 0;
  // Connected before the page becomes active, so that no signal from then on is missed.
  QObject::connect(&page, &ReadingDetailModel::changed, [&] { ++changes; });
  // The source changes after the first delivery, so these values can reach the page only through a
  // later sample.
  h.source->snapshot.heat.cpu = 48;
  h.source->processList = {program("pebra", 0.02, 80e6)};
  page.setActive(true);
  h.run(3);
  // The exact number of signals depends on how many samples the run covers, so the test asks for
  // at least one.
  EXPECT_GT(changes, 0);
  EXPECT_EQ(page.headline(), "48°");
  const auto rows = page.processRows();
  // One program plus four filler rows, because the page was set to narrow.
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0].name, "pebra");
  EXPECT_EQ(page.loads().value, "0,00  0,00  0,00");
  EXPECT_TRUE(page.loads().strong);
  // The order matters as well as the content: it is the sequence of blocks for the narrow page.
  // CPU has its cores, gauges, loads and uptime as separate blocks, where the memory and fans
  // pages have a single "middle".
  EXPECT_EQ(page.narrowBlocks(), (QStringList{"graph", "cores", "processes", "gpuGauges", "loads", "uptime"}));
  page.setReading("memory");
  EXPECT_EQ(page.narrowBlocks(), (QStringList{"graph", "middle", "processes"}));
  page.setReading("fans");
  EXPECT_EQ(page.narrowBlocks(), (QStringList{"graph", "middle"}));
}
