#pragma once

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

namespace pebra::test {

// Runs one xte (XTest) command on $DISPLAY to its end.
bool xte(const QString& command);

// Moves the pointer in small steps, as a hand would, letting the event loop
// turn between them.
void glide(QPoint from, QPoint to, int steps = 8);

// This test program again, running one (disabled) test with `env`.
QProcess* runSelf(const QString& test, const QProcessEnvironment& env);

// Drags files as a drag source does while the pointer's button is held,
// until it is released, then stays 3 s to hand over the dropped data;
// prints "dragging" once the drag has begun.
void performFileDrag(const QList<QUrl>& files);

}  // namespace pebra::test
