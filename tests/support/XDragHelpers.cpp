#include "support/XDragHelpers.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QObject>
#include <QPixmap>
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
    const QPoint p = from + (to - from) * i / steps;
    xte(QStringLiteral("mousemove %1 %2").arg(p.x()).arg(p.y()));
    waitUntil([] { return false; }, 30);
  }
}

QProcess* runSelf(const QString& test, const QProcessEnvironment& env) {
  auto* p = new QProcess;
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::MergedChannels);
  p->start(QCoreApplication::applicationFilePath(),
           {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")});
  return p;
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
