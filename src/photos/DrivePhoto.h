#pragma once

#include <QByteArray>
#include <QCalendar>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTimeZone>
#include <optional>

#include "core/EnumNames.h"
#include "core/Moments.h"

namespace pebra {

// One item of the photo server. Compared field by field.
struct DrivePhoto {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(double date MEMBER date)
  Q_PROPERTY(bool video MEMBER video)
  Q_PROPERTY(bool favorite MEMBER favorite)

 public:
  QString id;    // the server's identifier, as received
  QString name;  // the file name; empty when the server gives none
  // Capture time, else upload time, else 1970-01-01 00:00 UTC; seconds
  // since 2001-01-01 00:00 UTC.
  double date = kSince1970;
  bool video = false;
  bool favorite = false;

  // 1970-01-01 00:00 UTC in seconds since 2001-01-01 00:00 UTC.
  static constexpr double kSince1970 = -kUnixSecondsAt2001;

  // `date` as a moment; none for a date outside the range the calendar
  // reaches.
  std::optional<QDateTime> moment() const;

  friend bool operator==(const DrivePhoto&, const DrivePhoto&) = default;
};

// The photo list's encodings. Every decoder takes outside bytes and gives
// none for anything that does not decode entirely.
namespace photoList {

// The reply of "api/list": an object whose "files" array holds the items
// with their JSON types checked member by member.
std::optional<QList<DrivePhoto>> parseReply(const QByteArray& data);

// The cache file: one array with one object per item, members "id", "name",
// "date" (seconds since 2001), "video" and "favorite", all required.
QByteArray encodeFile(const QList<DrivePhoto>& photos);
std::optional<QList<DrivePhoto>> decodeFile(const QByteArray& data);

// Which items the photos page shows.
enum class Filter { all, today, favorites };
EnumNameList enumNames(Filter);  // the case names

// The items of `photos` that pass `filter`, in order. "today" keeps the
// items whose month and day in `zone` are those of `now` and whose year is
// another.
QList<DrivePhoto> pick(Filter filter, const QList<DrivePhoto>& photos, const QDateTime& now, const QTimeZone& zone,
                       QCalendar calendar = QCalendar());

}  // namespace photoList

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::DrivePhoto)
