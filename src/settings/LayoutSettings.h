#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pebra {

class AppSettings;
class SettingsNav;

// The Layout tab's decisions: the page edited (the navigation's `panel`,
// never written here), whether it can be restored, the rows choices of the
// home board, and the restore itself. QML: "LayoutSettingsModel", one per
// Layout tab page.
class LayoutSettings : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(LayoutSettingsModel)
  Q_MOC_INCLUDE("settings/AppSettings.h")
  Q_MOC_INCLUDE("settings/SettingsNav.h")
  Q_PROPERTY(pebra::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
  Q_PROPERTY(pebra::SettingsNav* nav READ nav WRITE setNav NOTIFY navChanged)
  Q_PROPERTY(QString panel READ panel NOTIFY panelChanged)
  Q_PROPERTY(bool isHome READ isHome NOTIFY panelChanged)
  Q_PROPERTY(bool restorable READ restorable NOTIFY panelChanged)
  Q_PROPERTY(QVariantList rowOptions READ rowOptions CONSTANT)

 public:
  // The spring the restored layout comes in with.
  static constexpr double kRestoreResponse = 0.22;
  static constexpr double kRestoreDamping = 1.0;

  explicit LayoutSettings(QObject* parent = nullptr);

  AppSettings* settings() const { return m_settings; }
  void setSettings(AppSettings* settings);
  SettingsNav* nav() const { return m_nav; }
  void setNav(SettingsNav* nav);
  QString panel() const;
  bool isHome() const { return panel() == QLatin1String("home"); }
  bool restorable() const { return restorable(panel()); }

  // Home and every page with parts; no other page.
  static bool restorable(const QString& panel);
  // 1, 2 and 3, each shown as its number.
  static QVariantList rowOptions();

  // Home: the default twelve widgets and two rows. Any other page: its
  // entry leaves "panelParts", which is written again whole.
  static void restore(AppSettings& settings, const QString& panel);
  Q_INVOKABLE void restore() { restorePage(panel()); }
  // The same for the page that was edited when the restore was asked for.
  Q_INVOKABLE void restorePage(const QString& panel);

 signals:
  void settingsChanged();
  void navChanged();
  void panelChanged();

 private:
  QPointer<AppSettings> m_settings;
  QPointer<SettingsNav> m_nav;
  QMetaObject::Connection m_navWatch;
};

}  // namespace pebra
