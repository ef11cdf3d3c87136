#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Facility.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace pebra::platform {

// Tells when the displays go to sleep and wake again.
class DisplaySleep : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~DisplaySleep() override = default;

  // Begins watching; later calls do nothing.
  virtual void start() = 0;

 signals:
  void slept();
  void woke();
};

// The X screen saver (its notify events: on is asleep) and, where the desktop
// offers one, the ActiveChanged signal of org.gnome.ScreenSaver or
// org.freedesktop.ScreenSaver. The displays sleep while any of them says so;
// with none of them they never do. The X events come on a connection of its
// own, so nothing here waits on the server.
class LinuxDisplaySleep : public DisplaySleep {
  Q_OBJECT

 public:
  // $DISPLAY and the session bus.
  LinuxDisplaySleep();
  // `display` empty: no X server; a disconnected bus: no screen-saver service.
  LinuxDisplaySleep(const QString& display, const QDBusConnection& bus);
  ~LinuxDisplaySleep() override;

  void start() override;
  bool asleep() const { return m_x || m_gnome || m_freedesktop; }

 private slots:
  void onGnomeActive(bool active);
  void onFreedesktopActive(bool active);

 private:
  void startX();
  void readX();
  void update(bool& source, bool on);

  QString m_display;
  QDBusConnection m_bus;
  bool m_started = false;
  xcb_connection_t* m_conn = nullptr;
  std::unique_ptr<QSocketNotifier> m_notifier;
  int m_firstEvent = -1;
  bool m_x = false;
  bool m_gnome = false;
  bool m_freedesktop = false;
  bool m_reported = false;
};

using Displays = Facility<DisplaySleep, LinuxDisplaySleep>;

}  // namespace pebra::platform
