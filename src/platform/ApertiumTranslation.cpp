/*
 * Translates by running the engine once per text, with the text on its standard input and the
 * translation read from its standard output. A session keeps the modes found in the data folder,
 * picks one per text and hands it to an ApertiumJob; an oversized text or a missing pair gives a
 * job that only reports the failure. Exit, failed start, too much output and timeout all meet in
 * finish(), which lets the callback run once. The caller owns the job, and destroying it ends the
 * run.
 */
#include "platform/ApertiumTranslation.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include "platform/LanguageGuess.h"

namespace pebra::platform {

namespace {

using Done = std::function<void(const TranslationResult&)>;

// One run of the engine, or a result known before any run. The callback
// runs at most once, from the event loop; destroying the job first ends the
// run without it.
class ApertiumJob : public QObject, public TranslationJob {
 public:
  explicit ApertiumJob(Done done) : m_done(std::move(done)) {}

  ~ApertiumJob() override {
    // A job that only reported a ready result never had a process.
    if (!m_process) return;
    m_process->disconnect(this);
    // Not deleted here: the job may end inside one of the process's signals.
    // Until it is, the application holds it, so one still pending when the
    // application ends goes with it.
    m_process->setParent(QCoreApplication::instance());
    if (m_process->state() == QProcess::NotRunning) {
      m_process->deleteLater();
      return;
    }
    endGroup();
    // Reaped when it has gone, without waiting here.
    QObject::connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
  }

  // Reports a result from the event loop.
  void finishLater(const TranslationResult& result) {
    // Queued on the job itself, so translate() returns first, and the call is dropped if the job
    // is destroyed before it runs.
    QMetaObject::invokeMethod(this, [this, result] { finish(result); }, Qt::QueuedConnection);
  }

  void run(const ApertiumTranslation::Config& config, const QString& mode, const QByteArray& input) {
    m_process = new QProcess;
    m_process->setProgram(config.program);
    m_process->setArguments({QStringLiteral("-d"), config.dataDir, QStringLiteral("-u"), mode});
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child before the program starts and makes it the leader of its own process
    // group, so that endGroup() can also reach the processes it spawns.
    m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] {
      m_output += m_process->readAllStandardOutput();
      // Checked as chunks arrive, so that runaway output is cut off instead of collected until the
      // timeout.
      if (m_output.size() > apertium::kMaxOutputBytes) giveUp();
    });
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
      m_output += m_process->readAllStandardOutput();
      // Output counts only after a normal exit with code 0; what a failed or crashed run wrote is
      // dropped.
      const auto text = status == QProcess::NormalExit && code == 0 ? apertium::decodeOutput(m_output) : std::nullopt;
      finish(text ? TranslationResult::success(*text) : TranslationResult::failure());
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
      // A crash is followed by finished, which reports it, so only a failed start needs handling
      // here.
      if (e == QProcess::FailedToStart) finish(TranslationResult::failure());
    });
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { giveUp(); });
    m_timer.start(config.timeoutMs);
    m_process->start(QIODevice::ReadWrite);
    m_process->write(input);
    // The channel closes once the buffered input is written, and the engine then sees end of file.
    m_process->closeWriteChannel();
  }

 private:
  void endGroup() {
    const qint64 pid = m_process->processId();
    // The negative number addresses the whole group. The check matters because the pid is 0 when
    // nothing runs, and kill() with 0 would signal this program's own group.
    if (pid > 0) ::kill(-pid_t(pid), SIGKILL);
    // Reaches the child itself even if its group could not be signalled.
    m_process->kill();
  }

  void giveUp() {
    if (!m_done) return;
    endGroup();
    finish(TranslationResult::failure());
  }

  void finish(const TranslationResult& result) {
    if (!m_done) return;
    m_timer.stop();
    // The callback may destroy this job.
    Done done = std::move(m_done);
    // A moved-from std::function is unspecified, and m_done being empty is what marks the job as
    // finished, so it is cleared explicitly.
    m_done = nullptr;
    // No member may be touched after this call, here or in the callers of finish().
    done(result);
  }

  Done m_done;
  QProcess* m_process = nullptr;
  QByteArray m_output;
  QTimer m_timer;
};

QList<apertium::Mode> modesOf(const QString& dataDir) {
  // A folder that does not exist lists nothing, which reads as no pair installed.
  return apertium::modesIn(QDir(dataDir + QStringLiteral("/modes")).entryList({QStringLiteral("*.mode")}, QDir::Files));
}

class ApertiumSession : public TranslationSession {
 public:
  ApertiumSession(ApertiumTranslation::Config config, QString source, QString target)
      : m_config(std::move(config)), m_source(std::move(source)), m_target(std::move(target)) {
    prepare();
  }

  QString source() const override { return m_source; }
  QString target() const override { return m_target; }
  // The list is a snapshot: a pair installed while the session is open is seen after the next
  // prepare().
  void prepare() override { m_modes = modesOf(m_config.dataDir); }

  std::unique_ptr<TranslationJob> translate(const QString& text, Done done) override {
    auto job = std::make_unique<ApertiumJob>(std::move(done));
    const QByteArray input = text.toUtf8();
    // The bound applies to UTF-8 bytes, not characters, so accented text reaches it sooner.
    if (input.size() > apertium::kMaxInputBytes) {
      job->finishLater(TranslationResult::failure());
      return job;
    }
    // An empty source means the language is unknown and has to be guessed from this text, so one
    // session may use different modes from text to text.
    const auto choice = m_source.isEmpty()
                            ? apertium::chooseForGuess(m_modes, guessLanguage(text), m_target)
                            : apertium::choose(m_modes, {m_source, m_target});
    if (const auto* failed = std::get_if<TranslationResult>(&choice)) {
      job->finishLater(*failed);
      return job;
    }
    job->run(m_config, std::get<apertium::Mode>(choice).name, input);
    return job;
  }

 private:
  ApertiumTranslation::Config m_config;
  QString m_source;
  QString m_target;
  QList<apertium::Mode> m_modes;
};

}  // namespace

ApertiumTranslation::ApertiumTranslation() : ApertiumTranslation(Config{}) {}

ApertiumTranslation::ApertiumTranslation(Config config) : m_config(std::move(config)) {}

std::unique_ptr<TranslationSession> ApertiumTranslation::openSession(const QString& source, const QString& target) {
  return std::make_unique<ApertiumSession>(m_config, source, target);
}

bool ApertiumTranslation::anyPairInstalled() { return !installed().isEmpty(); }

// Reads the folder on each call, independent of the lists that open sessions hold.
QList<apertium::Mode> ApertiumTranslation::installed() const { return modesOf(m_config.dataDir); }

}  // namespace pebra::platform
