/*
 * Turns photo lists into and out of JSON and filters them. parseReply() reads the server's form,
 * with millisecond Unix times and optional members, into DrivePhoto, which counts seconds from
 * 2001; encodeFile() and decodeFile() carry that form to and from a cache without converting
 * times. Both readers reject the whole list over one bad item instead of returning part of it.
 * pick() relies on moment() to turn the stored seconds into calendar days.
 */
#include "photos/DrivePhoto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <array>
#include <cmath>

#include "core/EnumNames.h"
#include "core/JsonText.h"

namespace pebra {

namespace {

// Milliseconds since 1970 that QDateTime holds without overflow, with room
// for a time zone's offset.
constexpr double kMaxMillis = 9.0e18;

// An optional member: absent or null gives none; a value of another type
// makes the whole document undecodable (`ok` false).
std::optional<QJsonValue> member(const QJsonObject& object, QLatin1String key, QJsonValue::Type type, bool& ok) {
  const QJsonValue v = object.value(key);
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  // ok is only ever cleared, so one flag can collect the outcome of several calls and be tested
  // once.
  if (v.type() != type) ok = false;
  return v;
}

constexpr auto kFilterNames = std::to_array<EnumName<photoList::Filter>>({
    {photoList::Filter::all, "all"},
    {photoList::Filter::today, "today"},
    {photoList::Filter::favorites, "favorites"},
});
static_assert(enumName::covers(kFilterNames, photoList::Filter::favorites));
constexpr auto kFilterRaw = enumName::raws(kFilterNames);

}  // namespace

std::optional<QDateTime> DrivePhoto::moment() const {
  const double millis = (date - kSince1970) * 1000.0;
  // Both tests guard the cast below: turning a non-finite or too large double into qint64 is
  // undefined.
  if (!std::isfinite(millis) || std::fabs(millis) > kMaxMillis) return std::nullopt;
  // Rounds down, so a time before 1970 stays in its own millisecond: -0.5 becomes -1, not 0.
  return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(millis)), QTimeZone::utc());
}

namespace photoList {

std::optional<QList<DrivePhoto>> parseReply(const QByteArray& data) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonValue files = doc.object().value(QLatin1String("files"));
  if (!files.isArray()) return std::nullopt;
  const QJsonArray items = files.toArray();
  QList<DrivePhoto> out;
  out.reserve(items.size());
  for (const QJsonValue& item : items) {
    if (!item.isObject()) return std::nullopt;
    const QJsonObject o = item.toObject();
    bool ok = true;
    const QJsonValue id = o.value(QLatin1String("id"));
    // The id is the one required member, so it bypasses member(), which would let it be absent.
    if (!id.isString()) return std::nullopt;
    const auto name = member(o, QLatin1String("name"), QJsonValue::String, ok);
    const auto mime = member(o, QLatin1String("mime"), QJsonValue::String, ok);
    const auto taken = member(o, QLatin1String("taken_at"), QJsonValue::Double, ok);
    const auto created = member(o, QLatin1String("created_at"), QJsonValue::Double, ok);
    const auto favorite = member(o, QLatin1String("favorite"), QJsonValue::Double, ok);
    if (!ok) return std::nullopt;
    // "favorite" is an integer: a whole number within 64 bits (toInteger()
    // gives its fallback otherwise, whichever it is).
    if (favorite && favorite->toInteger(0) != favorite->toInteger(1)) return std::nullopt;

    DrivePhoto p;
    p.id = id.toString();
    if (name) p.name = name->toString();
    // Presence decides, not the value: a taken_at of 0 still wins over created_at. A time of
    // 978307200000 ms is 978307200 s and becomes 0, the start of 2001.
    if (taken)
      p.date = taken->toDouble() / 1000.0 + DrivePhoto::kSince1970;
    else if (created)
      p.date = created->toDouble() / 1000.0 + DrivePhoto::kSince1970;
    // Without a mime type the item does not count as a video; "video/mp4" matches, "Video/mp4"
    // does not.
    p.video = mime && mime->toString().startsWith(QLatin1String("video/"), Qt::CaseSensitive);
    p.favorite = favorite && favorite->toInteger() != 0;
    out.append(p);
  }
  return out;
}

QByteArray encodeFile(const QList<DrivePhoto>& photos) {
  // Written by hand, as Qt's JSON writer would write it (members sorted,
  // compact, numbers in their shortest exact form): a tenth of the time.
  QByteArray out;
  out.reserve(photos.size() * 96 + 2);
  out += '[';
  for (qsizetype i = 0; i < photos.size(); ++i) {
    const DrivePhoto& p = photos.at(i);
    if (i > 0) out += ',';
    // The member names are fixed text, already in sorted order; decodeFile() must find all five
    // under the same names.
    out += "{\"date\":";
    appendJsonNumber(out, p.date);
    out += p.favorite ? ",\"favorite\":true,\"id\":" : ",\"favorite\":false,\"id\":";
    appendJsonString(out, p.id);
    out += ",\"name\":";
    appendJsonString(out, p.name);
    out += p.video ? ",\"video\":true}" : ",\"video\":false}";
  }
  out += ']';
  return out;
}

std::optional<QList<DrivePhoto>> decodeFile(const QByteArray& data) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
  const QJsonArray items = doc.array();
  QList<DrivePhoto> out;
  out.reserve(items.size());
  for (const QJsonValue& item : items) {
    if (!item.isObject()) return std::nullopt;
    const QJsonObject o = item.toObject();
    const QJsonValue id = o.value(QLatin1String("id")), name = o.value(QLatin1String("name")),
                     date = o.value(QLatin1String("date")), video = o.value(QLatin1String("video")),
                     favorite = o.value(QLatin1String("favorite"));
    // No defaults here: encodeFile() writes every member, so a missing one or one of another type
    // makes the data undecodable.
    if (!id.isString() || !name.isString() || !date.isDouble() || !video.isBool() || !favorite.isBool())
      return std::nullopt;
    // Positional, so it depends on the field order in DrivePhoto; swapping video and favorite
    // there would still compile.
    out.append(DrivePhoto{id.toString(), name.toString(), date.toDouble(), video.toBool(), favorite.toBool()});
  }
  return out;
}

EnumNameList enumNames(Filter) { return kFilterRaw; }

QList<DrivePhoto> pick(Filter filter, const QList<DrivePhoto>& photos, const QDateTime& now, const QTimeZone& zone,
                       QCalendar calendar) {
  switch (filter) {
    case Filter::all:
      return photos;
    case Filter::favorites: {
      QList<DrivePhoto> out;
      for (const DrivePhoto& p : photos)
        if (p.favorite) out.append(p);
      return out;
    }
    case Filter::today: {
      // The present and the photos are put in the same zone and calendar first, since one instant
      // can fall on different days in two zones.
      const QCalendar::YearMonthDay today = calendar.partsFromDate(now.toTimeZone(zone).date());
      QList<DrivePhoto> out;
      for (const DrivePhoto& p : photos) {
        const auto moment = p.moment();
        if (!moment) continue;
        const QCalendar::YearMonthDay day = calendar.partsFromDate(moment->toTimeZone(zone).date());
        // On 10 June 2025 a photo of 10 June 2021 passes and one taken that same day does not.
        if (day.month == today.month && day.day == today.day && day.year != today.year) out.append(p);
      }
      return out;
    }
  }
  // Reached only by a value outside the enumeration.
  return {};
}

}  // namespace photoList

}  // namespace pebra
