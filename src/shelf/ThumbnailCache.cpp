/*
 * Finds a file's cached thumbnail by rebuilding the name the cache gives it, then checks the PNG's
 * own text before using the picture. lookup() works out the URI and the modification time once and
 * tries the flavors in turn; decode() compares both values with what pngText() found and only then
 * decodes pixels. A flavor that is missing, too large or stale is passed over for the next one.
 */
#include "shelf/ThumbnailCache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

namespace pebra::thumbnailCache {

namespace {

constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr int kMaxSide = 4096;

const QStringList& flavors() {
  static const QStringList all = {QStringLiteral("normal"), QStringLiteral("large"), QStringLiteral("x-large"),
                                  QStringLiteral("xx-large")};
  return all;
}

QImage fitted(const QImage& image, int maxPx) {
  if (image.isNull() || maxPx <= 0) return {};
  if (image.width() <= maxPx && image.height() <= maxPx) return image;
  return image.scaled(maxPx, maxPx, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QByteArray uriOf(const QString& path) {
  return QByteArrayLiteral("file://") + QFile::encodeName(path).toPercentEncoding("!*'()/&=:@+$,");
}

QString pathOf(const QByteArray& uri, const QString& flavor) {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  const QByteArray md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
  return base + QStringLiteral("/thumbnails/") + flavor + QLatin1Char('/') + QString::fromLatin1(md5) +
         QStringLiteral(".png");
}

QString flavorFor(int maxPx) {
  if (maxPx <= 128) return flavors()[0];
  if (maxPx <= 256) return flavors()[1];
  if (maxPx <= 512) return flavors()[2];
  // Sizes above 1024 end here too, and fitted() does not enlarge, so the picture can be smaller
  // than asked for.
  return flavors()[3];
}

QString requestFlavorFor(int maxPx) { return maxPx <= 128 ? flavors()[0] : flavors()[1]; }

QHash<QByteArray, QByteArray> pngText(const QByteArray& png) {
  QHash<QByteArray, QByteArray> out;
  static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
  if (!png.startsWith(signature)) return out;
  auto be32 = [&png](qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(png.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
  };
  qsizetype at = signature.size();
  // length, type, data, CRC
  while (at + 12 <= png.size()) {
    const quint32 length = be32(at);
    // The 12 bytes are the chunk's length, type and CRC. A length beyond the bytes that remain
    // ends the scan, and the keys found so far are kept.
    if (length > quint32(png.size() - at - 12)) break;
    const QByteArray type = png.mid(at + 4, 4);
    const QByteArray data = png.mid(at + 8, qsizetype(length));
    at += 12 + qsizetype(length);
    if (type == "IEND") break;
    const qsizetype nul = data.indexOf('\0');
    // A PNG key has 1 to 79 bytes; -1, for data without a NUL, is skipped here as well.
    if (nul < 1 || nul > 79) continue;
    const QByteArray key = data.left(nul);
    if (type == "tEXt") {
      if (!out.contains(key)) out.insert(key, data.mid(nul + 1));
    } else if (type == "iTXt") {
      // key \0 compressed method language \0 translated key \0 text
      if (data.size() < nul + 3 || data[nul + 1] != 0) continue;
      // With the key "Title" the NUL is at 5, the compression flag at 6, the method at 7, and the
      // language starts at 8.
      const qsizetype language = data.indexOf('\0', nul + 3);
      const qsizetype translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
      if (translated < 0) continue;
      if (!out.contains(key)) out.insert(key, data.mid(translated + 1));
    }
  }
  return out;
}

QImage decode(const QByteArray& png, const QByteArray& uri, qint64 mtime) {
  const QHash<QByteArray, QByteArray> text = pngText(png);
  if (text.value("Thumb::URI") != uri) return {};
  bool ok = false;
  const qint64 stored = text.value("Thumb::MTime").trimmed().toLongLong(&ok);
  // A missing or non-numeric time counts as stale.
  if (!ok || stored != mtime) return {};
  QBuffer buffer;
  buffer.setData(png);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, "png");
  if (!reader.canRead()) return {};
  // The size comes from the image header, so an oversized picture is refused before its pixels are
  // decoded.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide) return {};
  return reader.read();
}

QImage lookup(const QString& path, int maxPx) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  const QByteArray uri = uriOf(info.absoluteFilePath());
  const qint64 mtime = info.lastModified().toSecsSinceEpoch();
  const QString first = flavorFor(maxPx);
  QStringList order{first};
  const qsizetype at = flavors().indexOf(first);
  // For 200 the order is large, x-large, xx-large, normal: scaling down keeps more detail than a
  // smaller picture has.
  for (qsizetype i = at + 1; i < flavors().size(); ++i) order.append(flavors()[i]);
  for (qsizetype i = at - 1; i >= 0; --i) order.append(flavors()[i]);
  for (const QString& flavor : std::as_const(order)) {
    QFile file(pathOf(uri, flavor));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) continue;
    // The read is capped too, as the file can grow after its size was checked.
    const QImage image = decode(file.read(kMaxFileBytes), uri, mtime);
    if (!image.isNull()) return fitted(image, maxPx);
  }
  return {};
}

}  // namespace pebra::thumbnailCache
