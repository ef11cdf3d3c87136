#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>

// Parsers of the kernel's text files. Each takes the file's bytes as they
// came and never fails loudly: malformed lines are skipped, a malformed file
// gives nothing.
namespace pebra::kerneltext {

// Tick counters of one processor line ("cpuN ...") of /proc/stat.
struct CpuTicks {
  int id = 0;
  double busy = 0;    // user + nice + system + irq + softirq + steal
  double system = 0;  // system + irq + softirq
  double total = 0;   // busy + idle + iowait
  bool operator==(const CpuTicks&) const = default;
};
// The per-processor lines in file order (the "cpu" sum line is left out).
QList<CpuTicks> parseProcStat(QByteArrayView text);

// The boot time of /proc/stat's "btime" line, seconds since 1970-01-01 UTC;
// absent without such a line or with a value that is not a positive number.
std::optional<qint64> parseBootTime(QByteArrayView text);

// The /proc/meminfo fields the monitor uses, bytes; absent when missing.
struct MemInfo {
  std::optional<double> total, available, free, buffers, cached, sUnreclaim, kernelStack, pageTables, zswap,
      swapTotal, swapFree;
};
MemInfo parseMeminfo(QByteArrayView text);

// The 10-second averages of a /proc/pressure file.
struct Pressure {
  std::optional<double> some10;
  std::optional<double> full10;
};
Pressure parsePressure(QByteArrayView text);
// 4 when full ≥ 5, 2 when some ≥ 10, else 1.
int pressureLevel(const Pressure& p);

// One device line of /proc/diskstats.
struct DiskCounters {
  QByteArray name;
  quint64 sectorsRead = 0;
  quint64 sectorsWritten = 0;
};
QList<DiskCounters> parseDiskstats(QByteArrayView text);

// /proc/[pid]/stat: the name runs to the last ")".
struct PidStat {
  int pid = 0;
  QByteArray name;
  quint64 utime = 0;  // clock ticks
  quint64 stime = 0;
};
std::optional<PidStat> parsePidStat(QByteArrayView text);

// /proc/[pid]/statm, pages.
struct Statm {
  quint64 size = 0;
  quint64 resident = 0;
  quint64 shared = 0;
};
std::optional<Statm> parseStatm(QByteArrayView text);

// A file holding one decimal integer (hwmon, powercap, cpufreq and the
// like), white space around it allowed.
std::optional<qint64> parseInteger(QByteArrayView text);

// cpufreq stats/time_in_state: (frequency kHz, time in 10 ms units) lines.
QList<std::pair<quint64, quint64>> parseTimeInState(QByteArrayView text);

// amdgpu pp_dpm_* tables: "N: 800Mhz *" lines; the star marks the current level.
struct DpmLevels {
  QList<double> mhz;
  int current = -1;  // index into mhz; -1 when none is marked
};
DpmLevels parseDpmLevels(QByteArrayView text);

// A processor list such as "0-3,8,10-11"; empty when malformed. Processor
// numbers are capped at 8191, as the kernel's are.
QList<int> parseCpuList(QByteArrayView text);

// The three load averages of /proc/loadavg.
std::optional<std::array<double, 3>> parseLoadavg(QByteArrayView text);

// The numbers of the entries named `prefix` + digits + `suffix` ("hwmon3",
// "temp2_input"), with their names, in numeric order.
QList<std::pair<int, QString>> numbered(const QStringList& names, QStringView prefix, QStringView suffix = {});

// The number of white-space-separated words ("0 1 2 3" lists of processors).
int wordCount(QByteArrayView text);

// The `index`-th white-space-separated unsigned field of the first line
// (zram mm_stat and the like).
std::optional<quint64> field(QByteArrayView text, int index);

}  // namespace pebra::kerneltext
