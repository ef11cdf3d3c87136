#include "settings/SettingsWindowController.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include "core/Localization.h"
#include "notch/strips/NotchButton.h"
#include "platform/ActiveWindow.h"
#include "platform/CaptureHiding.h"
#include "settings/AppSettings.h"
#include "settings/SettingsView.h"
#include "settings/WelcomeWindow.h"

namespace pebra {

SettingsWindowController::SettingsWindowController(QObject* parent) : QObject(parent) {}

SettingsWindowController::~SettingsWindowController() = default;

SettingsWindowController& SettingsWindowController::shared() {
  static SettingsWindowController* instance = [] {
    qAddPostRoutine([] { shared().releaseViews(); });
    return new SettingsWindowController;
  }();
  return *instance;
}

void SettingsWindowController::releaseViews() {
  QWindow* w = m_window;
  m_window = nullptr;
  m_windows.release(w);
}

bool SettingsWindowController::wantsRegular() const {
  if (m_window) return true;
  return onboardingOpen ? onboardingOpen() : WelcomeWindow::shared().window() != nullptr;
}

void SettingsWindowController::openSettings() { show(m_settings ? *m_settings : AppSettings::shared()); }

void SettingsWindowController::show(AppSettings& settings, const std::optional<QString>& panel,
                                    const std::optional<SettingsTab>& tab) {
  if (tab) m_nav.setTab(*tab);
  if (panel && NotchAction::panelIDs().contains(*panel)) {
    m_nav.setTab(SettingsTab::home);
    m_nav.setPanel(*panel);
  }

  if (m_window) {
    if (m_window->windowStates() & Qt::WindowMinimized) m_window->showNormal();
  } else {
    m_settings = &settings;
    m_previous = platform::ActiveWindows::get().other();
    auto* view = new SettingsView(m_nav, sources);
    QQuickWindow* window = m_windows.make(
        QStringLiteral("SettingsWindow"),
        {{QStringLiteral("controller"), QVariant::fromValue(this)}, {QStringLiteral("view"), QVariant::fromValue(view)}},
        QSize(kWidth, kHeight), L(QStringLiteral("settings.window.title")));
    if (!window) {
      delete view;
      return;
    }
    view->setParent(window);
    platform::WindowCapture::get().setHidden(*window, settings.hideFromCapture());
    if (m_origin) window->setPosition(*m_origin);
    // Closing hides the window (its close button, Ctrl+Q, performClose()).
    connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
      if (!visible && window == m_window) closed();
    });
    m_window = window;
    emit windowChanged();
  }
  m_window->show();
  m_window->raise();
  activateWhenShown();
}

// Opening settings is always the user's own request: asked as a pager, so
// the window manager's focus-stealing rules do not leave it behind. A
// request that reaches the window manager before it has taken the window in
// is lost, so a window not yet on screen is asked for at its first expose.
void SettingsWindowController::activateWhenShown() {
  if (m_window->isExposed()) {
    platform::ActiveWindows::get().activate(platform::WindowRef(m_window->winId()));
    return;
  }
  m_window->installEventFilter(this);
}

bool SettingsWindowController::eventFilter(QObject* watched, QEvent* event) {
  auto* window = qobject_cast<QWindow*>(watched);
  if (window && event->type() == QEvent::Expose && window->isExposed()) {
    window->removeEventFilter(this);
    if (window == m_window) platform::ActiveWindows::get().activate(platform::WindowRef(window->winId()));
  }
  return QObject::eventFilter(watched, event);
}

void SettingsWindowController::performClose() {
  if (m_window) m_window->close();
}

void SettingsWindowController::closed() {
  m_origin = m_window ? std::optional(m_window->position()) : std::nullopt;
  QWindow* closing = m_window;
  m_window = nullptr;
  const bool wasActive = platform::ActiveWindows::get().ours();
  const std::optional<platform::WindowRef> previous = m_previous;
  // After the window has finished closing: its content goes, then the
  // process follows whether a window is open by now (settings may have been
  // opened again meanwhile), then the earlier application comes back.
  m_windows.closed(this, closing, [this, wasActive, previous] {
    emit windowChanged();
    if (wasActive && previous) platform::ActiveWindows::get().activate(*previous);
  });
}

}  // namespace pebra
