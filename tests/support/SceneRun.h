#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QString>

#include "support/PebraUnderX.h"

namespace pebra::test {

// Runs this test program again as a parent test's scene: on x with the xcb
// platform and `variables` set, only the tests `filter` names; it must end
// well with `tests` tests passed.
inline void runScene(const OwnXServer& x, const QMap<QString, QString>& variables, const QString& filter, int tests) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", x.display());
  env.insert("QT_QPA_PLATFORM", "xcb");
  for (auto it = variables.begin(); it != variables.end(); ++it) env.insert(it.key(), it.value());
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
  ASSERT_TRUE(child.waitForStarted(5000));
  const bool finished = child.waitForFinished(200000);
  const QString output = QString::fromLocal8Bit(child.readAll());
  if (!finished) child.kill();
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] %1 test").arg(tests))) << output.toStdString();
}

// Runs a program (an X client of the scene's display) to its end; whether
// it ended well, with its standard output in `out`.
inline bool runClient(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(kPatienceMs)) {
    p.kill();
    p.waitForFinished(1000);
    return false;
  }
  if (out) *out = p.readAllStandardOutput();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The window named exactly `title` once it is visible, 0 if it never is.
// Polls rather than `xdotool search --sync`, which gives up when a window
// vanishes during its walk of the tree (a client of the previous test
// closing); a window still unmapped is asked to map again, as an openbox
// that has just started may drop the first request. Runs the clients on
// `x`, else on the inherited display.
inline quint32 waitForWindowNamed(const QString& title, const OwnXServer* x = nullptr) {
  auto search = [&](bool visible) {
    QStringList args{QStringLiteral("search")};
    if (visible) args << QStringLiteral("--onlyvisible");
    args << QStringLiteral("--name") << QStringLiteral("^") + title + QStringLiteral("$");
    QByteArray out;
    if (x) x->run(QStringLiteral("xdotool"), args, &out);
    else runClient(QStringLiteral("xdotool"), args, &out);
    return out.trimmed().split('\n');
  };
  quint32 found = 0;
  int asks = 0;
  waitUntil(
      [&] {
        const quint32 shown = search(true).last().toUInt();
        if (shown) found = shown;
        else if (const quint32 hidden = search(false).last().toUInt(); hidden && ++asks % 10 == 0)
          x ? x->run(QStringLiteral("xdotool"), {QStringLiteral("windowmap"), QString::number(hidden)})
            : runClient(QStringLiteral("xdotool"), {QStringLiteral("windowmap"), QString::number(hidden)});
        return found != 0;
      },
      kPatienceMs);
  return found;
}

}  // namespace pebra::test
