#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include "support/UploadFiles.h"

namespace pebra::test {

// An MP4 made by ffmpeg (H.264 test pattern, AAC tone) of `seconds`, 160 ×
// 120 at 25 frames a second; empty when ffmpeg is missing or fails. Made
// once per length and program run.
inline QByteArray testClip(int seconds = 3) {
  static QHash<int, QByteArray> made;
  if (made.contains(seconds)) return made.value(seconds);
  QTemporaryDir dir;
  if (!hasFfmpeg() || !dir.isValid()) return {};
  const QString out = dir.filePath(QStringLiteral("clip.mp4"));
  const QString length = QString::number(seconds);
  if (!runTool("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                          "testsrc=size=160x120:rate=25:duration=" + length, "-f", "lavfi", "-i",
                          "sine=frequency=440:duration=" + length, "-c:v", "libx264", "-pix_fmt", "yuv420p",
                          "-c:a", "aac", "-shortest", "-movflags", "+faststart", out}))
    return {};
  QFile f(out);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return made[seconds] = f.readAll();
}

}  // namespace pebra::test
