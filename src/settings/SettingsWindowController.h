#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "home/PanelSources.h"
#include "platform/WindowSystem.h"
#include "settings/QmlWindowOwner.h"
#include "settings/SettingsNav.h"
#include "settings/SettingsTab.h"

namespace pebra {

class AppSettings;

// Owner of the one settings window: a fixed 900 × 680 taskbar window, its
// title set once at creation. Every part of the program opens it through
// show(). While it exists the process is a regular one (AppDelegate::regular
// follows windowChanged()); closing it never ends the process.
class SettingsWindowController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("one for the process: SettingsWindowController::shared()")
  Q_PROPERTY(pebra::SettingsNav* nav READ navObject CONSTANT)

 public:
  static constexpr int kWidth = 900;
  static constexpr int kHeight = 680;

  // Made on first use, kept for the process.
  static SettingsWindowController& shared();

  // 1. A given tab is selected. 2. A panel page id (NotchAction::panelIDs())
  // selects the Layout tab editing that page; any other id is ignored.
  // 3. An open window is brought out of the taskbar and to the front, and
  // nothing else changes. 4. Otherwise a new window is made: `previous`
  // becomes the other application's active window, the content is built
  // from `settings`, `nav` and `sources`, the window is centred, or put at
  // `origin` when one is known. The window is raised without asking for
  // the focus.
  void show(AppSettings& settings, const std::optional<QString>& panel = std::nullopt,
            const std::optional<SettingsTab>& tab = std::nullopt);

  // The open settings window, or none.
  QWindow* window() const { return m_window; }
  // Where the window's top-left corner was when it last closed in this
  // process.
  std::optional<QPoint> origin() const { return m_origin; }
  // The other application's window that was active when the current (or
  // last) window was made.
  std::optional<platform::WindowRef> previous() const { return m_previous; }
  SettingsNav& nav() { return m_nav; }
  // A settings or onboarding window is open: the process should be a
  // regular one.
  bool wantsRegular() const;
  SettingsNav* navObject() { return &m_nav; }

  // Handed to the settings pages; filled at launch.
  std::optional<PanelSources> sources;
  // Whether the onboarding window is open (tests); WelcomeWindow's when
  // none. The close tail keeps the process regular while it is.
  std::function<bool()> onboardingOpen;

  // Closes the window as its close button would; nothing without one.
  Q_INVOKABLE void performClose();
  // The window's own shortcuts.
  Q_INVOKABLE void openSettings();

 signals:
  // A window was made, or a closed one's tail has run: window() tells which.
  void windowChanged();

 private:
  explicit SettingsWindowController(QObject* parent = nullptr);
  ~SettingsWindowController() override;
  void closed();
  // Asks the window manager to activate the window once it is on screen.
  void activateWhenShown();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Deletes the windows and the QML engine; the shared instance does so as
  // the application object goes away.
  void releaseViews();

  QmlWindowOwner m_windows;
  QPointer<QWindow> m_window;
  AppSettings* m_settings = nullptr;
  SettingsNav m_nav;
  std::optional<QPoint> m_origin;
  std::optional<platform::WindowRef> m_previous;
};

}  // namespace pebra
