/*
 * Checks the JSON-backed defaults store through its public calls. Where persistence matters,
 * values are written through one UserDefaults object and read back through another on the same
 * path, so the file is the only link between them. Writes are put off until the event loop runs,
 * so a test runs the loop, calls flush or destroys the writer before it reads the file. Each test
 * has its own temporary directory, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>

#include "app/UserDefaults.h"

using pebra::UserDefaults;
using Type = UserDefaults::Type;

namespace {

class UserDefaultsTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path() const { return dir.path() + "/Pebra/defaults.json"; }
};

TEST_F(UserDefaultsTest, TypedValuesSurviveARestart) {
  const QDateTime when = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 250), Qt::UTC);
  {
    // Neither flush nor the event loop runs in this block, so the values reach the file only
    // because the store saves when it is destroyed.
    UserDefaults d(path());
    d.setValue("b", true);
    d.setValue("i", 1);
    d.setValue("f", 1.0);
    // 2^53 + 1, the first whole number a double cannot hold: passed through a double it would come
    // back as 9007199254740992.
    d.setValue("big", qint64(9007199254740993LL));
    d.setValue("s", QStringLiteral("1"));
    // The explicit length keeps the leading zero byte; without it the array would end there and be
    // empty.
    d.setValue("data", QByteArray("\x00\x01[]", 4));
    d.setValue("date", when);
    d.setValue("list", QVariantList{1, 2.5, QStringLiteral("x"), false});
    d.setValue("map", QVariantMap{{"n", 3}, {"inner", QVariantMap{{"t", QStringLiteral("y")}}}});
    // JSON has no number for NaN, and NaN never equals itself, hence the isnan check below.
    d.setValue("nan", std::nan(""));
  }
  UserDefaults again(path());
  EXPECT_EQ(again.type("b"), Type::Bool);
  EXPECT_EQ(again.value("b"), QVariant(true));
  EXPECT_EQ(again.type("i"), Type::Int);
  EXPECT_EQ(again.value("i").toLongLong(), 1);
  EXPECT_EQ(again.type("f"), Type::Double);
  EXPECT_EQ(again.value("f").toDouble(), 1.0);
  EXPECT_EQ(again.value("big").toLongLong(), 9007199254740993LL);
  EXPECT_EQ(again.type("s"), Type::String);
  EXPECT_EQ(again.type("data"), Type::Data);
  EXPECT_EQ(again.value("data").toByteArray(), QByteArray("\x00\x01[]", 4));
  EXPECT_EQ(again.type("date"), Type::Date);
  EXPECT_EQ(again.value("date").toDateTime(), when);
  const QVariantList l = again.value("list").toList();
  ASSERT_EQ(l.size(), 4);
  EXPECT_EQ(UserDefaults::typeOf(l[0]), Type::Int);
  EXPECT_EQ(UserDefaults::typeOf(l[1]), Type::Double);
  EXPECT_EQ(UserDefaults::typeOf(l[2]), Type::String);
  EXPECT_EQ(UserDefaults::typeOf(l[3]), Type::Bool);
  const QVariantMap m = again.value("map").toMap();
  EXPECT_EQ(UserDefaults::typeOf(m["n"]), Type::Int);
  EXPECT_EQ(m["inner"].toMap()["t"].toString(), "y");
  EXPECT_TRUE(std::isnan(again.value("nan").toDouble()));
}

TEST_F(UserDefaultsTest, WritesOfOneTurnReachTheFileAfterTheTurn) {
  UserDefaults d(path());
  d.setValue("a", 1);
  d.setValue("a", 2);
  EXPECT_FALSE(QFile::exists(path()));  // coalesced, not yet written
  QCoreApplication::processEvents();
  ASSERT_TRUE(QFile::exists(path()));
  UserDefaults reader(path());
  EXPECT_EQ(reader.value("a").toLongLong(), 2);
}

TEST_F(UserDefaultsTest, RemoveAndUnsupportedValuesDeleteTheKey) {
  UserDefaults d(path());
  QSignalSpy spy(&d, &UserDefaults::changed);
  d.setValue("a", 1);
  d.setValue("b", 2);
  d.remove("a");
  d.setValue("b", QVariant());
  EXPECT_FALSE(d.contains("a"));
  EXPECT_FALSE(d.contains("b"));
  // Two sets, one remove and one set to an invalid QVariant, which counts as a removal.
  EXPECT_EQ(spy.count(), 4);
  d.remove("never");
  // Removing an absent key changes nothing and so emits nothing.
  EXPECT_EQ(spy.count(), 4);
}

TEST_F(UserDefaultsTest, CorruptFileGivesEmptyStoreAndIsKeptAside) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"not json", "{not json"},
      {"not an object", "[1,2]"},
      {"untagged value", R"({"a": 1})"},
      {"wrong tag type", R"({"a": {"bool": "yes"}})"},
      {"bad base64", R"({"a": {"data": "***"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir().mkpath(dir.path() + "/Pebra");
    // A copy left by the case before would otherwise hide a missing one.
    QFile::remove(path() + ".bad");
    {
      QFile f(path());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.bytes);
    }
    UserDefaults d(path());
    EXPECT_TRUE(d.keys().isEmpty());
    QFile bad(path() + ".bad");
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    EXPECT_EQ(bad.readAll(), c.bytes);
    d.setValue("fresh", true);
    ASSERT_TRUE(d.flush());
    EXPECT_TRUE(UserDefaults(path()).boolValue("fresh"));
  }
}

TEST_F(UserDefaultsTest, TypedReadsOfAbsentAndMistypedValues) {
  UserDefaults d(path());
  d.setValue("text", QStringLiteral("7"));
  d.setValue("num", 2.9);
  EXPECT_FALSE(d.boolValue("missing"));
  // Text is not parsed as a number, so "7" reads as 0, while the double 2.9 is cut to 2 rather
  // than rounded to 3.
  EXPECT_EQ(d.integerValue("text"), 0);
  EXPECT_EQ(d.integerValue("num"), 2);
  EXPECT_EQ(d.stringValue("num"), QString());
  EXPECT_TRUE(d.dataValue("text").isEmpty());
}

}  // namespace
