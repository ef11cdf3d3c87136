#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "home/PanelSources.h"
#include "notch/NotchForm.h"
#include "notch/NotchFormModel.h"
#include "notch/strips/NotchButton.h"

namespace pebra {

class AppSettings;
class CalendarManager;
class SystemStatsManager;
class DropActionsController;
class NotchAlertCenter;
class NotchController;
class NowPlayingManager;
class PomodoroManager;
class QuickTimer;
class SnapController;
class SystemHUDManager;

// The model behind NotchRootView.qml: it holds the managers the
// notch shows, follows their changes, and publishes the form NotchForm
// computes (what the notch shows, the outline's size and parameters, the
// spring of the change) as its `form`. The QML only draws it.
//
// The application makes one per notch window and hands it to the QML as the
// initial property "view". Missing managers count as idle.
class NotchRootView : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(NotchRootModel)
  QML_UNCREATABLE("The root view's model is made by the application")
  Q_MOC_INCLUDE("alerts/NotchAlertCenter.h")
  Q_MOC_INCLUDE("alerts/SystemHUDManager.h")
  Q_MOC_INCLUDE("home/QuickTimer.h")
  Q_MOC_INCLUDE("media/NowPlayingManager.h")
  Q_MOC_INCLUDE("notch/NotchController.h")
  Q_MOC_INCLUDE("productivity/PomodoroManager.h")
  Q_MOC_INCLUDE("services/CalendarManager.h")
  Q_MOC_INCLUDE("monitor/SystemStatsManager.h")
  Q_MOC_INCLUDE("settings/AppSettings.h")
  Q_MOC_INCLUDE("shelf/DropActionsController.h")
  Q_MOC_INCLUDE("snapping/SnapController.h")
  // What the notch shows and how.
  Q_PROPERTY(pebra::NotchFormModel* form READ form CONSTANT)
  // Models, for the QML to hand on; missing ones are null.
  Q_PROPERTY(pebra::NotchController* controller READ controller CONSTANT)
  Q_PROPERTY(pebra::NowPlayingManager* nowPlaying READ nowPlaying CONSTANT)
  Q_PROPERTY(pebra::PomodoroManager* pomodoro READ pomodoro CONSTANT)
  Q_PROPERTY(pebra::AppSettings* settings READ settings CONSTANT)
  Q_PROPERTY(pebra::DropActionsController* dropActions READ dropActions CONSTANT)
  Q_PROPERTY(pebra::SnapController* snap READ snap CONSTANT)
  Q_PROPERTY(pebra::SystemHUDManager* hud READ hud CONSTANT)
  Q_PROPERTY(pebra::NotchAlertCenter* alerts READ alerts CONSTANT)
  Q_PROPERTY(pebra::QuickTimer* timer READ timer CONSTANT)
  Q_PROPERTY(pebra::CalendarManager* calendar READ calendar CONSTANT)
  // The sampling service, for the side items; none when the bundle holds another kind.
  Q_PROPERTY(pebra::SystemStatsManager* systemStats READ systemStats CONSTANT)
  // The bundle for the panel's pages (no alert centre).
  Q_PROPERTY(pebra::PanelSources sources READ sources CONSTANT)

  // The waveform's colour for the current artwork.
  Q_PROPERTY(QColor artworkColor READ artworkColor WRITE setArtworkColor NOTIFY artworkColorChanged)
  // The live activity's waveform style: the stored one, "bars" for any but "equalizer".
  Q_PROPERTY(QString waveformStyle READ waveformStyle NOTIFY waveformStyleChanged)
  // The entries of the open panel's context menu (see menu()).
  Q_PROPERTY(QVariantList menu READ menu NOTIFY menuChanged)

 public:
  struct Models {
    NotchController* controller = nullptr;
    AppSettings* settings = nullptr;  // AppSettings::shared() when none
    PanelSources sources;             // nowPlaying, pomodoro and the pages' managers
    SystemHUDManager* hud = nullptr;
    NotchAlertCenter* alerts = nullptr;
    QuickTimer* timer = nullptr;      // QuickTimer::shared() when none
    DropActionsController* dropActions = nullptr;
    SnapController* snap = nullptr;
  };

