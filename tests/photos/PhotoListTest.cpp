/*
 * Checks the parts of PhotoDrive and photoList that turn values into other values, with no request
 * sent: reading a server reply, writing and reading the list file, filtering, retry waits and
 * request addresses. Most tests run a table of inputs through one function. A reply and the list
 * file follow different rules: a reply needs only "id" in each item and gives times in
 * milliseconds since 1970, while the file needs all five members and holds seconds since 2001. In
 * both, one bad item makes the whole list fail, which is reported as an empty optional and is
 * distinct from an empty list.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "photos/DrivePhoto.h"
#include "photos/PhotoDrive.h"

namespace pebra {
namespace {

using photoList::Filter;

// The start of 1970 counted in seconds from 2001, so a negative number. Adding it to seconds since
// 1970 gives a DrivePhoto date.
constexpr double k1970 = DrivePhoto::kSince1970;

std::optional<QList<DrivePhoto>> parseFiles(const QByteArray& files) {
  return PhotoDrive::parse("{\"files\":" + files + "}");
}

// Gives nothing both when the reply is refused and when it does not hold exactly one photo.
std::optional<DrivePhoto> parseOne(const QByteArray& item) {
  const auto list = parseFiles("[" + item + "]");
  if (!list || list->size() != 1) return std::nullopt;
  return list->first();
}

// Members other than "id" may be absent or null, but a wrong type refuses the reply. "favorite" is
// a whole number here, not a boolean: any value but 0 means true, 2.0 counts as whole, and 2.5 or
// 1e30 is refused. The match on the video type is case-sensitive.
TEST(PhotoListReply, MembersAndTheirTypes) {
  struct Case {
    const char* item;
    bool decodes;
    bool video = false;
    bool favorite = false;
  };
  const Case cases[] = {
      {R"({"id":"a"})", true},
      {R"({"id":"a","mime":"video/mp4"})", true, true},
      {R"({"id":"a","mime":"VIDEO/MP4"})", true, false},
      {R"({"id":"a","mime":"image/jpeg"})", true, false},
      {R"({"id":"a","mime":null})", true, false},
      {R"({"id":"a","favorite":2})", true, false, true},
      {R"({"id":"a","favorite":-1})", true, false, true},
      {R"({"id":"a","favorite":2.0})", true, false, true},
      {R"({"id":"a","favorite":0})", true, false, false},
      {R"({"id":"a","favorite":null})", true, false, false},
      {R"({"id":"a","favorite":true})", false},
      {R"({"id":"a","favorite":false})", false},
      {R"({"id":"a","favorite":2.5})", false},
      {R"({"id":"a","favorite":1e30})", false},
      {R"({"id":"a","favorite":"1"})", false},
      {R"({"id":7})", false},
      {R"({"name":"x.jpg"})", false},
      {R"({"id":null})", false},
      {R"({"id":"a","name":3})", false},
      {R"({"id":"a","mime":1})", false},
      {R"({"id":"a","taken_at":"1700000000000"})", false},
      {R"({"id":"a","created_at":true})", false},
      {R"({"id":"a","extra":{"nested":[1,2]},"size":12})", true},
  };
  for (const Case& c : cases) {
    const auto photo = parseOne(c.item);
    EXPECT_EQ(photo.has_value(), c.decodes) << c.item;
    // Refused rows have no photo to look at, and their flags in the table are only defaults.
    if (!photo || !c.decodes) continue;
    EXPECT_EQ(photo->video, c.video) << c.item;
    EXPECT_EQ(photo->favorite, c.favorite) << c.item;
  }
}

// "taken_at" is preferred, and "created_at" is used only if it is absent or null. Milliseconds
// become seconds and are then shifted: 1500 gives k1970 + 1.5, and 978307200000, the start of
// 2001, gives 0. With neither member the date is the start of 1970.
TEST(PhotoListReply, Dates) {
  struct Case {
    const char* item;
    double date;
  };
  const Case cases[] = {
      {R"({"id":"a"})", k1970},
      {R"({"id":"a","taken_at":1500,"created_at":9000})", k1970 + 1.5},
      {R"({"id":"a","taken_at":0,"created_at":9000})", k1970},  // 0 is present and wins
      {R"({"id":"a","taken_at":null,"created_at":9000})", k1970 + 9},
      {R"({"id":"a","created_at":978307200000})", 0},
      {R"({"id":"a","taken_at":-86400000})", k1970 - 86400},
      {R"({"id":"a","taken_at":1e300})", 1e297 + k1970},
  };
  for (const Case& c : cases) {
    const auto photo = parseOne(c.item);
    ASSERT_TRUE(photo) << c.item;
    EXPECT_DOUBLE_EQ(photo->date, c.date) << c.item;
  }
}

TEST(PhotoListReply, Shapes) {
  EXPECT_FALSE(PhotoDrive::parse("{}"));
  EXPECT_FALSE(PhotoDrive::parse(R"({"files":null})"));
  EXPECT_FALSE(PhotoDrive::parse(R"({"files":{}})"));
  EXPECT_FALSE(PhotoDrive::parse(R"([{"id":"a"}])"));
  EXPECT_FALSE(PhotoDrive::parse(R"({"files":[{"id":"a"}]} trailing)"));
  EXPECT_FALSE(PhotoDrive::parse(R"({"files":["a"]})"));
  EXPECT_FALSE(PhotoDrive::parse(R"({"files":[{"id":"a"},{"id":1}]})"));  // one bad item spoils the reply
  EXPECT_FALSE(PhotoDrive::parse(""));
  EXPECT_FALSE(PhotoDrive::parse("\xff\xfe"));
  // No photos is a valid answer, so the optional must hold a value here, unlike in the refused
  // shapes above.
  const auto empty = PhotoDrive::parse(R"({"files":[],"next":null})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->isEmpty());

  // Server order kept, duplicates kept, names as given.
  const auto list = parseFiles(R"([{"id":"z","name":"b.jpg"},{"id":"a","name":null},{"id":"z","name":"b.jpg"}])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3);
  EXPECT_EQ(list->at(0).id, "z");
  EXPECT_EQ(list->at(1).id, "a");
  EXPECT_EQ(list->at(1).name, "");
  EXPECT_EQ(list->at(0), list->at(2));
}

TEST(PhotoListFile, RoundTripAndFormat) {
  // The values are id, name, date, video and favorite. The fraction .25 is exact in binary, so the
  // date can be compared without rounding.
  const QList<DrivePhoto> photos = {
      {"a/../b?#", "Été 2019.HEIC", 599616000.25, false, true},
      {"v1", "", k1970, true, false},
      {"far", "x", 1e297, false, false},
  };
  const QByteArray encoded = photoList::encodeFile(photos);
  EXPECT_EQ(photoList::decodeFile(encoded), photos);

  const QJsonArray array = QJsonDocument::fromJson(encoded).array();
  ASSERT_EQ(array.size(), 3);
  const QJsonObject first = array.at(0).toObject();
  // QJsonObject returns its keys sorted, so this checks which members exist, not their order in
  // the file.
  EXPECT_EQ(first.keys(), (QStringList{"date", "favorite", "id", "name", "video"}));
  EXPECT_DOUBLE_EQ(first.value("date").toDouble(), 599616000.25);  // seconds since 2001
  // The file stores a boolean where the server's reply has a number, so the two formats cannot be
  // read by the same rules.
  EXPECT_TRUE(first.value("favorite").isBool());

  EXPECT_EQ(photoList::decodeFile("[]"), QList<DrivePhoto>{});
  EXPECT_EQ(photoList::encodeFile({}), "[]");
}

TEST(PhotoListFile, EncodedAsQtWouldEncodeIt) {
  // Picked for what a hand-written encoder can get wrong: quotes, backslashes, control characters,
  // a negative zero, a fraction that needs many digits, and lone surrogates, which have no UTF-8
  // form and would be lost in a plain conversion.
  const QList<DrivePhoto> photos = {
      {"q\"uote\\back/slash", "tab\there\nline\x01\x1f\x7f", -0.0, true, true},
      {"日本語 😀", "Ünïcødé", 1.0 / 3.0, false, false},
      {"", "", 1e297, true, false},
      {"n", "n", -123456789.125, false, true},
      {QString(QChar(0xD800)) + "lone" + QChar(0xDC01), QString(QChar(0xDBFF)), 0, false, false},
  };
  QJsonArray expected;
  for (const DrivePhoto& p : photos)
    expected.append(QJsonObject{{"id", p.id}, {"name", p.name}, {"date", p.date}, {"video", p.video},
                                {"favorite", p.favorite}});
  const QByteArray encoded = photoList::encodeFile(photos);
  QJsonParseError error;
  EXPECT_EQ(QJsonDocument::fromJson(encoded, &error).array(), expected) << encoded.toStdString();
  EXPECT_EQ(error.error, QJsonParseError::NoError);
  EXPECT_EQ(photoList::decodeFile(encoded), photos);
  // Beyond the parsed values, the start must match Qt byte for byte. The 60 bytes span the first
  // photo's date, favorite and id, which fixes the member order, the form of -0.0 and the escapes
  // in that id.
  EXPECT_EQ(encoded.left(60), QJsonDocument(expected).toJson(QJsonDocument::Compact).left(60));
  // A reply's lone surrogates survive the file.
  const auto reply = PhotoDrive::parse(R"({"files":[{"id":"\ud800x","name":"\udfff"}]})");
  ASSERT_TRUE(reply);
  EXPECT_EQ(photoList::decodeFile(photoList::encodeFile(*reply)), *reply);
}

// The first five texts each lack one member. The others have a null name, a wrong type, a wrong
// outer shape, a number too large for a double, or no text at all. A null name is accepted in a
// reply but not here.
TEST(PhotoListFile, EveryMemberIsRequired) {
  const char* bad[] = {
      R"([{"id":"a","name":"n","date":1,"video":false}])",  // no "favorite"
      R"([{"id":"a","name":"n","date":1,"favorite":false}])",
      R"([{"id":"a","date":1,"video":false,"favorite":false}])",
      R"([{"name":"n","date":1,"video":false,"favorite":false}])",
      R"([{"id":"a","name":"n","video":false,"favorite":false}])",
      R"([{"id":"a","name":null,"date":1,"video":false,"favorite":false}])",
      R"([{"id":"a","name":"n","date":"1","video":false,"favorite":false}])",
      R"([{"id":"a","name":"n","date":1,"video":0,"favorite":false}])",
      R"([{"id":"a","name":"n","date":1,"video":false,"favorite":1}])",
      R"({"files":[]})",
      R"([1])",
      R"([{"id":"a","name":"n","date":1e400,"video":false,"favorite":false}])",
      "",
  };
  for (const char* text : bad) EXPECT_FALSE(photoList::decodeFile(text)) << text;
  // Members that are not known are ignored, so they do not make the list unreadable.
  EXPECT_TRUE(photoList::decodeFile(R"([{"id":"a","name":"n","date":1,"video":false,"favorite":false,"more":1}])"));
}

// Goes from a calendar time to a DrivePhoto date: milliseconds since 1970, divided by 1000, plus
// k1970. The id serves as the name too.
DrivePhoto at(const QString& id, const QDateTime& when, bool favorite = false) {
  return {id, id, double(when.toMSecsSinceEpoch()) / 1000.0 + k1970, false, favorite};
}

QStringList ids(const QList<DrivePhoto>& photos) {
  QStringList out;
  for (const auto& p : photos) out << p.id;
  return out;
}

// "Today" means the same month and day in a different year. With now on 29 February 2024, the
// photo from that very day is left out, and neither 28 February nor 1 March stands in for the leap
// day. The two dates of 1e297 seconds lie far outside any calendar and must simply not match, yet
// the other filters still return them.
TEST(PhotoListPick, FiltersKeepTheOrder) {
  const QTimeZone utc = QTimeZone::utc();
  const QDateTime now(QDate(2024, 2, 29), QTime(12, 0), utc);
  const QList<DrivePhoto> photos = {
      at("leap2020", QDateTime(QDate(2020, 2, 29), QTime(8, 0), utc), true),
      at("today", QDateTime(QDate(2024, 2, 29), QTime(7, 0), utc)),
      at("feb28", QDateTime(QDate(2023, 2, 28), QTime(8, 0), utc)),
      at("mar1", QDateTime(QDate(2023, 3, 1), QTime(8, 0), utc), true),
      at("leap2016", QDateTime(QDate(2016, 2, 29), QTime(23, 59), utc)),
      at("leap2028", QDateTime(QDate(2028, 2, 29), QTime(0, 0), utc)),  // a later year passes too
      {"far", "far", 1e297, false, false},
      {"farBack", "farBack", -1e297, false, true},
  };
  EXPECT_EQ(ids(PhotoDrive::pick(Filter::all, photos, now, utc)), ids(photos));
  EXPECT_EQ(ids(PhotoDrive::pick(Filter::today, photos, now, utc)),
            (QStringList{"leap2020", "leap2016", "leap2028"}));
  EXPECT_EQ(ids(PhotoDrive::pick(Filter::favorites, photos, now, utc)), (QStringList{"leap2020", "mar1", "farBack"}));
}

TEST(PhotoListPick, DaysAreTakenApartInTheGivenZone) {
  const QTimeZone plusOne(3600), utc = QTimeZone::utc();
  // 23:30 UTC on 28 February 2023 is already 1 March at UTC+1.
  const QList<DrivePhoto> photos = {at("late", QDateTime(QDate(2023, 2, 28), QTime(23, 30), utc))};
  const QDateTime now(QDate(2025, 3, 1), QTime(9, 0), plusOne);
  EXPECT_EQ(ids(PhotoDrive::pick(Filter::today, photos, now, plusOne)), QStringList{"late"});
  // In UTC, now is 08:00 on 1 March while the photo stays on 28 February, so the same input gives
  // no match.
  EXPECT_TRUE(PhotoDrive::pick(Filter::today, photos, now, utc).isEmpty());
}

// Raw names must survive the way there and back, and they are case-sensitive: "Today" is not
// "today".
TEST(PhotoListPick, FilterRawValues) {
  EXPECT_EQ(enumName::allCases<Filter>(), (QList<Filter>{Filter::all, Filter::today, Filter::favorites}));
  for (Filter f : enumName::allCases<Filter>()) EXPECT_EQ(enumName::fromRaw<Filter>(enumName::rawValue(f)), f);
  EXPECT_EQ(enumName::rawValue(Filter::favorites), "favorites");
  EXPECT_FALSE(enumName::fromRaw<Filter>("Today"));
}

// Without a usable hint the wait doubles with each attempt, from 2 seconds at attempt 0 to 16 at
// attempt 3. With a hint of n seconds it is n + 1, at most 120, whatever the attempt: 30 gives 31,
// and 119 and 500 both give 120. The hint is matched in any letter case but with exactly one space
// between the words, and a number too long for an integer ends at the cap instead of overflowing.
TEST(PhotoRequests, RetryWaits) {
  struct Case {
    QByteArray body;
    int attempt;
    double wait;
  };
  const Case cases[] = {
      {"", 0, 2},
      {"", 1, 4},
      {"", 2, 8},
      {"", 3, 16},
      {"Busy. Retry after 30 seconds", 0, 31},
      {"Busy. Retry after 30 seconds", 3, 31},
      {"RETRY AFTER 500", 0, 120},
      {"retry after 119", 0, 120},
      {"retry after 118", 2, 119},
      {"retry after 0", 1, 1},
      {"retry after 99999999999999999999999999999999", 0, 120},
      {"retry after 00000000000000000000000000000007", 0, 8},
      {"retry  after 5", 1, 4},  // two spaces
      {"retry after  5", 1, 4},
      {"retry after x5", 1, 4},
      {"retry-after 5", 1, 4},
      {"\xff\xfe retry after 7 \xc3", 0, 8},  // invalid bytes are replaced, not fatal
      {"retry after 3, then retry after 90", 0, 4},  // the first match counts
      {"{\"error\":\"slow down\",\"hint\":\"Retry After 12\"}", 2, 13},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(PhotoDrive::retryWait(c.body, c.attempt), c.wait) << c.body.toStdString() << " @" << c.attempt;
}

// An id comes from the server and may hold any character, so it is percent-encoded to stay one
// path segment: "a/b" becomes "a%2Fb", and a "%" becomes "%25". Encoding does not help with "."
// and "..", which URLs treat as steps in the path, nor with an empty id, so these get no address
// at all.
TEST(PhotoRequests, AddressesKeepEachIdOneSegment) {
  PhotoDrive::Environment env;
  env.address = QUrl("https://photos.example.org:2283/base");
  PhotoDrive drive(env);
  auto path = [&](const QString& id) {
    const auto url = drive.endpoint(PhotoPath::item(id, "thumbnail"));
    // The fully encoded form is needed to compare the escapes themselves; other forms may show
    // some of them decoded.
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("none");
  };
  const QString base = "https://photos.example.org:2283/base/api/files/";
  EXPECT_EQ(path("a1"), base + "a1/thumbnail");
  EXPECT_EQ(path("a/b"), base + "a%2Fb/thumbnail");
  EXPECT_EQ(path("x?y#z"), base + "x%3Fy%23z/thumbnail");
  EXPECT_EQ(path("../raw"), base + "..%2Fraw/thumbnail");
  EXPECT_EQ(path("Été 1%"), base + "%C3%89t%C3%A9%201%25/thumbnail");
  EXPECT_EQ(path(".."), "none");
  EXPECT_EQ(path("."), "none");
  EXPECT_EQ(path(""), "none");
  EXPECT_EQ(drive.endpoint(PhotoPath::of("api/list"))->toString(), "https://photos.example.org:2283/base/api/list");

  // The text is split at the first "=", so "parts=1=2" has the value "1=2". Each side is encoded,
  // which keeps the "&" in "c&d" from starting another parameter. If the name, the value or the
  // "=" is missing, the address has no query.
  auto query = [&](const QString& q) {
    return drive.endpoint(PhotoPath::item("i", "chunk"), q)->query(QUrl::FullyEncoded);
  };
  EXPECT_EQ(query("idx=3"), "idx=3");
  EXPECT_EQ(query("parts=1=2"), "parts=1=2");
  EXPECT_EQ(query("a b=c&d"), "a%20b=c%26d");
  EXPECT_EQ(query("=3"), "");
  EXPECT_EQ(query("idx="), "");
  EXPECT_EQ(query("idx"), "");
}

// With no server configured, addresses are still built, but on a host under ".invalid", a
// top-level domain reserved so that it never resolves. Code that needs a real server has to ask
// available() first.
TEST(PhotoRequests, PlaceholderServerWithoutSetting) {
  // The test defaults hold no "photosServer".
  EXPECT_FALSE(PhotoDrive::available());
  EXPECT_EQ(PhotoDrive::server(), QUrl("https://photos.invalid/"));
  PhotoDrive drive;
  EXPECT_EQ(drive.endpoint(PhotoPath::of("api/login"))->toString(), "https://photos.invalid/api/login");
}

}  // namespace
}  // namespace pebra
