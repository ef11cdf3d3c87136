#include "support/QuickSettle.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QSet>
#include <QTest>

namespace pebra::test {

namespace {

bool moving(const QObject* o) {
  if (!o->inherits("QQuickAbstractAnimation") && !o->inherits("QQuickTransition")) return false;
  if (!o->property("running").toBool()) return false;
  return o->property("loops").toInt() >= 0;  // Animation.Infinite is negative
}

}  // namespace

QList<QObject*> objectsUnder(QQuickItem* root) {
  QList<QObject*> out;
  QSet<QObject*> seen;
  QList<QQuickItem*> items{root};
  while (!items.isEmpty()) {
    QQuickItem* item = items.takeLast();
    QList<QObject*> here = item->findChildren<QObject*>();
    here << item;
    for (QObject* o : here) {
      if (!seen.contains(o)) {
        seen.insert(o);
        out << o;
      }
    }
    items << item->childItems();
  }
  return out;
}

QStringList movingUnder(QQuickItem* root) {
  QStringList out;
  for (const QObject* o : objectsUnder(root))
    if (moving(o)) out << QString::fromLatin1(o->metaObject()->className());
  out.removeDuplicates();
  return out;
}

bool waitUntilStill(QQuickItem* root, int ms) {
  // What a change set off may start only once the events it queued run.
  QCoreApplication::processEvents();
  return QTest::qWaitFor([&] { return movingUnder(root).isEmpty(); }, ms);
}

}  // namespace pebra::test
