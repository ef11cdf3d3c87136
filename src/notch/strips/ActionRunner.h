#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "notch/strips/NotchButton.h"

namespace pebra {

class AppSettings;
class NotchController;

// Carries out what a strip, header or home-slot button does when pressed.
// Main thread only; failures (no such application, an address that does not
// parse, no now-playing service) are ignored.
namespace ActionRunner {

void run(const NotchAction& action, NotchController& controller);

// Opens the settings window on a page's options, with no tab chosen. By default
// SettingsWindowController::shared().show(); tests put their own in, and an
// empty hook puts the default back.
using OpenSettings = std::function<void(AppSettings& settings, const QString& panel)>;
void setOpenSettings(OpenSettings hook);
// Runs the hook above.
void openSettings(AppSettings& settings, const QString& panel);

// Returns the photos page from a photo shown large to its grid; without it,
// opening "photos" only switches pages.
void setReturnPhotosToGrid(std::function<void()> hook);

// The address an openURL text names: http and https addresses with a host,
// and file addresses on this machine; std::nullopt for anything else.
std::optional<QUrl> addressFrom(const QString& text);

}  // namespace ActionRunner

}  // namespace pebra
