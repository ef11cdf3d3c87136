/*
 * Runs NotesManager on a real file in a temporary folder, with the clock and the UTC time fixed by
 * the fixture. A test writes JSON, opens a store, changes it and compares the list in memory with
 * the file, which is already saved when the call returns. Opening another store on the same file
 * stands for the next launch, and sorting happens only there. A file that cannot be decoded stays
 * in place until a save is about to replace it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include "productivity/NotesManager.h"

namespace pebra {
namespace {

using Note = NotesManager::Note;

class NotesTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Built from dir, so it has to be declared after it. The Pebra folder does not exist at first;
  // write() or the store's first save creates it.
  QString file = dir.path() + "/Pebra/notes.json";
  double clock = 800000000.25;

  // The store reads clock through this, so it must not outlive the fixture. The fixed UTC time
  // makes the name of a file set aside predictable: it ends in 20261219T130509.
  std::unique_ptr<NotesManager> open() {
    NotesManager::Environment env;
    env.file = file;
    env.now = [this] { return clock; };
    env.utc = [] { return QDateTime(QDate(2026, 12, 19), QTime(13, 5, 9), QTimeZone::utc()); };
    return std::make_unique<NotesManager>(env);
  }
  void write(const QByteArray& content) {
    QDir().mkpath(dir.path() + "/Pebra");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  QByteArray read(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  }
  QByteArray onDisk() const { return read(file); }
  static QStringList titles(const QList<Note>& notes) {
    QStringList out;
    for (const Note& n : notes) out << n.title;
    return out;
  }
};

// The file order a, b, c differs from newest first, which is b, c, a, so a list that was not
// sorted shows at once.
const QByteArray kThree = R"([
  {"id":"11111111-1111-1111-1111-111111111111","title":"a","body":"","modified":100},
  {"id":"22222222-2222-2222-2222-222222222222","title":"b","body":"","modified":300.5},
  {"id":"33333333-3333-3333-3333-333333333333","title":"c","body":"","modified":200}])";

TEST_F(NotesTest, NoFileThenTheFirstAddWritesOneNote) {
  auto store = open();
  EXPECT_TRUE(store->notes().isEmpty());
  EXPECT_FALSE(QFile::exists(file));  // nothing written until a change
  const QUuid id = store->add();
  const QByteArray text = onDisk();
  // Fixes the exact form: key order, upper case id without braces, no blanks. The time
  // 800000000.25 has an exact binary value, so its digits do not depend on rounding.
  static const QRegularExpression form(
      R"(^\[\{"id":"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}","title":"","body":"","modified":800000000.25\}\]$)");
  EXPECT_TRUE(form.match(QString::fromUtf8(text)).hasMatch()) << text.toStdString();
  EXPECT_TRUE(text.contains(id.toString(QUuid::WithoutBraces).toUpper().toLatin1()));
  // No temporary file may stay beside the saved one.
  EXPECT_EQ(QDir(dir.path() + "/Pebra").entryList(QDir::Files), QStringList{"notes.json"});
}

TEST_F(NotesTest, LoadSortsNewestFirstAndKeepsEqualTimesInFileOrder) {
  // x and y share a time, so only a stable sort keeps x first. The third note has its keys in
  // another order and one unknown key, and both are accepted.
  write(R"([{"id":"11111111-1111-1111-1111-111111111111","title":"x","body":"","modified":5},
            {"id":"22222222-2222-2222-2222-222222222222","title":"y","body":"","modified":5},
            {"body":"","modified":9,"title":"z","extra":[1],"id":"33333333-3333-3333-3333-33333333333a"}])");
  auto store = open();
  EXPECT_EQ(titles(store->notes()), (QStringList{"z", "x", "y"}));
  EXPECT_EQ(store->notes().first().idText(), "33333333-3333-3333-3333-33333333333A");  // lower case read
  write("[]");
  EXPECT_TRUE(open()->notes().isEmpty());
}

TEST_F(NotesTest, AnUndecodableFileIsSetAsideBeforeTheFirstSave) {
  // One bad note rejects the whole file: the first row holds a good note before one without a
  // time, and still loads as empty. Nothing is converted or repaired either, so "1" is no number
  // and an id in braces is no id.
  const QByteArray bad[] = {
      R"([{"id":"11111111-1111-1111-1111-111111111111","title":"a","body":"","modified":1},
          {"id":"22222222-2222-2222-2222-222222222222","title":"b","body":""}])",
      R"([{"id":"11111111-1111-1111-1111-111111111111","title":"a","body":"","modified":"1"}])",
      R"([{"id":"not-a-uuid","title":"a","body":"","modified":1}])",
      R"([{"id":"{11111111-1111-1111-1111-111111111111}","title":"a","body":"","modified":1}])",
      R"([{"id":"11111111-1111-1111-1111-111111111111","title":null,"body":"","modified":1}])",
      R"({"id":"11111111-1111-1111-1111-111111111111"})",
      R"([1])",
      R"([{"id":"11111111-1111-1111-1111-111111111111","title":"a","body":"","modified":1})",
      "",
  };
  const QString aside = file + ".bad-20261219T130509";
  for (const QByteArray& content : bad) {
    SCOPED_TRACE(content.toStdString());
    // The name has to be free in each round, or the save would choose the next one, ending in
    // "-2".
    QFile::remove(aside);
    write(content);
    auto store = open();
    EXPECT_TRUE(store->notes().isEmpty());
    EXPECT_EQ(onDisk(), content);  // loading alone keeps the file where it is
    store->add();
    EXPECT_EQ(read(aside), content);
    EXPECT_TRUE(NotesManager::decode(onDisk()).has_value());
  }
  // A name already taken is never overwritten.
  write("{broken");
  auto store = open();
  store->add();
  EXPECT_EQ(read(aside + "-2"), "{broken");
  EXPECT_NE(read(aside), "{broken");
  // Only the first save moves anything.
  store->add();
  EXPECT_EQ(read(aside + "-3"), "<none>");
  EXPECT_EQ(NotesManager::decode(onDisk())->size(), 2);
}

TEST_F(NotesTest, AFolderInPlaceOfTheFileIsMovedAsideToo) {
  // Makes a folder at the very path of the notes file, so the file can be neither read nor
  // replaced until the folder is moved away.
  QDir().mkpath(file);
  auto store = open();
  EXPECT_TRUE(store->notes().isEmpty());
  store->add();
  EXPECT_TRUE(QFileInfo(file + ".bad-20261219T130509").isDir());
  EXPECT_EQ(NotesManager::decode(onDisk())->size(), 1);
}

TEST_F(NotesTest, AnEditKeepsItsPlaceUntilTheNextLaunch) {
  write(kThree);
  auto store = open();
  ASSERT_EQ(titles(store->notes()), (QStringList{"b", "c", "a"}));
  QSignalSpy changes(store.get(), &NotesManager::notesChanged);
  // The edit sets the time to clock, far newer than b's 300.5, yet the note stays second in memory
  // and in the file. Only the load by open() below puts it first.
  store->update(store->notes()[1].id, "c2", "body");
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(titles(store->notes()), (QStringList{"b", "c2", "a"}));
  EXPECT_EQ(titles(*NotesManager::decode(onDisk())), (QStringList{"b", "c2", "a"}));
  EXPECT_DOUBLE_EQ(store->notes()[1].modified, clock);
  EXPECT_EQ(titles(open()->notes()), (QStringList{"c2", "b", "a"}));

  // The same texts, or an unknown id, change and write nothing.
  QFile::remove(file);
  // The file was just removed, so any save would show by its return.
  store->update(store->notes()[1].id, "c2", "body");
  store->update(QUuid::createUuid(), "x", "y");
  store->update(QString("garbage"), "x", "y");
  EXPECT_EQ(changes.count(), 1);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_DOUBLE_EQ(store->notes()[1].modified, clock);
}

TEST_F(NotesTest, AddAndDelete) {
  write(kThree);
  auto store = open();
  const QUuid fresh = store->add();
  EXPECT_EQ(store->notes().first().id, fresh);
  EXPECT_EQ(NotesManager::decode(onDisk())->first().id, fresh);
  // After the add the order is "", b, c, a, so index 2 is c.
  store->deleteNote(store->notes()[2].id);
  EXPECT_EQ(titles(store->notes()), (QStringList{"", "b", "a"}));
  // An unknown id still rewrites the file.
  QFile::remove(file);
  store->deleteNote(QUuid::createUuid());
  EXPECT_EQ(NotesManager::decode(onDisk())->size(), 3);
  // Deleting changes the store's list, so the loop runs over a copy. It also passes the ids as
  // text, the other form that deleteNote takes.
  for (const Note& n : QList<Note>(store->notes())) store->deleteNote(n.idText());
  EXPECT_EQ(onDisk(), "[]");
}

TEST_F(NotesTest, TextsAndTimesSurviveTheFile) {
  // A lone surrogate has no valid UTF-8 form, so it survives only if it is escaped. The times are
  // compared exactly, so the file needs enough digits to give back the same double.
  const QList<Note> notes{
      {QUuid::createUuid(), "say \"hi\"\t\\", "line 1\nline 2\r\n\x01 ünï 中文 😀", 787654321.123456789},
      {QUuid::createUuid(), QString(QChar(0xD800)) + "lone", "", -0.5},
  };
  const QByteArray text = NotesManager::encode(notes);
  EXPECT_FALSE(text.contains('\n'));
  const auto back = NotesManager::decode(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, notes);
}

TEST(NotePreview, FirstNonEmptyLine) {
  struct Case {
    const char* body;
    const char* preview;
  } cases[] = {
      {"\n\nword\nnext", "word"}, {"", ""},        {"\n\n\n", ""},       {"  \nnext", "  "},
      {"a\r\nb", "a\r\nb"},       {"a\r\nb\nc", "a\r\nb"}, {"\r\n", "\r\n"}, {"only", "only"},
  };
  for (const Case& c : cases) {
    Note n;
    n.body = QString::fromUtf8(c.body);
    EXPECT_EQ(n.preview(), QString::fromUtf8(c.preview)) << c.body;
  }
}

}  // namespace
}  // namespace pebra
