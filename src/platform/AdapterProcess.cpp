/*
 * Runs helper programs through QProcess, as long-lived streams or as one-shot runs. startStream()
 * wraps a process in a StreamingChild and also enters it in RunningStreams, which keeps tracking
 * it after the wrapper is destroyed; whenStreamsEnded() learns from there when the last one has
 * gone. run() detaches the child when there is no callback, and otherwise delivers its whole
 * output once, at its end.
 */
#include "platform/AdapterProcess.h"

#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTimer>
#include <utility>
#include <vector>

namespace pebra::platform {

namespace {

// Stream processes that still run, whether their owner still has them or
// has let them go, and who waits for the last one to end.
class RunningStreams {
 public:
  static RunningStreams& get() {
    static RunningStreams s;
    return s;
  }
  void add(QProcess* p) {
    m_running.insert(p);
    QObject::connect(p, &QProcess::finished, p, [p] { get().remove(p); });
    // A process that fails to start never emits finished, so errors are watched too. Some errors
    // leave the child running, hence the state check.
    QObject::connect(p, &QProcess::errorOccurred, p, [p](QProcess::ProcessError) {
      if (p->state() == QProcess::NotRunning) get().remove(p);
    });
    // The pointer serves only as a key here; the process object is already being destroyed.
    QObject::connect(p, &QObject::destroyed, [p] { get().remove(p); });
  }
  void whenEmpty(QObject* context, std::function<void()> done) {
    if (m_running.isEmpty()) {
      // Even with nothing running, done waits for the event loop, so it does not run inside the
      // caller's own call.
      QTimer::singleShot(0, context, std::move(done));
      return;
    }
    m_waiting.push_back({QPointer<QObject>(context), std::move(done)});
  }

 private:
  void remove(QProcess* p) {
    // Several signals may report the same process; only the removal that really empties the set
    // wakes the waiters.
    if (!m_running.remove(p) || !m_running.isEmpty()) return;
    // The list is taken out first, since a callback may start another stream and wait again while
    // this loop runs.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto& [context, done] : waiting)
      if (context) done();
  }
  QSet<QProcess*> m_running;
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};

// SIGTERM now, SIGKILL when the process is still there after the bound.
void endInBackground(QProcess* p) {
  if (p->state() == QProcess::NotRunning) return;
  p->terminate();
  // The process is the timer's context, so the kill is dropped if the object is deleted within the
  // bound.
  QTimer::singleShot(StreamingChild::killAfterMs, p, [p] {
    if (p->state() != QProcess::NotRunning) p->kill();
  });
}

class QProcessStreamingChild : public StreamingChild {
 public:
  explicit QProcessStreamingChild(QProcess* p) : m_process(p) {
    m_process->setParent(this);
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] { drain(); });
    connect(m_process, &QProcess::finished, this, [this] { finish(); });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
      if (e == QProcess::FailedToStart) {
        if (!m_ended) {
          m_ended = true;
          emit failedToStart();
        }
      } else if (e == QProcess::Crashed && m_process->state() == QProcess::NotRunning) {
        finish();
      }
    });
  }

  ~QProcessStreamingChild() override {
    m_process->disconnect(this);
    // A process that has ended is still a child of this object and is deleted with it.
    if (m_process->state() == QProcess::NotRunning) return;
    // Ended in the background; the process object goes once the child has.
    m_process->setParent(nullptr);
    QProcess* p = m_process;
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    QObject::connect(p, &QProcess::errorOccurred, p, [p] {
      if (p->state() == QProcess::NotRunning) p->deleteLater();
    });
    endInBackground(p);
  }

  void terminate() override { endInBackground(m_process); }

 private:
  void drain() {
    const QByteArray chunk = m_process->readAllStandardOutput();
    if (!chunk.isEmpty()) emit output(chunk);
  }
  void finish() {
    // Both finished and a crash error can lead here, and the flag lets only the first emit
    // ended().
    if (m_ended) return;
    m_ended = true;
    // Output still buffered goes out before ended(), which receivers take as the last signal.
    drain();
    emit ended();
  }

  QProcess* m_process;
  bool m_ended = false;
};

}  // namespace

std::unique_ptr<StreamingChild> QProcessAdapterProcesses::startStream(const QString& program,
                                                                      const QStringList& args) {
  auto* p = new QProcess;
  p->setProgram(program);
  p->setArguments(args);
  p->setStandardErrorFile(QProcess::nullDevice());
  p->setReadChannel(QProcess::StandardOutput);
  auto child = std::make_unique<QProcessStreamingChild>(p);
  // Registered before the start, so that a failure reported during start() removes it again.
  RunningStreams::get().add(p);
  // Whether exec succeeded arrives through the event loop.
  p->start(QIODevice::ReadWrite);
  // Returning null destroys the wrapper and the process with it.
  if (p->state() == QProcess::NotRunning) return nullptr;
  return child;
}

void QProcessAdapterProcesses::whenStreamsEnded(QObject* context, std::function<void()> done) {
  RunningStreams::get().whenEmpty(context, std::move(done));
}

void QProcessAdapterProcesses::run(const QString& program, const QStringList& args, QObject* context,
                                   std::function<void(const QByteArray&)> done) {
  if (!done) {
    // Nothing waits for it: the child runs on its own, whatever becomes of
    // us, and nothing of it stays behind here.
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.startDetached();
    return;
  }

  auto* p = new QProcess;
  p->setProgram(program);
  p->setArguments(args);
  p->setStandardErrorFile(QProcess::nullDevice());
  p->setStandardInputFile(QProcess::nullDevice());

  QPointer<QObject> ctx(context);
  // Shared, because the two handlers below hold separate copies of deliver and must see one flag;
  // a crash can reach both.
  auto delivered = std::make_shared<bool>(false);
  auto deliver = [p, ctx, done, delivered](const QByteArray& out) {
    if (*delivered) return;
    *delivered = true;
    if (ctx) done(out);
    p->deleteLater();
  };
  auto output = [p] { return p->readAllStandardOutput(); };
  QObject::connect(p, &QProcess::finished, p, [deliver, output] { deliver(output()); });
  QObject::connect(p, &QProcess::errorOccurred, p, [p, deliver, output](QProcess::ProcessError e) {
    // Other errors do not end the run, so they deliver nothing.
    if (e == QProcess::FailedToStart) deliver(QByteArray());
    else if (e == QProcess::Crashed && p->state() == QProcess::NotRunning) deliver(output());
  });
  // Its output has nowhere to go once the context is gone: the child ends
  // and is deleted with it.
  if (context) {
    p->setParent(context);
    QObject::connect(context, &QObject::destroyed, p, [p] {
      // QObject emits destroyed before it deletes its children, so the process still exists here.
      // Disconnecting first keeps the kill from triggering a delivery.
      p->disconnect();
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        // The wait lets the killed child be reaped before its QProcess is deleted, and blocks for
        // a second at most.
        p->waitForFinished(1000);
      }
    });
  }
  p->start(QIODevice::ReadOnly);
}

}  // namespace pebra::platform
