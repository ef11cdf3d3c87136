#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

#include "services/WeatherNow.h"
#include "services/WeatherPlace.h"

namespace pebra::weatherReply {

// The forecast endpoint's reply: "current" with "temperature_2m" (number),
// "weather_code" and "is_day" (integers), "daily" with
// "temperature_2m_max" and "temperature_2m_min" (arrays of numbers), all
// required; other members are ignored. An empty daily array gives the
// current temperature. None when the reply does not have this form.
std::optional<WeatherNow> forecast(const QByteArray& body);

// The geocoding endpoint's reply: an object with an optional "results"
// array of places with "name" (text), "latitude" and "longitude" (numbers)
// and the optional texts "admin1" and "country". None when the reply does
// not have this form; an empty list without "results". Coordinates are
// rounded to two decimals, halves away from zero; the region is admin1 and
// country, those present, joined by ", ".
std::optional<QList<WeatherPlace>> places(const QByteArray& body);

}  // namespace pebra::weatherReply
