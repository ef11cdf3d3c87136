// What the snapping tests on X share: private servers with openbox, this
// program run again as a scene on them, and what xwininfo and xprop say of
// windows.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstring>
#include <optional>
#include <string>

#include "support/PebraUnderX.h"
#include "support/SceneRun.h"
#include "support/TestEnv.h"

namespace pebra::test::snapx11 {

// ---- The parents: private servers with openbox -------------------------------

inline bool haveTools(QString* missing) {
  for (const char* tool : {"Xvfb", "openbox", "xlogo", "xterm", "xdotool", "xprop", "xwininfo", "setxkbmap"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
      *missing = tool;
      return false;
    }
  }
  return true;
}

// Runs this program's scene tests on the server; they must all pass.
inline void runScene(const OwnXServer& x, const char* scene, const char* filter, int tests) {
  test::runScene(x, {{"PEBRA_SNAP_SCENE", scene}}, filter, tests);
}

// Openbox on the server, then the scene on both.
inline void sceneUnderOpenbox(const OwnXServer& x, bool stock, const char* scene, const char* filter, int tests) {
  Openbox wm(x, stock);
  ASSERT_TRUE(wm.running());
  runScene(x, scene, filter, tests);
}

inline bool scene(const char* name) { return qgetenv("PEBRA_SNAP_SCENE") == name; }

inline bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(test::kPatienceMs)) {
    p.kill();
    p.waitForFinished(1000);
    return false;
  }
  if (out) *out = p.readAllStandardOutput();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}


inline QList<int> numbers(const QByteArray& text) {
  QList<int> out;
  static const QRegularExpression number(QStringLiteral("-?\\d+"));
  auto it = number.globalMatch(QString::fromLatin1(text));
  while (it.hasNext()) out.append(it.next().captured().toInt());
  return out;
}

// What xwininfo and xprop say of a client window: its outer frame, as the
// window manager draws it, decorations included.
// x: the server to ask; none for DISPLAY.
inline std::optional<QRect> outerFrame(quint32 window, const OwnXServer* x = nullptr) {
  QByteArray info, extents;
  const QString id = QString::number(window);
  const auto ask = [x](const QString& program, const QStringList& args, QByteArray* out) {
    return x ? x->run(program, args, out) : run(program, args, out);
  };
  if (!ask("xwininfo", {"-id", id}, &info) || !ask("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}, &extents))
    return std::nullopt;
  auto field = [&info](const char* name) {
    const int at = info.indexOf(name);
    return at < 0 ? 0 : numbers(info.mid(at + qsizetype(strlen(name)), 12)).value(0);
  };
  const QList<int> e = extents.contains('=') ? numbers(extents.mid(extents.indexOf('='))) : QList<int>{0, 0, 0, 0};
  if (e.size() < 4) return std::nullopt;
  return QRect(field("Absolute upper-left X:") - e[0], field("Absolute upper-left Y:") - e[2],
               field("Width:") + e[0] + e[1], field("Height:") + e[2] + e[3]);
}

inline QRect workArea() {
  QByteArray out;
  run("xprop", {"-root", "_NET_WORKAREA"}, &out);
  const QList<int> n = numbers(out.mid(out.indexOf('=')));
  return n.size() >= 4 ? QRect(n[0], n[1], n[2], n[3]) : QRect();
}

inline bool near(const std::optional<QRect>& a, const QRect& b, int slack = 3) {
  return a && std::abs(a->x() - b.x()) <= slack && std::abs(a->y() - b.y()) <= slack &&
         std::abs(a->width() - b.width()) <= slack && std::abs(a->height() - b.height()) <= slack;
}

inline std::string show(const std::optional<QRect>& r) {
  if (!r) return "<none>";
  return QStringLiteral("(%1, %2, %3, %4)").arg(r->x()).arg(r->y()).arg(r->width()).arg(r->height()).toStdString();
}

// A rectangle of Qt's (here X's) work area split like a layout: halves and

}  // namespace pebra::test::snapx11

#define PEBRA_NEEDS_TOOLS()                                                           \
  do {                                                                                \
    QString missing;                                                                  \
    if (!pebra::test::snapx11::haveTools(&missing)) GTEST_SKIP() << missing.toStdString() << " is not installed"; \
  } while (false)
