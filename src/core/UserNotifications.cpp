/*
 * Builds a desktop notification from the request and shows it from the probe's callback, which
 * holds its own copy.
 */
#include "core/UserNotifications.h"

#include "platform/NotificationServer.h"

namespace pebra::UserNotificationCenter {

void post(const NotificationRequest& request) {
  platform::DesktopNotification n{request.identifier, request.title, request.body, request.sound};
  platform::Notifications::get().probe([n](bool allowed) {
    if (allowed) platform::Notifications::get().show(n);
  });
}

}  // namespace pebra::UserNotificationCenter
