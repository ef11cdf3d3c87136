/*
 * Wraps a QMediaPlayer and its audio output behind the VideoPlayer interface. The constructor
 * turns the player's signals into the interface's own and folds the media states into ready and
 * failed. Repeats are filtered against m_status and m_playing, and the tick timer follows
 * m_playing together with the wanted interval.
 */
#include "platform/VideoPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <cmath>
#include <limits>

namespace pebra::platform {

namespace {

class QtVideoPlayer : public VideoPlayer {
 public:
  QtVideoPlayer() {
    m_player.setAudioOutput(&m_audio);
    m_ticks.setTimerType(Qt::PreciseTimer);
    connect(&m_ticks, &QTimer::timeout, this, &VideoPlayer::ticked);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
      switch (s) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia:
          setStatus(Status::ready);
          break;
        case QMediaPlayer::EndOfMedia:
          // The status is left alone, so a ready item stays ready at its end.
          emit ended();
          break;
        case QMediaPlayer::InvalidMedia:
          setStatus(Status::failed);
          break;
        default:
          break;
      }
    });
    connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e) {
      if (e != QMediaPlayer::NoError && !m_player.source().isEmpty()) setStatus(Status::failed);
    });
    connect(&m_player, &QMediaPlayer::durationChanged, this, [this] {
      // Sent directly, because setStatus() would swallow the repeated ready; listeners can then
      // read the new duration().
      if (m_status == Status::ready) emit statusChanged(m_status);
    });
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
      const bool now = state == QMediaPlayer::PlayingState;
      if (now == m_playing) return;
      m_playing = now;
      runTicks();
      emit playingChanged(now);
    });
  }

  // Members are destroyed after this body, m_ticks before m_player, so a signal from the dying
  // player must not reach the lambdas any more.
  ~QtVideoPlayer() override { m_player.disconnect(this); }

  void setItem(const QUrl& file) override {
    // Reset without a signal, and before setSource(), whose signals may already bring the new
    // item's status.
    m_status = Status::unknown;
    m_player.setSource(file);
    // No multimedia backend at all.
    if (!file.isEmpty() && !m_player.isAvailable())
      QTimer::singleShot(0, this, [this, file] {
        // By now another item may be set, and the failure belongs to the old one.
        if (m_player.source() == file) setStatus(Status::failed);
      });
  }
  void play() override { m_player.play(); }
  void pause() override { m_player.pause(); }
  // Rounded to the nearest millisecond: 1.2346 s becomes 1235.
  void seek(double seconds) override { m_player.setPosition(qint64(std::llround(seconds * 1000))); }
  void setMuted(bool muted) override { m_audio.setMuted(muted); }
  void setOutput(QObject* output) override { m_player.setVideoOutput(output); }
  void setTicks(int ms) override {
    m_tickMs = ms;
    runTicks();
  }

  double time() const override { return double(m_player.position()) / 1000.0; }
  double duration() const override {
    const qint64 ms = m_player.duration();
    return ms > 0 ? double(ms) / 1000.0 : std::numeric_limits<double>::quiet_NaN();
  }
  bool playing() const override { return m_playing; }

 private:
  void setStatus(Status s) {
    if (s == m_status) return;
    m_status = s;
    emit statusChanged(s);
  }
  void runTicks() {
    // Starting a running timer restarts it, so a new interval counts at once.
    if (m_playing && m_tickMs > 0)
      m_ticks.start(m_tickMs);
    else
      m_ticks.stop();
  }

  QAudioOutput m_audio;
  QMediaPlayer m_player;
  QTimer m_ticks;
  int m_tickMs = 0;
  Status m_status = Status::unknown;
  bool m_playing = false;
};

}  // namespace

std::unique_ptr<VideoPlayer> QtVideoPlayers::make() { return std::make_unique<QtVideoPlayer>(); }

}  // namespace pebra::platform
