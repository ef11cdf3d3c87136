#pragma once

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

namespace pebra::test {

// Runs one xte (XTest) command on $DISPLAY to its end.
bool xte(const QString& command);

// Moves the pointer in small steps, as a hand would, letting the event loop
// turn between them.
void glide(QPoint from, QPoint to, int steps = 8);

// This test program again, running one (disabled) test with `env`.
QProcess* runSelf(const QString& test, const QProcessEnvironment& env);

// The first of the programs a scenario under X needs (xte, Xvfb, openbox,
// import) that is not installed; none when all are.
std::optional<QString> missingXTool();

// Runs the (disabled) test `test` of this program on an X server of its own
// (1512x982, a white desktop, openbox) with `flag` set to "run" and the
// shots folder in its environment: its exit code (-1 when the server or
// the window manager did not start, or on a time-out) and its output.
std::pair<int, QString> runUnderOpenbox(const QString& test, const QString& flag, int timeoutMs = 110000);

// Drags files as a drag source does while the pointer's button is held,
// until it is released, then stays 3 s to hand over the dropped data;
// prints "dragging" once the drag has begun.
void performFileDrag(const QList<QUrl>& files);

}  // namespace pebra::test
