#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// One desktop notification as the program hands it over.
struct DesktopNotification {
  QString identifier;  // a later notification with the same identifier replaces this one
  QString title;
  QString body;        // plain text
  bool sound = true;
};

// The desktop's notification server.
class NotificationServer {
 public:
  virtual ~NotificationServer() = default;
  // Asks whether a server answers; done runs later on the calling thread,
  // never inside this call.
  virtual void probe(std::function<void(bool answers)> done) = 0;
  // Shows a notification; one shown before under the same identifier is
  // replaced.
  virtual void show(const DesktopNotification& notification) = 0;
};

// org.freedesktop.Notifications on the session bus. Remembers, per
// identifier, the id the server gave the last notification and hands it
// back as replaces_id; forgets it when the server reports it closed.
class FreedesktopNotificationServer : public QObject, public NotificationServer {
  Q_OBJECT

 public:
  FreedesktopNotificationServer();  // the session bus
  explicit FreedesktopNotificationServer(const QDBusConnection& bus);

  void probe(std::function<void(bool answers)> done) override;
  void show(const DesktopNotification& notification) override;

  // The server's id of the notification last shown under identifier.
  std::optional<quint32> serverId(const QString& identifier) const;

  static constexpr const char* service = "org.freedesktop.Notifications";
  static constexpr const char* path = "/org/freedesktop/Notifications";
  static constexpr const char* interface = "org.freedesktop.Notifications";

  // Escapes the characters the server's body markup gives meaning to.
  static QString escapeMarkup(const QString& text);

 private slots:
  void onClosed(quint32 id, quint32 reason);

 private:
  void send(const QString& identifier);
  void sendNow(const DesktopNotification& n);

  QDBusConnection m_bus;
  QHash<QString, quint32> m_ids;
  // A notification waits here while an earlier one of its identifier is
  // still being answered, so that it can replace that one; the latest wins.
  QHash<QString, DesktopNotification> m_waiting;
  QHash<QString, bool> m_inFlight;
  std::optional<bool> m_bodyMarkup;  // from GetCapabilities, once known
  bool m_capabilitiesAsked = false;
};

using Notifications = Facility<NotificationServer, FreedesktopNotificationServer>;

}  // namespace pebra::platform
