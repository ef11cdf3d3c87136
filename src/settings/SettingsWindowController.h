#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <memory>
#include <optional>

#include "core/EnumNames.h"
#include "home/PanelSources.h"

class QQmlEngine;

namespace pebra {

class AppSettings;

// The tabs of the settings window.
enum class SettingsTab { home, general, buttons, menuBar, windows, alerts, about };
EnumNameList enumNames(SettingsTab);  // the case names

// Owner of the one settings window: an ordinary, resizable taskbar window
// titled "settings.window.title". Ctrl+Q ("menu.closeSettings") closes it;
// closing it never ends the process.
class SettingsWindowController : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString selectedTab READ selectedTabRaw NOTIFY selectionChanged)
  Q_PROPERTY(QString optionsPage READ optionsPage NOTIFY selectionChanged)

 public:
  static constexpr int kWidth = 900;
  static constexpr int kHeight = 680;

  // Made on first use.
  static SettingsWindowController& shared();

  // Selects a tab when one is given; a page id of the panel selects the
  // Home tab with that page's options. Then brings back the open window (also
  // from minimised) or makes a new one, centred on first opening and at its
  // last place after, and raises it.
  void show(AppSettings& settings, const std::optional<QString>& panel = std::nullopt,
            const std::optional<SettingsTab>& tab = std::nullopt);

  // The open settings window, or none.
  QWindow* window() const { return m_window; }
  // Closes the window as its close button would; nothing without one.
  Q_INVOKABLE void performClose();

  // Handed to the settings pages; set at launch.
  std::optional<PanelSources> sources;

  SettingsTab selectedTab() const { return m_tab; }
  QString selectedTabRaw() const { return enumName::rawValue(m_tab); }
  QString optionsPage() const { return m_optionsPage; }

  // The menu's texts and commands for the window's QML.
  Q_INVOKABLE QString text(const QString& key) const;
  Q_INVOKABLE void openSettings();
  Q_INVOKABLE void quit();

 signals:
  void selectionChanged();
  // The window opened or closed.
  void windowChanged();

 private:
  explicit SettingsWindowController(QObject* parent = nullptr);
  ~SettingsWindowController() override;
  void windowClosed();
  // Deletes the window and the QML engine; the shared instance does so as
  // the application object goes away.
  void releaseViews();

  std::unique_ptr<QQmlEngine> m_engine;
  QPointer<QWindow> m_window;
  AppSettings* m_settings = nullptr;
  SettingsTab m_tab = SettingsTab::home;
  QString m_optionsPage;
  std::optional<QPoint> m_lastOrigin;
};

}  // namespace pebra
