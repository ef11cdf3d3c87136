/*
 * Plays one fetched video file at a time and turns the player's signals into properties for QML.
 * start() asks the drive for a file, arrived() takes it over, connects the observers and begins
 * playback, and release() undoes both; stop() and a fresh start() go through it. The phase decides
 * what a call may do, and the private setters signal real changes only, the derived badge and
 * fraction included. Each fetch is known by its task object, so a late answer to a cancelled one
 * cannot disturb its successor.
 */
#include "photos/VideoModel.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

#include "core/WorkQueue.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoTask.h"
#include "platform/VideoPlayer.h"

namespace pebra {

using platform::VideoPlayer;

VideoModel::VideoModel(QObject* parent) : VideoModel(platform::Players::get().make(), nullptr, parent) {}

VideoModel::VideoModel(std::unique_ptr<VideoPlayer> player, PhotoDrive* drive, QObject* parent)
    : QObject(parent), m_player(std::move(player)), m_drive(drive) {
  m_player->setMuted(m_muted);
}

VideoModel::~VideoModel() {
  if (m_fetch) m_fetch->cancel();
  // Cut first, so that nothing the player emits while it is torn down reaches a half-destroyed
  // model.
  m_player->disconnect(this);
  PhotoDrive::discardVideo(m_file);
}

PhotoDrive& VideoModel::drive() const { return m_drive ? *m_drive : PhotoDrive::shared(); }

QObject* VideoModel::driveObject() const { return m_drive; }

void VideoModel::setDriveObject(QObject* drive) {
  // An object of another type casts to null, which selects the shared drive again. A fetch already
  // under way is left alone.
  auto* d = qobject_cast<PhotoDrive*>(drive);
  if (d == m_drive) return;
  m_drive = d;
  emit driveChanged();
}

QVariant VideoModel::photoValue() const { return m_photo ? QVariant::fromValue(*m_photo) : QVariant(); }

void VideoModel::setPhotoValue(const QVariant& value) {
  std::optional<DrivePhoto> photo;
  // A value of any other type clears the photo.
  if (value.metaType() == QMetaType::fromType<DrivePhoto>()) photo = value.value<DrivePhoto>();
  if (photo == m_photo) return;
  // Only the id counts for playback: new details of the same photo are stored and signalled while
  // the video plays on.
  const bool otherId = (photo ? photo->id : QString()) != (m_photo ? m_photo->id : QString());
  m_photo = photo;
  emit photoChanged();
  if (otherId) stop();
}

void VideoModel::setOutput(QObject* output) {
  if (output == m_output) return;
  m_output = output;
  m_player->setOutput(output);
  emit outputChanged();
}

QString VideoModel::phaseRaw() const {
  switch (m_phase) {
    case Phase::idle: return QStringLiteral("idle");
    case Phase::loading: return QStringLiteral("loading");
    case Phase::ready: return QStringLiteral("ready");
    case Phase::failed: return QStringLiteral("failed");
  }
  return {};
}

QString VideoModel::badge() const {
  switch (m_phase) {
    case Phase::failed: return QStringLiteral("failed");
    case Phase::loading: return QStringLiteral("loading");
    case Phase::ready:
      // Ready but paused shows the same mark as idle, hence the fall through to "play".
      if (m_playing) return {};
      [[fallthrough]];
    case Phase::idle: return QStringLiteral("play");
  }
  return {};
}

double VideoModel::fraction() const {
  // Written as a negation so that a NaN length also gives 0. With time 30 and length 120 the
  // result is 0.25.
  if (!(m_length > 0)) return 0;
  return std::clamp(m_time / m_length, 0.0, 1.0);
}

void VideoModel::setMuted(bool muted) {
  if (muted == m_muted) return;
  m_muted = muted;
  m_player->setMuted(muted);
  emit mutedChanged();
}

void VideoModel::start(const DrivePhoto& photo) {
  if (m_phase != Phase::idle && m_phase != Phase::failed) return;
  // An earlier attempt's item and observers go first.
  release();
  setPhase(Phase::loading);
  auto task = PhotoTask::make();
  // Set before the request goes out, because the callback compares its own task with this one.
  m_fetch = task;
  QPointer<VideoModel> self(this);
  drive().video(
      photo,
      [self, task](std::optional<QString> file) {
        // The model is gone, or stop() or a newer start() has replaced this fetch. The file then
        // has no one to hold it and is discarded here.
        if (!self || self->m_fetch != task) {
          if (file) PhotoDrive::discardVideo(*file);
          return;
        }
        self->m_fetch.reset();
        self->arrived(file);
      },
      task);
}

void VideoModel::arrived(const std::optional<QString>& file) {
  if (m_phase != Phase::loading) {
    if (file) PhotoDrive::discardVideo(*file);
    return;
  }
  if (!file) {
    setPhase(Phase::failed);
    return;
  }
  m_file = *file;
  VideoPlayer* p = m_player.get();
  m_watches = {
      connect(p, &VideoPlayer::statusChanged, this,
              [this](VideoPlayer::Status status) {
                if (m_phase == Phase::idle) return;
                if (status == VideoPlayer::Status::failed) {
                  setPhase(Phase::failed);
                } else if (status == VideoPlayer::Status::ready) {
                  // A duration that is not finite becomes length 0, which keeps fraction() at 0.
                  const double d = m_player->duration();
                  setLength(std::isfinite(d) ? d : 0);
                  setPhase(Phase::ready);
                }
              }),
      connect(p, &VideoPlayer::playingChanged, this, [this](bool on) { setPlaying(on); }),
  };
  m_ticker = connect(p, &VideoPlayer::ticked, this, [this] { setTime(m_player->time()); });
  p->setTicks(kTickMs);
  // The phase stays ready at the end, so the next tap plays from the beginning without another
  // fetch.
  m_ended = connect(p, &VideoPlayer::ended, this, [this] {
    m_player->pause();
    setTime(0);
    m_player->seek(0);
  });
  // The item is set only after the observers are connected, so that no status or playing change it
  // sets off is missed.
  p->setItem(QUrl::fromLocalFile(m_file));
  p->play();
}

void VideoModel::release() {
  // Observers go before the player is paused and emptied, so the changes this causes do not come
  // back as new phases or times. That is why stop() resets playing, time and length itself.
  if (m_ticker) disconnect(m_ticker);
  if (m_ended) disconnect(m_ended);
  m_ticker = {};
  m_ended = {};
  for (const auto& c : std::as_const(m_watches)) disconnect(c);
  m_watches.clear();
  m_player->setTicks(0);
  m_player->pause();
  m_player->setItem(QUrl());
  // The member is cleared before cancel(), so a callback run from inside it finds no match and
  // discards its file.
  if (m_fetch) std::exchange(m_fetch, nullptr)->cancel();
  // Emptying m_file along with the discard keeps the destructor from discarding the same file
  // again.
  PhotoDrive::discardVideo(std::exchange(m_file, QString()));
}

void VideoModel::stop() {
  release();
  setPhase(Phase::idle);
  setPlaying(false);
  setTime(0);
  setLength(0);
}

void VideoModel::tap() {
  if (m_phase == Phase::ready) return toggle();
  // While loading, start() returns at once, so repeated taps do not fetch twice.
  if (m_photo) start(*m_photo);
}

void VideoModel::toggle() {
  if (m_phase != Phase::ready) return;
  if (m_playing)
    m_player->pause();
  else
    m_player->play();
}

void VideoModel::seekAt(double x, double width) {
  // With x 50, width 200 and length 120 this gives 0.25 and a target of 30. A width of 0 or an x
  // that is not finite means the start, and positions beyond the bar are clamped to its ends.
  double f = width > 0 && std::isfinite(x) ? x / width : 0;
  f = std::clamp(f, 0.0, 1.0);
  const double target = f * m_length;
  setTime(target);
  m_player->seek(target);
}

QString VideoModel::clock(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Far beyond any video; keeps the conversion defined.
  const qint64 whole = qint64(std::min(seconds, 1e15));
  // 65.9 seconds gives "1:05"; 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, "1:02:05".
  if (whole < 3600)
    return QString::asprintf("%d:%02d", int(whole / 60), int(whole % 60));
  return QString::asprintf("%lld:%02d:%02d", whole / 3600, int(whole / 60 % 60), int(whole % 60));
}

void VideoModel::setPhase(Phase phase) {
  if (phase == m_phase) return;
  // The badge depends on both phase and playing, so it is compared around the change: paused to
  // idle keeps "play" and emits no badgeChanged.
  const QString before = badge();
  m_phase = phase;
  emit phaseChanged();
  if (badge() != before) emit badgeChanged();
}

void VideoModel::setPlaying(bool on) {
  if (on == m_playing) return;
  const QString before = badge();
  m_playing = on;
  emit playingChanged();
  if (badge() != before) emit badgeChanged();
}

void VideoModel::setTime(double t) {
  if (t == m_time) return;
  // While the length is 0 the fraction stays 0, so the time can change without fractionChanged.
  const double before = fraction();
  m_time = t;
  emit timeChanged();
  if (fraction() != before) emit fractionChanged();
}

void VideoModel::setLength(double l) {
  if (l == m_length) return;
  const double before = fraction();
  m_length = l;
  emit lengthChanged();
  if (fraction() != before) emit fractionChanged();
}

}  // namespace pebra
