#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace pebra::adapter {

// Loads the cover named by a track's art address: a regular local file
// (file://) or an https resource, each at most kMaxBytes. Anything else
// (other schemes, FIFOs, devices, folders, larger files) gives no artwork.
// A cover larger than kMaxSide pixels either way is scaled down to fit
// before it is passed on.
class ArtworkLoader : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kMaxBytes = 10 * 1024 * 1024;
  static constexpr int kMaxSide = 512;

  explicit ArtworkLoader(QObject* parent = nullptr);

  // Switches to the given address for the given track; the same address for
  // another track is read again (players that write each cover to one
  // file). A local file is read at once, a remote one is fetched and
  // changed() follows when it arrives.
  void setSource(const QString& url, const QString& track);
  const std::optional<QByteArray>& bytes() const { return m_bytes; }

  // Reads a local file under the rules above.
  static std::optional<QByteArray> readLocal(const QString& path);
  // The cover as it is passed on: an image within kMaxSide × kMaxSide
  // unchanged, a larger one scaled to fit (aspect kept) and encoded again
  // (PNG when it has transparency, else JPEG), bytes that do not decode
  // unchanged.
  static QByteArray fitted(const QByteArray& encoded);

 signals:
  void changed();

 private:
  void fetch(const QUrl& url);

  QString m_url;
  QString m_track;
  std::optional<QByteArray> m_bytes;
  QNetworkAccessManager* m_network = nullptr;
  QPointer<QNetworkReply> m_reply;
};

}  // namespace pebra::adapter
