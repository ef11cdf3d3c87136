// The now-playing service's reading of adapter output: stream chunks split
// anywhere, snapshot answers, stream ends and seeks in any order. What it
// publishes stays consistent.
#include <QDateTime>

#include "FuzzMain.h"
#include "media/NowPlayingManager.h"
#include "support/FakeAdapterProcesses.h"
#include "support/TestEnv.h"

using pebra::NowPlayingManager;
using pebra::test::FakeAdapterProcesses;

namespace {

// Run after each step, whatever arrived: an empty title goes exactly with the source "none", and
// while playing, the position asked for one second ahead must not pass the duration.
void checkInfo(const NowPlayingManager& m) {
  const pebra::NowPlayingInfo& info = m.info();
  FUZZ_CHECK(info.title.isEmpty() == (info.source == QStringLiteral("none")));
  FUZZ_CHECK(!info.source.isEmpty());
  if (info.isPlaying) {
    const double p = m.position(QDateTime::currentDateTimeUtc().addSecs(1));
    // NaN compares false with everything, so an unknown position or duration has to be let through
    // explicitly.
    FUZZ_CHECK(std::isnan(p) || std::isnan(info.duration) || p <= info.duration);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  auto owned = std::make_unique<FakeAdapterProcesses>();
  // Ownership moves to Processes on install; this raw pointer is usable only until reset().
  FakeAdapterProcesses* fake = owned.get();
  pebra::platform::Processes::install(std::move(owned));
  {
    NowPlayingManager m(pebra::test::fixturePath(QStringLiteral("adapter/fake-adapter.sh")));
    while (in.remaining_bytes() > 0) {
      // Values 3 to 7 fall to the default, so five steps in eight feed a stream chunk.
      switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
          if (auto* child = fake->latest()) child->exit();
          break;
        case 1: {
          m.refresh();
          // The newest run gets the answer; without the empty check, size() - 1 would wrap around.
          if (!fake->runs.empty()) fake->answer(fake->runs.size() - 1, QByteArray::fromStdString(in.ConsumeRandomLengthString(2048)));
          break;
        }
        case 2: {
          const size_t before = fake->runs.size();
          m.seek(in.ConsumeFloatingPoint<double>());
          // A seek may start no run, so arguments are checked only when the list grew; a negative
          // or huge position must still give a non-negative qint64.
          if (fake->runs.size() > before) {
            const QStringList& args = fake->runs.back().args;
            FUZZ_CHECK(args.size() == 2 && args[0] == QStringLiteral("seek"));
            bool ok = false;
            const qint64 us = args[1].toLongLong(&ok);
            FUZZ_CHECK(ok && us >= 0);
          }
          break;
        }
        default:
          if (auto* child = fake->latest()) child->feed(QByteArray::fromStdString(in.ConsumeRandomLengthString(2048)));
          break;
      }
      checkInfo(m);
    }
  }
  pebra::platform::Processes::reset();
  return 0;
}
