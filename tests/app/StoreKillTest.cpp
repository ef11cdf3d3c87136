// The defaults file across a hard kill: a writer saving the store in a loop
// is killed with SIGKILL at many points; the file always decodes, to the
// last generation the writer reported or to the one it was writing.
#include <gtest/gtest.h>

#include <QDir>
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
  qint64 reported = 0;  // the newest generation a writer said it saved
  for (int kill = 0; kill < 200; ++kill) {
    SCOPED_TRACE(kill);
    QProcess writer;
    writer.start(PEBRA_BINARY_DIR "/tests/pebra-defaults-writer", {path});
    ASSERT_TRUE(writer.waitForStarted(pebra::test::kPatienceMs));
    // Let it save a few generations (none at all on some rounds), then kill
    // it a random moment later: the pause only picks where the kill lands.
    const int saves = int(random() % 3);
    int seen = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          while (writer.canReadLine()) {
            reported = writer.readLine().trimmed().toLongLong();
            ++seen;
          }
          return seen >= saves;
        },
        pebra::test::kPatienceMs));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
    ::kill(pid_t(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(pebra::test::kPatienceMs));
    while (writer.canReadLine()) reported = writer.readLine().trimmed().toLongLong();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto values = UserDefaults::decode(file.readAll());
    ASSERT_TRUE(values.has_value()) << "torn file";
    const qint64 g = values->value("generation").toLongLong();
    ASSERT_TRUE(g == reported || g == reported + 1) << "file holds " << g << ", writer reported " << reported;
    ASSERT_EQ(values->value("content"), QVariant(pebra::test::storeContent(g)));
    reported = g;
    ASSERT_FALSE(QFile::exists(path + ".bad"));
  }
}
