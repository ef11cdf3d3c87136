#include "settings/WelcomeWindow.h"

#include <QCoreApplication>

#include "core/Localization.h"
#include "core/UserDefaults.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "settings/WelcomeView.h"

namespace pebra {

WelcomeWindow::WelcomeWindow(QObject* parent) : QObject(parent) {}

WelcomeWindow::~WelcomeWindow() = default;

WelcomeWindow& WelcomeWindow::shared() {
  static WelcomeWindow* instance = [] {
    qAddPostRoutine([] { shared().releaseViews(); });
    return new WelcomeWindow;
  }();
  return *instance;
}

void WelcomeWindow::releaseViews() {
  QWindow* w = m_window;
  m_window = nullptr;
  m_windows.release(w);
}

WelcomeView* WelcomeWindow::view() const { return m_window ? m_window->findChild<WelcomeView*>() : nullptr; }

void WelcomeWindow::show(AppSettings& settings, WelcomeStep step) {
  // An open window closes first, as any close does.
  if (m_window) {
    m_window->close();
    if (m_window) closed();
  }
  WelcomeTour::shared().setDone({});

  QPointer<WelcomeWindow> self(this);
  WelcomeView::Environment env;
  env.queue = queue;
  auto* view = new WelcomeView(settings, SettingsWindowController::shared().sources, step, [self] {
    if (self && self->m_window) self->m_window->close();
  }, env);

  // The title is fixed now: a later change of language does not retitle it.
  QQuickWindow* window = m_windows.make(QStringLiteral("WelcomeWindow"), {{QStringLiteral("view"), QVariant::fromValue(view)}},
                                        QSize(kWidth, kHeight), L(QStringLiteral("welcome.title")));
  if (!window) {
    delete view;
    return;
  }
  view->setParent(window);
  // Closing hides the window (its close button, the last page's button).
  connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
    if (!visible && window == m_window) closed();
  });
  m_window = window;
  emit windowChanged();
  window->show();
  window->raise();
  view->appeared();
}

void WelcomeWindow::closed() {
  UserDefaults::standard().setValue(QStringLiteral("welcomeSeen"), true);
  QWindow* closing = m_window;
  m_window = nullptr;
  // After the close has returned: the content and its timer go, then the
  // process follows whether a settings or onboarding window is open now.
  m_windows.closed(this, closing, [this] { emit windowChanged(); });
}

}  // namespace pebra
