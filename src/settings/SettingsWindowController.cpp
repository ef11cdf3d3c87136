#include "settings/SettingsWindowController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

#include "core/Localization.h"
#include "core/Qml.h"
#include "notch/strips/NotchButton.h"
#include "platform/ActiveWindow.h"
#include "platform/CaptureHiding.h"
#include "settings/AppSettings.h"
#include "settings/SettingsView.h"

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
  delete w;
  // Windows closed whose tail has not run yet.
  for (const QPointer<QWindow>& closing : std::as_const(m_closing)) delete closing.data();
  m_closing.clear();
  // Windows closed before and still waiting for their deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_engine.reset();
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
    if (!m_engine) m_engine = std::make_unique<QQmlEngine>();
    auto* view = new SettingsView(m_nav, sources);
    QQmlComponent component(m_engine.get(), qmlFile(QStringLiteral("settings"), QStringLiteral("SettingsWindow")));
    // Qt 6.4 crashes creating a component that failed to load.
    QObject* made = !component.isReady() ? nullptr : component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(this)},
                                                           {QStringLiteral("view"), QVariant::fromValue(view)}});
    auto* window = qobject_cast<QQuickWindow*>(made);
    if (!window) {
      delete made;
      delete view;
      return;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    view->setParent(window);
    const QSize size(kWidth, kHeight);
    window->setMinimumSize(size);
    window->setMaximumSize(size);
    window->resize(size);
    window->setTitle(L(QStringLiteral("settings.window.title")));
    window->setIcon(QIcon(QStringLiteral(":/pebra/pebra.svg")));
    platform::WindowCapture::get().setHidden(*window, settings.hideFromCapture());
    if (m_origin) {
      window->setPosition(*m_origin);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
      window->setPosition(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
    }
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
  QPointer<QWindow> closing = m_window;
  m_window = nullptr;
  m_closing << closing;
  const bool wasActive = platform::ActiveWindows::get().ours();
  const std::optional<platform::WindowRef> previous = m_previous;
  // After the window has finished closing: its content goes, then the
  // process follows whether a window is open by now (settings may have been
  // opened again meanwhile), then the earlier application comes back.
  QMetaObject::invokeMethod(
      this,
      [this, closing, wasActive, previous] {
        m_closing.removeAll(closing);
        delete closing.data();
        if (m_engine) {
          m_engine->collectGarbage();
          m_engine->trimComponentCache();
        }
        emit windowChanged();
        if (wasActive && previous) platform::ActiveWindows::get().activate(*previous);
      },
      Qt::QueuedConnection);
}

}  // namespace pebra
