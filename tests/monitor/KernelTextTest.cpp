/*
 * Feeds hand-written kernel text to the monitor's parsers and compares the values that come back,
 * so no file of the running machine is read. The tests share no state. Broken input is mixed in
 * with good: the parsers of line-by-line tables drop a line they can't use and keep the rest,
 * while those of a single record answer with an empty optional.
 */
#include <gtest/gtest.h>

#include "monitor/KernelText.h"

using namespace pebra::kerneltext;

TEST(KernelText, ProcStatSumsTheTickKinds) {
  const QByteArray text =
      "cpu  10 20 30 40 50 60 70 80 90 100\n"
      "cpu0 1 2 3 4 5 6 7 8 9 10\n"
      "cpu12 1 2 3 4\n"        // an old kernel's four columns
      "cpu3 1 2\n"             // too short
      "cpux 1 2 3 4\n"         // no number
      "cpu4 1 2 -3 4\n"        // negative
      "intr 1 2 3\n"
      "cpu5 100 0 0 900";      // no final line feed
  const QList<CpuTicks> ticks = parseProcStat(text);
  // Kept are cpu0, cpu12 and cpu5, in the order of the text. The first line is the sum over the
  // CPUs and carries no number, so it is dropped like cpux.
  ASSERT_EQ(ticks.size(), 3);
  // busy = user + nice + system + irq + softirq + steal, system = system +
  // irq + softirq, total = busy + idle + iowait; guest is inside user.
  EXPECT_EQ(ticks[0], (CpuTicks{0, 1 + 2 + 3 + 6 + 7 + 8, 3 + 6 + 7, 27 + 4 + 5}));
  // Missing columns count as zero: busy 1 + 2 + 3 = 6, system 3, total 6 + 4 = 10.
  EXPECT_EQ(ticks[1], (CpuTicks{12, 6, 3, 10}));
  EXPECT_EQ(ticks[2], (CpuTicks{5, 100, 0, 1000}));
}

TEST(KernelText, Meminfo) {
  const MemInfo m = parseMeminfo(
      "MemTotal:       16000000 kB\nMemAvailable: 9000000 kB\nSwapCached: 5 kB\nCached: 100 kB\n"
      "HugePages_Total:       7\nZswap: x kB\nbroken line\n:\n");
  EXPECT_EQ(m.total, 16000000.0 * 1024);
  EXPECT_EQ(m.available, 9000000.0 * 1024);
  EXPECT_EQ(m.cached, 100.0 * 1024);  // not SwapCached
  // An unreadable value and an absent key both leave the optional empty, so neither passes for a
  // real zero.
  EXPECT_FALSE(m.zswap);
  EXPECT_FALSE(m.kernelStack);
}

