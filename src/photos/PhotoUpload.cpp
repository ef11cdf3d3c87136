/*
 * Reads a local file and derives from its bytes what an upload needs. hash() walks the whole file
 * and piece() reads one range; taken() picks the video tool or the EXIF parser by extension and
 * falls back to the modification time. jpeg() chains the steps for a HEIF image: decode, encode,
 * then heifExif(), uprightExif() and withExif() to carry the metadata over. Its copies are listed
 * in a set guarded by a mutex, the one mutable state shared between calls; discard() takes them
 * out and process exit deletes the rest.
 */
#include "photos/PhotoUpload.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMutex>
#include <QSet>
#include <QUuid>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libexif/exif-data.h>
#include <libheif/heif.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/VideoTools.h"
#include "shelf/ImageFiles.h"

namespace pebra {

namespace {

using Code = PhotoUpload::Error::Code;

constexpr qint64 kExifHead = 1 << 20;        // where a JPEG's EXIF segment is looked for
constexpr qint64 kHeifLimit = 512LL << 20;  // the largest picture converted or shrunk
// The segment's two-byte length field counts itself, so 65535 - 2 = 65533 bytes are left.
constexpr int kSegmentLimit = 65533;         // the payload of one JPEG segment

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// A regular file open for reading; closed with the object.
class Reader {
 public:
  explicit Reader(const QString& path) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    m_fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) throw PhotoUpload::Error(Code::system, errno);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
      // close() may overwrite errno, so it is saved first. The destructor does not run when a
      // constructor throws, which is why the descriptor is closed by hand here.
      const int e = errno;
      ::close(m_fd);
      throw PhotoUpload::Error(Code::system, e);
    }
    if (!S_ISREG(st.st_mode)) {
      ::close(m_fd);
      throw PhotoUpload::Error(Code::corruptFile);
    }
    m_size = st.st_size;
  }
  ~Reader() { ::close(m_fd); }
  // A copy would close the same descriptor twice.
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  int fd() const { return m_fd; }
  qint64 size() const { return m_size; }

  // Up to `length` bytes from `offset` (from the current position when
  // negative); fewer only at the end of the file.
  qint64 read(char* into, qint64 length, qint64 offset = -1) {
    // One system call may return fewer bytes than asked, so the loop goes on until `length` or the
    // end of the file. read() advances the file position, which hash() relies on; pread() leaves
    // it alone.
    qint64 got = 0;
    while (got < length) {
      const ssize_t n = offset < 0 ? ::read(m_fd, into + got, size_t(length - got))
                                   : ::pread(m_fd, into + got, size_t(length - got), off_t(offset + got));
      if (n < 0) {
        if (errno == EINTR) continue;
        throw PhotoUpload::Error(Code::system, errno);
      }
      if (n == 0) break;
      got += n;
    }
    return got;
  }

 private:
  int m_fd = -1;
  qint64 m_size = 0;
};

// The copies made by jpeg() and not yet discarded: deleted at exit.
struct Copies {
  QMutex mutex;
  QSet<QByteArray> paths;
  // Runs at exit through the static in copies(), which is built when that function is first
  // called.
  ~Copies() {
    for (const QByteArray& p : std::as_const(paths)) ::unlink(p.constData());
  }
};

Copies& copies() {
  static Copies c;
  return c;
}

struct ExifFree {
  void operator()(ExifData* d) const { exif_data_unref(d); }
};
using Exif = std::unique_ptr<ExifData, ExifFree>;

