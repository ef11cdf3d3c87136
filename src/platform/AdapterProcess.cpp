#include "platform/AdapterProcess.h"

#include <QPointer>
#include <QProcess>

namespace pebra::platform {

namespace {

class QProcessStreamingChild : public StreamingChild {
 public:
  explicit QProcessStreamingChild(QProcess* p) : m_process(p) {
    m_process->setParent(this);
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] { drain(); });
    connect(m_process, &QProcess::finished, this, [this] { finish(); });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
      if (e == QProcess::Crashed || e == QProcess::FailedToStart) {
        if (m_process->state() == QProcess::NotRunning) finish();
      }
    });
  }

  ~QProcessStreamingChild() override {
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
      m_process->terminate();
      if (!m_process->waitForFinished(1000)) {
        m_process->kill();
        m_process->waitForFinished(1000);
      }
    }
  }

  void terminate() override {
    if (m_process->state() != QProcess::NotRunning) m_process->terminate();
  }

 private:
  void drain() {
    const QByteArray chunk = m_process->readAllStandardOutput();
    if (!chunk.isEmpty()) emit output(chunk);
  }
  void finish() {
    if (m_ended) return;
    m_ended = true;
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
  p->start(QIODevice::ReadWrite);
  if (!p->waitForStarted(5000)) return nullptr;
  return child;
}

void QProcessAdapterProcesses::run(const QString& program, const QStringList& args, QObject* context,
                                   std::function<void(const QByteArray&)> done) {
  auto* p = new QProcess;
  p->setProgram(program);
  p->setArguments(args);
  p->setStandardErrorFile(QProcess::nullDevice());
  p->setStandardInputFile(QProcess::nullDevice());
  if (!done) p->setStandardOutputFile(QProcess::nullDevice());

  QPointer<QObject> ctx(context);
  auto delivered = std::make_shared<bool>(false);
  auto deliver = [p, ctx, done, delivered](const QByteArray& out) {
    if (*delivered) return;
    *delivered = true;
    if (done && ctx) done(out);
    p->deleteLater();
  };
  const bool wantOutput = bool(done);
  auto output = [p, wantOutput] { return wantOutput ? p->readAllStandardOutput() : QByteArray(); };
  QObject::connect(p, &QProcess::finished, p, [deliver, output] { deliver(output()); });
  QObject::connect(p, &QProcess::errorOccurred, p, [p, deliver, output](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) deliver(QByteArray());
    else if (e == QProcess::Crashed && p->state() == QProcess::NotRunning) deliver(output());
  });
  p->start(QIODevice::ReadOnly);
}

}  // namespace pebra::platform
