#pragma once

#include <QList>
#include <QPointer>
#include <QUrl>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/VideoPlayer.h"

namespace pebra::test {

// A player the test drives: it records what it is told and reports what the
// test makes it report (ready(), fail(), reachEnd(), tick()).
class FakeVideoPlayer : public platform::VideoPlayer {
 public:
  void setItem(const QUrl& file) override {
    item = file;
    items.append(file);
    if (file.isEmpty()) setPlayingState(false);
  }
  void play() override {
    ++plays;
    if (!item.isEmpty()) setPlayingState(true);
  }
  void pause() override {
    ++pauses;
    setPlayingState(false);
  }
  void seek(double seconds) override {
    seeks.append(seconds);
    position = seconds;
  }
  void setMuted(bool on) override { muted = on; }
  void setOutput(QObject* o) override { output = o; }
  void setTicks(int ms) override { tickMs = ms; }
  double time() const override { return position; }
  double duration() const override { return length; }
  bool playing() const override { return isPlaying; }

  void ready(double seconds) {
    length = seconds;
    emit statusChanged(Status::ready);
  }
  void fail() { emit statusChanged(Status::failed); }
  void tick(double at) {
    position = at;
    emit ticked();
  }
  void reachEnd() {
    position = length;
    setPlayingState(false);
    emit ended();
  }
  // The model's observers of each kind now connected.
  int tickObservers() const { return receivers(SIGNAL(ticked())); }
  int endObservers() const { return receivers(SIGNAL(ended())); }
  int statusObservers() const { return receivers(SIGNAL(statusChanged(pebra::platform::VideoPlayer::Status))); }

  QUrl item;
  QList<QUrl> items;
  int plays = 0, pauses = 0;
  QList<double> seeks;
  bool muted = false;
  QPointer<QObject> output;
  int tickMs = 0;
  double position = 0;
  double length = std::numeric_limits<double>::quiet_NaN();
  bool isPlaying = false;

 private:
  void setPlayingState(bool on) {
    if (on == isPlaying) return;
    isPlaying = on;
    emit playingChanged(on);
  }
};

// Makes fake players and keeps a handle on the last one.
class FakeVideoPlayers : public platform::VideoPlayers {
 public:
  std::unique_ptr<platform::VideoPlayer> make() override {
    auto p = std::make_unique<FakeVideoPlayer>();
    last = p.get();
    return p;
  }
  QPointer<FakeVideoPlayer> last;
};

}  // namespace pebra::test