Exif loadExif(const QByteArray& data) {
  if (data.isEmpty() || data.size() > kExifHead) return {};
  Exif ed(exif_data_new());
  if (!ed) return {};
  // Read as stored: nothing added, fixed or dropped.
  exif_data_unset_option(ed.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  exif_data_unset_option(ed.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  // Reports no result: data that cannot be parsed leaves an object without entries, not a null
  // one. Callers therefore have to look for the entries they need.
  exif_data_load_data(ed.get(), reinterpret_cast<const unsigned char*>(data.constData()), unsigned(data.size()));
  return ed;
}

struct HeifContextFree {
  void operator()(heif_context* p) const { heif_context_free(p); }
};
struct HeifHandleFree {
  void operator()(heif_image_handle* p) const { heif_image_handle_release(p); }
};

// The EXIF block of HEIF bytes as "Exif\0\0" and the TIFF data; none when
// the primary image has none.
std::optional<QByteArray> heifExif(const QByteArray& bytes) {
  // The context reads from `bytes` without copying, so `bytes` must outlive it. The handle is
  // declared later and so is released first.
  std::unique_ptr<heif_context, HeifContextFree> ctx(heif_context_alloc());
  if (!ctx || heif_context_read_from_memory_without_copy(ctx.get(), bytes.constData(), size_t(bytes.size()), nullptr)
                      .code != heif_error_Ok)
    return std::nullopt;
  heif_image_handle* raw = nullptr;
  if (heif_context_get_primary_image_handle(ctx.get(), &raw).code != heif_error_Ok) return std::nullopt;
  std::unique_ptr<heif_image_handle, HeifHandleFree> handle(raw);
  heif_item_id id = 0;
  if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) < 1) return std::nullopt;
  const size_t size = heif_image_handle_get_metadata_size(handle.get(), id);
  // A block under 4 bytes has no room for the offset field; the check also keeps `size - 4` below
  // from wrapping around.
  if (size < 4 || size > size_t(kExifHead)) return std::nullopt;
  QByteArray block(qsizetype(size), Qt::Uninitialized);
  if (heif_image_handle_get_metadata(handle.get(), id, block.data()).code != heif_error_Ok) return std::nullopt;
  // Four bytes give the offset of the TIFF header after them.
  const auto* b = reinterpret_cast<const uchar*>(block.constData());
  // Big-endian. With 00 00 00 06 the offset is 6, so the TIFF data starts at byte 4 + 6 = 10 and
  // the bytes before it give way to a fresh header. An offset past the end of the block is
  // refused.
  const quint64 offset = (quint64(b[0]) << 24) | (quint64(b[1]) << 16) | (quint64(b[2]) << 8) | quint64(b[3]);
  if (offset > quint64(size) - 4) return std::nullopt;
  return QByteArray("Exif\0\0", 6) + block.mid(qsizetype(4 + offset));
}

bool heifBytes(const QByteArray& bytes) {
  return heif_check_filetype(reinterpret_cast<const uint8_t*>(bytes.constData()),
                             int(std::min<qsizetype>(bytes.size(), 64))) == heif_filetype_yes_supported;
}

std::optional<QDateTime> imageDate(const QString& path) {
  try {
    Reader reader(path);
    const qint64 size = reader.size();
    QByteArray head(qsizetype(std::min(size, kExifHead)), Qt::Uninitialized);
    // Cuts off the uninitialized tail if the file shrank after it was opened.
    head.resize(qsizetype(reader.read(head.data(), head.size(), 0)));
    // HEIF metadata may lie far into the file, so all of it is read; for other types the first 1
    // MiB has to be enough.
    if (heifBytes(head)) {
      if (size > kHeifLimit) return std::nullopt;
      QByteArray all(qsizetype(size), Qt::Uninitialized);
      if (reader.read(all.data(), size, 0) != size) return std::nullopt;
      const auto block = heifExif(all);
      return block ? PhotoUpload::exifDate(*block) : std::nullopt;
    }
    return PhotoUpload::exifDate(head);
  } catch (const PhotoUpload::Error&) {
    return std::nullopt;
  }
}

std::optional<QByteArray> jpegOf(const QImage& image, int quality) {
  QByteArray out;
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  if (!writer.write(image)) return std::nullopt;
  return out;
}

}  // namespace

const char* PhotoUpload::Error::what() const noexcept {
  switch (code) {
    case Code::system: return "system error";
    case Code::corruptFile: return "file cannot be read";
    case Code::writeUnknown: return "file cannot be written";
  }
  return "";
}

const QHash<QString, QString>& PhotoUpload::mimes() {
  static const QHash<QString, QString> table = {
      {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},  {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("png"), QStringLiteral("image/png")},   {QStringLiteral("gif"), QStringLiteral("image/gif")},
      {QStringLiteral("webp"), QStringLiteral("image/webp")}, {QStringLiteral("heic"), QStringLiteral("image/heic")},
      {QStringLiteral("heif"), QStringLiteral("image/heif")}, {QStringLiteral("mov"), QStringLiteral("video/quicktime")},
      {QStringLiteral("mp4"), QStringLiteral("video/mp4")},   {QStringLiteral("m4v"), QStringLiteral("video/x-m4v")},
  };
  return table;
}

namespace {

// The lower-cased extension of a path's last component, without the dot.
QString extensionOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  // The dot must follow at least one character of the name. "/a/x.JPG" has its slash at 2 and its
  // dot at 4, giving "jpg"; "/a/.jpg" has its dot at 3 and gives nothing, as does "/a.b/file",
  // whose dot precedes the slash.
  return dot > slash + 1 ? path.mid(dot + 1).toLower() : QString();
}

}  // namespace

// An unknown or missing extension gives an empty string, which taken() then handles as an image.
QString PhotoUpload::mimeOf(const QString& path) { return mimes().value(extensionOf(path)); }

bool PhotoUpload::isHeif(const QString& path) {
  const QString ext = extensionOf(path);
  return ext == QLatin1String("heic") || ext == QLatin1String("heif");
}

