/*
 * Builds upload inputs in memory and on disk. A block from exifBlock() can go into jpegBytes() or
 * heicBytes() along with a picture from halves(), while videoFile() calls runTool() twice and
 * padVideo() can then enlarge the result. The helpers assert nothing: trouble shows as false or an
 * empty array, so the caller has to check.
 */
#pragma once

// Files to upload, made at test time: EXIF blocks through libexif, JPEG and
// HEIC pictures carrying them (HEIC through libheif's encoder), and videos
// through ffmpeg.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <cstring>
#include <libexif/exif-data.h>
#include <libheif/heif.h>
#include <memory>

#include "photos/PhotoUpload.h"
#include "support/TestEnv.h"

namespace pebra::test {

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty file give the same empty array.
inline QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "Exif\0\0" and TIFF data with DateTimeOriginal `date` (none when null) and
// Orientation `orientation` (none when 0), little-endian.
inline QByteArray exifBlock(const char* date, int orientation = 0) {
  ExifData* ed = exif_data_new();
  exif_data_set_byte_order(ed, EXIF_BYTE_ORDER_INTEL);
  if (date) {
    ExifEntry* e = exif_entry_new();
    // The entry joins its IFD before it is initialised, because libexif takes the byte order from
    // the ExifData above the entry and does nothing for an entry without a parent.
    exif_content_add_entry(ed->ifd[EXIF_IFD_EXIF], e);
    exif_entry_initialize(e, EXIF_TAG_DATE_TIME_ORIGINAL);
    // Initialising gives this tag 20 bytes. A date such as "2024:05:01 10:20:30" fills 19 of them,
    // and the limit of size - 1 keeps the last one NUL; a longer date is cut.
    std::memset(e->data, 0, e->size);
    std::memcpy(e->data, date, std::min<size_t>(std::strlen(date), e->size - 1));
    // The IFD holds its own reference, so this drops only the one from exif_entry_new().
    exif_entry_unref(e);
  }
  if (orientation) {
    ExifEntry* e = exif_entry_new();
    exif_content_add_entry(ed->ifd[EXIF_IFD_0], e);
    exif_entry_initialize(e, EXIF_TAG_ORIENTATION);
    exif_set_short(e->data, EXIF_BYTE_ORDER_INTEL, ExifShort(orientation));
    exif_entry_unref(e);
  }
  unsigned char* data = nullptr;
  unsigned int size = 0;
  exif_data_save_data(ed, &data, &size);
  QByteArray out(reinterpret_cast<const char*>(data), int(size));
  // libexif allocated this buffer for the caller, and out already has its own copy of the bytes.
  std::free(data);
  exif_data_unref(ed);
  return out;
}

// A picture `width` × `height`, red left and blue right, varied by `seed`.
inline QImage halves(int width, int height, int seed = 0) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  // The seed becomes the green part of the left half, so it repeats after 256: seeds 3 and 259
  // give the same picture. With an odd width the blue half takes the spare column, as 5 splits
  // into 2 and 3.
  painter.fillRect(0, 0, width / 2, height, QColor(255, seed % 256, 0));
  painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
  painter.end();
  return image;
}

inline QByteArray jpegBytes(const QImage& image, const QByteArray& exif = {}) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return exif.isEmpty() ? bytes : PhotoUpload::withExif(bytes, exif);
}

