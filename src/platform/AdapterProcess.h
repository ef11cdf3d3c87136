#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/Facility.h"

namespace pebra::platform {

// A running child whose standard output arrives in chunks as it is written.
// Standard error goes to the null device; standard input stays an open pipe
// for the life of the object, so the child sees end of file when we go away.
class StreamingChild : public QObject {
  Q_OBJECT

 public:
  // Asks the child to end (SIGTERM). ended() still follows when it exits.
  virtual void terminate() = 0;

 signals:
  // A non-empty chunk of standard output, delivered on the main thread.
  void output(const QByteArray& chunk);
  // The child has exited, for whatever reason; emitted once, after the last
  // output().
  void ended();
};

// Starts the child processes of a helper program: one long-running stream,
// and one-shot runs whose whole output is wanted or discarded.
class AdapterProcesses {
 public:
  virtual ~AdapterProcesses() = default;

  // Launches program with args (one list element per argument, no shell).
  // Null when the launch fails. Destroying the result ends the child.
  virtual std::unique_ptr<StreamingChild> startStream(const QString& program, const QStringList& args) = 0;

  // Runs program with args to its end without blocking the caller's thread.
  // When it has exited, done (if set) is called on the main thread with the
  // whole standard output; a failed launch gives empty output. Nothing is
  // delivered once context is destroyed. Standard error is discarded, and so
  // is standard output when done is not set.
  virtual void run(const QString& program, const QStringList& args, QObject* context,
                   std::function<void(const QByteArray&)> done) = 0;
};

// The QProcess backend.
class QProcessAdapterProcesses : public AdapterProcesses {
 public:
  std::unique_ptr<StreamingChild> startStream(const QString& program, const QStringList& args) override;
  void run(const QString& program, const QStringList& args, QObject* context,
           std::function<void(const QByteArray&)> done) override;
};

using Processes = Facility<AdapterProcesses, QProcessAdapterProcesses>;

}  // namespace pebra::platform
