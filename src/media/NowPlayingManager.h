#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "media/NowPlayingInfo.h"

class QJsonObject;

namespace pebra {

namespace platform {
class StreamingChild;
}

// The one source of what the desktop plays and the one way to control it.
// It runs the media adapter ("pebra-media-adapter", beside the executable)
// as a child: once for the life of the process in stream mode, reading one
// JSON line per change, and once per snapshot or transport command.
// Lines that carry artwork are decoded on a worker thread, in order; what
// they say is applied on the main thread.
class NowPlayingManager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The now-playing service is made by the application.")
  Q_PROPERTY(pebra::NowPlayingInfo info READ info NOTIFY infoChanged)
  Q_PROPERTY(int trackChangeCounter READ trackChangeCounter NOTIFY trackChangeCounterChanged)
  Q_PROPERTY(bool shuffleOn READ shuffleOn NOTIFY shuffleOnChanged)
  Q_PROPERTY(int repeatMode READ repeatMode NOTIFY repeatModeChanged)

 public:
  // Uses the adapter beside the running executable.
  explicit NowPlayingManager(QObject* parent = nullptr);
  // Uses the given adapter program; empty or missing turns the service off.
  explicit NowPlayingManager(const QString& adapterProgram, QObject* parent = nullptr);
  ~NowPlayingManager() override;

  // The live manager, or null.
  static NowPlayingManager* shared();

  // Path of the adapter beside the running executable.
  static QString defaultAdapterProgram();

  const NowPlayingInfo& info() const { return m_info; }
  int trackChangeCounter() const { return m_trackChangeCounter; }
  bool shuffleOn() const { return m_shuffleOn; }
  // 0 off, 1 repeat, 2 repeat one.
  int repeatMode() const { return m_repeatMode; }

  // One-shot snapshot, applied like a stream line when it decodes.
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void playPause();
  Q_INVOKABLE void next();
  Q_INVOKABLE void previous();
  // Seeks to seconds, clamped to 0...duration.
  Q_INVOKABLE void seek(double seconds);
  Q_INVOKABLE void toggleShuffle();
  Q_INVOKABLE void cycleRepeat();
  // Sends a raw adapter command (the media widget's buttons).
  void runCommand(const QStringList& args);

  // The extrapolated playback position at the given moment, in seconds.
  double position(const QDateTime& at) const;
  Q_INVOKABLE double positionNow() const { return position(QDateTime::currentDateTimeUtc()); }

  // Ends the stream for good.
  void stop();

  Q_INVOKABLE static bool isBrowser(const QString& bundleID);

  // The "seek" argument for a target: whole microseconds, rounded half away
  // from zero, saturated to the 64-bit range; absent for NaN.
  static std::optional<qint64> microseconds(double seconds);

  // Lines at least this long are decoded off the main thread (shorter ones
  // too while a longer one is still being decoded, to keep the order).
  static constexpr qsizetype kInlineDecodeBytes = 64 * 1024;

  // Test hooks: scales every restart wait (1 = real seconds), and tells the
  // unscaled wait in seconds of the restart now pending (0 when none is).
  void setTimeScale(double scale) { m_timeScale = scale; }
  double pendingRestartDelay() const;

 signals:
  void infoChanged();
  void trackChangeCounterChanged();
  void shuffleOnChanged();
  void repeatModeChanged();

 private:
  struct Payload;

  void startStream();
  void consume(const QByteArray& bytes);
  void handleLine(const QByteArray& line);
  // Decodes outside the main thread when the bytes are long or a decoding
  // is under way, then applies what decodes; a stream line drops when its
  // stream has ended meanwhile.
  void decodeThenApply(const QByteArray& bytes, bool envelope);
  void applyPayload(const Payload& payload);
  void streamEnded();
  bool adapterAvailable() const;
  static bool decode(const QJsonObject& object, Payload& payload);
  // A stream line (an envelope) or a snapshot (a bare payload): what it
  // says, or none when it is dropped. Any thread.
  static std::optional<Payload> decodeLine(const QByteArray& line);
  static std::optional<Payload> decodeSnapshot(const QByteArray& bytes);

  QString m_program;
  NowPlayingInfo m_info;
  int m_trackChangeCounter = 0;
  bool m_shuffleOn = false;
  int m_repeatMode = 0;
  std::unique_ptr<platform::StreamingChild> m_process;
  std::unique_ptr<platform::StreamingChild> m_retired;  // told to end by stop()
  QByteArray m_buffer;
  bool m_discardingLine = false;
  bool m_stopping = false;
  double m_restartDelay = 2;
  QDateTime m_anchorDate;
  double m_anchorPosition = 0;
  QTimer m_restartTimer;
  double m_pendingDelay = 0;
  double m_timeScale = 1;
  // Decodings under way, and the stream they belong to.
  int m_decoding = 0;
  int m_streamGeneration = 0;
  QThreadPool m_decoder;  // one thread: lines are decoded in order

  static NowPlayingManager* s_shared;
};

}  // namespace pebra
