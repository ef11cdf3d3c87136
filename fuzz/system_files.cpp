// The system monitor's readers on a machine whose /proc and /sys files are
// any bytes. The input is a list of sections on the fixture laptop:
//   "==> PATH <==" and the file's new contents up to the next section,
//   "==> PATH -> TARGET <==" a symbolic link, "==> rm PATH <==" a removal,
//   "==> read <==" a read of the readers (each a little later than the last).
// Whatever the files hold, the snapshot keeps its fractions within 0...1,
// its rates and sizes finite and not negative, and its sensors plausible.
#include <cmath>

#include "FuzzMain.h"
#include "monitor/SystemReader.h"
#include "support/FakeSystemFiles.h"
#include "support/TestEnv.h"

using namespace pebra;

namespace {

bool fraction(double v) { return v >= 0 && v <= 1; }
bool amount(double v) { return std::isfinite(v) && v >= 0; }

void check(const SystemSnapshot& s) {
  FUZZ_CHECK(fraction(s.cpu) && fraction(s.cpuUser) && fraction(s.cpuSystem));
  for (double c : s.cores) FUZZ_CHECK(fraction(c));
  if (s.gpu) FUZZ_CHECK(fraction(*s.gpu));
  if (s.gpuMemory) FUZZ_CHECK(amount(*s.gpuMemory));
  const MemoryUse& m = s.memory;
  FUZZ_CHECK(amount(m.total) && amount(m.app) && amount(m.wired) && amount(m.compressed) && amount(m.cached) &&
             amount(m.swap));
  FUZZ_CHECK(m.pressure == 1 || m.pressure == 2 || m.pressure == 4);
  FUZZ_CHECK(amount(s.diskRead) && amount(s.diskWrite) && amount(s.down) && amount(s.up));
  FUZZ_CHECK(amount(s.downTotal) && amount(s.upTotal) && amount(s.diskTotal) && amount(s.diskFree));
  for (const auto& t : {s.heat.cpu, s.heat.cpuPeak, s.heat.gpu, s.heat.ssd, s.heat.battery})
    if (t) FUZZ_CHECK(*t > 10 && *t < 130);
  if (s.heat.cpu) FUZZ_CHECK(s.heat.cpuPeak && *s.heat.cpuPeak >= *s.heat.cpu - 1e-9);
  FUZZ_CHECK(s.fans.size() <= 4);
  FUZZ_CHECK(fraction(s.fanFraction()));
  FUZZ_CHECK(s.load.size() == 3);
  for (const auto& c : {s.clocks.cpu, s.clocks.gpu, s.clocks.gpuTop})
    if (c) FUZZ_CHECK(std::isfinite(*c) && *c > 0);
  if (s.power) FUZZ_CHECK(std::isfinite(*s.power));
  if (s.battery) {
    FUZZ_CHECK(std::isfinite(s.battery->fraction));
    if (s.battery->minutesLeft) FUZZ_CHECK(*s.battery->minutesLeft >= 1);
    if (s.battery->watts) FUZZ_CHECK(std::isfinite(*s.battery->watts));
  }
  const auto e = s.coreAverage(true), p = s.coreAverage(false);
  if (e) FUZZ_CHECK(fraction(*e));
  if (p) FUZZ_CHECK(fraction(*p));
}

const test::FakeSystemFiles& laptop() {
  static const test::FakeSystemFiles machine = [] {
    test::FakeSystemFiles f;
    f.loadTree(test::fixturePath(QStringLiteral("system/laptop")));
    return f;
  }();
  return machine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = pebra::fuzz::bytes(data, size);
  test::FakeSystemFiles files = laptop();
  double now = 1000;
  std::optional<SystemReader> reader;
  const QSet<Reading> everything{Reading::cpu,  Reading::gpu,  Reading::memory,  Reading::temp,
                                 Reading::fans, Reading::network, Reading::storage, Reading::battery};
  // Steps between reads that cross every cadence: the 0.3 s of process
  // shares, 3.5 s of temperatures, 9.5 s of the slow group, 60 and 300 s of
  // the disk space.
  const double steps[] = {0.2, 1, 3.6, 10, 61, 301};
  int reads = 0;
  const auto readAll = [&] {
    if (!reader) reader.emplace(files, [&now] { return now; });
    now += steps[reads % 6];
    check(reader->read(reads % 3 == 0, reads % 2 ? everything : QSet<Reading>{}));
    if (reads % 2)
      for (const ProcessUse& p : reader->processes()) FUZZ_CHECK(amount(p.cpu) && amount(p.memory));
    ++reads;
  };

  // Sections start at "==> " at the beginning of a line.
  qsizetype at = input.startsWith("==> ") ? 0 : input.indexOf("\n==> ");
  if (at > 0) ++at;
  while (at >= 0 && at < input.size()) {
    const qsizetype headEnd = input.indexOf(" <==", at);
    if (headEnd < 0) break;
    const QString head = QString::fromUtf8(input.sliced(at + 4, headEnd - at - 4));
    qsizetype body = headEnd + 4;
    if (body < input.size() && input[body] == '\n') ++body;
    qsizetype next = input.indexOf("\n==> ", body);
    const QByteArray contents = input.sliced(body, (next < 0 ? input.size() : next) - body);
    at = next < 0 ? -1 : next + 1;

    if (head == QLatin1String("read")) {
      if (reads < 4) readAll();
    } else if (head.startsWith(QLatin1String("rm /"))) {
      files.remove(head.sliced(3));
    } else if (const qsizetype arrow = head.indexOf(QLatin1String(" -> ")); arrow > 0 && head.startsWith(u'/')) {
      files.link(head.first(arrow), head.sliced(arrow + 4));
    } else if (head.startsWith(u'/')) {
      files.set(head, contents);
    }
  }
  readAll();
  readAll();
  (void)SystemReader::batteryHealth(files);
  return 0;
}
