#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqml.h>
#include <functional>
#include <optional>

#include "core/Localization.h"
#include "core/Qml.h"
#include "services/WeatherNow.h"
#include "services/WeatherPlace.h"

namespace pebra {

class UserDefaults;

namespace platform {
class HttpsClient;
}

// The current weather of the one place the user chose, and the search for
// places by name, from a public weather and geocoding service that needs
// no key. Only the chosen place ("weatherPlace" in the defaults) is stored;
// the machine's own location is never read. Main thread only.
class WeatherManager : public QObject {
  Q_OBJECT
  // {name, region, latitude, longitude, id}; undefined without a place.
  Q_PROPERTY(QVariant place READ placeValue NOTIFY placeChanged)
  // A WeatherNow; undefined before the first good reply.
  Q_PROPERTY(QVariant now READ nowValue NOTIFY nowChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
  // The places of the last search, each as `place` gives one.
  Q_PROPERTY(QVariantList results READ resultList NOTIFY resultsChanged)
  Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
  Q_PROPERTY(bool searchedNothing READ searchedNothing NOTIFY searchedNothingChanged)

 public:
  // A good reading is kept this long before the next fetch; requests are
  // this far apart at least; failures stay hidden behind the last good
  // reading this long.
  static constexpr qint64 kFreshMs = 1800 * 1000;
  static constexpr qint64 kRetryMs = 60 * 1000;
  static constexpr qint64 kStaleMs = 10800 * 1000;

  struct Environment {
    platform::HttpsClient* client = nullptr;  // platform::Https::get() when none
    std::function<QDateTime()> now;           // the wall clock when none
    UserDefaults* defaults = nullptr;         // the standard defaults when none
    std::function<AppLang()> language;        // appLang::current when none
    std::optional<QString> forecastBase;      // forecastBaseFromEnvironment() when none
    std::optional<QString> geocodingBase;     // geocodingBaseFromEnvironment() when none
  };

  WeatherManager();
  explicit WeatherManager(Environment env);

  // The one instance, made on first use; it reads the stored place.
  static WeatherManager& shared();

  // The service's addresses: PEBRA_WEATHER_URL and PEBRA_GEOCODING_URL
  // when set (requests to anything but https fail), else the public ones.
  static QString forecastBaseFromEnvironment();
  static QString geocodingBaseFromEnvironment();
  // The requests, paths and query items in their order.
  static QUrl forecastUrl(const QString& base, const WeatherPlace& place);
  static QUrl searchUrl(const QString& base, const QString& name, AppLang lang);
  // The typed text without spaces and tabs around it (line breaks kept).
  static QString trimmedQuery(const QString& text);

  const std::optional<WeatherPlace>& place() const { return m_place; }
  const std::optional<WeatherNow>& now() const { return m_now; }
  bool failed() const { return m_failed; }
  const QList<WeatherPlace>& results() const { return m_results; }
  bool searching() const { return m_searching; }
  bool searchedNothing() const { return m_searchedNothing; }
  QVariant placeValue() const;
  QVariant nowValue() const;
  QVariantList resultList() const;

  // Starts a forecast request for the place unless the last good reading is
  // fresh or the last request recent. Cheap when it does nothing.
  Q_INVOKABLE void refreshIfNeeded();
  // Chooses a place (none clears it), stores it and fetches its weather.
  void setPlace(const std::optional<WeatherPlace>& place);
  // QML: a map as `place` gives one, or undefined / null to clear.
  Q_INVOKABLE void choosePlace(const QVariant& place);
  // Looks places up by name; nothing for fewer than two characters or while
  // a search runs.
  Q_INVOKABLE void search(const QString& text);

  // The weather of a place; none when the request fails.
  void fetch(const WeatherPlace& place, std::function<void(std::optional<WeatherNow>)> done);
  // The body of a 200 reply; none for any failure.
  void get(const QUrl& url, std::function<void(std::optional<QByteArray>)> done);

 signals:
  void placeChanged();
  void nowChanged();
  void failedChanged();
  void resultsChanged();
  void searchingChanged();
  void searchedNothingChanged();

 private:
  QDateTime clock() const;
  UserDefaults& defaults() const;
  void setNow(const std::optional<WeatherNow>& now);
  void setFailed(bool failed);
  void setResults(const QList<WeatherPlace>& results);

  Environment m_env;
  QString m_forecastBase;
  QString m_geocodingBase;
  std::optional<WeatherPlace> m_place;
  std::optional<WeatherNow> m_now;
  bool m_failed = false;
  QList<WeatherPlace> m_results;
  bool m_searching = false;
  bool m_searchedNothing = false;
  // None: the distant past.
  std::optional<QDateTime> m_lastTry;
  std::optional<QDateTime> m_lastSuccess;
};

// QML's singleton "Weather": the one weather service, made on first use.
struct WeatherForeign {
  Q_GADGET
  QML_FOREIGN(WeatherManager)
  QML_NAMED_ELEMENT(Weather)
  QML_SINGLETON

 public:
  static WeatherManager* create(QQmlEngine*, QJSEngine*) { return qmlShared(WeatherManager::shared()); }
};

}  // namespace pebra
