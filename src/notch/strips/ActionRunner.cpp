/*
 * Dispatches a button's action by its kind to the notch controller, a platform service or a shared
 * settings object. The only state kept here is two replaceable hooks, one that opens the settings
 * and one that returns the photos page to its grid. Address texts go through addressFrom() first,
 * and one it rejects opens nothing.
 */
#include "notch/strips/ActionRunner.h"

#include "alerts/KeyboardLockController.h"
#include "core/UserDefaults.h"
#include "media/NowPlayingManager.h"
#include "notch/NotchController.h"
#include "platform/AppLauncher.h"
#include "platform/UrlOpener.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"

namespace pebra::ActionRunner {

namespace {

void showSettings(AppSettings& settings, const QString& panel) {
  SettingsWindowController::shared().show(settings, panel, std::nullopt);
}

// Handed out by reference so that setOpenSettings() can assign through it. The static is created
// on first use and starts with the default.
OpenSettings& openSettingsHook() {
  static OpenSettings hook = &showSettings;
  return hook;
}

// Starts empty, so callers must test it before calling.
std::function<void()>& photosHook() {
  static std::function<void()> hook;
  return hook;
}

void openView(const QString& id, NotchController& controller) {
  // The hook runs only when photos is already the active page, as on a second press; coming from
  // another page just switches. The first pair of parentheses fetches the hook, the second calls
  // it.
  if (id == QStringLiteral("photos") && controller.activeView() == QStringLiteral("photos") && photosHook())
    photosHook()();
  // The root view animates the page change with the page spring.
  controller.setActiveView(id);
  // The page is set before opening, so the notch opens on the requested one.
  if (!controller.isOpen()) controller.setIsOpen(true);
}

}  // namespace

// Swapping an empty hook for the default keeps the stored one callable, which openSettings()
// relies on.
void setOpenSettings(OpenSettings hook) { openSettingsHook() = hook ? std::move(hook) : OpenSettings(&showSettings); }

void openSettings(AppSettings& settings, const QString& panel) { openSettingsHook()(settings, panel); }

void setReturnPhotosToGrid(std::function<void()> hook) { photosHook() = std::move(hook); }

std::optional<QUrl> addressFrom(const QString& text) {
  // Strict mode rejects malformed text instead of repairing it. "example.com" has no scheme, so it
  // counts as relative and is refused.
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
    // Refuses forms such as "https:page", which parse but name no host.
    if (url.host().isEmpty()) return std::nullopt;
    return url;
  }
  if (scheme == QStringLiteral("file")) {
    // Only this machine's files: no host, or "localhost".
    const QString host = url.host().toLower();
    if (!host.isEmpty() && host != QStringLiteral("localhost")) return std::nullopt;
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) return std::nullopt;
    return url;
  }
  return std::nullopt;
}

void run(const NotchAction& action, NotchController& controller) {
  using Kind = NotchAction::Kind;
  switch (action.kind()) {
    case Kind::openView: openView(action.payload(), controller); break;
    case Kind::launchApp: platform::Launcher::get().launch(action.payload()); break;
    case Kind::openURL:
      if (const std::optional<QUrl> url = addressFrom(action.payload())) platform::Urls::get().open(*url);
      break;
    case Kind::openSettings:
      // The active view serves as the panel, so the settings open on the page in use.
      if (openSettingsHook()) openSettingsHook()(AppSettings::shared(), controller.activeView());
      break;
    case Kind::refreshNowPlaying:
      if (NowPlayingManager* np = NowPlayingManager::shared()) np->refresh();
      break;
    case Kind::toggleWaveform: {
      AppSettings& settings = AppSettings::shared();
      // Computed once, so the live settings and the stored default receive the same value.
      const bool on = !settings.showWaveform();
      settings.setShowWaveform(on);
      UserDefaults::standard().setValue(QStringLiteral("showWaveform"), on);
      break;
    }
    case Kind::togglePin: controller.togglePin(); break;
    case Kind::lockKeyboard:
      controller.close();
      KeyboardLockController::shared().lock();
      break;
    case Kind::none: break;
  }
}

}  // namespace pebra::ActionRunner
