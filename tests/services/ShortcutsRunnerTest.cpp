/*
 * Tests the reading of the shortcut tool's listing, and the runner that starts the tool to list
 * and run shortcuts. A small shell script replaces the tool: files beside it hold its listing, its
 * exit codes and a log of its calls, and tests steer it by writing them. Processes run in real
 * time and are waited for through the event loop, while the pause between listings and the life of
 * the badges follow a fake clock moved by hand. A test therefore first waits for a process to end
 * and then advances the clock.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "services/ShortcutsRunner.h"
#include "support/FakeClock.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::kPatienceMs;

// Wraps a list as a choice that has been made. chosen({}) is thus an empty choice, which shows
// nothing, while std::nullopt is no choice at all.
std::optional<QStringList> chosen(const QStringList& ids) { return ids; }

// One id in upper case and one in lower, because both are accepted and neither may be rewritten.
const QString kA = QStringLiteral("0B7C1A52-7A7E-4C4F-9A51-3D5E6F708192");
const QString kB = QStringLiteral("5f2d9a10-1111-4abc-8def-0123456789ab");

// The id is taken from the last pair of brackets, so a name may contain brackets itself; blanks
// and tabs around the name are cut off. A line that breaks the form gives no item.
TEST(ShortcutItemTest, LineParser) {
  struct Case {
    QString line;
    std::optional<ShortcutItem> item;
  };
  const Case cases[] = {
      {"Backup (daily) (" + kA + ")", ShortcutItem{kA, "Backup (daily)"}},
      {"\t Tabs around \t(" + kB + ")", ShortcutItem{kB, "Tabs around"}},  // lower case kept as printed
      {"Name (not-a-uuid)", std::nullopt},
      {"Name ({" + kA + "})", std::nullopt},  // braces are no UUID here
      {"Name (" + kA.left(35) + ")", std::nullopt},
      {"Name (" + kA + "0)", std::nullopt},
      {"Name without parentheses", std::nullopt},
      {" \t (" + kA + ")", std::nullopt},  // blank name
      {"Name (" + kA + ") ", std::nullopt},  // must end with ")"
      {"Name " + kA + ")", std::nullopt},    // no "("
      {"(" + kA + ")", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = ShortcutItem::fromLine(c.line);
    EXPECT_EQ(got.has_value(), c.item.has_value()) << c.line.toStdString();
    // Compared only when both exist; the check above has already reported a mismatch.
    if (got && c.item) EXPECT_EQ(*got, *c.item) << c.line.toStdString();
  }

  // Invalid UTF-8 is replaced and the line still parses; empty lines go.
  const QByteArray listing = "Caf\xff (" + kA.toLatin1() + ")\n\n\nbroken line\nB (" + kB.toLatin1() + ")\n";
  const QList<ShortcutItem> items = parseShortcutListing(listing);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].name, QString("Caf") + QChar(0xFFFD));
  EXPECT_EQ(items[1].id, kB);

  const ShortcutItem item{kA, "Backup"};
  EXPECT_EQ(ShortcutItem::fromJson(item.toJson()), item);
  // QJsonObject writes its keys in alphabetical order, so the exact text can be compared.
  EXPECT_EQ(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact), "{\"id\":\"" + kA.toLatin1() + "\",\"name\":\"Backup\"}");
}

// A stand-in for the tool: logs its calls, prints the listing file, and
// holds a run while the file "hold" exists; exit codes from files.
class ShortcutsRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QFile tool(path("shortcuts"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    // The script finds its files through its own path, so each test's folder is separate. The call
    // is logged before anything else, which means that a new line in the log shows a started
    // process, not a finished one.
    tool.write(
        "#!/bin/sh\n"
        "d=$(dirname \"$0\")\n"
        "echo \"$*\" >> \"$d/calls\"\n"
        "case \"$1\" in\n"
        "list) cat \"$d/listing\" 2>/dev/null; exit $(cat \"$d/listcode\" 2>/dev/null || echo 0);;\n"
        "run) while [ -e \"$d/hold\" ]; do sleep 0.02; done; exit $(cat \"$d/runcode\" 2>/dev/null || echo 0);;\n"
        "esac\n"
        "exit 2\n");
    // The script has to be closed before it is run: Linux refuses to execute a file that is still
    // open for writing.
    tool.close();
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ShortcutsRunner::Environment env;
    env.program = path("shortcuts");
    env.now = [this] { return clock.now(); };
    env.queue = &clock;
    runner = std::make_unique<ShortcutsRunner>(env);
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  // Opening with WriteOnly empties an existing file, so the content is replaced. Writing an empty
  // "hold" is enough to make it exist. A failed open ends only this helper, not the test.
  void write(const QString& name, const QByteArray& content) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  QStringList calls() const {
    QFile f(path("calls"));
    // No log yet means that the tool has not been called.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  void list(int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i) out += "S" + QByteArray::number(i) + " (" + uuid(i).toLatin1() + ")\n";
    write("listing", out);
  }
  // Pads the number to twelve digits, so 7 ends in 000000000007 and the id has the full length the
  // parser asks for.
  static QString uuid(int i) { return QString("00000000-0000-4000-8000-%1").arg(i, 12, 10, QChar('0')); }
  // The spy is set up before refresh(), so a quick signal is not missed. This waits for the first
  // listing only: once loaded() is true it returns at once, and later listings need a wait of
  // their own.
  bool listed() {
    QSignalSpy loaded(runner.get(), &ShortcutsRunner::loadedChanged);
    runner->refresh();
    return runner->loaded() || loaded.wait(kPatienceMs);
  }
  static QStringList names(const QList<ShortcutItem>& items) {
    QStringList out;
    for (const ShortcutItem& i : items) out << i.name;
    return out;
  }
  // Keeps "no badge" apart from an outcome, which value() alone would hide behind a default value.
  std::optional<ShortcutsRunner::Outcome> outcome(const QString& id) const {
    if (!runner->outcome().contains(id)) return std::nullopt;
    return runner->outcome().value(id);
  }
  bool waitFor(const QString& id, std::optional<ShortcutsRunner::Outcome> o) {
    return QTest::qWaitFor([&] { return outcome(id) == o; }, kPatienceMs);
  }

  QTemporaryDir dir{test::tempRoot() + "/shortcuts-XXXXXX"};
  test::FakeClock clock;
  std::unique_ptr<ShortcutsRunner> runner;
};

TEST_F(ShortcutsRunnerTest, OneListingPer30Seconds) {
  list(2);
  // Until the first listing has come nothing is shown, even for shortcuts that were chosen.
  EXPECT_FALSE(runner->loaded());
  EXPECT_TRUE(runner->shown(std::nullopt).isEmpty());
  EXPECT_TRUE(runner->shown(chosen({uuid(0)})).isEmpty());
  QSignalSpy all(runner.get(), &ShortcutsRunner::allChanged);
  ASSERT_TRUE(listed());
  EXPECT_EQ(names(runner->all()), (QStringList{"S0", "S1"}));
  runner->refresh();
  clock.advance(30);
  runner->refresh();  // exactly 30 s: still too soon
  QTest::qWait(0);
  EXPECT_EQ(calls(), QStringList{"list --show-identifiers"});
  // Now 31 s have passed since the first call. The refused refreshes did not start the wait anew,
  // or this one would be refused too.
  clock.advance(1);
  runner->refresh();
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls().size() == 2; }, kPatienceMs));
  // The same list again publishes nothing.
  QTest::qWait(50);
  EXPECT_EQ(all.count(), 1);

  // A failing listing keeps the last good one.
  write("listcode", "1");
  write("listing", "");
  clock.advance(31);
  runner->refresh();
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls().size() == 3; }, kPatienceMs));
  QTest::qWait(50);
  EXPECT_EQ(runner->all().size(), 2);
}

TEST_F(ShortcutsRunnerTest, WhatIsShown) {
  list(9);
  ASSERT_TRUE(listed());
  // Without a choice the first six of the nine are shown, in the order of the listing.
  EXPECT_EQ(names(runner->shown(std::nullopt)), (QStringList{"S0", "S1", "S2", "S3", "S4", "S5"}));
  EXPECT_TRUE(runner->shown(chosen({})).isEmpty());
  const QString gone = QStringLiteral("DEADBEEF-0000-4000-8000-000000000000");
  // A choice sets its own order, keeps duplicates and may reach beyond the first six. An id that
  // is no longer listed is left out.
  EXPECT_EQ(names(runner->shown(chosen({uuid(7), gone, uuid(2), uuid(7)}))), (QStringList{"S7", "S2", "S7"}));
  // Through QML's forms: null is no choice.
  EXPECT_EQ(runner->shown(QVariant::fromValue(nullptr)).size(), 6);
  EXPECT_EQ(runner->shown(QVariant(QVariantList{uuid(8)})).size(), 1);

  ShortcutsRunner::Environment env;
  env.program = path("missing-tool");
  env.now = [this] { return clock.now(); };
  env.queue = &clock;
  ShortcutsRunner none(env);
  QSignalSpy loaded(&none, &ShortcutsRunner::loadedChanged);
  none.refresh();
  // A tool that cannot be started still ends the loading, with an empty list, so nothing waits for
  // it forever.
  ASSERT_TRUE(loaded.wait(kPatienceMs));
  EXPECT_TRUE(none.loaded());
  EXPECT_TRUE(none.all().isEmpty());

  list(4);
  // Without this step the refresh would fall within the 30 s after the first listing and do
  // nothing.
  clock.advance(31);
  QSignalSpy all(runner.get(), &ShortcutsRunner::allChanged);
  runner->refresh();
  ASSERT_TRUE(all.wait(kPatienceMs));
  EXPECT_EQ(runner->shown(std::nullopt).size(), 4);
}

TEST_F(ShortcutsRunnerTest, RunsAndTheirBadges) {
  list(2);
  ASSERT_TRUE(listed());
  const ShortcutItem item = runner->all().first();
  using O = ShortcutsRunner::Outcome;

  write("hold", "");
  runner->run(item);
  EXPECT_EQ(outcome(item.id), O::running);
  // The log later holds two lines, the listing and one run, which proves that this second request
  // started nothing.
  runner->run(item);  // while running: nothing
  // Waits until the script has really started, with the hold file still in place, before letting
  // it finish.
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls().size() == 2; }, kPatienceMs));
  QFile::remove(path("hold"));
  ASSERT_TRUE(waitFor(item.id, O::done));
  EXPECT_EQ(calls().mid(1), QStringList{"run " + item.id});
  EXPECT_EQ(runner->outcomeMap().value(item.id), "done");

  // Again while "done" shows: a new run, which the old wait leaves running.
  clock.advance(1);
  write("hold", "");
  runner->run(item);
  EXPECT_EQ(outcome(item.id), O::running);
  // Three seconds after the first "done" its 2.5 s are over. If that old timer still acted on the
  // id, it would remove the badge of the new run.
  clock.advance(2);
  EXPECT_EQ(outcome(item.id), O::running);
  QFile::remove(path("hold"));
  ASSERT_TRUE(waitFor(item.id, O::done));
  // The badge stays for 2.5 s counted from the second "done": still there after 2.4 s and gone 0.1
  // s later.
  clock.advance(2.4);
  EXPECT_EQ(outcome(item.id), O::done);
  clock.advance(0.1);
  EXPECT_EQ(outcome(item.id), std::nullopt);

  // Exit status 1: failed for 2.5 s, then no badge.
  write("runcode", "1");
  runner->run(runner->all().last());
  ASSERT_TRUE(waitFor(runner->all().last().id, O::failed));
  clock.advance(2.5);
  EXPECT_TRUE(runner->outcome().isEmpty());
  // One listing and three runs, two of the first shortcut and one of the last.
  EXPECT_EQ(calls().size(), 4);
}

}  // namespace
}  // namespace pebra
