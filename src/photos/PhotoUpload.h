#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUrl>
#include <exception>
#include <optional>

namespace pebra {

namespace platform {
class VideoTools;
}

// Stateless helpers that prepare one local file for the chunked upload: the
// accepted types, size, fingerprint, capture date, the JPEG copy of a HEIC
// or HEIF image, one piece, and a small JPEG thumbnail. Nothing here talks
// to the network. Only regular files are measured and read: a FIFO or a
// device fails and never blocks. Any thread, unless said otherwise.
struct PhotoUpload {
  static constexpr qint64 kPieceBytes = 18874368;  // 18 MiB
  static constexpr qint64 kHashBlock = 4194304;    // 4 MiB
  static constexpr int kJpegQuality = 90;          // the HEIC/HEIF copy
  static constexpr int kThumbnailPixels = 480;
  static constexpr int kThumbnailQuality = 70;
  static constexpr double kFrameSeconds = 0.5;

  // Why a helper failed: a system error (errno), a source that cannot be
  // read as expected (also a short piece or a file that is not a regular
  // one), or a JPEG that could not be written.
  struct Error : std::exception {
    enum class Code { system, corruptFile, writeUnknown };
    Code code = Code::system;
    int number = 0;  // errno for system
    Error(Code c, int n = 0) : code(c), number(n) {}
    const char* what() const noexcept override;
  };

  // Lower-cased extension (no dot) to the MIME type sent to the server.
  static const QHash<QString, QString>& mimes();
  // The MIME type of a path or address by its lower-cased extension; empty
  // when it is not uploadable.
  static QString mimeOf(const QString& path);
  static QString mimeOf(const QUrl& url) { return mimeOf(url.path()); }
  static bool isHeif(const QString& path);

  // Byte size of a regular file. Throws.
  static qint64 size(const QString& path);
  // SHA-256 of the file's bytes, 64 lower-case hexadecimal digits, read
  // 4 MiB at a time. Throws.
  static QString hash(const QString& path);
  // When the picture or video was taken: a video's creation time, an
  // image's EXIF original date (local wall-clock time), else the
  // modification time, else now. Never fails; blocks up to the video
  // tool's bound.
  static QDateTime taken(const QString& path, platform::VideoTools& videos);
  // A new JPEG copy of a HEIC or HEIF image in the temporary folder
  // ("pebra-<UUID>.jpg", mode 0600, made exclusively): upright, quality 90,
  // with the source's EXIF block (orientation 1). The caller deletes it with
  // discard(); copies still there at exit are deleted then. Throws.
  static QString jpeg(const QString& from);
  // Deletes a copy made by jpeg(); errors are ignored.
  static void discard(const QString& copy);
  // Piece `index` (from 0) of a file of `size` bytes: 18 MiB, the last one
  // the rest. Throws corruptFile when the file no longer has those bytes.
  static QByteArray piece(qint64 index, const QString& path, qint64 size);
  // A JPEG (quality 70) of the picture upright within 480 × 480: an image
  // through the photos' decoder, a video's frame at 0.5 s. None when it
  // cannot be made.
  static std::optional<QByteArray> thumbnail(const QString& path, bool video, platform::VideoTools& videos);

  // The original date-time of EXIF data (a JPEG file's start, or an EXIF
  // block with or without its "Exif\0\0" header), as local wall-clock time;
  // none when absent, not text or not "yyyy:MM:dd HH:mm:ss".
  static std::optional<QDateTime> exifDate(const QByteArray& data);
  // An EXIF block ("Exif\0\0" and the TIFF data) with its orientation set to
  // 1, ready for a JPEG's APP1 segment; none when it does not load or would
  // not fit one segment.
  static std::optional<QByteArray> uprightExif(const QByteArray& block);
  // JPEG bytes with an APP1 segment holding `exif` right after the SOI
  // marker; the bytes unchanged when they do not start with SOI.
  static QByteArray withExif(const QByteArray& jpeg, const QByteArray& exif);
};

}  // namespace pebra
