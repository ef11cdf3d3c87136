/*
 * Holds the encoded cover picture of the current track, fetched from a local file or over https.
 * Setting a new source drops the old picture and any running request first. A local file is read
 * at once, while a download arrives later and is announced by changed(). Both pass a byte limit
 * and are then shrunk if a side is too long.
 */
#include "ArtworkLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pebra::adapter {

ArtworkLoader::ArtworkLoader(QObject* parent) : QObject(parent) {}

std::optional<QByteArray> ArtworkLoader::readLocal(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  // Non-blocking, so that opening a FIFO never waits for a writer.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<QByteArray> result;
  // fstat looks at the opened descriptor, so the checks hold for the very file that is read, not
  // for whatever the path names later.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxBytes) {
    QByteArray data;
    data.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    while (got < data.size()) {
      const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += n;
    }
    if (got > 0) {
      // A file that shrank after fstat ends early; the unfilled tail is cut off.
      data.truncate(got);
      result = std::move(data);
    }
  }
  ::close(fd);
  return result;
}

// Returns the input bytes untouched when the picture already fits, cannot be decoded or cannot be
// written again, so the result is not proof of a readable image. The size comes from the header
// where possible, which spares a full decode.
QByteArray ArtworkLoader::fitted(const QByteArray& encoded) {
  QBuffer in;
  in.setData(encoded);
  QImageReader reader(&in);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (size.isValid() && size.width() <= kMaxSide && size.height() <= kMaxSide) return encoded;
  // Decoders that can scale while decoding (JPEG) do so.
  if (size.isValid()) reader.setScaledSize(size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio).expandedTo({1, 1}));
  // The scaled size was raised to at least 1 by 1, since a very long, thin picture would otherwise
  // round to a side of 0.
  QImage image = reader.read();
  if (image.isNull()) return encoded;
  // Some formats tell their size only once decoded, so the limit is tested again here.
  if (!size.isValid() && image.width() <= kMaxSide && image.height() <= kMaxSide) return encoded;
  if (image.width() > kMaxSide || image.height() > kMaxSide)
    image = image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  const bool alpha = image.hasAlphaChannel();
  // JPEG has no alpha channel, so pictures with transparency become PNG.
  QImageWriter writer(&buffer, alpha ? "png" : "jpeg");
  if (!alpha) writer.setQuality(90);
  if (!writer.write(image)) return encoded;
  return out;
}

void ArtworkLoader::setSource(const QString& url, const QString& track) {
  if (url == m_url && track == m_track) return;
  m_url = url;
  m_track = track;
  m_bytes.reset();
  if (m_reply) {
    // abort() emits finished() at once, so the handlers are disconnected before it.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
    m_reply = nullptr;
  }
  if (url.isEmpty()) return;
  const QUrl u(url, QUrl::StrictMode);
  if (!u.isValid()) return;
  if (u.isLocalFile()) {
    if (u.host().isEmpty() || u.host() == QLatin1String("localhost")) {
      // No signal is sent on this path: the bytes are in place when setSource returns.
      m_bytes = readLocal(u.toLocalFile());
      if (m_bytes) m_bytes = fitted(*m_bytes);
    }
  } else if (u.scheme() == QLatin1String("https")) {
    fetch(u);
  }
}

void ArtworkLoader::fetch(const QUrl& url) {
  if (!m_network) {
    m_network = new QNetworkAccessManager(this);
    m_network->setCookieJar(nullptr);
  }
  QNetworkRequest req(url);
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  req.setMaximumRedirectsAllowed(5);
  req.setTransferTimeout(15000);
  QNetworkReply* reply = m_network->get(req);
  reply->setReadBufferSize(0);
  m_reply = reply;
  // The announced length can be missing or wrong, so the bytes buffered so far are counted too.
  // They add up because nothing is read before the end.
  auto tooBig = [reply] {
    const QVariant len = reply->header(QNetworkRequest::ContentLengthHeader);
    return (len.isValid() && len.toLongLong() > kMaxBytes) || reply->bytesAvailable() > kMaxBytes;
  };
  connect(reply, &QNetworkReply::metaDataChanged, this, [reply, tooBig] {
    if (tooBig()) reply->abort();
  });
  connect(reply, &QNetworkReply::readyRead, this, [reply, tooBig] {
    if (tooBig()) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    if (m_reply != reply) return;
    m_reply = nullptr;
    // Looks at the final address after redirects. A failed or aborted request leaves the picture
    // empty and sends no signal.
    if (reply->error() != QNetworkReply::NoError || reply->url().scheme() != QLatin1String("https")) return;
    QByteArray data = reply->readAll();
    if (data.isEmpty() || data.size() > kMaxBytes) return;
    m_bytes = fitted(data);
    emit changed();
  });
}

}  // namespace pebra::adapter