  // closedSize: the closed-notch rectangle's size; hasNotch: the screen has a
  // camera housing (never on Linux).
  NotchRootView(const Models& models, QSizeF closedSize, bool hasNotch = false,
                qreal barProtrude = NotchForm::kBarProtrude, QObject* parent = nullptr);

  // The fixed size of the open panel for a page, none for measured pages.
  static std::optional<QSizeF> fixedSize(const QString& id) { return NotchForm::fixedSize(id); }

  NotchFormModel* form() const { return m_form; }
  PanelSources sources() const { return m_sources.withoutAlerts(); }

  NotchController* controller() const;
  NowPlayingManager* nowPlaying() const { return m_sources.nowPlaying; }
  PomodoroManager* pomodoro() const { return m_sources.pomodoro; }
  AppSettings* settings() const { return m_settings; }
  DropActionsController* dropActions() const;
  SnapController* snap() const;
  SystemHUDManager* hud() const;
  NotchAlertCenter* alerts() const;
  QuickTimer* timer() const;
  CalendarManager* calendar() const;
  SystemStatsManager* systemStats() const;

  QColor artworkColor() const { return m_artworkColor; }
  void setArtworkColor(const QColor& color);
  QString waveformStyle() const;

  // The measured content height of the shown form.
  Q_INVOKABLE void contentMeasured(qreal height);
  // Feeds the artwork colour with the current artwork and the key title +
  // artist. Runs when the view is first shown and on every title change.
  Q_INVOKABLE void updateColor();
  // Whether a header button shows as selected: its page is shown, or it is
  // the pin and the panel is pinned.
  Q_INVOKABLE bool isSelected(const QVariant& button) const;
  static bool isSelected(const NotchAction& action, const QString& activeView, bool pinned);

  // A single tap on the alert, and the focus-timer activity's expand: open
  // the panel when it is closed.
  Q_INVOKABLE void openFromActivity();
  // A reminder alert's answer: hides the alert, then reports the answer.
  Q_INVOKABLE void answer(const QString& kind, bool done);
  // A header button's action, in the buttons' JSON form: reported, then run
  // by the action runner.
  Q_INVOKABLE void runAction(const QVariant& action);

  // The context menu: [{kind: "button"|"submenu"|"divider", id, title,
  // entries (submenu: its own entries, the snap layouts in groups with a
  // divider between two groups)}].
  QVariantList menu() const;
  // Runs a menu entry by id: "pin", "lock", "refresh", "snap.<layout>",
  // "settings", "support", "quit".
  Q_INVOKABLE void triggerMenu(const QString& id);

 signals:
  void menuChanged();
  void artworkColorChanged();
  void waveformStyleChanged();
  void actionRequested(const pebra::NotchAction& action);
  // Work for pieces outside the notch, connected by the application.
  void lockKeyboardRequested();
  void snapRequested(const QString& layout);
  // panel: a page id or empty; tab: a settings tab ("about") or empty.
  void settingsRequested(const QString& panel, const QString& tab);
  void quitRequested();
  // The artwork colour model's input: the artwork (empty for none) and its key.
  void artworkChanged(const QByteArray& data, bool hasArtwork, const QString& key);

 private:
  NotchInputs readInputs() const;
  void recompute();
  void onInfoChanged();

  QPointer<NotchController> m_controller;
  AppSettings* m_settings = nullptr;
  PanelSources m_sources;
  QPointer<SystemHUDManager> m_hud;
  QPointer<NotchAlertCenter> m_alerts;
  QPointer<QuickTimer> m_timer;
  QPointer<DropActionsController> m_dropActions;
  QPointer<SnapController> m_snap;
  NotchFormModel* m_form;

  qreal m_openContentH = NotchForm::kInitialContentHeight;
  QString m_lastTitle;
  QColor m_artworkColor = QColor::fromRgbF(0.18f, 0.18f, 0.18f, 1.0f);
};

}  // namespace pebra
