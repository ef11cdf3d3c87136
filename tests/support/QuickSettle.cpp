/*
 * Helps tests wait for a Qt Quick scene to come to rest and find items in it. objectsUnder()
 * collects the objects of a scene, and both the search by name and the search for running
 * animations filter its result. waitUntilStill() polls the latter and then waits for a drawn
 * frame, while scrollIntoView() moves a scrollable ancestor until the item lies within the window.
 */
#include "support/QuickSettle.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QSet>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <memory>

namespace pebra::test {

namespace {

// The animation classes are private to Qt Quick, so they are told by class name. Endless
// animations are left out, or a spinner would keep the scene from ever counting as still. A
// transition has no "loops" property; that reads as 0, so a running one counts.
bool moving(const QObject* o) {
  if (!o->inherits("QQuickAbstractAnimation") && !o->inherits("QQuickTransition")) return false;
  if (!o->property("running").toBool()) return false;
  return o->property("loops").toInt() >= 0;  // Animation.Infinite is negative
}

}  // namespace

// Walks two trees, because an item's visual parent need not be its QObject parent: findChildren()
// follows ownership and finds animations, childItems() follows the visual tree. An object reached
// both ways is listed once.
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

QList<QQuickItem*> visibleNamed(QQuickItem* root, const QString& name) {
  QList<QQuickItem*> out;
  for (QObject* o : objectsUnder(root))
    if (auto* i = qobject_cast<QQuickItem*>(o); i && i->objectName() == name && i->isVisible()) out << i;
  // Orders matches from top to bottom in the scene; those at the same height keep the order in
  // which they were found.
  std::stable_sort(out.begin(), out.end(),
                   [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
  return out;
}

QQuickItem* onlyNamed(QQuickItem* root, const QString& name) {
  const QList<QQuickItem*> all = visibleNamed(root, name);
  return all.size() == 1 ? all.first() : nullptr;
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
  // The frame wait below gets the same limit again, so the whole call can take about twice ms.
  if (!QTest::qWaitFor([&] { return movingUnder(root).isEmpty(); }, ms)) return false;
  // Layouts place their items in the polish step before a frame: one frame
  // drawn after the motion ended puts every item where a click would find it.
  QQuickWindow* window = root->window();
  // A window that is not exposed draws no frames, so waiting for one would only time out.
  if (!window || !window->isExposed()) return true;
  // Swaps may reach this thread queued, after the wait ended.
  const auto drawn = std::make_shared<bool>(false);
  const QMetaObject::Connection c =
      QObject::connect(window, &QQuickWindow::frameSwapped, window, [drawn] { *drawn = true; });
  // A scene at rest does not redraw by itself; this asks for the frame awaited here.
  window->update();
  const bool ok = QTest::qWaitFor([&] { return *drawn; }, ms);
  QObject::disconnect(c);
  return ok;
}

bool scrollIntoView(QQuickItem* item, int ms) {
  const auto scroll = [item] {
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
      const QVariant contentY = p->property("contentY");
      const QVariant contentHeight = p->property("contentHeight");
      if (!contentY.isValid() || !contentHeight.isValid()) continue;
      // mapToItem() gives the position in the viewport, so the current scroll offset is added to
      // get the position in the content. With contentY 300 and the item 500 below the view's top,
      // top is 800 and the target 680; content of 1000 in a view of 600 limits that to 400.
      const double top = item->mapToItem(p, QPointF(0, 0)).y() + contentY.toDouble();
      // Content shorter than the view would give a negative limit, and std::clamp needs its upper
      // bound not to be below the lower.
      const double most = std::max(0.0, contentHeight.toDouble() - p->height());
      p->setProperty("contentY", std::clamp(top - 120, 0.0, most));
      return;
    }
  };
  const auto inside = [item] {
    const double y = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).y();
    return item->window() && y > 0 && y < item->window()->height();
  };
  return QTest::qWaitFor(
      [&] {
        // Scrolls again on each round, since the content height and the item's place may still
        // change while the events run.
        scroll();
        QTest::qWait(10);
        return inside();
      },
      ms);
}

}  // namespace pebra::test
