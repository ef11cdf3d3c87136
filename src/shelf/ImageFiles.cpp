/*
 * Loads pictures into QImage and writes them out again, using libheif for HEIF and Qt's image
 * readers and writers for the rest. read() picks the path by the file's extension, decode() by the
 * leading bytes, and both return the picture with its stored orientation applied. Failure shows as
 * a null image or false, and no state is kept between calls.
 */
#include "shelf/ImageFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstring>
#include <libheif/heif.h>
#include <memory>

namespace pebra::imageFiles {

namespace {

// Shared by the JPEG and HEIF writers, which both take a scale of 0 to 100; PNG is written without
// it.
constexpr int kQuality = 90;

// These deleters hand libheif objects back on each return path; unique_ptr does not call them for
// null.
struct FreeContext {
  void operator()(heif_context* p) const { heif_context_free(p); }
};
struct FreeHandle {
  void operator()(heif_image_handle* p) const { heif_image_handle_release(p); }
};
struct FreeImage {
  void operator()(heif_image* p) const { heif_image_release(p); }
};
struct FreeEncoder {
  void operator()(heif_encoder* p) const { heif_encoder_release(p); }
};
using Context = std::unique_ptr<heif_context, FreeContext>;
using Handle = std::unique_ptr<heif_image_handle, FreeHandle>;
using Image = std::unique_ptr<heif_image, FreeImage>;
using Encoder = std::unique_ptr<heif_encoder, FreeEncoder>;

// Takes what follows the last dot of the whole path: "a/b.HEIC" gives "heic", while "/x.y/photo"
// gives "y/photo" and does not match.
bool isHeif(const QString& path) {
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  const QString ext = dot < 0 ? QString() : path.mid(dot + 1).toLower();
  return ext == QLatin1String("heic") || ext == QLatin1String("heif");
}

// The primary image of HEIF bytes, with the file's rotation and mirroring
// applied by the decoder; null when they do not decode.
QImage decodeHeif(const QByteArray& bytes) {
  Context ctx(heif_context_alloc());
  if (!ctx) return {};
  // libheif reads from the caller's buffer in place, so `bytes` must stay alive and unchanged as
  // long as ctx.
  if (heif_context_read_from_memory_without_copy(ctx.get(), bytes.constData(), size_t(bytes.size()), nullptr).code !=
      heif_error_Ok)
    return {};
  heif_image_handle* h = nullptr;
  if (heif_context_get_primary_image_handle(ctx.get(), &h).code != heif_error_Ok) return {};
  Handle handle(h);
  heif_image* decoded = nullptr;
  // Asking for interleaved RGBA fixes the layout at four bytes per pixel, whatever the file
  // stores, to match Format_RGBA8888 below.
  if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
      heif_error_Ok)
    return {};
  Image image(decoded);
  // The size comes from the decoded image because a rotation may have swapped the sides.
  const int w = heif_image_get_width(decoded, heif_channel_interleaved);
  const int h2 = heif_image_get_height(decoded, heif_channel_interleaved);
  int stride = 0;
  const uint8_t* data = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  if (!data || w <= 0 || h2 <= 0) return {};
  QImage out(w, h2, QImage::Format_RGBA8888);
  if (out.isNull()) return {};
  // Rows may be padded, so each is copied alone by its pixel bytes. The copy also lets the result
  // outlive the libheif image, and the wide multiplication keeps large offsets from overflowing an
  // int.
  for (int y = 0; y < h2; ++y) std::memcpy(out.scanLine(y), data + qsizetype(y) * stride, size_t(w) * 4);
  return out;
}

// The first 64 bytes at most are looked at. A kind of HEIF that libheif does not support gives
// false and goes to Qt's reader.
bool heifBytes(const QByteArray& bytes) {
  return heif_check_filetype(reinterpret_cast<const uint8_t*>(bytes.constData()), int(qMin<qsizetype>(bytes.size(), 64))) ==
         heif_filetype_yes_supported;
}

// Scales so that the longer side is at most `pixels`; never enlarges.
QSize within(QSize size, int pixels) {
  // A limit of 0 or less means no limit. With 1000, 4000x3000 becomes 1000x750.
  if (pixels <= 0 || size.isEmpty() || std::max(size.width(), size.height()) <= pixels) return size;
  // A very thin picture could round down to nothing: 5000x2 within 100 gives 100x0, raised here to
  // 100x1.
  return size.scaled(pixels, pixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Called by libheif with the pointer given to heif_context_write, which must be a QIODevice
// pointer for this cast to hold. A short write counts as an error.
heif_error writeToDevice(heif_context*, const void* data, size_t size, void* userdata) {
  auto* out = static_cast<QIODevice*>(userdata);
  if (out->write(static_cast<const char*>(data), qint64(size)) != qint64(size))
    return {heif_error_Encoding_error, heif_suberror_Cannot_write_output_data, "write failed"};
  return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

bool writeHeif(const QImage& source, QIODevice& out) {
  const bool alpha = source.hasAlphaChannel();
  // The conversion fixes the bytes per pixel, four with alpha and three without, that the plane
  // and the row copy below rely on.
  const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  if (image.isNull()) return false;
  Context ctx(heif_context_alloc());
  if (!ctx) return false;
  heif_encoder* e = nullptr;
  // Fails when the installed libheif has no HEVC encoder, so HEIC output depends on the system.
  if (heif_context_get_encoder_for_format(ctx.get(), heif_compression_HEVC, &e).code != heif_error_Ok) return false;
  Encoder encoder(e);
  heif_encoder_set_lossy_quality(encoder.get(), kQuality);
  heif_image* raw = nullptr;
  if (heif_image_create(image.width(), image.height(), heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &raw)
          .code != heif_error_Ok)
    return false;
  Image plane(raw);
  if (heif_image_add_plane(raw, heif_channel_interleaved, image.width(), image.height(), 8).code != heif_error_Ok)
    return false;
  int stride = 0;
  uint8_t* data = heif_image_get_plane(raw, heif_channel_interleaved, &stride);
  if (!data) return false;
  const size_t row = size_t(image.width()) * (alpha ? 4 : 3);
  // The two row lengths can differ: QImage pads rows to four bytes, so five RGB pixels fill 15
  // bytes of a 16-byte row.
  for (int y = 0; y < image.height(); ++y) std::memcpy(data + qsizetype(y) * stride, image.constScanLine(y), row);
  if (heif_context_encode_image(ctx.get(), raw, encoder.get(), nullptr, nullptr).code != heif_error_Ok) return false;
  heif_writer writer{};
  writer.writer_api_version = 1;
  writer.write = writeToDevice;
  return heif_context_write(ctx.get(), &writer, &out).code == heif_error_Ok;
}

}  // namespace

QImage read(const QString& path) {
  if (isHeif(path)) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return decodeHeif(file.readAll());
  }
  QImageReader reader(path);
  // Applies the orientation stored in the file; without it a photo taken sideways would stay on
  // its side.
  reader.setAutoTransform(true);
  return reader.read();
}

// HEIF is decoded in full and then shrunk, while Qt formats that report their size are shrunk
// during reading.
QImage decode(const QByteArray& bytes, int pixels) {
  if (bytes.isEmpty()) return {};
  if (heifBytes(bytes)) {
    const QImage full = decodeHeif(bytes);
    const QSize size = within(full.size(), pixels);
    if (full.isNull() || size == full.size()) return full;
    return full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  // The stored size, before the orientation turns it: its longer side is
  // the picture's longer side either way.
  const QSize stored = reader.size();
  if (stored.isValid()) {
    // The scaled size is meant for the picture before it is turned: 4000x3000 with a limit of 1000
    // is read as 1000x750 and, after a quarter turn, returned as 750x1000.
    const QSize size = within(stored, pixels);
    if (size != stored) reader.setScaledSize(size);
    return reader.read();
  }
  // Reached when the format cannot tell its size beforehand, so the picture is read whole and
  // shrunk afterwards.
  const QImage full = reader.read();
  const QSize size = within(full.size(), pixels);
  if (full.isNull() || size == full.size()) return full;
  return full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// `out` must already be open for writing, as the HEIF path writes straight to it. After false it
// may hold part of the data.
bool write(const QImage& image, ConvertFormat format, QIODevice& out) {
  if (image.isNull()) return false;
  switch (format) {
    case ConvertFormat::heic: return writeHeif(image, out);
    case ConvertFormat::png: {
      QImageWriter writer(&out, "png");
      return writer.write(image);
    }
    case ConvertFormat::jpg: {
      QImageWriter writer(&out, "jpeg");
      writer.setQuality(kQuality);
      return writer.write(image);
    }
  }
  return false;
}

}  // namespace pebra::imageFiles
