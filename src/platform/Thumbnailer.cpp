/*
 * Sends a Queue call over D-Bus and matches the signals that follow to the request by the handle
 * in its reply. Signals can overtake that reply, so outcomes for unknown handles are held in
 * m_early until the reply claims them. Success, failure and timeout of an accepted request all end
 * in finish(), which removes the request before running its callback, so a later outcome finds
 * nothing to report.
 */
#include "platform/Thumbnailer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <optional>

namespace pebra::platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.thumbnails.Thumbnailer1");
const QString kPath = QStringLiteral("/org/freedesktop/thumbnails/Thumbnailer1");
const QString kInterface = QStringLiteral("org.freedesktop.thumbnails.Thumbnailer1");
}  // namespace

FreedesktopThumbnailer::FreedesktopThumbnailer() : FreedesktopThumbnailer(QDBusConnection::sessionBus()) {}

FreedesktopThumbnailer::FreedesktopThumbnailer(const QDBusConnection& bus) : m_bus(bus) {}

void FreedesktopThumbnailer::connectSignals() {
  if (m_connected) return;
  m_connected = true;
  m_bus.connect(kService, kPath, kInterface, QStringLiteral("Ready"), this, SLOT(onReady(uint, QStringList)));
  m_bus.connect(kService, kPath, kInterface, QStringLiteral("Error"), this,
                SLOT(onError(uint, QStringList, int, QString)));
  m_bus.connect(kService, kPath, kInterface, QStringLiteral("Finished"), this, SLOT(onFinished(uint)));
}

void FreedesktopThumbnailer::queue(const QByteArray& uri, const QString& mimeType, const QString& flavor,
                                   std::function<void(bool)> done) {
  if (!m_bus.isConnected()) {
    // Here the callback runs before queue() returns, so a caller must be ready for that.
    done(false);
    return;
  }
  // Subscribing has to come before the call, or a quick answer could be missed.
  connectSignals();
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Queue"));
  call << QStringList{QString::fromLatin1(uri)} << QStringList{mimeType} << flavor << QStringLiteral("default")
       << uint(0);
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
  ++m_pendingCalls;
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, uri, done = std::move(done)] {
    watcher->deleteLater();
    --m_pendingCalls;
    const QDBusPendingReply<uint> reply = *watcher;
    const std::optional<Early> early =
        reply.isError() || !m_early.contains(reply.value()) ? std::nullopt : std::optional(m_early.take(reply.value()));
    // With no reply outstanding, nothing can claim the remaining outcomes, which may belong to
    // other clients' requests.
    if (m_pendingCalls == 0) m_early.clear();
    if (reply.isError()) {
      done(false);
      return;
    }
    const uint handle = reply.value();
    // The request is stored before the early outcome is examined because finish() looks it up by
    // handle.
    m_requests.insert(handle, Request{uri, done});
    if (early) {
      const QString u = QString::fromLatin1(uri);
      if (early->ready.contains(u)) return finish(handle, true);
      // Finished without a Ready for this URI means no thumbnail; Ready was tested first, so it
      // wins when both came early.
      if (early->failed.contains(u) || early->finished) return finish(handle, false);
    }
    auto* bound = new QTimer(this);
    bound->setSingleShot(true);
    connect(bound, &QTimer::timeout, this, [this, handle] { finish(handle, false); });
    bound->start(kWaitMs);
    m_bounds.insert(handle, bound);
  });
}

void FreedesktopThumbnailer::onReady(uint handle, const QStringList& uris) {
  auto it = m_requests.find(handle);
  if (it == m_requests.end()) return noteEarly(handle, uris, {}, false);
  if (uris.contains(QString::fromLatin1(it->uri))) finish(handle, true);
}

void FreedesktopThumbnailer::onError(uint handle, const QStringList& uris, int, const QString&) {
  auto it = m_requests.find(handle);
  if (it == m_requests.end()) return noteEarly(handle, {}, uris, false);
  // An error that names no URI is taken to concern the whole request.
  if (uris.isEmpty() || uris.contains(QString::fromLatin1(it->uri))) finish(handle, false);
}

void FreedesktopThumbnailer::onFinished(uint handle) {
  if (!m_requests.contains(handle)) return noteEarly(handle, {}, {}, true);
  // A request still present here has had no matching Ready, so it ends as failed.
  finish(handle, false);
}

void FreedesktopThumbnailer::noteEarly(uint handle, const QStringList& ready, const QStringList& failed,
                                       bool finished) {
  // Only while a Queue call is on its way.
  if (m_pendingCalls == 0) return;
  // A new handle beyond the limit of 32 pushes out an arbitrary one, as a QHash keeps no order of
  // age.
  if (!m_early.contains(handle) && m_early.size() >= kEarlyKept) m_early.erase(m_early.begin());
  // Several signals for one handle add up in the same entry, so Ready followed by Finished keeps
  // both facts.
  Early& e = m_early[handle];
  e.ready += ready;
  e.failed += failed;
  e.finished = e.finished || finished;
}

void FreedesktopThumbnailer::finish(uint handle, bool ok) {
  auto it = m_requests.find(handle);
  if (it == m_requests.end()) return;
  // The callback is moved out and called last, because it may call queue() again and must find the
  // tables already settled.
  const std::function<void(bool)> done = std::move(it->done);
  m_requests.erase(it);
  // An outcome that came early has no timer yet, and take() then gives null.
  if (QTimer* bound = m_bounds.take(handle)) bound->deleteLater();
  if (done) done(ok);
}

}  // namespace pebra::platform
