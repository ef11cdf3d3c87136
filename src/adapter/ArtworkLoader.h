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
class ArtworkLoader : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kMaxBytes = 10 * 1024 * 1024;

  explicit ArtworkLoader(QObject* parent = nullptr);

  // Switches to the given address; a local file is read at once, a remote
  // one is fetched and changed() follows when it arrives.
  void setUrl(const QString& url);
  const std::optional<QByteArray>& bytes() const { return m_bytes; }

  // Reads a local file under the rules above.
  static std::optional<QByteArray> readLocal(const QString& path);

 signals:
  void changed();

 private:
  void fetch(const QUrl& url);

  QString m_url;
  std::optional<QByteArray> m_bytes;
  QNetworkAccessManager* m_network = nullptr;
  QPointer<QNetworkReply> m_reply;
};

}  // namespace pebra::adapter
