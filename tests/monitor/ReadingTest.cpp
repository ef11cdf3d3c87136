/*
 * Checks how a system snapshot becomes the text, bar fraction, warning and colour shown for each
 * reading. The formatting table in expectFormats runs once in the locale the process has and again
 * under other locales, and has to give identical strings. The remaining tests fill a
 * SystemSnapshot by hand and pass it to the reading functions, so no real machine is asked. Tests
 * that compare words hold an English object for their whole body, because the language is a stored
 * setting rather than an argument.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>
#include <limits>

#include "core/UserDefaults.h"
#include "monitor/Reading.h"
#include "notch/blocks/PanelBlocks.h"

using namespace pebra;

namespace {

constexpr double kMiB = 1024.0 * 1024;
constexpr double kGiB = kMiB * 1024;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Holds the language setting at English for as long as the object lives. The destructor removes
// the key instead of putting an earlier value back, so the tests that follow start with no
// language set.
struct English {
  English() { UserDefaults::standard().setValue("pebra.lang", QStringLiteral("en")); }
  ~English() { UserDefaults::standard().remove("pebra.lang"); }
};

// The formats with the process's locale set to another language.
struct ProcessLocale {
  // The old Qt default is taken in the initialiser list, before the body replaces it. Qt and the C
  // library keep separate locales, so both are changed; formatting through either one would
  // otherwise go unnoticed. setlocale changes nothing where the named locale is not installed,
  // which leaves only the Qt half in force.
  explicit ProcessLocale(const char* name) : m_old(QLocale()) {
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    std::setlocale(LC_ALL, (QByteArray(name) + ".UTF-8").constData());
  }
  // The C locale goes back to "C", the one a program starts in, rather than to a saved value.
  ~ProcessLocale() {
    QLocale::setDefault(m_old);
    std::setlocale(LC_ALL, "C");
  }
  QLocale m_old;
};

// The table is built anew on each call, so the strings are formatted under the locale in force at
// that moment. A static table would hand the second caller the strings of the first.
void expectFormats() {
  struct Case {
    QString got;
    const char* want;
  };
  // The unit changes at 1000, not 1024, although the division is by 1024: 1010 GB is 0.986 TB and
  // gives "1,0 TB", and 1000 KB/s gives "1,0 MB/s". The number of decimals is chosen before
  // rounding, so 99.96 stays below 100 and prints as "100,0 GB" while 250 has no decimal.
  // Durations drop their smallest part instead of rounding it: 3 days, 4 hours and 59 minutes is
  // "3d 4h".
  const Case cases[] = {
      {SystemFormat::percent(0.125), "13%"},
      {SystemFormat::percent(0), "0%"},
      {SystemFormat::percent(1.5), "150%"},
      {SystemFormat::percent(0.005), "1%"},     // halves away from zero
      {SystemFormat::percent(-0.004), "0%"},    // no "-0"
      {SystemFormat::gb(512 * kMiB), "512 MB"},
      {SystemFormat::gb(8 * kGiB), "8,0 GB"},
      {SystemFormat::gb(99.96 * kGiB), "100,0 GB"},
      {SystemFormat::gb(250 * kGiB), "250 GB"},
      {SystemFormat::gb(1500 * kGiB), "1,5 TB"},
      {SystemFormat::gb(1010 * kGiB), "1,0 TB"},
      {SystemFormat::gb(0), "0 MB"},
      {SystemFormat::speed(0), "0 KB/s"},
      {SystemFormat::speed(512), "1 KB/s"},
      {SystemFormat::speed(999.4 * 1024), "999 KB/s"},
      {SystemFormat::speed(1000 * 1024), "1,0 MB/s"},
      {SystemFormat::speed(200 * kMiB), "200 MB/s"},
      {SystemFormat::speed(1.5 * kMiB), "1,5 MB/s"},
      {SystemFormat::degrees(std::nullopt), "--"},
      {SystemFormat::degrees(45.5), "46°"},
      {SystemFormat::degrees(-0.5), "-1°"},
      {SystemFormat::minutes(45), "45m"},
      {SystemFormat::minutes(60), "1h 0m"},
      {SystemFormat::minutes(125), "2h 5m"},
      {SystemFormat::uptime(59), "0m"},
      {SystemFormat::uptime(86399), "23h 59m"},
      {SystemFormat::uptime(86400), "1d 0h"},
      {SystemFormat::uptime(3 * 86400 + 4 * 3600 + 59 * 60), "3d 4h"},
      // Not finite, or past any count: no number.
      {SystemFormat::percent(kNaN), "--"},
      {SystemFormat::gb(kInf), "--"},
      {SystemFormat::speed(-kInf), "--"},
      {SystemFormat::degrees(kNaN), "--"},
      {SystemFormat::uptime(kNaN), "--"},
      {SystemFormat::uptime(1e300), "--"},
      {SystemFormat::fixed(1e300, 1).left(2), "10"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, QString::fromUtf8(c.want)) << c.want;
}

}  // namespace

TEST(SystemFormat, Texts) { expectFormats(); }

TEST(SystemFormat, TextsIgnoreTheLocale) {
  for (const char* name : {"de_DE", "vi_VN"}) {
    // Built inside the loop, so one locale is undone before the next is applied.
    ProcessLocale locale(name);
    expectFormats();
  }
}

// An unknown or empty name gives no reading instead of a default one. The count of eight is also
// the length of the tables in the next test, so a new case has to be added there too.
TEST(Reading, RawValues) {
  EXPECT_EQ(enumName::fromRaw<Reading>("storage"), Reading::storage);
  EXPECT_FALSE(enumName::fromRaw<Reading>("disk"));
  EXPECT_FALSE(enumName::fromRaw<Reading>(""));
  EXPECT_EQ(enumName::allCases<Reading>().size(), 8);
}

TEST(Reading, EmptySnapshot) {
  English en;
  const SystemSnapshot s;
  // Both tables are indexed by the enum's integer value and must stay in its order, with one entry
  // per case; a missing entry would mean reading past the end. A reading that was never measured
  // shows "--", while one that is truly zero shows a number.
  const char* values[] = {"0%", "--", "0%", "--", "--", "0 KB/s", "0%", "--"};
  const char* details[] = {"Load 0,0", "", "0 MB / 0 MB", "", "", "", "0 GB free", "No battery"};
  for (Reading r : enumName::allCases<Reading>()) {
    const int i = int(r);
    EXPECT_EQ(reading::value(r, s), values[i]) << enumName::rawValue(r).toStdString();
    EXPECT_EQ(reading::detail(r, s), details[i]) << enumName::rawValue(r).toStdString();
    EXPECT_FALSE(reading::warns(r, s));
    EXPECT_EQ(reading::fraction(r, s), 0);
  }
  SystemSnapshot noLoad;
  // With no load figures at all the detail falls back on zero instead of taking the first element
  // of an empty list.
  noLoad.load.clear();
  EXPECT_EQ(reading::detail(Reading::cpu, noLoad), "Load 0,0");
}

// One snapshot is filled and then altered step by step, so the later checks depend on the
// assignments above them.
TEST(Reading, ValuesFractionsAndWarnings) {
  English en;
  SystemSnapshot s;
  s.cpu = 0.91;
  s.load = {1.75, 1, 1};
  s.gpu = 0.4;
  s.gpuMemory = 1.5 * kGiB;
  // The first figure is the total and the other three add up to the use: 10 + 4 + 1 = 15 of 16 GB,
  // or 0.9375, shown as "94%".
  s.memory = {16 * kGiB, 10 * kGiB, 4 * kGiB, 1 * kGiB};
  s.heat.cpu = 90;
  s.fans = {{2399.6, 1200, 6000}, {2400, 1200, 4800}};
  s.power = -12.34;
  s.down = 2048;
  // Disk space counts in powers of ten, unlike memory: 1.5e12 bytes are 1,50 TB, and 987.6e9
  // further down are 988 GB. Used space is 0.5 of 2 TB, hence 25%.
  s.diskTotal = 2e12;
  s.diskFree = 1.5e12;
  s.battery = BatteryInfo{0.19, false};

  EXPECT_EQ(reading::value(Reading::cpu, s), "91%");
  EXPECT_TRUE(reading::warns(Reading::cpu, s));
  EXPECT_EQ(reading::detail(Reading::cpu, s), "Load 1,8");
  EXPECT_EQ(reading::value(Reading::gpu, s), "40%");
  EXPECT_EQ(reading::detail(Reading::gpu, s), "1,5 GB");
  EXPECT_FALSE(reading::warns(Reading::gpu, s));
  EXPECT_EQ(reading::value(Reading::memory, s), "94%");
  EXPECT_TRUE(reading::warns(Reading::memory, s));  // above 0.92
  EXPECT_EQ(reading::detail(Reading::memory, s), "15,0 GB / 16,0 GB");
  EXPECT_EQ(reading::value(Reading::temp, s), QString::fromUtf8("90°"));
  EXPECT_TRUE(reading::warns(Reading::temp, s));  // exactly 90 warns
  // The bar runs from 30 to 100 degrees, so 90 gives (90 - 30) / 70.
  EXPECT_DOUBLE_EQ(reading::fraction(Reading::temp, s), 60.0 / 70);
  EXPECT_EQ(reading::detail(Reading::temp, s), "Hot");
  EXPECT_EQ(reading::value(Reading::fans, s), "2400 rpm");
  // This is the second fan, 2400 / 4800. The first would give about 0.4, and the lower limit of
  // 1200 plays no part in the share.
  EXPECT_DOUBLE_EQ(reading::fraction(Reading::fans, s), 0.5);
  // The sign of the power is dropped: -12.34 shows as 12,3 W.
  EXPECT_EQ(reading::detail(Reading::fans, s), "12,3 W");
  EXPECT_EQ(reading::value(Reading::network, s), "2 KB/s");
  EXPECT_EQ(reading::value(Reading::storage, s), "25%");
  EXPECT_EQ(reading::detail(Reading::storage, s), "1,50 TB free");
  EXPECT_TRUE(reading::warns(Reading::battery, s));  // below 0.2, unplugged
  EXPECT_EQ(reading::detail(Reading::battery, s), "On battery");

  s.battery->plugged = true;
  EXPECT_FALSE(reading::warns(Reading::battery, s));
  EXPECT_EQ(reading::detail(Reading::battery, s), "Plugged in");
  s.memory = {16 * kGiB, 1 * kGiB, 0, 0, 0, 0, 2};  // pressure warns at any use
  EXPECT_TRUE(reading::warns(Reading::memory, s));
  s.diskFree = 987.6e9;
  EXPECT_EQ(reading::detail(Reading::storage, s), "988 GB free");
  // An upper limit of zero means the fan reports none, and the fraction is then 0 instead of a
  // division by zero.
  s.fans = {{2400, 1200, 0}};
  EXPECT_EQ(reading::fraction(Reading::fans, s), 0);
  // cpu and gpu pass their values through unclamped.
  s.cpu = 1.2;
  EXPECT_EQ(reading::fraction(Reading::cpu, s), 1.2);
}

// Pins the edges of the words: 60 is already "Normal", and "Hot" begins at 88. The fraction is
// held between 0 and 1, so 20 degrees gives 0 instead of -10/70, and 120 gives 1 instead of 90/70.
// The comparison allows a tiny error because 59.9 - 30 is not exactly 29.9 in binary.
TEST(Reading, TemperatureWords) {
  English en;
  struct Case {
    double c;
    const char* word;
    double fraction;
  };
  for (const Case& c : {Case{20, "Cool", 0}, Case{59.9, "Cool", 29.9 / 70}, Case{60, "Normal", 30.0 / 70},
                        Case{75, "Warm", 45.0 / 70}, Case{87.9, "Warm", 57.9 / 70}, Case{88, "Hot", 58.0 / 70},
                        Case{120, "Hot", 1}}) {
    SystemSnapshot s;
    s.heat.cpu = c.c;
    EXPECT_EQ(reading::detail(Reading::temp, s), c.word) << c.c;
    EXPECT_NEAR(reading::fraction(Reading::temp, s), c.fraction, 1e-12) << c.c;
  }
}

// A layer's key is a pointer to a member of SystemPoint, so comparing keys checks which field a
// layer draws. The sizes are asserted before the lists are indexed, since a short list would
// otherwise be read past its end.
TEST(Reading, LayersAndColours) {
  using L = reading::Layer;
  const QList<L> cpu = reading::layers(Reading::cpu);
  ASSERT_EQ(cpu.size(), 2);
  EXPECT_EQ(cpu[0].key, &SystemPoint::user);
  EXPECT_EQ(cpu[1].color, Meter::pink());
  const QList<L> memory = reading::layers(Reading::memory);
  ASSERT_EQ(memory.size(), 3);
  EXPECT_EQ(memory[1].key, &SystemPoint::wired);
  EXPECT_EQ(memory[1].color, Meter::cpu());
  EXPECT_EQ(reading::layers(Reading::storage)[0].key, &SystemPoint::read);
  for (Reading r : enumName::allCases<Reading>()) {
    // Comparing two booleans checks both directions: network and storage must grow both ways, and
    // the other readings must not.
    EXPECT_EQ(reading::growsBothWays(r), r == Reading::network || r == Reading::storage);
    EXPECT_FALSE(reading::layers(r).isEmpty());
  }
  EXPECT_EQ(reading::color(Reading::fans), Meter::fans());
  EXPECT_EQ(reading::color(Reading::network), Meter::network());
}
