#pragma once

#include <QObject>
#include <QUrl>
#include <memory>

#include "platform/Facility.h"

namespace pebra::platform {

// One player of local video files. Main thread only; every signal comes on
// the main thread.
class VideoPlayer : public QObject {
  Q_OBJECT

 public:
  // Where the current item stands.
  enum class Status { unknown, ready, failed };
  Q_ENUM(Status)

  using QObject::QObject;
  ~VideoPlayer() override = default;

  // Makes `file` the current item (loading starts); an empty address takes
  // the item away.
  virtual void setItem(const QUrl& file) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  // Moves to `seconds` from the start.
  virtual void seek(double seconds) = 0;
  virtual void setMuted(bool muted) = 0;
  // Where pictures go: a QML VideoOutput, or none.
  virtual void setOutput(QObject* output) = 0;
  // ticked() every `ms` while playing; 0 stops it.
  virtual void setTicks(int ms) = 0;

  // The playback position, in seconds.
  virtual double time() const = 0;
  // The item's length in seconds; not finite when unknown.
  virtual double duration() const = 0;
  // Playing or waiting to play.
  virtual bool playing() const = 0;

 signals:
  // The item's status changed, or its length while ready.
  void statusChanged(pebra::platform::VideoPlayer::Status status);
  void playingChanged(bool playing);
  void ticked();
  // The item played to its end.
  void ended();
};

// Makes players.
class VideoPlayers {
 public:
  virtual ~VideoPlayers() = default;
  virtual std::unique_ptr<VideoPlayer> make() = 0;
};

// Qt Multimedia on its GStreamer backend; no backend, plugin or decoder
// for an item gives Status::failed.
class QtVideoPlayers : public VideoPlayers {
 public:
  std::unique_ptr<VideoPlayer> make() override;
};

using Players = Facility<VideoPlayers, QtVideoPlayers>;

}  // namespace pebra::platform
