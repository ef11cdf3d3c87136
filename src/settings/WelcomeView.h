#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "home/PanelSources.h"
#include "monitor/Reading.h"
#include "settings/WelcomeTour.h"

namespace pebra {

class AppSettings;
class Permissions;
class PreviewSources;
class WorkItem;
class WorkQueue;

// The state of one onboarding window's content (WelcomeView.qml): the page
// shown, the footer, the permission and tour rows, the basics page's login
// and menu-bar switches. Made with each window and gone with it, so its
// step, switches and one-second permission refresh start afresh each time.
class WelcomeView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made with each onboarding window")
  Q_MOC_INCLUDE("settings/PreviewSources.h")
  // The step's raw value (WelcomeStep).
  Q_PROPERTY(int step READ stepRaw NOTIFY stepChanged)
  Q_PROPERTY(bool hasBack READ hasBack NOTIFY stepChanged)
  Q_PROPERTY(bool lastStep READ lastStep NOTIFY stepChanged)
  // "Start using Pebra" on the last step, "Continue" on the others.
  Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY textsChanged)
  // The footer dots' opacities, one per step.
  Q_PROPERTY(QVariantList dots READ dots NOTIFY stepChanged)
  // [{kind, icon, title, why, control}]; control is "granted", "openSettings"
  // (denied, with a settings page), "unavailable" (denied, none) or "allow".
  Q_PROPERTY(QVariantList permissionRows READ permissionRows NOTIFY permissionsChanged)
  // [{gesture, icon, title, why, done}] in gesture order.
  Q_PROPERTY(QVariantList tourRows READ tourRows NOTIFY tourChanged)
  Q_PROPERTY(bool login READ login NOTIFY loginChanged)
  Q_PROPERTY(bool menuBarOn READ menuBarOn NOTIFY menuBarChanged)
  Q_PROPERTY(bool misplaced READ misplaced CONSTANT)
  Q_PROPERTY(pebra::PreviewSources* preview READ preview CONSTANT)
  // The one-second refresh of the permissions page is armed.
  Q_PROPERTY(bool ticking READ ticking NOTIFY stepChanged)

 public:
  static constexpr double kTick = 1.0;

  // What a test replaces; the defaults are the process's own.
  struct Environment {
    Permissions* permissions = nullptr;  // Permissions::shared()
    WelcomeTour* tour = nullptr;         // WelcomeTour::shared()
    WorkQueue* queue = nullptr;          // the event loop's timers
    std::optional<bool> misplaced;       // from the running executable
  };

  WelcomeView(AppSettings& settings, std::optional<PanelSources> sources, WelcomeStep step, std::function<void()> done,
              Environment env, QObject* parent = nullptr);
  ~WelcomeView() override;

  WelcomeStep step() const { return m_step; }
  int stepRaw() const { return int(m_step); }
  bool hasBack() const { return m_step != WelcomeStep::hello; }
  bool lastStep() const { return m_step == WelcomeStep::tour; }
  QString primaryTitle() const;
  QVariantList dots() const;
  QVariantList permissionRows() const;
  QVariantList tourRows() const;
  bool login() const { return m_login; }
  bool menuBarOn() const;
  QList<Reading> readings() const { return m_readings; }
  bool misplaced() const { return m_misplaced; }
  PreviewSources* preview() const { return m_preview.get(); }
  bool ticking() const { return bool(m_tick); }

  // The view came on screen: the permission states are read.
  Q_INVOKABLE void appeared();
  // Back: the previous step.
  Q_INVOKABLE void back();
  // The prominent button (and Return): the next step, or on the last one
  // the end of the onboarding.
  Q_INVOKABLE void primary();
  // The basics page's switches.
  Q_INVOKABLE void setMenuBar(bool on);
  Q_INVOKABLE void setLogin(bool on);
  // A permission row's button, by raw kind.
  Q_INVOKABLE void ask(const QString& kind);
  Q_INVOKABLE void openSettings(const QString& kind);

  // The reminder rows' choices: "Off" (0), then "Every %d minutes" for 30,
  // 45, 60, 90 and 120.
  Q_INVOKABLE static QVariantList reminderOptions();
  // Every page of NotchAction::panelIDs() by its title.
  Q_INVOKABLE static QVariantList startPageOptions();
  Q_INVOKABLE static QVariantList sideOptions();
  Q_INVOKABLE static QVariantList languageOptions();

  // Whether a program at `path` (canonical) runs from a place it is not
  // meant to stay in: a path inside one of `folders`.
  static bool misplaced(const QString& path, const QStringList& folders);
  // The download folder, the temporary folders and the mount points of
  // removable media, canonical where they exist.
  static QStringList misplacedFolders();

 signals:
  void stepChanged();
  void textsChanged();
  void permissionsChanged();
  void tourChanged();
  void loginChanged();
  void menuBarChanged();

 private:
  void setStep(WelcomeStep step);
  void arm();

  AppSettings& m_settings;
  std::optional<PanelSources> m_sources;
  WelcomeStep m_step;
  std::function<void()> m_done;
  Permissions& m_permissions;
  WelcomeTour& m_tour;
  WorkQueue& m_queue;
  bool m_login = false;
  QList<Reading> m_readings{Reading::cpu, Reading::memory, Reading::temp};
  bool m_misplaced = false;
  std::unique_ptr<PreviewSources> m_preview;
  std::unique_ptr<WorkItem> m_tick;
};

}  // namespace pebra
