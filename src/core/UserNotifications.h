#pragma once

#include <QString>

namespace pebra {

// A local notification shown at once.
struct NotificationRequest {
  QString identifier;  // "pebra.timer", "pebra.sys.<kind>", "todo-<task id>"
  QString title;
  QString body;
  bool sound = true;
};

namespace UserNotificationCenter {
// Asks whether notifications may be shown (a notification server answers);
// when they may, shows the request, replacing one shown earlier under the
// same identifier. When they may not, the request is dropped silently.
void post(const NotificationRequest& request);
}  // namespace UserNotificationCenter

}  // namespace pebra
