/*
 * Merges three on/off sources, the X screen saver and two D-Bus signals, into one pair of slept
 * and woke signals. start() subscribes to the sources it can reach. From then on readX() and the
 * two D-Bus slots each pass their own flag to update(), which emits only when the combined answer
 * of asleep() flips.
 */
#include "platform/DisplaySleep.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <cstdlib>

namespace pebra::platform {

LinuxDisplaySleep::LinuxDisplaySleep()
    : LinuxDisplaySleep(qEnvironmentVariable("DISPLAY"), QDBusConnection::sessionBus()) {}

LinuxDisplaySleep::LinuxDisplaySleep(const QString& display, const QDBusConnection& bus)
    : m_display(display), m_bus(bus) {}

LinuxDisplaySleep::~LinuxDisplaySleep() {
  // The notifier goes first: it watches the descriptor that xcb_disconnect closes.
  m_notifier.reset();
  if (m_conn) xcb_disconnect(m_conn);
}

void LinuxDisplaySleep::start() {
  if (m_started) return;
  m_started = true;
  startX();
  if (m_bus.isConnected()) {
    m_bus.connect(QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
                  QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                  SLOT(onGnomeActive(bool)));
    m_bus.connect(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                  QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                  SLOT(onFreedesktopActive(bool)));
  }
}

void LinuxDisplaySleep::startX() {
  if (m_display.isEmpty()) return;
  m_conn = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
  if (!m_conn || xcb_connection_has_error(m_conn)) {
    if (m_conn) xcb_disconnect(m_conn);
    m_conn = nullptr;
    return;
  }
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_conn, &xcb_screensaver_id);
  const xcb_setup_t* setup = xcb_get_setup(m_conn);
  const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
  if (!ext || !ext->present || !screen.rem) {
    xcb_disconnect(m_conn);
    m_conn = nullptr;
    return;
  }
  // The server assigns extension event numbers at run time, so readX() has to compare against this
  // base.
  m_firstEvent = ext->first_event;
  xcb_screensaver_select_input(m_conn, screen.data->root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
  // The request sits in xcb's output buffer until flushed; without this the server would send no
  // events.
  xcb_flush(m_conn);
  m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_conn), QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, &LinuxDisplaySleep::readX);
}

void LinuxDisplaySleep::readX() {
  // Empties the whole queue, since events xcb has already read from the socket do not make the
  // notifier fire again.
  while (xcb_generic_event_t* ev = xcb_poll_for_event(m_conn)) {
    // The mask drops the top bit, which marks events sent by another client.
    if ((ev->response_type & 0x7f) == m_firstEvent + XCB_SCREENSAVER_NOTIFY) {
      const auto* n = reinterpret_cast<const xcb_screensaver_notify_event_t*>(ev);
      if (n->state == XCB_SCREENSAVER_STATE_ON) update(m_x, true);
      else if (n->state == XCB_SCREENSAVER_STATE_OFF) update(m_x, false);
    }
    std::free(ev);
  }
  // The server went away: no more events, and no longer asleep on its word.
  if (xcb_connection_has_error(m_conn)) {
    m_notifier.reset();
    // Clears only the X flag, so the displays still count as asleep while a D-Bus source says so.
    update(m_x, false);
  }
}

void LinuxDisplaySleep::onGnomeActive(bool active) { update(m_gnome, active); }
void LinuxDisplaySleep::onFreedesktopActive(bool active) { update(m_freedesktop, active); }

// `source` is one of the three flags. If m_x is set and m_gnome follows, slept() is emitted once;
// clearing m_x then emits nothing, and woke() comes when m_gnome clears too.
void LinuxDisplaySleep::update(bool& source, bool on) {
  source = on;
  const bool now = asleep();
  if (now == m_reported) return;
  m_reported = now;
  if (now) emit slept();
  else emit woke();
}

}  // namespace pebra::platform