// HEIC bytes of `image`, with `exif` attached and the HEIF orientation
// `orientation` (1: none) written as its rotation boxes; empty when the
// encoder is missing.
inline QByteArray heicBytes(const QImage& source, const QByteArray& exif = {}, int orientation = 1) {
  // RGB888 stores three bytes a pixel in the order of libheif's interleaved RGB plane, so rows can
  // be copied as they are.
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  heif_context* ctx = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  QByteArray out;
  if (heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code == heif_error_Ok) {
    heif_encoder_set_lossy_quality(encoder, 80);
    heif_image* raw = nullptr;
    heif_image_create(image.width(), image.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &raw);
    heif_image_add_plane(raw, heif_channel_interleaved, image.width(), image.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(raw, heif_channel_interleaved, &stride);
    // Rows are copied one at a time because the two strides may differ: QImage pads a row of 5
    // pixels from 15 to 16 bytes, while libheif reports its own stride.
    for (int y = 0; y < image.height(); ++y)
      std::memcpy(plane + qsizetype(y) * stride, image.constScanLine(y), size_t(image.width()) * 3);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = heif_orientation(orientation);
    heif_image_handle* handle = nullptr;
    if (heif_context_encode_image(ctx, raw, encoder, options, &handle).code == heif_error_Ok) {
      if (!exif.isEmpty()) heif_context_add_exif_metadata(ctx, handle, exif.constData(), int(exif.size()));
      heif_writer writer{};
      writer.writer_api_version = 1;
      // The callback has no captures, as a C function pointer requires; it reaches out through the
      // user pointer given to heif_context_write().
      writer.write = [](heif_context*, const void* data, size_t size, void* user) -> heif_error {
        static_cast<QByteArray*>(user)->append(static_cast<const char*>(data), qsizetype(size));
        return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
      };
      heif_context_write(ctx, &writer, &out);
      // A handle exists only after a successful encode, so it is released inside this branch,
      // unlike the options, image and encoder.
      heif_image_handle_release(handle);
    }
    heif_encoding_options_free(options);
    heif_image_release(raw);
    heif_encoder_release(encoder);
  }
  heif_context_free(ctx);
  return out;
}

inline bool hasFfmpeg() {
  return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty();
}

inline bool runTool(const QString& program, const QStringList& args) {
  QProcess p;
  // With the null device as input, a tool that reads its standard input meets the end of the file
  // instead of waiting for keys.
  p.setStandardInputFile(QProcess::nullDevice());
  p.start(program, args);
  return p.waitForFinished(kPatienceMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A one-second MP4 of `width` × `height` turned `rotation` degrees for
// display, with the creation time `created` (ISO 8601) unless empty.
inline bool videoFile(const QString& path, int width, int height, int rotation = 0, const QString& created = {}) {
  const QString plain = path + QStringLiteral(".plain.mp4");
  QStringList make{"-v", "error", "-y", "-f", "lavfi", "-i",
                   QStringLiteral("testsrc=size=%1x%2:rate=5:duration=1").arg(width).arg(height), "-c:v", "mpeg4",
                   "-movflags", "+faststart", plain};
  if (!runTool("ffmpeg", make)) return false;
  // The second pass copies the encoded stream and only adds metadata, so the pictures are encoded
  // once. It reads the intermediate file beside path, which is removed whether or not this pass
  // succeeds.
  QStringList copy{"-v", "error", "-y", "-i", plain, "-c", "copy", "-movflags", "+faststart"};
  if (rotation) copy << "-metadata:s:v:0" << QStringLiteral("rotate=%1").arg(rotation);
  if (!created.isEmpty()) copy << "-metadata" << QStringLiteral("creation_time=") + created;
  copy << path;
  const bool ok = runTool("ffmpeg", copy);
  QFile::remove(plain);
  return ok;
}

// Grows an MP4 to `size` bytes with a trailing "free" box.
inline bool padVideo(const QString& path, qint64 size) {
  QFile f(path);
  if (!f.open(QIODevice::Append)) return false;
  // An MP4 box opens with a 4-byte size and a 4-byte type. Less than 8 bytes of padding cannot
  // hold that header, and more than 0xFFFFFFFF does not fit the size field; a file already at or
  // above size is refused too.
  const qint64 pad = size - f.size();
  if (pad < 8 || pad > 0xFFFFFFFFLL) return false;
  // The size is big-endian and counts the header itself: growing 1000 bytes to 5000 gives pad
  // 4000, written as 00 00 0f a0.
  const QByteArray head = QByteArray::fromHex(QByteArray::number(pad, 16).rightJustified(8, '0')) + "free";
  if (f.write(head) != 8) return false;
  // Stretching the file supplies the rest of the box, 3992 bytes in that example, so the box ends
  // exactly where the file does.
  return f.resize(size);
}

}  // namespace pebra::test
