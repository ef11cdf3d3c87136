/*
 * Moves the pointer through XTest and runs single tests of this same program as child processes
 * under X. runUnderOpenbox() brings up the server, the desktop and the window manager in that
 * order before runSelf() starts the child, and hands on its own screenshot folder.
 * performFileDrag() is the source side of a drag and announces its start on standard output.
 */
#include "support/XDragHelpers.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QObject>
#include <QPixmap>
#include <QStandardPaths>
#include <memory>
#include <QTimer>
#include <cstdio>

#include "support/PebraUnderX.h"
#include "support/TestEnv.h"

namespace pebra::test {

bool xte(const QString& command) {
  QProcess p;
  p.start(QStringLiteral("xte"), {command});
  return p.waitForFinished(kPatienceMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void glide(QPoint from, QPoint to, int steps) {
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing keeps the steps even, and the last one, i == steps, lands
    // exactly on the target.
    const QPoint p = from + (to - from) * i / steps;
    xte(QStringLiteral("mousemove %1 %2").arg(p.x()).arg(p.y()));
    // The condition never holds, so this is a plain pause of 30 ms between steps.
    waitUntil([] { return false; }, 30);
  }
}

// Returns as soon as the start is requested; the caller owns the process and has to wait for it.
QProcess* runSelf(const QString& test, const QProcessEnvironment& env) {
  auto* p = new QProcess;
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::MergedChannels);
  p->start(QCoreApplication::applicationFilePath(),
           {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")});
  return p;
}

std::optional<QString> missingXTool() {
  for (const char* tool : {"xte", "Xvfb", "openbox", "import"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return QString::fromLatin1(tool);
  return std::nullopt;
}

std::pair<int, QString> runUnderOpenbox(const QString& test, const QString& flag, int timeoutMs) {
  auto x = OwnXServer::xvfb(QStringLiteral("1512x982"));
  if (!x->ok() || !x->whiteDesktop({1512, 982})) return {-1, QStringLiteral("no X server")};
  Openbox wm(*x, false);
  if (!wm.running()) return {-1, QStringLiteral("no window manager")};
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), x->display());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(flag, QStringLiteral("run"));
  env.insert(QStringLiteral("PEBRA_SHOTS_DIR"), shotsDir());
  std::unique_ptr<QProcess> child(runSelf(test, env));
  const bool ended = child->waitForFinished(timeoutMs);
  const QString out = QString::fromLocal8Bit(child->readAll());
  if (!ended) {
    child->kill();
    child->waitForFinished(kPatienceMs);
    return {-1, QStringLiteral("timed out\n") + out};
  }
  return {child->exitCode(), out};
}

void performFileDrag(const QList<QUrl>& files) {
  QObject source;
  auto* drag = new QDrag(&source);
  auto* mime = new QMimeData;
  mime->setUrls(files);
  drag->setMimeData(mime);
  QPixmap icon(24, 24);
  icon.fill(Qt::blue);
  drag->setPixmap(icon);
  // exec() blocks until the drag ends, so the line is queued beforehand and printed once the
  // drag's event loop turns. The flush matters because stdout is buffered when it goes to a pipe.
  QTimer::singleShot(0, [] {
    std::fputs("dragging\n", stdout);
    std::fflush(stdout);
  });
  drag->exec(Qt::CopyAction);
  // The target asks for the dropped data after the drop: the drag and the
  // process that owns it stay a while to answer.
  waitUntil([] { return false; }, 3000);
}

}  // namespace pebra::test
