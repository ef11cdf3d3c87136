#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "productivity/NotesManager.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

// A process killed (SIGKILL) in the middle of rapid edits leaves the file
// whole: the content of one of the saves, never a cut one.
TEST(NotesKill, KillDuringRapidEditsLeavesAWholeFile) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/notes.json";
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    const int killAfter = 1 + int(QRandomGenerator::global()->bounded(190));
    QProcess editor;
    editor.start(PEBRA_BINARY_DIR "/tests/pebra-notes-editor", {file, "2000"});
    ASSERT_TRUE(editor.waitForStarted(test::kPatienceMs));
    int edits = 0;
    QByteArray pending;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          pending += editor.readAllStandardOutput();
          edits = int(pending.count('\n'));
          return edits >= killAfter || editor.state() == QProcess::NotRunning;
        },
        test::kPatienceMs));
    // Killed by its own id only: an editor that has already ended has none.
    const qint64 pid = editor.processId();
    if (editor.state() == QProcess::Running && pid > 0) ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(editor.waitForFinished(test::kPatienceMs));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto notes = NotesManager::decode(f.readAll());
    ASSERT_TRUE(notes) << "cut after " << edits << " edits";
    ASSERT_EQ(notes->size(), 1);
    const QString title = notes->first().title;
    ASSERT_TRUE(title.startsWith("edit ")) << title.toStdString();
    const int saved = title.mid(5).toInt();
    EXPECT_GE(saved, edits);  // every edit told was on disk
    EXPECT_EQ(notes->first().body.size() % 2048, 0);
  }
}

}  // namespace
}  // namespace pebra
