/*
 * Reads a video's creation time and single frames by running ffprobe and ffmpeg as child
 * processes. Both calls build an argument list and pass it to run(), which collects standard
 * output under a size cap and a time limit. The text then goes through parseCreationTime() and the
 * picture through QImage's PNG reader. A failure at any step comes back as none or a null image,
 * without a reason.
 */
#include "platform/VideoTools.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeZone>

namespace pebra::platform {

namespace {

QString input(const QString& path) { return QStringLiteral("file:") + QFileInfo(path).absoluteFilePath(); }

}  // namespace

std::optional<QByteArray> FfmpegVideoTools::run(const QString& program, const QStringList& args, qint64 cap) {
  QProcess process;
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(program, args, QIODevice::ReadOnly);
  if (!process.waitForStarted(kTimeoutMs)) return std::nullopt;
  // The limit for the run starts here; waiting for the start has its own, so a call can take
  // longer than one kTimeoutMs.
  const QDeadlineTimer deadline(kTimeoutMs);
  QByteArray out;
  bool good = true;
  while (true) {
    // One byte beyond the cap is enough to tell that there is too much: with a cap of 65536 and
    // 65000 bytes held, this asks for at most 537.
    out += process.read(cap + 1 - out.size());
    if (out.size() > cap) {
      good = false;
      break;
    }
    if (process.state() == QProcess::NotRunning) break;
    if (deadline.hasExpired()) {
      good = false;
      break;
    }
    const int left = int(std::max<qint64>(1, deadline.remainingTime()));
    // False also when the output closed before the exit.
    if (!process.waitForReadyRead(left) && process.state() != QProcess::NotRunning) process.waitForFinished(left);
  }
  // Still running here means that a limit was passed. The wait after the kill lets the process be
  // reaped before QProcess is destroyed.
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(kTimeoutMs);
    return std::nullopt;
  }
  // Fetches what arrived between the last read and the exit.
  out += process.read(cap + 1 - out.size());
  if (!good || out.size() > cap || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return std::nullopt;
  return out;
}

// "2023-07-14T18:30:05.25+02:00" gives an offset of 7200 s and 250 ms, hence 16:30:05.250 UTC. A
// missing zone counts as UTC.
std::optional<QDateTime> FfmpegVideoTools::parseCreationTime(const QByteArray& printed) {
  // One line: the date, "T", the time with optional fraction, and a zone.
  static const QRegularExpression shape(QStringLiteral(
      "^([0-9]{4}-[0-9]{2}-[0-9]{2})[T ]([0-9]{2}:[0-9]{2}:[0-9]{2})(\\.[0-9]{1,9})?(Z|[+-][0-9]{2}:?[0-9]{2})?$"));
  const QString text = QString::fromUtf8(printed).trimmed();
  const QRegularExpressionMatch m = shape.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const QDate date = QDate::fromString(m.captured(1), Qt::ISODate);
  const QTime time = QTime::fromString(m.captured(2), Qt::ISODate);
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  int offset = 0;
  const QString zone = m.captured(4);
  if (!zone.isEmpty() && zone != QLatin1String("Z")) {
    const QString digits = zone.mid(1).remove(QLatin1Char(':'));
    const int hours = digits.left(2).toInt();
    const int minutes = digits.mid(2).toInt();
    if (hours > 18 || minutes > 59) return std::nullopt;
    offset = (hours * 60 + minutes) * 60 * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
  }
  QDateTime out(date, time, QTimeZone(offset));
  const QString fraction = m.captured(3);
  // Padded on the right, since ".5" is 500 ms and not 5; digits after the third are cut off.
  if (!fraction.isEmpty()) out = out.addMSecs(QStringView(fraction).mid(1).left(3).toString().leftJustified(3, '0').toInt());
  if (!out.isValid()) return std::nullopt;
  return out.toUTC();
}

std::optional<QDateTime> FfmpegVideoTools::creationTime(const QString& path) {
  const auto out = run(m_ffprobe,
                       {QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-show_entries"),
                        QStringLiteral("format_tags=creation_time"), QStringLiteral("-of"),
                        QStringLiteral("default=noprint_wrappers=1:nokey=1"), input(path)},
                       kTextCap);
  if (!out) return std::nullopt;
  return parseCreationTime(*out);
}

QImage FfmpegVideoTools::frame(const QString& path, double seconds, int pixels) {
  // The box is never larger than the source: with 1000 pixels, 4000x3000 becomes 1000x750, while
  // 300x200 stays as it is.
  const QString fit = QStringLiteral("scale=w='min(%1,iw)':h='min(%1,ih)':force_original_aspect_ratio=decrease")
                          .arg(pixels);
  const auto out = run(m_ffmpeg,
                       {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"),
                        QStringLiteral("-ss"), QString::number(seconds), QStringLiteral("-i"), input(path),
                        QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-vf"), fit,
                        QStringLiteral("-f"), QStringLiteral("image2pipe"), QStringLiteral("-c:v"),
                        QStringLiteral("png"), QStringLiteral("pipe:1")},
                       kFrameCap);
  // A run can exit with 0 and still print nothing, for instance when `seconds` lies past the end.
  if (!out || out->isEmpty()) return {};
  QImage image = QImage::fromData(*out, "PNG");
  if (image.isNull()) return {};
  if (image.width() > pixels || image.height() > pixels)
    image = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return image;
}

}  // namespace pebra::platform