qint64 PhotoUpload::size(const QString& path) {
  struct stat st {};
  // stat() follows links and does not open the file, so a FIFO cannot block here.
  if (::stat(encoded(path).constData(), &st) != 0) throw Error(Code::system, errno);
  if (!S_ISREG(st.st_mode)) throw Error(Code::corruptFile);
  return st.st_size;
}

QString PhotoUpload::hash(const QString& path) {
  Reader reader(path);
  QCryptographicHash sha(QCryptographicHash::Sha256);
  QByteArray block(qsizetype(kHashBlock), Qt::Uninitialized);
  while (true) {
    // Without an offset each read continues where the last one stopped: a 10 MiB file comes as 4,
    // 4 and 2 MiB, then 0 ends the loop. An empty file gives the digest of no bytes.
    const qint64 n = reader.read(block.data(), kHashBlock);
    if (n <= 0) break;
    sha.addData(QByteArrayView(block.constData(), qsizetype(n)));
  }
  return QString::fromLatin1(sha.result().toHex());
}

QByteArray PhotoUpload::piece(qint64 index, const QString& path, qint64 size) {
  const qint64 offset = index * kPieceBytes;
  // For a 40 MiB file, pieces 0 and 1 are 18 MiB each; piece 2 starts at 36 MiB and has 4 MiB
  // left, so 4 MiB are expected.
  const qint64 left = size - offset;
  const qint64 expected = left >= kPieceBytes ? kPieceBytes : left;
  Reader reader(path);
  QByteArray bytes(qsizetype(kPieceBytes), Qt::Uninitialized);
  // Asks for a full piece even when a shorter one is expected, so a short last piece fails if the
  // file has grown as well as if it was cut.
  const qint64 got = reader.read(bytes.data(), kPieceBytes, offset);
  if (got != expected) throw Error(Code::corruptFile);
  bytes.truncate(qsizetype(got));
  return bytes;
}

std::optional<QDateTime> PhotoUpload::exifDate(const QByteArray& data) {
  const Exif ed = loadExif(data);
  if (!ed) return std::nullopt;
  ExifEntry* entry = exif_content_get_entry(ed->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
  if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data || entry->size == 0) return std::nullopt;
  QByteArray text(reinterpret_cast<const char*>(entry->data), qsizetype(entry->size));
  // EXIF text normally ends in a NUL that counts towards its size; left in, it would make the date
  // fail to parse.
  const qsizetype nul = text.indexOf('\0');
  if (nul >= 0) text.truncate(nul);
  const QDateTime date =
      QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy:MM:dd HH:mm:ss"));  // local time
  // A blank camera clock such as "0000:00:00 00:00:00" is no valid date and ends here.
  if (!date.isValid()) return std::nullopt;
  return date;
}

std::optional<QByteArray> PhotoUpload::uprightExif(const QByteArray& block) {
  const Exif ed = loadExif(block);
  if (!ed) return std::nullopt;
  bool any = false;
  // Unreadable input loads as an object with empty directories, so the entries are counted to tell
  // it from real EXIF.
  for (ExifContent* content : ed->ifd) any = any || (content && content->count > 0);
  if (!any) return std::nullopt;
  ExifContent* ifd0 = ed->ifd[EXIF_IFD_0];
  if (ExifEntry* o = exif_content_get_entry(ifd0, EXIF_TAG_ORIENTATION)) {
    // The value is overwritten in place, in the block's own byte order, only if it is a SHORT with
    // its two bytes present. A malformed entry is removed instead, as a missing orientation counts
    // as upright. The copy's pixels are already upright, so an old value such as 6 would turn them
    // again in a viewer.
    if (o->format == EXIF_FORMAT_SHORT && o->components >= 1 && o->data && o->size >= 2)
      exif_set_short(o->data, exif_data_get_byte_order(ed.get()), 1);
    else
      exif_content_remove_entry(ifd0, o);
  }
  unsigned char* saved = nullptr;
  unsigned int length = 0;
  exif_data_save_data(ed.get(), &saved, &length);
  // libexif allocates the buffer and leaves it to the caller to free.
  std::unique_ptr<unsigned char, decltype(&std::free)> owner(saved, &std::free);
  if (!saved || length < 6 || length > unsigned(kSegmentLimit)) return std::nullopt;
  QByteArray out(reinterpret_cast<const char*>(saved), qsizetype(length));
  // libexif can save entries it then cannot read back; such a block would
  // go into the copy as EXIF that says nothing.
  const Exif again = loadExif(out);
  if (!again) return std::nullopt;
  bool kept = false;
  for (ExifContent* content : again->ifd) kept = kept || (content && content->count > 0);
  if (!kept) return std::nullopt;
  return out;
}

