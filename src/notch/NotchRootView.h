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
#include "notch/strips/NotchButton.h"

namespace pebra {

class AppSettings;
class NotchAlertCenter;
class NotchController;
class NowPlayingManager;
class PomodoroManager;
class QuickTimer;
class SystemHUDManager;

// The model behind NotchRootView.qml: it holds the managers the
// notch shows, follows their changes, and publishes the form NotchForm
// computes (what the notch shows, the outline's size and parameters, the
// spring of the change). The QML only draws it.
//
// The application makes one per notch window and hands it to the QML as the
// initial property "view". Missing managers count as idle.
class NotchRootView : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(NotchRootModel)
  QML_UNCREATABLE("The root view's model is made by the application")
  // Models, for the QML to hand on.
  Q_PROPERTY(QObject* controller READ controllerObject CONSTANT)
  Q_PROPERTY(QObject* nowPlaying READ nowPlayingObject CONSTANT)
  Q_PROPERTY(QObject* pomodoro READ pomodoroObject CONSTANT)
  Q_PROPERTY(QObject* settings READ settingsObject CONSTANT)
  Q_PROPERTY(QObject* dropActions READ dropActions CONSTANT)
  Q_PROPERTY(QObject* snap READ snap CONSTANT)
  Q_PROPERTY(QObject* hud READ hudObject CONSTANT)
  Q_PROPERTY(QObject* alerts READ alertsObject CONSTANT)
  Q_PROPERTY(QObject* timer READ timerObject CONSTANT)
  Q_PROPERTY(QObject* systemStats READ systemStats CONSTANT)
  Q_PROPERTY(QObject* calendar READ calendar CONSTANT)
  // The bundle for the panel's pages (no alert centre).
  Q_PROPERTY(pebra::PanelSources sources READ sources CONSTANT)

  Q_PROPERTY(qreal closedWidth READ closedWidth CONSTANT)
  Q_PROPERTY(qreal closedHeight READ closedHeight CONSTANT)
  Q_PROPERTY(bool hasNotch READ hasNotch CONSTANT)
  Q_PROPERTY(qreal barProtrude READ barProtrude CONSTANT)

  // The form.
  Q_PROPERTY(QString content READ content NOTIFY formChanged)
  Q_PROPERTY(bool isOpen READ isOpen NOTIFY formChanged)
  Q_PROPERTY(bool isHUD READ isHUD NOTIFY formChanged)
  Q_PROPERTY(bool isAlert READ isAlert NOTIFY formChanged)
  Q_PROPERTY(bool isAsking READ isAsking NOTIFY formChanged)
  Q_PROPERTY(bool isDropActions READ isDropActions NOTIFY formChanged)
  Q_PROPERTY(bool isSnap READ isSnap NOTIFY formChanged)
  Q_PROPERTY(bool isMedia READ isMedia NOTIFY formChanged)
  Q_PROPERTY(bool isTimerActivity READ isTimerActivity NOTIFY formChanged)
  Q_PROPERTY(bool isSides READ isSides NOTIFY formChanged)
  Q_PROPERTY(bool hasBar READ hasBar NOTIFY formChanged)
  Q_PROPERTY(qreal panelWidth READ panelWidth NOTIFY formChanged)
  Q_PROPERTY(qreal panelHeight READ panelHeight NOTIFY formChanged)
  Q_PROPERTY(qreal outlineHeight READ outlineHeight NOTIFY formChanged)
  Q_PROPERTY(qreal barWidth READ barWidth NOTIFY formChanged)
  Q_PROPERTY(qreal barHeight READ barHeight NOTIFY formChanged)
  Q_PROPERTY(qreal topRadius READ topRadius NOTIFY formChanged)
  Q_PROPERTY(qreal panelBottomRadius READ panelBottomRadius NOTIFY formChanged)
  Q_PROPERTY(qreal outer READ outer CONSTANT)
  Q_PROPERTY(qreal inner READ inner CONSTANT)
  Q_PROPERTY(qreal shadowOpacity READ shadowOpacity NOTIFY formChanged)
  Q_PROPERTY(qreal pomodoroSideWidth READ pomodoroSideWidth NOTIFY formChanged)
  Q_PROPERTY(QString activeView READ activeView NOTIFY formChanged)
  // The open page's title, in the interface language.
  Q_PROPERTY(QString viewTitle READ viewTitle NOTIFY viewTitleChanged)
  Q_PROPERTY(qreal openContentH READ openContentH NOTIFY formChanged)
  // The spring of the latest change; `animated` is false when the change
  // touched no watched value. Both change before the form they animate.
  Q_PROPERTY(bool animated READ animated NOTIFY springChanged)
  Q_PROPERTY(double springResponse READ springResponse NOTIFY springChanged)
  Q_PROPERTY(double springDamping READ springDamping NOTIFY springChanged)

