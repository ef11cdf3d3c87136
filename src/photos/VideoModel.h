#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>
#include <memory>
#include <optional>

#include "photos/DrivePhoto.h"

namespace pebra {

class PhotoDrive;
class PhotoTask;

namespace platform {
class VideoPlayer;
}

// Playback of one photo-server video at a time on one player: the file
// fetched through the photo client, the player's observers (time every
// 0.2 s, item status, playing, end), and what the stage shows of it.
// Main thread only. QML: VideoModel, one per video stage.
class VideoModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // "idle", "loading", "ready" or "failed".
  Q_PROPERTY(QString phase READ phaseRaw NOTIFY phaseChanged)
  Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
  Q_PROPERTY(double time READ time NOTIFY timeChanged)
  Q_PROPERTY(double length READ length NOTIFY lengthChanged)
  Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)
  // The client it asks (a PhotoDrive); the shared one while null.
  Q_PROPERTY(QObject* drive READ driveObject WRITE setDriveObject NOTIFY driveChanged)
  // The item of the stage (a DrivePhoto); another id stops playback.
  Q_PROPERTY(QVariant photo READ photoValue WRITE setPhotoValue NOTIFY photoChanged)
  // Where the pictures go (a QML VideoOutput).
  Q_PROPERTY(QObject* output READ output WRITE setOutput NOTIFY outputChanged)
  // The mark over the picture: "" (none, while playing and ready),
  // "failed", "loading" or "play".
  Q_PROPERTY(QString badge READ badge NOTIFY badgeChanged)
  Q_PROPERTY(QString timeText READ timeText NOTIFY timeChanged)
  Q_PROPERTY(QString lengthText READ lengthText NOTIFY lengthChanged)
  // time / length, at most 1; 0 while the length is 0.
  Q_PROPERTY(double fraction READ fraction NOTIFY fractionChanged)

 public:
  enum class Phase { idle, loading, ready, failed };
  static constexpr int kTickMs = 200;

  // On a player of platform::Players.
  explicit VideoModel(QObject* parent = nullptr);
  // On the test's player and client.
  VideoModel(std::unique_ptr<platform::VideoPlayer> player, PhotoDrive* drive, QObject* parent = nullptr);
  // Deletes the file it holds; playback simply ends with the player.
  ~VideoModel() override;

  Phase phase() const { return m_phase; }
  QString phaseRaw() const;
  bool playing() const { return m_playing; }
  double time() const { return m_time; }
  double length() const { return m_length; }
  bool muted() const { return m_muted; }
  void setMuted(bool muted);
  QObject* driveObject() const;
  void setDriveObject(QObject* drive);
  QVariant photoValue() const;
  void setPhotoValue(const QVariant& value);
  QObject* output() const { return m_output; }
  void setOutput(QObject* output);
  QString badge() const;
  QString timeText() const { return clock(m_time); }
  QString lengthText() const { return clock(m_length); }
  double fraction() const;
  platform::VideoPlayer& player() { return *m_player; }
  // The fetched file being played, if any.
  const QString& file() const { return m_file; }

  // Fetches the item and plays it; only while idle or failed.
  void start(const DrivePhoto& photo);
  // Drops the item, its file and the observers: idle, not playing, time and
  // length 0; `muted` stays.
  Q_INVOKABLE void stop();
  // A tap on the stage: pause or play once ready, else start the stage's
  // item (a retry after a failure; nothing while loading).
  Q_INVOKABLE void tap();
  // The play and pause control.
  Q_INVOKABLE void toggle();
  // The seek bar at `x` of its `width`: the time at once, then the player.
  Q_INVOKABLE void seekAt(double x, double width);

  // "m:ss" below an hour, else "h:mm:ss", of the whole seconds; a value that
  // is negative or not finite counts as 0.
  static QString clock(double seconds);

 signals:
  void phaseChanged();
  void playingChanged();
  void timeChanged();
  void lengthChanged();
  void mutedChanged();
  void driveChanged();
  void photoChanged();
  void outputChanged();
  void badgeChanged();
  void fractionChanged();

 private:
  PhotoDrive& drive() const;
  void arrived(const std::optional<QString>& file);
  void release();
  void setPhase(Phase phase);
  void setPlaying(bool on);
  void setTime(double t);
  void setLength(double l);

  std::unique_ptr<platform::VideoPlayer> m_player;
  QPointer<PhotoDrive> m_drive;
  QPointer<QObject> m_output;
  std::optional<DrivePhoto> m_photo;
  Phase m_phase = Phase::idle;
  bool m_playing = false;
  double m_time = 0;
  double m_length = 0;
  bool m_muted = false;
  QString m_file;
  std::shared_ptr<PhotoTask> m_fetch;
  // The player's observers: time, item status and playing, end.
  QMetaObject::Connection m_ticker;
  QList<QMetaObject::Connection> m_watches;
  QMetaObject::Connection m_ended;
};

}  // namespace pebra
