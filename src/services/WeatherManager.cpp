/*
 * Fetches the current weather for one stored place and searches for places by name, both as HTTPS
 * requests through get(). refreshIfNeeded() decides from the times of the last try and the last
 * success whether to ask at all, and what a failure does to the reading on display. setPlace()
 * wipes those times and the old reading, then starts over for the new place. Searches run one at a
 * time and have their own flags. The setters signal only when a value really changes.
 */
#include "services/WeatherManager.h"

#include <QTextBoundaryFinder>
#include <QUrlQuery>

#include "core/UserDefaults.h"
#include "platform/HttpsClient.h"
#include "services/DecimalText.h"
#include "services/WeatherReplies.h"

namespace pebra {

namespace {

const QString kPlaceKey = QStringLiteral("weatherPlace");

// An unset variable and an empty one both give the fallback.
QString baseFrom(const char* variable, const char* fallback) {
  const QString v = qEnvironmentVariable(variable);
  return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

QUrl endpoint(const QString& base, const QString& path, const QList<std::pair<QString, QString>>& items) {
  // The paths begin with a slash, so one left on the base would give "//v1/forecast".
  QString b = base;
  while (b.endsWith(QLatin1Char('/'))) b.chop(1);
  QUrl url(b + path);
  QUrlQuery query;
  // Every reserved character is escaped, "+" among them, so no server reads
  // one as a blank.
  for (const auto& [key, value] : items) query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
  url.setQuery(query);
  return url;
}

QVariantMap placeMap(const WeatherPlace& p) {
  return {{QStringLiteral("name"), p.name},
          {QStringLiteral("region"), p.region},
          {QStringLiteral("latitude"), p.latitude},
          {QStringLiteral("longitude"), p.longitude},
          {QStringLiteral("id"), p.id()}};
}

// Counts characters as a reader sees them: a letter followed by a combining accent is one, though
// it takes two code units. The finder returns -1 past the end, which stops the loop, so empty text
// gives 0.
int graphemes(const QString& s) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
  int n = 0;
  while (finder.toNextBoundary() > 0) ++n;
  return n;
}

// The space category takes in the no-break space and other wide or narrow spaces, but not line
// breaks.
bool blank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

}  // namespace

WeatherManager::WeatherManager() : WeatherManager(Environment{}) {}

WeatherManager::WeatherManager(Environment env)
    : m_env(std::move(env)),
      m_forecastBase(m_env.forecastBase.value_or(forecastBaseFromEnvironment())),
      m_geocodingBase(m_env.geocodingBase.value_or(geocodingBaseFromEnvironment())) {
  // Must follow the initialisation of m_env, which defaults() reads. A stored value of another
  // type than data leaves the place unset. No request starts here; the first refreshIfNeeded()
  // does that.
  const UserDefaults& d = defaults();
  if (d.type(kPlaceKey) == UserDefaults::Type::Data) m_place = WeatherPlace::fromJson(d.dataValue(kPlaceKey));
}

WeatherManager& WeatherManager::shared() {
  static WeatherManager* instance = new WeatherManager;
  return *instance;
}

QString WeatherManager::forecastBaseFromEnvironment() {
  return baseFrom("PEBRA_WEATHER_URL", "https://api.open-meteo.com");
}

QString WeatherManager::geocodingBaseFromEnvironment() {
  return baseFrom("PEBRA_GEOCODING_URL", "https://geocoding-api.open-meteo.com");
}

QUrl WeatherManager::forecastUrl(const QString& base, const WeatherPlace& place) {
  return endpoint(base, QStringLiteral("/v1/forecast"),
                  {{QStringLiteral("latitude"), decimalText(place.latitude)},
                   {QStringLiteral("longitude"), decimalText(place.longitude)},
                   {QStringLiteral("current"), QStringLiteral("temperature_2m,weather_code,is_day")},
                   {QStringLiteral("daily"), QStringLiteral("temperature_2m_max,temperature_2m_min")},
                   {QStringLiteral("timezone"), QStringLiteral("auto")},
                   {QStringLiteral("forecast_days"), QStringLiteral("1")}});
}

QUrl WeatherManager::searchUrl(const QString& base, const QString& name, AppLang lang) {
  return endpoint(base, QStringLiteral("/v1/search"),
                  {{QStringLiteral("name"), name},
                   {QStringLiteral("count"), QStringLiteral("6")},
                   {QStringLiteral("language"), appLang::code(lang)}});
}

QString WeatherManager::trimmedQuery(const QString& text) {
  qsizetype a = 0, b = text.size();
  while (a < b && blank(text.at(a))) ++a;
  while (b > a && blank(text.at(b - 1))) --b;
  return text.mid(a, b - a);
}

QDateTime WeatherManager::clock() const { return m_env.now ? m_env.now() : QDateTime::currentDateTimeUtc(); }

UserDefaults& WeatherManager::defaults() const { return m_env.defaults ? *m_env.defaults : UserDefaults::standard(); }

// An invalid QVariant is what QML sees as undefined.
QVariant WeatherManager::placeValue() const { return m_place ? QVariant(placeMap(*m_place)) : QVariant(); }

QVariant WeatherManager::nowValue() const { return m_now ? QVariant::fromValue(*m_now) : QVariant(); }

QVariantList WeatherManager::resultList() const {
  QVariantList out;
  for (const WeatherPlace& p : m_results) out << placeMap(p);
  return out;
}

void WeatherManager::setNow(const std::optional<WeatherNow>& now) {
  if (now == m_now) return;
  m_now = now;
  emit nowChanged();
}

void WeatherManager::setFailed(bool failed) {
  if (failed == m_failed) return;
  m_failed = failed;
  emit failedChanged();
}

void WeatherManager::setResults(const QList<WeatherPlace>& results) {
  if (results == m_results) return;
  m_results = results;
  emit resultsChanged();
}

void WeatherManager::refreshIfNeeded() {
  if (!m_place) return;
  const QDateTime t = clock();
  // After a success at 12:00, calls up to and including 12:30 return here.
  if (m_lastSuccess && m_lastSuccess->msecsTo(t) <= kFreshMs) return;
  // After a failed try at 12:31, the next one can start only once 12:32 has passed.
  if (m_lastTry && m_lastTry->msecsTo(t) <= kRetryMs) return;
  // Noted before the request goes out, so repeated calls while it is under way are held back as
  // well, and a failure waits its minute too.
  m_lastTry = t;
  const WeatherPlace requested = *m_place;
  fetch(requested, [this, requested](std::optional<WeatherNow> now) {
    // The user may have chosen another place meanwhile; a late reply would then show the old
    // place's weather under the new name.
    if (m_place != requested) return;
    const QDateTime end = clock();
    if (now) {
      setNow(now);
      setFailed(false);
      m_lastSuccess = end;
    } else if (!m_lastSuccess || m_lastSuccess->msecsTo(end) > kStaleMs) {
      setNow(std::nullopt);
      setFailed(true);
    }
  });
}

void WeatherManager::setPlace(const std::optional<WeatherPlace>& place) {
  // Compared before the assignment, which would make the two equal.
  const bool changed = place != m_place;
  m_place = place;
  if (changed) emit placeChanged();
  setNow(std::nullopt);
  setFailed(false);
  setResults({});
  // Both times must be cleared before the call at the end, or the previous place's fresh reading
  // would hold back the new request. Choosing the same place again therefore fetches at once too.
  m_lastTry.reset();
  m_lastSuccess.reset();
  if (place) defaults().setValue(kPlaceKey, place->toJson());
  else defaults().remove(kPlaceKey);
  refreshIfNeeded();
}

void WeatherManager::choosePlace(const QVariant& place) {
  const QVariantMap m = place.toMap();
  // Anything that does not convert to a map with entries clears the place, not just undefined and
  // null.
  if (!place.isValid() || place.isNull() || m.isEmpty()) {
    setPlace(std::nullopt);
    return;
  }
  setPlace(WeatherPlace{m.value(QStringLiteral("name")).toString(), m.value(QStringLiteral("region")).toString(),
                        m.value(QStringLiteral("latitude")).toDouble(),
                        m.value(QStringLiteral("longitude")).toDouble()});
}

void WeatherManager::search(const QString& text) {
  const QString name = trimmedQuery(text);
  // Returns before any state changes, so earlier results stay while the user is still typing the
  // first character.
  if (graphemes(name) < 2) return;
  if (m_searching) return;
  m_searching = true;
  emit searchingChanged();
  // Taken back at the start so that the last search's empty answer does not stand during this one;
  // the old results stay until the reply.
  if (m_searchedNothing) {
    m_searchedNothing = false;
    emit searchedNothingChanged();
  }
  const AppLang lang = m_env.language ? m_env.language() : appLang::current();
  get(searchUrl(m_geocodingBase, name, lang), [this](std::optional<QByteArray> body) {
    std::optional<QList<WeatherPlace>> found;
    if (body) found = weatherReply::places(*body);
    // A failed request and a reply without places both end as an empty list, and so both set
    // searchedNothing.
    setResults(found.value_or(QList<WeatherPlace>{}));
    const bool nothing = m_results.isEmpty();
    if (nothing != m_searchedNothing) {
      m_searchedNothing = nothing;
      emit searchedNothingChanged();
    }
    // Cleared last, so a handler of searchingChanged finds the results and searchedNothing already
    // settled and may start another search.
    m_searching = false;
    emit searchingChanged();
  });
}

// Changes no member itself; the caller's callback decides whether the reading still applies.
void WeatherManager::fetch(const WeatherPlace& place, std::function<void(std::optional<WeatherNow>)> done) {
  get(forecastUrl(m_forecastBase, place), [done = std::move(done)](std::optional<QByteArray> body) {
    done(body ? weatherReply::forecast(*body) : std::nullopt);
  });
}

void WeatherManager::get(const QUrl& url, std::function<void(std::optional<QByteArray>)> done) {
  platform::HttpsClient& client = m_env.client ? *m_env.client : platform::Https::get();
  client.get(url, this, [done = std::move(done)](std::optional<platform::HttpsResponse> reply) {
    // Only status 200 counts, so a missing reply and any other status, even another success code,
    // reach the caller as no body.
    if (!reply || reply->status != 200) {
      done(std::nullopt);
      return;
    }
    done(std::move(reply->body));
  });
}

}  // namespace pebra
