#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pebra {

class AppSettings;
class WeatherManager;

// The options of the home widgets below the layout editor: the launcher's
// applications with the add menu, the working hours, the three world
// clocks, the water goal and the weather place. Holds the page's own state,
// the city typed and the installed applications, for as long as the page
// stays; everything else is read from the settings and the weather service.
// QML: "HomeSettingsModel", one per home settings page.
class HomeSettings : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(HomeSettingsModel)
  Q_MOC_INCLUDE("settings/AppSettings.h")
  Q_MOC_INCLUDE("services/WeatherManager.h")
  // The shared store and the shared weather service unless set.
  Q_PROPERTY(pebra::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
  Q_PROPERTY(pebra::WeatherManager* weather READ weather WRITE setWeather NOTIFY weatherChanged)
  // Where installed applications are looked for; empty: the desktop's.
  Q_PROPERTY(QStringList directories READ directories WRITE setDirectories NOTIFY directoriesChanged)
  Q_PROPERTY(QString city READ city WRITE setCity NOTIFY cityChanged)
  Q_PROPERTY(QStringList installed READ installed NOTIFY installedChanged)
  // Reading the installed applications.
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  // The launcher's rows: {path, name, icon} in the stored order.
  Q_PROPERTY(QVariantList launcherRows READ launcherRows NOTIFY launcherChanged)
  Q_PROPERTY(bool showsAdd READ showsAdd NOTIFY launcherChanged)
  Q_PROPERTY(QString addLabel READ addLabel NOTIFY launcherChanged)
  // {path, name} of the installed applications not yet chosen.
  Q_PROPERTY(QVariantList addable READ addable NOTIFY addableChanged)
  Q_PROPERTY(bool canSearch READ canSearch NOTIFY canSearchChanged)

 public:
  // The add menu is offered while the launcher has fewer than this.
  static constexpr int kMaxApps = 8;

  explicit HomeSettings(QObject* parent = nullptr);

  AppSettings* settings() const;
  void setSettings(AppSettings* settings);
  WeatherManager* weather() const;
  void setWeather(WeatherManager* weather);
  QStringList directories() const { return m_directories; }
  void setDirectories(const QStringList& directories);
  QString city() const { return m_city; }
  void setCity(const QString& city);
  QStringList installed() const { return m_installed; }
  bool loading() const { return m_loading; }

  QVariantList launcherRows() const;
  bool showsAdd() const;
  QString addLabel() const;
  QVariantList addable() const;
  bool canSearch() const;

  // Reads the installed applications off the main thread; the list shows
  // when the read ends. A read asked for while one runs is made after it.
  Q_INVOKABLE void loadInstalled();
  // Every entry equal to the path goes; the rest keep their order.
  Q_INVOKABLE void removeApp(const QString& path);
  Q_INVOKABLE void addApp(const QString& path);
  // The entry's Name, else the file's name without ".desktop".
  Q_INVOKABLE QString appName(const QString& path) const;
  // The image provider's address of the entry's icon.
  Q_INVOKABLE QUrl iconUrl(const QString& path) const;

  // Working hours: starts 0 to 22, ends after the start up to 24, each
  // shown as "h:00".
  Q_INVOKABLE static QVariantList startOptions();
  Q_INVOKABLE static QVariantList endOptions(int start);
  Q_INVOKABLE static QString hourText(int hour);
  // Stores the start, then raises the end to at least one hour after it.
  Q_INVOKABLE void chooseStart(int hour);

  // World clocks: the zones offered for clocks, in their order.
  static const QStringList& zones();
  // The zone's city: the part after the last "/", "_" shown as a space.
  Q_INVOKABLE static QString cityName(const QString& zone);
  // Slot k's zone, "" when the slot is empty.
  Q_INVOKABLE static QString clockAt(const QStringList& clocks, int slot);
  // The list after choosing a zone ("" for none) in slot k.
  static QStringList choosingClock(const QStringList& clocks, int slot, const QString& zone);
  // Slot k's zones: those not chosen, or chosen first in slot k.
  static QStringList zonesFor(const QStringList& clocks, int slot);
  // "City %d" of slot k, counted from 1.
  Q_INVOKABLE static QString clockLabel(int slot);
  // "None" (""), then zonesFor() by their cities.
  Q_INVOKABLE static QVariantList clockOptions(const QStringList& clocks, int slot);
  Q_INVOKABLE void chooseClock(int slot, const QString& zone);

  // 4 to 12 glasses.
  Q_INVOKABLE static QVariantList waterOptions();

  // At least two characters once trimmed, and no search running.
  static bool canSearch(const QString& city, bool searching);
  Q_INVOKABLE void search();
  // Chooses a result of the search ({name, region, latitude, longitude});
  // the field empties.
  Q_INVOKABLE void choose(const QVariant& place);
  Q_INVOKABLE void removePlace();

 signals:
  void settingsChanged();
  void weatherChanged();
  void directoriesChanged();
  void cityChanged();
  void installedChanged();
  void loadingChanged();
  void launcherChanged();
  void addableChanged();
  void canSearchChanged();

 private:
  struct Entry {
    QString path;
    QString name;
  };
  void watch();
  void finishLoad(const QList<Entry>& entries);

  QPointer<AppSettings> m_settings;
  QPointer<WeatherManager> m_weather;
  QList<QMetaObject::Connection> m_watches;
  QStringList m_directories;
  QString m_city;
  QStringList m_installed;
  bool m_loading = false;
  bool m_again = false;
  mutable QHash<QString, QString> m_names;
};

}  // namespace pebra
