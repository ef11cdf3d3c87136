#include "settings/SettingsWindowController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>

#include "core/Localization.h"
#include "core/Qml.h"
#include "notch/strips/NotchButton.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace {
constexpr auto kTabNames = std::to_array<EnumName<SettingsTab>>({
    {SettingsTab::home, "home"},
    {SettingsTab::general, "general"},
    {SettingsTab::buttons, "buttons"},
    {SettingsTab::menuBar, "menuBar"},
    {SettingsTab::windows, "windows"},
    {SettingsTab::alerts, "alerts"},
    {SettingsTab::about, "about"},
});
static_assert(enumName::covers(kTabNames, SettingsTab::about));
constexpr auto kTabRaw = enumName::raws(kTabNames);
}  // namespace

EnumNameList enumNames(SettingsTab) { return kTabRaw; }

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
  // Windows closed before and still waiting for their deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_engine.reset();
}

QString SettingsWindowController::text(const QString& key) const { return L(key); }

void SettingsWindowController::openSettings() { show(m_settings ? *m_settings : AppSettings::shared()); }

void SettingsWindowController::quit() { QCoreApplication::quit(); }

void SettingsWindowController::show(AppSettings& settings, const std::optional<QString>& panel,
                                    const std::optional<SettingsTab>& tab) {
  m_settings = &settings;
  bool changed = false;
  if (tab) {
    changed = m_tab != *tab;
    m_tab = *tab;
  }
  if (panel && NotchAction::panelIDs().contains(*panel)) {
    changed = changed || m_tab != SettingsTab::home || m_optionsPage != *panel;
    m_tab = SettingsTab::home;
    m_optionsPage = *panel;
  }
  if (changed) emit selectionChanged();

  if (!m_window) {
    if (!m_engine) {
      m_engine = std::make_unique<QQmlEngine>();
    }
    QQmlComponent component(m_engine.get(), qmlFile(QStringLiteral("settings"), QStringLiteral("SettingsWindow")));
    QObject* made = component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(this)}});
    auto* window = qobject_cast<QWindow*>(made);
    if (!window) {
      delete made;
      return;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    window->resize(kWidth, kHeight);
    if (m_lastOrigin) {
      window->setPosition(*m_lastOrigin);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      window->setPosition(area.center() - QPoint(kWidth / 2, kHeight / 2));
    }
    // The window's capture hiding would apply here; X11 offers no way to
    // keep a window out of screen captures.
    connect(window, &QWindow::visibleChanged, this, [this, window] {
      if (!window->isVisible()) windowClosed();
    });
    m_window = window;
    window->show();
    emit windowChanged();
  } else if (m_window->windowState() & Qt::WindowMinimized) {
    m_window->showNormal();
  } else {
    m_window->show();
  }
  m_window->raise();
  m_window->requestActivate();
}

void SettingsWindowController::performClose() {
  if (m_window) m_window->close();
}

void SettingsWindowController::windowClosed() {
  if (!m_window) return;
  m_lastOrigin = m_window->position();
  QWindow* w = m_window;
  m_window = nullptr;
  w->deleteLater();
  emit windowChanged();
}

}  // namespace pebra
