#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/Facility.h"

namespace pebra::platform {

// A child whose standard output arrives in chunks as it is written.
// Standard error goes to the null device; standard input stays an open pipe
// for the life of the object, so the child sees end of file when we go away.
// Nothing here waits for the child: it is started, and ended, in the
// background.
class StreamingChild : public QObject {
  Q_OBJECT

 public:
  // Asks the child to end (SIGTERM), and kills it (SIGKILL) when it is still
  // there after killAfterMs. ended() still follows when it exits.
  virtual void terminate() = 0;

  static constexpr int killAfterMs = 1000;

 signals:
  // A non-empty chunk of standard output, delivered on the main thread.
  void output(const QByteArray& chunk);
  // The child has exited, for whatever reason; emitted once, after the last
  // output().
  void ended();
  // The program could not be started; emitted instead of ended().
  void failedToStart();
};

// Starts the child processes of a helper program: one long-running stream,
// and one-shot runs whose whole output is wanted or discarded.
class AdapterProcesses {
 public:
  virtual ~AdapterProcesses() = default;

  // Launches program with args (one list element per argument, no shell).
  // Null when the launch fails at once; a failure found later is reported
  // by failedToStart(). Destroying the result ends the child as terminate()
  // does, in the background.
  virtual std::unique_ptr<StreamingChild> startStream(const QString& program, const QStringList& args) = 0;

  // Runs done (on the main thread, unless context is gone) once no stream
  // child started here is running any more: at once when none is. The
  // process's quit waits for it, so that no child outlives it.
  virtual void whenStreamsEnded(QObject* context, std::function<void()> done) = 0;

  // Runs program with args to its end without blocking the caller's thread.
  // When it has exited, done (if set) is called on the main thread with the
  // whole standard output; a failed launch gives empty output. Nothing is
  // delivered once context is destroyed, and a child whose output is wanted
  // ends with it. Standard error is discarded, and so is standard output
  // when done is not set; such a child runs on its own.
  virtual void run(const QString& program, const QStringList& args, QObject* context,
                   std::function<void(const QByteArray&)> done) = 0;
};

// The QProcess backend.
class QProcessAdapterProcesses : public AdapterProcesses {
 public:
  std::unique_ptr<StreamingChild> startStream(const QString& program, const QStringList& args) override;
  void whenStreamsEnded(QObject* context, std::function<void()> done) override;
  void run(const QString& program, const QStringList& args, QObject* context,
           std::function<void(const QByteArray&)> done) override;
};

using Processes = Facility<AdapterProcesses, QProcessAdapterProcesses>;

}  // namespace pebra::platform
