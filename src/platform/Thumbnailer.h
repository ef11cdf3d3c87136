#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "platform/Facility.h"

namespace pebra::platform {

// The desktop's thumbnail maker: asked to make one file's thumbnail in the
// shared thumbnail cache ($XDG_CACHE_HOME/thumbnails/<flavor>/).
class Thumbnailer {
 public:
  virtual ~Thumbnailer() = default;
  // uri: the file's URI as the cache names it; flavor: "normal" (128 px)
  // or "large" (256 px). `done` runs once on the calling thread: true when
  // the thumbnail is in the cache now, false when it could not be made or
  // no thumbnailer answered. Never waits.
  virtual void queue(const QByteArray& uri, const QString& mimeType, const QString& flavor,
                     std::function<void(bool)> done) = 0;
};

// org.freedesktop.thumbnails.Thumbnailer1 on the session bus: Queue, then
// its Ready or Error for the request's handle; the call and the wait are
// both bounded.
class FreedesktopThumbnailer : public QObject, public Thumbnailer {
  Q_OBJECT

 public:
  static constexpr int kCallTimeoutMs = 5000;
  static constexpr int kWaitMs = 30000;
  FreedesktopThumbnailer();  // on the session bus
  explicit FreedesktopThumbnailer(const QDBusConnection& bus);
  void queue(const QByteArray& uri, const QString& mimeType, const QString& flavor,
             std::function<void(bool)> done) override;

 private slots:
  void onReady(uint handle, const QStringList& uris);
  void onError(uint handle, const QStringList& uris, int code, const QString& message);
  void onFinished(uint handle);

 private:
  struct Request {
    QByteArray uri;
    std::function<void(bool)> done;
  };
  void connectSignals();
  void finish(uint handle, bool ok);
  void noteEarly(uint handle, const QStringList& ready, const QStringList& failed, bool finished);
  static constexpr int kEarlyKept = 32;
  int m_pendingCalls = 0;

  QDBusConnection m_bus;
  bool m_connected = false;
  QHash<uint, Request> m_requests;
  // Outcomes that came before their Queue reply (a peer may signal first),
  // by handle: the URIs made and whether an error came. A few are kept.
  struct Early {
    QStringList ready;
    QStringList failed;
    bool finished = false;
  };
  QHash<uint, Early> m_early;
  QHash<uint, QTimer*> m_bounds;
};

using Thumbnails = Facility<Thumbnailer, FreedesktopThumbnailer>;

}  // namespace pebra::platform
