/*
 * Reads the JSON bodies of the forecast and place search replies into WeatherNow and WeatherPlace
 * values. Both functions open the body with objectOf() and pass its members through small readers
 * that report a wrong type as none or false. One such failure rejects the whole reply, so a caller
 * never gets a half-filled result. No state is kept between calls.
 */
#include "services/WeatherReplies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace pebra::weatherReply {

namespace {

std::optional<QJsonObject> objectOf(const QByteArray& body) {
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return doc.object();
}

std::optional<double> number(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  return v.toDouble();
}

// A whole number (written with or without a fraction of zero).
std::optional<qint64> integer(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  // A number held as a 64-bit integer is taken directly, since a double is exact only up to 2^53.
  // Others go through the double test below: 3.0 gives 3, 3.5 gives none.
  const QVariant raw = v.toVariant();
  if (raw.typeId() == QMetaType::LongLong) return raw.toLongLong();
  const double d = v.toDouble();
  constexpr double kLimit = 9223372036854775808.0;
  if (!std::isfinite(d) || d != std::trunc(d) || d >= kLimit || d < -kLimit) return std::nullopt;
  return qint64(d);
}

// The first number of an array of numbers; `fallback` when it is empty.
std::optional<double> firstOf(const QJsonValue& v, double fallback) {
  if (!v.isArray()) return std::nullopt;
  const QJsonArray a = v.toArray();
  // Every element is checked though just the first is used: [21.4, null] fails.
  for (const QJsonValue& e : a) {
    if (!e.isDouble()) return std::nullopt;
  }
  return a.isEmpty() ? fallback : a.first().toDouble();
}

// An optional text: absent or null gives none, a text gives it, anything
// else fails.
bool optionalText(const QJsonObject& o, const char* key, std::optional<QString>& out) {
  // `out` is left untouched when the member is absent or null, so the caller must pass it in
  // empty.
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) return true;
  if (!v.isString()) return false;
  out = v.toString();
  return true;
}

// 48.8566 becomes 4885.66, then 4886, then 48.86.
double twoDecimals(double v) { return std::round(v * 100) / 100; }

}  // namespace

std::optional<WeatherNow> forecast(const QByteArray& body) {
  const auto o = objectOf(body);
  if (!o) return std::nullopt;
  const QJsonValue current = o->value(QLatin1String("current")), daily = o->value(QLatin1String("daily"));
  if (!current.isObject() || !daily.isObject()) return std::nullopt;
  const QJsonObject c = current.toObject(), d = daily.toObject();
  const auto celsius = number(c.value(QLatin1String("temperature_2m")));
  const auto code = integer(c.value(QLatin1String("weather_code")));
  const auto isDay = integer(c.value(QLatin1String("is_day")));
  if (!celsius || !code || !isDay) return std::nullopt;
  // The current temperature stands in for an empty daily array; a missing array still fails.
  const auto high = firstOf(d.value(QLatin1String("temperature_2m_max")), *celsius);
  const auto low = firstOf(d.value(QLatin1String("temperature_2m_min")), *celsius);
  if (!high || !low) return std::nullopt;
  // An is_day other than 1 counts as night.
  return WeatherNow{*celsius, *high, *low, *code, *isDay == 1};
}

std::optional<QList<WeatherPlace>> places(const QByteArray& body) {
  const auto o = objectOf(body);
  if (!o) return std::nullopt;
  QList<WeatherPlace> out;
  const QJsonValue results = o->value(QLatin1String("results"));
  // An empty list tells the caller that nothing was found, as distinct from a malformed reply.
  if (results.isUndefined() || results.isNull()) return out;
  if (!results.isArray()) return std::nullopt;
  for (const QJsonValue& r : results.toArray()) {
    if (!r.isObject()) return std::nullopt;
    const QJsonObject p = r.toObject();
    const QJsonValue name = p.value(QLatin1String("name"));
    const auto lat = number(p.value(QLatin1String("latitude")));
    const auto lon = number(p.value(QLatin1String("longitude")));
    std::optional<QString> admin1, country;
    if (!name.isString() || !lat || !lon || !optionalText(p, "admin1", admin1) || !optionalText(p, "country", country))
      return std::nullopt;
    // With both texts the region reads "Bavaria, Germany", with the country alone "Germany", and
    // with neither it is empty.
    QStringList region;
    if (admin1) region << *admin1;
    if (country) region << *country;
    out << WeatherPlace{name.toString(), region.join(QStringLiteral(", ")), twoDecimals(*lat), twoDecimals(*lon)};
  }
  return out;
}

}  // namespace pebra::weatherReply