QByteArray PhotoUpload::withExif(const QByteArray& jpeg, const QByteArray& exif) {
  // A block too large for one segment also leaves the JPEG unchanged, since its length would not
  // fit the two-byte field.
  if (!jpeg.startsWith("\xFF\xD8") || exif.size() > kSegmentLimit) return jpeg;
  // The length covers its own two bytes but not the FF E1 marker. A block of 1000 bytes gives
  // 1002, written high byte first as 03 EA.
  const int length = int(exif.size()) + 2;
  QByteArray out;
  out.reserve(jpeg.size() + length + 2);
  out += jpeg.left(2);
  out += char(0xFF);
  out += char(0xE1);
  out += char((length >> 8) & 0xFF);
  out += char(length & 0xFF);
  out += exif;
  out += jpeg.mid(2);
  return out;
}

QDateTime PhotoUpload::taken(const QString& path, platform::VideoTools& videos) {
  // The extension alone decides which source is asked. If that source has no date, both branches
  // fall through to the file's modification time.
  if (mimeOf(path).startsWith(QLatin1String("video/"))) {
    if (auto date = videos.creationTime(path)) return *date;
  } else if (auto date = imageDate(path)) {
    return *date;
  }
  struct stat st {};
  // Seconds and nanoseconds become milliseconds: 12 s and 345678901 ns give 12000 + 345 = 12345.
  if (::stat(encoded(path).constData(), &st) == 0)
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
  return QDateTime::currentDateTimeUtc();
}

QString PhotoUpload::jpeg(const QString& from) {
  QByteArray bytes;
  {
    // The inner scope closes the source before the slow decoding starts.
    Reader reader(from);
    if (reader.size() > kHeifLimit) throw Error(Code::corruptFile);
    bytes = QByteArray(qsizetype(reader.size()), Qt::Uninitialized);
    if (reader.read(bytes.data(), bytes.size(), 0) != bytes.size()) throw Error(Code::corruptFile);
  }
  const QImage picture = imageFiles::decode(bytes, 0);
  if (picture.isNull()) throw Error(Code::corruptFile);
  std::optional<QByteArray> data = jpegOf(picture, kJpegQuality);
  if (!data) throw Error(Code::writeUnknown);
  // EXIF is optional: if the source has none, or it cannot be rewritten, the copy is made without
  // it.
  if (const auto block = heifExif(bytes)) {
    if (const auto upright = uprightExif(*block)) *data = withExif(*data, *upright);
  }
  // Releases the source bytes, up to 512 MiB, before the copy is written.
  bytes = {};

  const QString path = QDir::tempPath() + QStringLiteral("/pebra-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".jpg");
  const QByteArray name = encoded(path);
  // Only this user may read it; never an existing file or link.
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw Error(Code::corruptFile);
  {
    // Listed as soon as the file exists, so a partly written copy is also deleted at exit. The
    // lock ends with this block because discard() below takes the same non-recursive mutex and
    // would deadlock.
    QMutexLocker lock(&copies().mutex);
    copies().paths.insert(name);
  }
  qint64 written = 0;
  bool good = true;
  // write() may take only part of the data, so the loop continues from the bytes already written.
  while (written < data->size()) {
    const ssize_t n = ::write(fd, data->constData() + written, size_t(data->size() - written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      good = false;
      break;
    }
    written += n;
  }
  // Some file systems report a failed write only on close, so its result counts too.
  if (::close(fd) != 0) good = false;
  if (!good) {
    // The caller gets no path when this throws, so the partial file has to go here.
    discard(path);
    throw Error(Code::writeUnknown);
  }
  return path;
}

// Unlinks the path as given, whether or not it is in the set, so callers must pass only what
// jpeg() returned.
void PhotoUpload::discard(const QString& copy) {
  const QByteArray name = encoded(copy);
  ::unlink(name.constData());
  QMutexLocker lock(&copies().mutex);
  copies().paths.remove(name);
}

std::optional<QByteArray> PhotoUpload::thumbnail(const QString& path, bool video, platform::VideoTools& videos) {
  QImage picture;
  if (video) {
    picture = videos.frame(path, kFrameSeconds, kThumbnailPixels);
  } else {
    try {
      // Read, not mapped: a file cut short meanwhile must not fault.
      Reader reader(path);
      if (reader.size() <= 0 || reader.size() > kHeifLimit) return std::nullopt;
      QByteArray bytes(qsizetype(reader.size()), Qt::Uninitialized);
      // A file that shrank is decoded from the bytes that were read, whereas jpeg() throws in that
      // case.
      bytes.truncate(qsizetype(reader.read(bytes.data(), bytes.size(), 0)));
      picture = imageFiles::decode(bytes, kThumbnailPixels);
    } catch (const Error&) {
      return std::nullopt;
    }
  }
  // Covers both branches: no frame from the video and an image that did not decode.
  if (picture.isNull()) return std::nullopt;
  return jpegOf(picture, kThumbnailQuality);
}

}  // namespace pebra
