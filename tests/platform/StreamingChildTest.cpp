// The stream child of the QProcess backend: started and ended without
// waiting, a child that ignores SIGTERM killed after the bound, and the
// wait for every stream to end that the process's quit relies on.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/AdapterProcess.h"
#include "support/TestEnv.h"

using pebra::platform::QProcessAdapterProcesses;
using pebra::platform::StreamingChild;

namespace {

// Running (a zombie does not count).
bool alive(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

// Starts a child that ignores SIGTERM; pid is its pid once it runs, else 0.
std::unique_ptr<StreamingChild> startStubborn(QProcessAdapterProcesses& processes, qint64& pid) {
  pid = 0;
  auto child = processes.startStream("/bin/sh", {"-c", "trap '' TERM; echo $$; exec sleep 600"});
  if (!child) return child;
  QByteArray out;
  QObject::connect(child.get(), &StreamingChild::output, [&out](const QByteArray& c) { out += c; });
  if (QTest::qWaitFor([&] { return out.contains('\n'); }, pebra::test::kPatienceMs)) pid = out.trimmed().toLongLong();
  QObject::disconnect(child.get(), &StreamingChild::output, nullptr, nullptr);
  return child;
}

}  // namespace

TEST(StreamingChild, TerminateKillsAChildThatStaysAfterTheBound) {
  QProcessAdapterProcesses processes;
  qint64 pid = 0;
  auto child = startStubborn(processes, pid);
  ASSERT_GT(pid, 0);
  bool ended = false;
  QObject::connect(child.get(), &StreamingChild::ended, [&] { ended = true; });
  QObject context;
  bool allEnded = false;
  processes.whenStreamsEnded(&context, [&] { allEnded = true; });

  child->terminate();
  EXPECT_TRUE(alive(pid));  // SIGTERM is ignored; nothing waited
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, pebra::test::kPatienceMs));
  EXPECT_FALSE(alive(pid));
  ASSERT_TRUE(QTest::qWaitFor([&] { return allEnded; }, pebra::test::kPatienceMs));

  bool again = false;
  processes.whenStreamsEnded(&context, [&] { again = true; });
  EXPECT_FALSE(again);  // delivered through the event loop even when none runs
  ASSERT_TRUE(QTest::qWaitFor([&] { return again; }, pebra::test::kPatienceMs));
}

TEST(StreamingChild, LettingGoOfARunningChildEndsItInTheBackground) {
  QProcessAdapterProcesses processes;
  qint64 pid = 0;
  auto child = startStubborn(processes, pid);
  ASSERT_GT(pid, 0);
  child.reset();
  EXPECT_TRUE(alive(pid));  // the destructor did not wait for it
  QObject context;
  bool allEnded = false;
  processes.whenStreamsEnded(&context, [&] { allEnded = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return allEnded; }, pebra::test::kPatienceMs));
  EXPECT_FALSE(alive(pid));
}

TEST(StreamingChild, AProgramThatCannotRunIsReportedNotEnded) {
  QTemporaryDir dir;
  const QString notExecutable = dir.filePath("adapter");
  QFile f(notExecutable);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("#!/bin/sh\necho hello\n");
  f.close();
  QProcessAdapterProcesses processes;
  for (const QString& program : {notExecutable, dir.filePath("missing")}) {
    auto child = processes.startStream(program, {});
    if (!child) continue;  // found out at once
    bool failed = false, ended = false;
    QObject::connect(child.get(), &StreamingChild::failedToStart, [&] { failed = true; });
    QObject::connect(child.get(), &StreamingChild::ended, [&] { ended = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed; }, pebra::test::kPatienceMs)) << program.toStdString();
    EXPECT_FALSE(ended);
  }
}