  // The waveform's colour for the current artwork.
  Q_PROPERTY(QColor artworkColor READ artworkColor WRITE setArtworkColor NOTIFY artworkColorChanged)
  // The entries of the open panel's context menu (see menuEntries()).
  Q_PROPERTY(QVariantList menu READ menu NOTIFY menuChanged)

 public:
  struct Models {
    NotchController* controller = nullptr;
    AppSettings* settings = nullptr;  // AppSettings::shared() when none
    PanelSources sources;             // nowPlaying, pomodoro and the pages' managers
    SystemHUDManager* hud = nullptr;
    NotchAlertCenter* alerts = nullptr;
    QuickTimer* timer = nullptr;      // QuickTimer::shared() when none
    QObject* dropActions = nullptr;   // DropActionsController
    QObject* snap = nullptr;          // SnapController
  };

  // closedSize: the closed-notch rectangle's size; hasNotch: the screen has a
  // camera housing (never on Linux).
  NotchRootView(const Models& models, QSizeF closedSize, bool hasNotch = false,
                qreal barProtrude = NotchForm::kBarProtrude, QObject* parent = nullptr);

  // The fixed size of the open panel for a page, none for measured pages.
  static std::optional<QSizeF> fixedSize(const QString& id) { return NotchForm::fixedSize(id); }

  const NotchForm& form() const { return m_form; }
  const NotchInputs& inputs() const { return m_inputs; }
  PanelSources sources() const { return m_sources.withoutAlerts(); }

  QObject* controllerObject() const;
  QObject* nowPlayingObject() const;
  QObject* pomodoroObject() const;
  QObject* settingsObject() const;
  QObject* dropActions() const { return m_dropActions; }
  QObject* snap() const { return m_snap; }
  QObject* hudObject() const;
  QObject* alertsObject() const;
  QObject* timerObject() const;
  QObject* systemStats() const { return m_sources.stats; }
  QObject* calendar() const { return m_sources.calendar; }

  qreal closedWidth() const { return m_closedSize.width(); }
  qreal closedHeight() const { return m_closedSize.height(); }
  bool hasNotch() const { return m_hasNotch; }
  qreal barProtrude() const { return m_barProtrude; }

  QString content() const { return notchContent::name(m_form.content); }
  bool isOpen() const { return m_inputs.isOpen; }
  bool isHUD() const { return m_form.isHUD; }
  bool isAlert() const { return m_form.isAlert; }
  bool isAsking() const { return m_form.isAsking; }
  bool isDropActions() const { return m_form.isDropActions; }
  bool isSnap() const { return m_form.isSnap; }
  bool isMedia() const { return m_form.isMedia; }
  bool isTimerActivity() const { return m_form.isTimerActivity; }
  bool isSides() const { return m_form.isSides; }
  bool hasBar() const { return m_form.hasBar; }
  qreal panelWidth() const { return m_form.panelWidth; }
  qreal panelHeight() const { return m_form.panelHeight; }
  qreal outlineHeight() const { return m_form.height; }
  qreal barWidth() const { return m_form.outline.barWidth; }
  qreal barHeight() const { return m_form.outline.barHeight; }
  qreal topRadius() const { return m_form.outline.topRadius; }
  qreal panelBottomRadius() const { return m_form.outline.panelBottomRadius; }
  qreal outer() const { return NotchForm::kOuter; }
  qreal inner() const { return NotchForm::kInner; }
  qreal shadowOpacity() const { return m_form.shadowOpacity; }
  qreal pomodoroSideWidth() const { return m_form.pomodoroSideWidth; }
  QString activeView() const { return m_inputs.activeView; }
  QString viewTitle() const { return NotchForm::viewTitle(m_inputs.activeView); }
  qreal openContentH() const { return m_inputs.openContentH; }
  bool animated() const { return m_spring.has_value(); }
  double springResponse() const { return m_lastSpring.response; }
  double springDamping() const { return m_lastSpring.dampingFraction; }

  QColor artworkColor() const { return m_artworkColor; }
  void setArtworkColor(const QColor& color);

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
  // entries (submenu: groups of {id, title})}].
  QVariantList menu() const;
  // Runs a menu entry by id: "pin", "lock", "refresh", "snap.<layout>",
  // "settings", "support", "quit".
  Q_INVOKABLE void triggerMenu(const QString& id);

 signals:
  void formChanged();
  void springChanged();
  void menuChanged();
  void viewTitleChanged();
  void artworkColorChanged();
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
  QPointer<QObject> m_dropActions;
  QPointer<QObject> m_snap;

  QSizeF m_closedSize;
  bool m_hasNotch = false;
  qreal m_barProtrude = NotchForm::kBarProtrude;
  qreal m_openContentH = NotchForm::kInitialContentHeight;

  NotchInputs m_inputs;
  NotchForm m_form;
  std::optional<NotchSpring> m_spring;
  NotchSpring m_lastSpring = NotchForm::kSizeSpring;
  QString m_lastTitle;
  QColor m_artworkColor = QColor::fromRgbF(0.18f, 0.18f, 0.18f, 1.0f);
};

}  // namespace pebra