TEST(KernelText, PressureLevels) {
  struct Case {
    const char* text;
    int level;
  };
  // The boundary rows: full at 5.00 gives level 4 even with some at 9.99, while full at 4.99
  // doesn't count and some at 10.00 gives 2. A missing line, nan, inf or empty text raises
  // nothing.
  const Case cases[] = {
      {"some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n", 1},
      {"some avg10=10.00 avg60=0 avg300=0 total=0\nfull avg10=4.99 avg60=0 avg300=0 total=0\n", 2},
      {"some avg10=9.99 avg60=0 avg300=0 total=0\nfull avg10=5.00 avg60=0 avg300=0 total=0\n", 4},
      {"some avg10=50 avg60=0 avg300=0 total=0\n", 2},
      {"some avg10=nan\nfull avg10=inf\n", 1},
      {"", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(pressureLevel(parsePressure(c.text)), c.level) << c.text;
}

TEST(KernelText, Diskstats) {
  // Sectors written are the seventh number after the name, so loop0 with exactly seven is kept and
  // sda with three is dropped. The extra columns of nvme0n1 do no harm.
  const auto disks = parseDiskstats(
      " 259       0 nvme0n1 40000 1000 2000000 9000 30000 2000 1000000 15000 0 20000 24000 0 0 0 0 500 300\n"
      "   7       0 loop0 30 0 600 5 0 0 0\n"
      "   8       0 sda 1 2 3\n");
  ASSERT_EQ(disks.size(), 2);
  EXPECT_EQ(disks[0].name, "nvme0n1");
  EXPECT_EQ(disks[0].sectorsRead, 2000000u);
  EXPECT_EQ(disks[0].sectorsWritten, 1000000u);
  EXPECT_EQ(disks[1].name, "loop0");
}

TEST(KernelText, PidStatNameRunsToTheLastParenthesis) {
  // A cut at the first closing parenthesis would shorten the name and shift the fields. After the
  // last one come the state and then numbers, of which utime and stime are the 11th and 12th.
  const auto s = parsePidStat("1300 (odd) name) S 1 1300 1300 0 -1 4194560 41 0 12 80 250 75 3 1 20 0 1 0 5\n");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->pid, 1300);
  EXPECT_EQ(s->name, "odd) name");
  EXPECT_EQ(s->utime, 250u);
  EXPECT_EQ(s->stime, 75u);
  // The last two have fields enough and fail on the pid alone, which must be above zero.
  for (const char* bad : {"", "(x) S", "12 x) S 1", "12 (x S 1 2 3 4 5 6 7 8 9 10 11 12 13",
                          "12 (x) S 1 2 3", "0 (x) S 1 2 3 4 5 6 7 8 9 10 11 12", "-4 (x) S 1 2 3 4 5 6 7 8 9 10 11 12"})
    EXPECT_FALSE(parsePidStat(bad)) << bad;
}

TEST(KernelText, SmallFiles) {
  const auto statm = parseStatm("42000 3000 2000 300 0 5000 0\n");
  ASSERT_TRUE(statm);
  EXPECT_EQ(statm->resident, 3000u);
  EXPECT_EQ(statm->shared, 2000u);
  EXPECT_FALSE(parseStatm("1 2"));

  EXPECT_EQ(parseInteger(" 45000\n"), 45000);
  EXPECT_EQ(parseInteger("-5"), -5);
  // White space around the number is trimmed, but a space inside it isn't skipped: this is no
  // number, not 45000.
  EXPECT_FALSE(parseInteger("45 000"));
  EXPECT_FALSE(parseInteger(""));
  EXPECT_FALSE(parseInteger("99999999999999999999999"));

  const auto load = parseLoadavg("1.84 1.20 0.95 2/812 4321\n");
  ASSERT_TRUE(load);
  EXPECT_EQ((*load)[0], 1.84);
  EXPECT_EQ((*load)[2], 0.95);
  EXPECT_FALSE(parseLoadavg("1.0 nan 2.0"));
  EXPECT_FALSE(parseLoadavg("1.0 2.0"));

  EXPECT_EQ(field("409600000 102400000 104857600 0\n", 2), 104857600u);
  // Fields count from 0 and within the first line, which has two here; the search doesn't run on
  // into the second.
  EXPECT_FALSE(field("1 2\n3 4 5", 2));
  EXPECT_EQ(wordCount("0 1 2 3\n"), 4);
}

TEST(KernelText, TimeInStateAndDpmTables) {
  // A line must hold exactly two numbers, so the word and the line of three are both dropped.
  const auto tis = parseTimeInState("800000 1000\n2400000 3000\nbroken\n4600000 5 6\n");
  ASSERT_EQ(tis.size(), 2);
  EXPECT_EQ(tis[1], std::make_pair(quint64(2400000), quint64(3000)));

  // The case of the unit doesn't matter, and the star marks the current level. Lines without a
  // numeric index or frequency are left out.
  const DpmLevels dpm = parseDpmLevels("0: 500Mhz \n1: 1200Mhz *\n2: 2100MHz\nx: 9Mhz\n3: fastMhz\n");
  EXPECT_EQ(dpm.mhz, (QList<double>{500, 1200, 2100}));
  EXPECT_EQ(dpm.current, 1);
  EXPECT_EQ(parseDpmLevels("0: 500Mhz\n").current, -1);
}

TEST(KernelText, CpuLists) {
  EXPECT_EQ(parseCpuList("0-3,8,10-11\n"), (QList<int>{0, 1, 2, 3, 8, 10, 11}));
  EXPECT_EQ(parseCpuList("16-23"), (QList<int>{16, 17, 18, 19, 20, 21, 22, 23}));
  // One bad part empties the whole list instead of leaving half of it. The two huge ranges are
  // refused as well, not expanded.
  for (const char* bad : {"", "3-1", "a", "1,,2", "-1", "0-4294967295", "0-99999"})
    EXPECT_TRUE(parseCpuList(bad).isEmpty()) << bad;
}

TEST(KernelText, NumberedEntriesSortByNumber) {
  // Sorted as text, hwmon10 would come before hwmon2. Only digits may stand between prefix and
  // suffix, so card0-eDP-1 is no card.
  const auto n = numbered({"hwmon10", "hwmon2", "hwmon", "hwmonx", "card0-eDP-1", "hwmon0"}, u"hwmon");
  ASSERT_EQ(n.size(), 3);
  EXPECT_EQ(n[0].second, "hwmon0");
  EXPECT_EQ(n[2].second, "hwmon10");
  const auto t = numbered({"temp1_input", "temp1_max", "temp12_input", "temp_input"}, u"temp", u"_input");
  ASSERT_EQ(t.size(), 2);
  EXPECT_EQ(t[1].first, 12);
  EXPECT_TRUE(numbered({"card0-eDP-1"}, u"card").isEmpty());
}
