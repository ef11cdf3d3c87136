// The kernel's text files as the system monitor reads them (/proc/stat,
// meminfo, pressure, diskstats, a process's stat and statm, cpufreq and
// amdgpu tables, processor lists, load averages, the boot time, thermal
// zone temperatures): any bytes parse without harm and what comes out keeps
// to the files' own rules.
#include <cmath>

#include "FuzzMain.h"
#include "monitor/KernelText.h"
#include "platform/ThermalState.h"

namespace kt = pebra::kerneltext;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text = pebra::fuzz::bytes(data, size);

  for (const kt::CpuTicks& t : kt::parseProcStat(text)) {
    FUZZ_CHECK(t.id >= 0);
    FUZZ_CHECK(t.system <= t.busy && t.busy <= t.total);
  }
  (void)kt::parseMeminfo(text);
  const int level = kt::pressureLevel(kt::parsePressure(text));
  FUZZ_CHECK(level == 1 || level == 2 || level == 4);
  for (const kt::DiskCounters& d : kt::parseDiskstats(text)) FUZZ_CHECK(!d.name.isEmpty());
  if (const auto s = kt::parsePidStat(text)) FUZZ_CHECK(s->pid > 0);
  (void)kt::parseStatm(text);
  (void)kt::parseInteger(text);
  (void)kt::parseTimeInState(text);
  const kt::DpmLevels dpm = kt::parseDpmLevels(text);
  FUZZ_CHECK(dpm.current >= -1 && dpm.current < dpm.mhz.size());
  const QList<int> cpus = kt::parseCpuList(text);
  FUZZ_CHECK(cpus.size() <= 8192);
  for (int id : cpus) FUZZ_CHECK(id >= 0 && id <= 8191);
  if (const auto avg = kt::parseLoadavg(text))
    for (double v : *avg) FUZZ_CHECK(std::isfinite(v));
  FUZZ_CHECK(kt::wordCount(text) >= 0);
  if (const auto boot = kt::parseBootTime(text)) FUZZ_CHECK(*boot > 0);
  (void)pebra::platform::parseMillidegrees(text);
  for (int i = 0; i < 3; ++i) (void)kt::field(text, i);

  const QStringList names = QString::fromUtf8(text).split(u'\n');
  int last = -1;
  for (const auto& [n, name] : kt::numbered(names, u"temp", u"_input")) {
    FUZZ_CHECK(n >= last && name.startsWith(u"temp") && name.endsWith(u"_input"));
    last = n;
  }
  return 0;
}
