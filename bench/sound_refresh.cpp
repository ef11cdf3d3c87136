// What the sound widget's once-a-second refresh costs: SoundOutput::refresh()
// reading the audio facility's cached state, with nothing changed since the
// last one. Over the session's sound server when one answers within a few
// seconds (PULSE_SERVER picks it), else over a cached state of four outputs
// held here.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "BenchApp.h"
#include "home/SoundOutput.h"
#include "platform/PulseAudioOutput.h"

using namespace pebra;

namespace {

class Cached : public platform::AudioOutput {
 public:
  Cached() {
    for (quint32 i = 1; i <= 4; ++i)
      list.append({i, QStringLiteral("alsa_output.pci-0000_00_1f.3.analog-stereo.%1").arg(i),
                   QStringLiteral("Built-in Audio Analog Stereo %1").arg(i)});
  }
  quint32 defaultDevice() const override { return 2; }
  std::optional<float> volume() const override { return 0.42f; }
  std::optional<bool> muted() const override { return false; }
  bool volumeSettable() const override { return true; }
  bool hasMute() const override { return true; }
  void setVolume(float) override {}
  void setMuted(bool) override {}
  QList<platform::AudioSink> sinks() const override { return list; }
  QString defaultSinkName() const override { return list[1].name; }
  QList<platform::AudioSink> list;
};

void refreshes(benchmark::State& state, platform::AudioOutput& audio) {
  SoundOutput sound(audio);
  sound.refresh();
  for (auto _ : state) sound.refresh();
  state.counters["devices"] = double(sound.devices().size());
}

void BM_RefreshCached(benchmark::State& state) {
  Cached audio;
  refreshes(state, audio);
}
BENCHMARK(BM_RefreshCached)->Unit(benchmark::kMicrosecond);

void BM_RefreshServer(benchmark::State& state) {
  platform::PulseAudioOutput audio;
  QElapsedTimer t;
  t.start();
  while (audio.sinks().isEmpty() && t.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  if (audio.sinks().isEmpty()) {
    state.SkipWithError("no sound server answered");
    return;
  }
  refreshes(state, audio);
}
BENCHMARK(BM_RefreshServer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return pebra::bench::runInApp(argc, argv); }
