#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <vector>

#include "platform/AdapterProcess.h"

namespace pebra::test {

// A stream child the test drives: feed() delivers a chunk of standard
// output, exit() ends it.
class FakeStreamingChild : public platform::StreamingChild {
 public:
  void terminate() override { ++terminateCalls; }
  void feed(const QByteArray& chunk) { emit output(chunk); }
  void exit() { emit ended(); }
  void failStart() { emit failedToStart(); }
  int terminateCalls = 0;
};

// Records every launch; streams stay reachable through streams() while
// their owner keeps them, one-shot runs wait for answer().
class FakeAdapterProcesses : public platform::AdapterProcesses {
 public:
  struct Run {
    QString program;
    QStringList args;
    QPointer<QObject> context;
    std::function<void(const QByteArray&)> done;
  };

  std::unique_ptr<platform::StreamingChild> startStream(const QString& program, const QStringList& args) override {
    streamArgs.push_back(args);
    lastProgram = program;
    if (failLaunch) return nullptr;
    auto child = std::make_unique<FakeStreamingChild>();
    streams.push_back(child.get());
    return child;
  }

  void whenStreamsEnded(QObject* context, std::function<void()> done) override {
    QTimer::singleShot(0, context, std::move(done));
  }

  void run(const QString& program, const QStringList& args, QObject* context,
           std::function<void(const QByteArray&)> done) override {
    runs.push_back({program, args, context, std::move(done)});
  }

  // The newest stream child, or null when it is gone.
  FakeStreamingChild* latest() const { return streams.empty() ? nullptr : streams.back().data(); }

  // Finishes one-shot run i with the given output.
  void answer(size_t i, const QByteArray& out) {
    Run& r = runs.at(i);
    if (r.done && r.context) r.done(out);
  }

  // Arguments of every one-shot run, in order.
  std::vector<QStringList> runArgs() const {
    std::vector<QStringList> v;
    for (const Run& r : runs) v.push_back(r.args);
    return v;
  }

  bool failLaunch = false;
  QString lastProgram;
  std::vector<QStringList> streamArgs;
  std::vector<QPointer<FakeStreamingChild>> streams;
  std::vector<Run> runs;
};

}  // namespace pebra::test
