/*
 * Keeps the displays on through the session bus's screen-saver service, or by suspending the X
 * screen saver when the bus is down or the call fails. set() first releases what is held, then
 * sends Inhibit without waiting; the reply handler stores the cookie or takes the X way. The
 * request number and the shared alive flag tell that handler whether its answer still counts.
 */
#include "platform/KeepAwake.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace pebra::platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
}  // namespace

LinuxKeepAwake::LinuxKeepAwake() : LinuxKeepAwake(QDBusConnection::sessionBus(), qEnvironmentVariable("DISPLAY")) {}

LinuxKeepAwake::LinuxKeepAwake(const QDBusConnection& bus, const QString& display) : m_bus(bus), m_display(display) {}

// The service lets go of what a connection holds when it leaves the bus, and
// the X server ends a suspension with its connection: nothing to call here,
// which may run after the application object is gone.
LinuxKeepAwake::~LinuxKeepAwake() {
  *m_alive = false;
  if (m_x) xcb_disconnect(m_x);
}

void LinuxKeepAwake::set(bool on) {
  release();
  // Counted up for off as well: if request 1 is on its way, set(false) makes the count 2, and the
  // late reply finds 1 != 2 and gives its cookie back.
  const int request = ++m_request;
  if (!on) return;
  if (!m_bus.isConnected()) {
    m_suspended = suspendX(true);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
  call << QStringLiteral("Pebra") << QStringLiteral("Pebra: keep awake");
  m_pending = true;
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kTimeoutMs));
  // The watcher has no parent, so the handler can run after this object is gone; its own copy of
  // m_alive outlives the object and is checked before any member is touched.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                   [this, alive = m_alive, request](QDBusPendingCallWatcher* w) {
                     w->deleteLater();
                     if (!*alive) return;
                     const QDBusPendingReply<uint> reply = *w;
                     const bool good = !reply.isError() && reply.count() == 1;
                     if (request != m_request) {
                       // Let go of, or replaced, while on its way.
                       if (good) unInhibit(reply.value());
                       return;
                     }
                     m_pending = false;
                     if (good) m_cookie = reply.value();
                     else m_suspended = suspendX(true);
                   });
}

void LinuxKeepAwake::release() {
  m_pending = false;
  // Tests for presence, not value, so a cookie of 0 is given back too.
  if (m_cookie) unInhibit(*m_cookie);
  m_cookie.reset();
  if (m_suspended) suspendX(false);
  m_suspended = false;
}

void LinuxKeepAwake::unInhibit(uint cookie) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
  call << cookie;
  // Nothing waits for the answer.
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kTimeoutMs));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

bool LinuxKeepAwake::suspendX(bool on) {
  if (!m_x) {
    if (m_display.isEmpty() || !on) return false;
    m_x = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(m_x)) {
      xcb_disconnect(m_x);
      m_x = nullptr;
      return false;
    }
  }
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_x, &xcb_screensaver_id);
  if (!ext || !ext->present) return false;
  xcb_screensaver_suspend(m_x, on ? 1 : 0);
  // xcb buffers requests and no reply is awaited here, so without the flush the request could stay
  // unsent.
  xcb_flush(m_x);
  return on;
}

}  // namespace pebra::platform
