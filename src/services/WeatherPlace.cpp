#include "services/WeatherPlace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

#include "services/DecimalText.h"

namespace pebra {

namespace {

// A JSON string literal of text, escaped as the JSON writer does.
QByteArray jsonString(const QString& text) {
  const QByteArray a = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return a.mid(1, a.size() - 2);
}

// The shortest text that reads back as the same number.
QByteArray shortest(double d) { return QByteArray::number(d, 'g', QLocale::FloatingPointShortest); }

}  // namespace

QString WeatherPlace::id() const { return decimalText(latitude) + u',' + decimalText(longitude); }

QByteArray WeatherPlace::toJson() const {
  // Non-finite numbers have no JSON form; they are written as null, which
  // does not read back.
  auto number = [](double d) { return std::isfinite(d) ? shortest(d) : QByteArray("null"); };
  return "{\"name\":" + jsonString(name) + ",\"region\":" + jsonString(region) + ",\"latitude\":" + number(latitude) +
         ",\"longitude\":" + number(longitude) + "}";
}

std::optional<WeatherPlace> WeatherPlace::fromJson(const QByteArray& json) {
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  const QJsonValue name = o.value("name"), region = o.value("region"), lat = o.value("latitude"),
                   lon = o.value("longitude");
  if (!name.isString() || !region.isString() || !lat.isDouble() || !lon.isDouble()) return std::nullopt;
  return WeatherPlace{name.toString(), region.toString(), lat.toDouble(), lon.toDouble()};
}

}  // namespace pebra
