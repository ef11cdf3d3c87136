/*
 * Checks drag-to-reorder at three levels: the drag arithmetic alone, the item model that keeps
 * rows alive, and the QML list driven by simulated mouse events. The host owns the array. A move
 * that changes the target index yields a whole new array, the host stores it, and the next move is
 * judged against what was stored. The drag tests use rows 38 points high, so row i starts at 38 *
 * i. An element is followed by identity rather than index, which lets a drag go on after its own
 * writes have changed the order.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>

#include "settings/ReorderDrag.h"
#include "settings/ReorderModel.h"
#include "support/QuickSettle.h"

namespace pebra {
namespace {

QVariantList letters(const char* s) {
  QVariantList out;
  for (; *s; ++s) out << QString(QChar(*s));
  return out;
}

QString joined(const QVariantList& items) {
  QString out;
  for (const QVariant& v : items) out += v.toString();
  return out;
}

// --- The drag's rules, with the host writing every move back.

struct Scenario {
  const char* name;
  const char* items;
  // Measured from the list's top: 50 lies in row 1 (38 to 76), 12 points deep.
  double pressY;
  QList<double> moves;
  QStringList writes;  // the arrays written, in order
  double top;          // after the last move
};

TEST(ReorderDragTest, Steps) {
  const Scenario cases[] = {
      // 57 / 38 = 1.5, which goes to 2: one step from the first row to the last.
      {"grab 10 into row 0, pointer to 67", "ABC", 10, {67}, {"BCA"}, 57},
      {"above the list: the top", "ABC", 86, {-40}, {"CAB"}, 0},
      {"below the list: the last place", "ABC", 10, {500}, {"BCA"}, 76},
      {"half a row goes down, not to the even index", "ABC", 0, {19}, {"BAC"}, 19},
      {"a write only when the index changes", "ABC", 10, {20, 25, 40, 45}, {"BAC"}, 35},
      // The depth (12) is fixed at the first change; taken again from the
      // element's later index it would put the last move at row 1.
      {"the grab holds while the element moves", "ABC", 50, {52, 70, 14}, {"ACB", "BAC"}, 2},
      {"a one-row list never writes", "A", 10, {60, -60, 200}, {}, 0},
      {"under 2 points no drag", "ABC", 10, {11.5, 8.5}, {}, 0},
  };
  // The dragged row's top is the pointer minus the grab depth, held between 0 and the last row's
  // start. A press at 86 is 10 deep in row 2, so a pointer at -40 gives -50 and ends at 0. The
  // target index is that top divided by 38, rounded.
  for (const Scenario& c : cases) {
    ReorderDrag drag;
    drag.setRowHeight(38);
    QVariantList host = letters(c.items);
    drag.press(drag.identityAt(host, c.pressY), 5, c.pressY);
    QStringList writes;
    for (double y : c.moves) {
      const QVariant out = drag.move(host, 5, y);
      // An invalid QVariant means the order stands. With a grab of 10, pointers 20 and 25 give
      // tops 10 and 15, both row 0; 40 gives 30 / 38 = 0.79, which is row 1 and a write; 45 stays
      // in row 1.
      if (!out.isValid()) continue;
      // Without this the next move would be compared with the old order and report the same change
      // again.
      host = out.toList();
      writes << joined(host);
    }
    EXPECT_EQ(writes, c.writes) << c.name;
    EXPECT_DOUBLE_EQ(drag.top(), c.top) << c.name;
    drag.release();
    EXPECT_FALSE(drag.dragging()) << c.name;
  }
}

TEST(ReorderDragTest, StateFromPressToRelease) {
  ReorderDrag drag;
  drag.setRowHeight(38);
  QSignalSpy dragged(&drag, &ReorderDrag::draggedChanged);
  QVariantList host = letters("ABC");
  // Positions run from 0 up to but not including 3 * 38 = 114. Outside them there is no identity,
  // not the nearest row's.
  EXPECT_TRUE(drag.identityAt(host, -1).isNull());
  EXPECT_TRUE(drag.identityAt(host, 114).isNull());
  drag.press(drag.identityAt(host, 45), 5, 45);
  EXPECT_FALSE(drag.dragging());  // a press alone is no drag
  // 45 was 7 deep in row 1. Five points of travel start the drag, but the new top of 43 still
  // rounds to row 1, so there is nothing to write.
  EXPECT_FALSE(drag.move(host, 5, 50).isValid());
  EXPECT_TRUE(drag.dragging());
  EXPECT_EQ(drag.dragged(), "B");
  EXPECT_DOUBLE_EQ(drag.grab(), 7);

  // The element leaves the array: events are ignored, the end still ends.
  host = letters("AC");
  EXPECT_FALSE(drag.move(host, 5, 100).isValid());
  // Still 50 - 7 from the last move that counted; the pointer at 100 was not applied.
  EXPECT_DOUBLE_EQ(drag.top(), 43);
  EXPECT_TRUE(drag.dragging());
  drag.release();
  EXPECT_FALSE(drag.dragging());
  // One change when B became the dragged identity, one when the release cleared it.
  EXPECT_EQ(dragged.count(), 2);
  // Nothing is pressed any more.
  EXPECT_FALSE(drag.move(letters("ABC"), 5, 100).isValid());
  EXPECT_FALSE(drag.dragging());

  // Map elements by a member.
  drag.setIdKey("id");
  const QVariantList maps{QVariantMap{{"id", "x"}}, QVariantMap{{"id", "y"}}};
  // 40 falls in row 1. With a key set the identity is the map's member, not the whole map.
  EXPECT_EQ(drag.identityAt(maps, 40), "y");
  EXPECT_EQ(drag.indexOf(maps, "y"), 1);
  EXPECT_EQ(drag.indexOf(maps, "z"), -1);
  // A height that is no divisor is not taken.
  drag.setRowHeight(0);
  drag.setRowHeight(std::nan(""));
  EXPECT_DOUBLE_EQ(drag.rowHeight(), 38);
}

// --- The rows, keyed by identity.

TEST(ReorderModelTest, AWriteIsAppliedAsMovesInsertionsRemovalsAndChanges) {
  ReorderModel model;
  model.setIdKey("id");
  auto e = [](const char* id, const char* v) { return QVariant(QVariantMap{{"id", id}, {"v", v}}); };
  model.setItems({e("a", "1"), e("b", "1"), e("c", "1")});
  // The spies start after the first fill, so its signals are not counted. From here on the counts
  // add up across the steps.
  QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

  auto ids = [&] {
    QString out;
    for (int i = 0; i < model.rowCount(); ++i) out += model.data(model.index(i), ReorderModel::IdentityRole).toString();
    return out;
  };
  model.setItems({e("b", "1"), e("c", "1"), e("a", "1")});
  EXPECT_EQ(ids(), "bca");
  // Turning abc into bca may take one move or several, so the number is left open. The kind of
  // signal matters: a view keeps a moved row's delegate but builds a new one after a removal and
  // insertion.
  EXPECT_GT(moved.count(), 0);
  EXPECT_EQ(inserted.count() + removed.count() + changed.count(), 0);

  model.setItems({e("b", "2"), e("c", "1"), e("a", "1")});
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(model.data(model.index(0), ReorderModel::ItemRole).toMap().value("v"), "2");

  model.setItems({e("c", "1"), e("d", "1"), e("a", "1")});
  // b goes and d comes, one signal each, while c and a keep their rows.
  EXPECT_EQ(ids(), "cda");
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(inserted.count(), 1);

  // Equal identities count by their order.
  model.setItems({e("a", "1"), e("a", "2"), e("c", "1")});
  EXPECT_EQ(ids(), "aac");
  model.setItems({e("c", "1")});
  EXPECT_EQ(ids(), "c");
  model.setItems({});
  EXPECT_EQ(model.count(), 0);
  // A reset makes a view drop all its delegates, so even emptying the list has to go through
  // removals.
  EXPECT_EQ(reset.count(), 0);
}

// --- The list in a window, with a host that writes every move back.

constexpr const char* kHost = R"(
import QtQuick
import Pebra.Settings

Item {
    id: host
    width: 300
    height: 200
    property var items: ["A", "B", "C"]
    property int writes: 0
    property var seen: []
    ReorderList {
        objectName: "list"
        width: 300
        items: host.items
        rowHeight: 38
        onMoved: (items) => { host.writes++; host.seen = host.seen.concat([items.join("")]); host.items = items }
        row: Component {
            Text {
                property int index: -1
                objectName: "content." + text.charAt(0)
                text: host.items[index] + "@" + index
            }
        }
    }
}
)";

// Shows the QML host in a real window. Host and list both sit at the origin, so the window
// coordinates of the mouse events are list coordinates too.
class ReorderListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QQmlComponent component(&engine);
    component.setData(kHost, QUrl("qrc:/reorder-host.qml"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    host.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(host);
    window.resize(300, 200);
    // This sets only the visual parent; the unique_ptr keeps ownership of the item.
    host->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // Walks the item tree anew on each call, so an earlier result goes stale once rows are created
  // or destroyed.
  QList<QQuickItem*> named(const QString& name) {
    QList<QQuickItem*> out;
    for (QObject* o : test::objectsUnder(window.contentItem()))
      if (o->objectName() == name) out << qobject_cast<QQuickItem*>(o);
    return out;
  }
  QQuickItem* one(const QString& name) {
    const auto all = named(name);
    return all.isEmpty() ? nullptr : all.first();
  }
  // Row item by the identity it shows.
  std::map<QString, QQuickItem*> rowsByIdentity() {
    std::map<QString, QQuickItem*> out;
    for (QQuickItem* row : named("reorderRow")) out[row->property("identity").toString()] = row;
    return out;
  }
  int visibleDividers() {
    int n = 0;
    for (QQuickItem* d : named("divider")) n += d->isVisible();
    return n;
  }
  // Members are destroyed in reverse order: the host item goes before the window that shows it,
  // and both before the engine its bindings run in.
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> host;
};

TEST_F(ReorderListViewTest, ARowSurvivesItsOwnMoveAndIsBuiltWithItsNewIndex) {
  QQuickItem* list = one("list");
  ASSERT_TRUE(list);
  EXPECT_DOUBLE_EQ(list->height(), 3 * 38);
  EXPECT_EQ(visibleDividers(), 2);  // none under the last row
  const auto before = rowsByIdentity();
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(one("content.A")->property("text").toString(), "A@0");

  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseMove(&window, QPoint(10, 11));  // under 2 points
  EXPECT_EQ(host->property("writes").toInt(), 0);
  EXPECT_EQ(visibleDividers(), 2);
  QTest::mouseMove(&window, QPoint(10, 67));
  EXPECT_EQ(host->property("writes").toInt(), 1);
  EXPECT_EQ(host->property("seen").toStringList(), QStringList{"BCA"});
  EXPECT_EQ(visibleDividers(), 0);  // none while dragging
  const auto after = rowsByIdentity();
  EXPECT_EQ(after, before);  // the same row items: nothing rebuilt
  // The name is bound to the text, so this finds the item by the letter it shows now. A new array
  // read with the old index 0 would have given B@0.
  EXPECT_EQ(one("content.A")->property("text").toString(), "A@2");
  EXPECT_DOUBLE_EQ(after.at("A")->y(), 57);  // at the pointer, grabbed 10 deep
  EXPECT_GT(after.at("A")->z(), after.at("B")->z());
  ASSERT_TRUE(one("liftedPlate"));

  // 80 - 10 = 70, and 70 / 38 = 1.84 still rounds to row 2.
  QTest::mouseMove(&window, QPoint(10, 80));  // same index: no write
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 80));
  EXPECT_EQ(host->property("writes").toInt(), 1);
  EXPECT_EQ(visibleDividers(), 2);
  // The release lets the row glide from 70 to its place at 2 * 38 = 76, so positions are read only
  // once the scene is still.
  ASSERT_TRUE(test::waitUntilStill(window.contentItem()));
  EXPECT_NEAR(after.at("A")->y(), 76, 0.5);  // springs home
  EXPECT_NEAR(after.at("B")->y(), 0, 0.5);
}

TEST_F(ReorderListViewTest, OnlyTheHandleStartsADragAndAnEmptyListHasNoHeight) {
  // x = 120 is beside the handle that x = 10 hits, so even 80 points of travel must do nothing.
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(120, 10));
  QTest::mouseMove(&window, QPoint(120, 90));
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(120, 90));
  EXPECT_EQ(host->property("writes").toInt(), 0);

  // The element leaves the array mid-drag: the list goes idle at the end.
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 50));
  QTest::mouseMove(&window, QPoint(10, 60));
  // B was grabbed 12 deep, and the pointer at 60 left it in row 1 (48 / 38 = 1.26). The host now
  // drops B itself; writes counts only what the list reports through onMoved, so it stays 0.
  host->setProperty("items", QVariantList{"A", "C"});
  QTest::mouseMove(&window, QPoint(10, 100));
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 100));
  EXPECT_EQ(host->property("writes").toInt(), 0);
  QQuickItem* list = one("list");
  EXPECT_FALSE(list->property("dragging").toBool());
  EXPECT_EQ(visibleDividers(), 1);

  host->setProperty("items", QVariantList{});
  EXPECT_DOUBLE_EQ(list->height(), 0);
  EXPECT_TRUE(named("reorderRow").isEmpty());
}

}  // namespace
}  // namespace pebra
