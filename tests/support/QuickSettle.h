#pragma once

#include <QStringList>

#include "support/TestEnv.h"

class QObject;
class QQuickItem;

namespace pebra::test {

// Root and every object under it, through child objects and child items
// (items made by repeaters and loaders have no object parent).
QList<QObject*> objectsUnder(QQuickItem* root);

// The visible items under root with that object name, top to bottom.
QList<QQuickItem*> visibleNamed(QQuickItem* root, const QString& name);
// The one visible item of that name under root; null when there is none or more.
QQuickItem* onlyNamed(QQuickItem* root, const QString& name);

// The animations under root (through child objects and child items) that
// are running and end by themselves: behaviours on their way to a new
// value, transitions, timed animations. Animations that loop forever and
// things that run as long as their content plays (timers, frame
// animations, waveform motion) do not count.
QStringList movingUnder(QQuickItem* root);

// Waits until nothing under root moves any more (see movingUnder) and, in
// a shown window, until the window has laid its items out for one frame.
bool waitUntilStill(QQuickItem* root, int ms = kPatienceMs);

// Scrolls the nearest flickable around the item until the item's centre
// stands inside its window (layouts settle on the next frame); false when
// it never does.
bool scrollIntoView(QQuickItem* item, int ms = kPatienceMs);

}  // namespace pebra::test
