#include "platform/ShortcutsTool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QThread>

namespace pebra::platform {

std::pair<bool, QString> ShortcutsTool::runBlocking(const QString& program, const QStringList& args, bool read) {
  QProcess p;
  p.setStandardInputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  if (!read) p.setStandardOutputFile(QProcess::nullDevice());
  p.start(program, args, QIODevice::ReadOnly);
  if (!p.waitForStarted(-1)) return {false, QString()};
  QByteArray out;
  if (read) {
    // To the end first, so a long listing never fills the pipe.
    while (p.state() != QProcess::NotRunning && p.waitForReadyRead(-1)) out += p.readAllStandardOutput();
    out += p.readAllStandardOutput();
  }
  p.waitForFinished(-1);
  if (read) out += p.readAllStandardOutput();
  const bool ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  return {ok, read ? QString::fromUtf8(out) : QString()};
}

void ShortcutsTool::run(const QStringList& args, bool read, QObject* context,
                        std::function<void(bool, QString)> done) const {
  QPointer<QObject> guard(context);
  QThread* thread = QThread::create([program = m_program, args, read, guard, done = std::move(done)] {
    auto [ok, text] = runBlocking(program, args, read);
    // Back through the application object, which outlives every context;
    // the context itself is looked at only on its own thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [guard, done, ok = ok, text = std::move(text)] {
          if (guard) done(ok, text);
        },
        Qt::QueuedConnection);
  });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

}  // namespace pebra::platform
