/*
 * Exercises a JSON-backed settings store against real files: typed round trips, deferred and
 * forced writes, change signals and recovery from damaged input. Most tests follow one path: a
 * store or raw bytes fill a file, a second store is built on it, and its keys and types and the
 * files beside it are compared. A fresh temporary folder belongs to each test, and tests that loop
 * over inputs make one per round, so that the numbering of aside copies starts again.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>

#include <unistd.h>

#include "core/UserDefaults.h"

using pebra::UserDefaults;
using Type = UserDefaults::Type;

namespace {

class UserDefaultsTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // The "Pebra" folder does not exist when a test starts, so a store writing here has to create it
  // first, while writeFile makes it on its own.
  QString path() const { return dir.path() + "/Pebra/defaults.json"; }
};

TEST_F(UserDefaultsTest, TypedValuesSurviveARestart) {
  const QDateTime when = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 250), Qt::UTC);
  {
    // The scope ends this store with no flush and no turn of the event loop, so the values checked
    // below reach the file only if destruction writes what is pending.
    UserDefaults d(path());
    d.setValue("b", true);
    d.setValue("i", 1);
    d.setValue("f", 1.0);
    // This is 2^53 + 1, the first whole number a double cannot hold: passed through a double it
    // would come back as 9007199254740992.
    d.setValue("big", qint64(9007199254740993LL));
    d.setValue("s", QStringLiteral("1"));
    // The length is given because the literal starts with a zero byte; without it the array would
    // end there and be empty.
    d.setValue("data", QByteArray("\x00\x01[]", 4));
    d.setValue("date", when);
    d.setValue("list", QVariantList{1, 2.5, QStringLiteral("x"), false});
    d.setValue("map", QVariantMap{{"n", 3}, {"inner", QVariantMap{{"t", QStringLiteral("y")}}}});
    // JSON has no number for NaN, so this value needs another form in the file, and isnan checks
    // it because NaN never equals itself.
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
  // The first store is still alive here, so the value read comes from the deferred write and not
  // from its destruction.
  UserDefaults reader(path());
  EXPECT_EQ(reader.value("a").toLongLong(), 2);
}

TEST_F(UserDefaultsTest, RemoveAndUnsupportedValuesDeleteTheKey) {
  UserDefaults d(path());
  QSignalSpy spy(&d, &UserDefaults::changed);
  d.setValue("a", 1);
  d.setValue("b", 2);
  d.remove("a");
  // An invalid QVariant acts as a removal, so the 2 stored before must not stay behind.
  d.setValue("b", QVariant());
  EXPECT_FALSE(d.contains("a"));
  EXPECT_FALSE(d.contains("b"));
  // Two sets and two removals give four signals; removing a key that was never stored adds none.
  EXPECT_EQ(spy.count(), 4);
  d.remove("never");
  EXPECT_EQ(spy.count(), 4);
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // ASSERT_TRUE returns from this helper only, so a failed open is recorded but the calling test
  // runs on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  // A missing file and an empty one both give empty bytes, so the tests check by name that the
  // copy exists.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The aside copies beside the store's file, by name.
QStringList asideCopies(const QString& path) {
  const QFileInfo info(path);
  return QDir(info.absolutePath()).entryList({info.fileName() + ".bad*"}, QDir::Files, QDir::Name);
}

TEST_F(UserDefaultsTest, FileThatDoesNotParseGivesEmptyStoreAndIsKeptAside) {
  // Broken syntax, two roots that are not objects, and an empty file each count as damage to the
  // whole file.
  for (const QByteArray& bytes : {QByteArray("{not json"), QByteArray("[1,2]"), QByteArray("\"text\""), QByteArray()}) {
    SCOPED_TRACE(bytes.toStdString());
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/Pebra/defaults.json";
    writeFile(file, bytes);
    UserDefaults d(file);
    EXPECT_TRUE(d.keys().isEmpty());
    // The damaged file is moved, not copied, so its path stays free until the next write.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(asideCopies(file), QStringList{"defaults.json.bad"});
    EXPECT_EQ(readFile(file + ".bad"), bytes);
    d.setValue("fresh", true);
    ASSERT_TRUE(d.flush());
    EXPECT_TRUE(UserDefaults(file).boolValue("fresh"));
  }
}

TEST_F(UserDefaultsTest, FileThatCannotBeReadIsKeptAsideNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const QByteArray bytes = R"({"kept": {"bool": true}})";
  writeFile(path(), bytes);
  // Clearing the file's permissions blocks opening it but not renaming it, which depends on the
  // folder.
  ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::Permissions()));
  {
    UserDefaults d(path());
    EXPECT_TRUE(d.keys().isEmpty());
    d.setValue("fresh", true);
    ASSERT_TRUE(d.flush());
  }
  EXPECT_EQ(asideCopies(path()), QStringList{"defaults.json.bad"});
  // The moved file still has no permissions, so reading must be allowed before its bytes can be
  // compared.
  ASSERT_TRUE(QFile::setPermissions(path() + ".bad", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_EQ(readFile(path() + ".bad"), bytes);
  EXPECT_TRUE(UserDefaults(path()).boolValue("fresh"));
}

TEST_F(UserDefaultsTest, AnEntryThatDoesNotDecodeDropsOnlyThatEntry) {
  const char* bad[] = {
      R"(1)",                              // untagged
      R"("text")",                         // untagged
      R"(null)",                           // untagged
      R"({})",                             // no tag
      R"({"colour": "#34C759"})",          // unknown tag
      R"({"int": 1, "bool": true})",       // two tags
      R"({"bool": "yes"})",                // wrong-typed payloads
      R"({"int": "1"})",
      R"({"int": 1.5})",
      R"({"double": "lots"})",
      R"({"string": 3})",
      R"({"data": "***"})",                // bad Base64
      R"({"data": 5})",
      R"({"date": "today"})",
      R"({"list": {"int": 1}})",
      R"({"list": [{"int": 1}, 2]})",      // one bad element spoils its list
      R"({"map": {"k": {"nope": 1}}})",
  };
  for (const char* value : bad) {
    SCOPED_TRACE(value);
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/Pebra/defaults.json";
    // The bad entry sits between good ones, which shows that decoding goes on after it.
    const QByteArray bytes = QByteArray(R"({"first": {"int": 7}, "bad": )") + value +
                             R"(, "list": {"list": [{"string": "x"}, {"data": "AAE="}]}, "z": {"bool": false}})";
    writeFile(file, bytes);
    {
      UserDefaults d(file);
      EXPECT_EQ(d.keys(), (QStringList{"first", "list", "z"}));
      EXPECT_EQ(d.value("first").toLongLong(), 7);
      EXPECT_EQ(d.value("list").toList(), (QVariantList{QStringLiteral("x"), QByteArray("\x00\x01", 2)}));
      EXPECT_EQ(d.type("z"), Type::Bool);
      EXPECT_EQ(asideCopies(file), QStringList{"defaults.json.bad"});
      EXPECT_EQ(readFile(file + ".bad"), bytes);
    }
    // The file was written again without the entry: it now reads cleanly.
    UserDefaults again(file);
    EXPECT_EQ(again.keys(), (QStringList{"first", "list", "z"}));
    // Had the second load found damage as well, there would now be a "defaults.json.bad.1" too.
    EXPECT_EQ(asideCopies(file).size(), 1);
  }
}

TEST_F(UserDefaultsTest, EveryCorruptionIsKeptAsideUnderANewName) {
  const QByteArray first = R"({"a": {"int": 1}, "b": 2})";
  const QByteArray second = "{broken";
  const QByteArray third = R"({"c": {"colour": 1}})";
  writeFile(path(), first);
  // The temporary store is gone before the next raw bytes are written, so it cannot overwrite
  // them.
  UserDefaults(path()).flush();
  writeFile(path(), second);
  UserDefaults(path()).flush();
  writeFile(path(), third);
  EXPECT_TRUE(UserDefaults(path()).keys().isEmpty());
  EXPECT_EQ(asideCopies(path()), (QStringList{"defaults.json.bad", "defaults.json.bad.1", "defaults.json.bad.2"}));
  EXPECT_EQ(readFile(path() + ".bad"), first);
  EXPECT_EQ(readFile(path() + ".bad.1"), second);
  EXPECT_EQ(readFile(path() + ".bad.2"), third);

  // A clean file makes no copy.
  UserDefaults(path()).flush();
  EXPECT_EQ(asideCopies(path()).size(), 3);
}

TEST_F(UserDefaultsTest, TypedReadsOfAbsentAndMistypedValues) {
  UserDefaults d(path());
  d.setValue("text", QStringLiteral("7"));
  d.setValue("num", 2.9);
  EXPECT_FALSE(d.boolValue("missing"));
  // A string is not parsed, so "7" reads as 0, while the double 2.9 is cut to 2 rather than
  // rounded to 3.
  EXPECT_EQ(d.integerValue("text"), 0);
  EXPECT_EQ(d.integerValue("num"), 2);
  EXPECT_EQ(d.stringValue("num"), QString());
  EXPECT_TRUE(d.dataValue("text").isEmpty());
}

}  // namespace
