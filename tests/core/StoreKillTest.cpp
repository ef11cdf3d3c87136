// The defaults file across a hard kill: a writer saving the store in a loop
// is killed with SIGKILL at many points; the file always decodes, to the
// last generation the writer saved or to the one it was saving.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "core/UserDefaults.h"
#include "support/StoreContent.h"
#include "support/TestEnv.h"

using pebra::UserDefaults;

TEST(StoreKill, DefaultsFileIsWholeAfterEverySigkill) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.path() + "/Pebra/defaults.json";
  {
    UserDefaults seed(path);
    seed.setValue("generation", 0);
    seed.setValue("content", pebra::test::storeContent(0));
    ASSERT_TRUE(seed.flush());
  }

  std::mt19937 random(16);
  qint64 saved = 0;      // the newest generation a writer said it saved
  bool saving = false;   // the writer's last word was that it began a write
  int killedInWrite = 0;
  auto read = [&](QProcess& writer) {
    int lines = 0;
    while (writer.canReadLine()) {
      const QList<QByteArray> words = writer.readLine().trimmed().split(' ');
      if (words.size() != 2) continue;
      saving = words[0] == "saving";
      if (!saving) saved = words[1].toLongLong();
      ++lines;
    }
    return lines;
  };
  for (int kill = 0; kill < 200; ++kill) {
    SCOPED_TRACE(kill);
    QProcess writer;
    writer.start(PEBRA_BINARY_DIR "/tests/pebra-defaults-writer", {path});
    ASSERT_TRUE(writer.waitForStarted(pebra::test::kPatienceMs));
    // Let it say a few lines (none at all on some rounds), then kill it a
    // random moment later: the pause only picks where the kill lands.
    const int lines = int(random() % 4);
    int seen = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (seen += read(writer)) >= lines; }, pebra::test::kPatienceMs));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
    ::kill(pid_t(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(pebra::test::kPatienceMs));
    read(writer);
    killedInWrite += saving;

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "file lost";
    bool dropped = true;
    const auto values = UserDefaults::decode(file.readAll(), &dropped);
    ASSERT_TRUE(values.has_value() && !dropped) << "torn file";
    const qint64 g = values->value("generation").toLongLong();
    ASSERT_TRUE(g == saved || (saving && g == saved + 1)) << "file holds " << g << ", writer saved " << saved;
    ASSERT_EQ(values->value("content"), QVariant(pebra::test::storeContent(g)));
    saved = g;
    saving = false;
    ASSERT_FALSE(QFile::exists(path + ".bad"));
  }
  ::testing::Test::RecordProperty("killedInWrite", killedInWrite);
  // The kills did land inside writes, not only between them.
  EXPECT_GT(killedInWrite, 0);
}
