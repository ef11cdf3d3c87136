#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "settings/AppSettings.h"

namespace pebra {

// The launcher widget (LauncherWidget.qml): one cell per entry of
// "launcherApps" in order, uncapped, each with the entry's icon and Name;
// a press starts the application through platform::Launcher, never a
// shell. Entries are desktop-entry files directly in an applications
// folder, or desktop ids; anything else starts nothing.
class LauncherWidgetModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(pebra::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
  Q_PROPERTY(bool editing MEMBER m_editing NOTIFY editingChanged)
  // Maps {path, name, icon (an image address)}.
  Q_PROPERTY(QVariantList apps READ apps NOTIFY changed)

 public:
  static constexpr int kColumns = 4;
  static constexpr double kCell = 34;

  explicit LauncherWidgetModel(QObject* parent = nullptr);

  AppSettings* settings() const { return m_settings; }
  void setSettings(AppSettings* settings);
  QVariantList apps() const;

  // The desktop id an entry of "launcherApps" starts: a bare id as it
  // stands, a ".desktop" file directly in one of `directories` by its file
  // name; none for anything else ("..", other folders, empty).
  static std::optional<QString> launchId(const QString& entry, const QStringList& directories);
  // The entry's Name in the system's language; the file name without
  // ".desktop" when it has none.
  static QString displayName(const QString& entry, const QStringList& directories);

  // Starts the entry's application; false when nothing was started.
  Q_INVOKABLE bool launch(const QString& entry);
  // The "Choose apps" pill: the settings window on the home page's
  // settings.
  Q_INVOKABLE void choose();

  void classBegin() override;
  void componentComplete() override {}

 signals:
  void settingsChanged();
  void editingChanged();
  void changed();

 private:
  QPointer<AppSettings> m_settings;
  QMetaObject::Connection m_link;
  bool m_editing = false;
};

}  // namespace pebra
