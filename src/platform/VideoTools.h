#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// What the uploads read of a video file: its creation time and one frame.
// The calls block (each bounded) and are made off the main thread.
class VideoTools {
 public:
  virtual ~VideoTools() = default;
  // The container's creation time; none when absent, unreadable or when
  // the tool is missing.
  virtual std::optional<QDateTime> creationTime(const QString& path) = 0;
  // The frame at `seconds` from the start, upright (the stream's rotation
  // applied), scaled down (never up) to fit `pixels` by `pixels`; null when
  // there is none.
  virtual QImage frame(const QString& path, double seconds, int pixels) = 0;
};

// ffprobe and ffmpeg, started with an argument list (no shell) on the input
// "file:" + absolute path, so that no name is read as a protocol or an
// option; standard input closed, output capped, 20 s bound.
class FfmpegVideoTools : public VideoTools {
 public:
  static constexpr int kTimeoutMs = 20 * 1000;
  static constexpr qint64 kTextCap = 64 * 1024;
  static constexpr qint64 kFrameCap = 32LL << 20;

  explicit FfmpegVideoTools(QString ffprobe = QStringLiteral("ffprobe"), QString ffmpeg = QStringLiteral("ffmpeg"))
      : m_ffprobe(std::move(ffprobe)), m_ffmpeg(std::move(ffmpeg)) {}

  std::optional<QDateTime> creationTime(const QString& path) override;
  QImage frame(const QString& path, double seconds, int pixels) override;

  // ffprobe's printed creation_time ("2023-07-14T18:30:05.000000Z"): an
  // ISO 8601 date and time; none for anything else.
  static std::optional<QDateTime> parseCreationTime(const QByteArray& printed);
  // Runs a program: its standard output when it exits with 0 within the
  // bound and prints at most `cap` bytes, else none.
  static std::optional<QByteArray> run(const QString& program, const QStringList& args, qint64 cap);

 private:
  QString m_ffprobe;
  QString m_ffmpeg;
};

using Videos = Facility<VideoTools, FfmpegVideoTools>;

}  // namespace pebra::platform
