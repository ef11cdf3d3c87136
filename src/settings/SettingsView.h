#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "home/PanelSources.h"
#include "settings/GeneralOptions.h"
#include "settings/SettingsNav.h"

namespace pebra {

class PreviewSources;

// The content of one settings window: the sidebar's tabs and the sections
// that the window builds itself (the Alerts branch). Made with each window
// and released with it.
class SettingsView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made with each settings window")
  Q_MOC_INCLUDE("settings/PreviewSources.h")
  Q_PROPERTY(pebra::SettingsNav* nav READ nav CONSTANT)
  // The system monitor of the sources, none without them.
  Q_PROPERTY(QObject* stats READ stats CONSTANT)
  // [{id, title, icon}] in sidebar order; titles in the current language.
  Q_PROPERTY(QVariantList tabs READ tabs NOTIFY textsChanged)
  // The General tab's state, kept across tab switches.
  Q_PROPERTY(pebra::GeneralOptions* general READ general CONSTANT)
  // The managers the layout editor's miniature draws from; all none without
  // a bundle.
  Q_PROPERTY(pebra::PanelSources sources READ panelSources CONSTANT)
  // Whether the application handed the window its managers.
  Q_PROPERTY(bool hasSources READ hasSources CONSTANT)
  // What the closed-notch preview draws from.
  Q_PROPERTY(pebra::PreviewSources* preview READ preview CONSTANT)

 public:
  static constexpr int kSidebarWidth = 184;
  static constexpr int kTabRowHeight = 30;

  SettingsView(SettingsNav& nav, std::optional<PanelSources> sources, QObject* parent = nullptr);

  SettingsNav* nav() const { return &m_nav; }
  QObject* stats() const { return m_sources ? m_sources->stats : nullptr; }
  const std::optional<PanelSources>& sources() const { return m_sources; }
  bool hasSources() const { return m_sources.has_value(); }
  PanelSources panelSources() const { return m_sources ? m_sources->withoutAlerts() : PanelSources(); }
  QVariantList tabs() const;
  GeneralOptions* general() const { return m_general; }
  PreviewSources* preview() const { return m_preview; }

  // A tab row's press.
  Q_INVOKABLE void select(const QString& tab) { m_nav.setTabRaw(tab); }

  // --- Buttons branch.
  // The strip editors in order, {strip, title, maxCount}: "right" (5),
  // "bottom" (9), "header" (6).
  Q_INVOKABLE static QVariantList buttonEditors();
  // A strip's default buttons, with new identities at every call; none for
  // an unknown strip.
  Q_INVOKABLE static QVariantList stripDefaults(const QString& strip);

  // --- Alerts branch.
  // An interval picker's options: "Off" (0), a divider, then "Every %d
  // minutes" for each value. Options are {text, value} and {divider: true}.
  static QVariantList every(const QList<int>& minutes);
  Q_INVOKABLE static QVariantList standOptions() { return every({30, 45, 60, 90, 120}); }
  Q_INVOKABLE static QVariantList waterOptions() { return every({30, 60, 90, 120}); }
  // "Off" (-1), a divider, then 21:00 (1260) to 2:00 of the next morning
  // (1560) every 30 minutes; the values after midnight stay above 1439.
  Q_INVOKABLE static QVariantList bedtimeOptions();
  // "%d:%02d" of the value taken modulo 1440.
  Q_INVOKABLE static QString bedtimeLabel(int minutes);
  // "remind.help" with the working hours.
  Q_INVOKABLE static QString remindFooter(int dayStart, int dayEnd);

 signals:
  void textsChanged();

 private:
  SettingsNav& m_nav;
  std::optional<PanelSources> m_sources;
  GeneralOptions* m_general;
  PreviewSources* m_preview;
};

}  // namespace pebra
