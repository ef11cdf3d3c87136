/*
 * Checks the rules for which parts a panel page shows and in what order, then how those parts
 * report their frames to the layout editor. The first half is pure list logic on part ids:
 * restoring a stored choice, moving or adding a part, and deciding whether one may be hidden. The
 * QML-facing forms are checked against the same rules with null standing for no value. The last
 * tests cover merging of frame maps and a small QML board, created without a window, whose marked
 * items publish their rectangles to the item that declares the space.
 */
#include <gtest/gtest.h>

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "notch/blocks/LayoutMeasure.h"
#include "notch/panel/PanelParts.h"
#include "support/TestEnv.h"

namespace pebra {

namespace {

QStringList L_(std::initializer_list<const char*> ids) {
  QStringList out;
  for (const char* id : ids) out << QString::fromLatin1(id);
  return out;
}

// The stats page in catalogue order. That page has no required parts, so this full list is also
// what it falls back to.
const QStringList kReadings = L_({"cpu", "gpu", "memory", "temp", "fans", "network", "storage", "battery"});

TEST(PanelPartsTest, Catalogue) {
  EXPECT_EQ(PanelParts::all().keys(),
            L_({"bluetooth", "media", "notes", "pomodoro", "screentime", "stats", "tasks", "translate"}));
  const QList<PanelPart> media = PanelParts::parts(QStringLiteral("media"));
  ASSERT_EQ(media.size(), 2);
  // The last field says whether the part is required: cover may be hidden, player may not. The
  // catalogue form for QML exposes it under the key required.
  EXPECT_EQ(media[0], (PanelPart{"cover", "photo", "part.cover", false}));
  EXPECT_EQ(media[1], (PanelPart{"player", "play.fill", "part.player", true}));
  const QList<PanelPart> tasks = PanelParts::parts(QStringLiteral("tasks"));
  ASSERT_EQ(tasks.size(), 4);
  EXPECT_EQ(tasks[1], (PanelPart{"Active", "circle", "task.filter.Active", false}));
  const QList<PanelPart> stats = PanelParts::parts(QStringLiteral("stats"));
  ASSERT_EQ(stats.size(), 8);
  EXPECT_EQ(stats[3], (PanelPart{"temp", "thermometer.medium", "sys.heat", false}));
  EXPECT_EQ(stats[7], (PanelPart{"battery", "battery.100", "widget.system.battery", false}));
  EXPECT_EQ(PanelParts::parts(QStringLiteral("notes"))[1].title(), QStringLiteral("Note"));
  EXPECT_TRUE(PanelParts::parts(QStringLiteral("home")).isEmpty());
}

TEST(PanelPartsTest, Restore) {
  struct Row {
    const char* panel;
    // No value means nothing was ever stored, which differs from a stored empty list.
    std::optional<QStringList> stored;
    QStringList expected;
  };
  // Stored ids keep their order, while repeats and unknown ids are dropped and missing required
  // parts go at the end. If nothing is left after that, the whole catalogue is shown. So cover,
  // cover, bogus for media becomes cover, then player is added as required. Matching is
  // case-sensitive: CPU and disk both fall away, stats requires nothing, and all eight readings
  // come back. A page without a catalogue stays empty whatever was stored.
  const std::vector<Row> rows = {
      {"media", std::nullopt, L_({"cover", "player"})},
      {"stats", std::nullopt, kReadings},
      {"clipboard", std::nullopt, {}},
      {"clipboard", L_({"cover"}), {}},
      {"media", L_({"player", "cover"}), L_({"player", "cover"})},
      {"media", L_({"cover", "cover", "bogus"}), L_({"cover", "player"})},
      {"notes", L_({"editor"}), L_({"editor", "list"})},
      // An empty stored list keeps only the required parts...
      {"media", QStringList(), L_({"player"})},
      {"translate", QStringList(), L_({"source", "target"})},
      // ...and the whole catalogue for pages without any.
      {"stats", QStringList(), kReadings},
      {"stats", L_({"disk", "CPU"}), kReadings},
      {"tasks", L_({"Done"}), L_({"Done"})},
      {"tasks", L_({"done"}), L_({"All", "Active", "Done", "Trash"})},
      {"pomodoro", L_({"sessions"}), L_({"sessions", "timer"})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.panel);
    EXPECT_EQ(PanelParts::restore(r.stored, QString::fromLatin1(r.panel)), r.expected);
  }
}

TEST(PanelPartsTest, Placing) {
  struct Row {
    const char* id;
    // The target index in the shown list, or none when no position was given.
    std::optional<int> at;
    QStringList shown;
    QStringList expected;
  };
  const QStringList cp = L_({"cover", "player"});
  // A part already shown swaps places with the one at the index: cpu to 2 in cpu, gpu, memory
  // gives memory, gpu, cpu, with gpu untouched. Without an index, or with one outside the list,
  // nothing moves. A hidden part is inserted instead, with the index clamped to the list, so 9 on
  // a list of one means the end, and no index appends it.
  const std::vector<Row> rows = {
      {"cover", 1, cp, L_({"player", "cover"})},
      {"cover", std::nullopt, cp, cp},
      {"cover", 2, cp, cp},
      {"cover", 5, cp, cp},
      {"cover", 0, cp, cp},
      {"cover", -1, cp, cp},
      {"cpu", 2, L_({"cpu", "gpu", "memory"}), L_({"memory", "gpu", "cpu"})},
      {"cover", 0, L_({"player"}), cp},
      {"cover", 9, L_({"player"}), L_({"player", "cover"})},
      {"cover", std::nullopt, L_({"player"}), L_({"player", "cover"})},
      {"cover", 1, L_({"player"}), L_({"player", "cover"})},
      {"cover", std::nullopt, {}, L_({"cover"})},
      // A negative position for a hidden part is clamped to the front.
      {"cover", -3, L_({"player"}), cp},
      {"cover", std::numeric_limits<int>::min(), {}, L_({"cover"})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.id) + " at " + (r.at ? std::to_string(*r.at) : "none"));
    EXPECT_EQ(PanelParts::placing(QString::fromLatin1(r.id), r.at, r.shown), r.expected);
  }
}

// Hiding needs a part that the page's catalogue knows, that is shown, that is not required, and
// that is not the last one left.
TEST(PanelPartsTest, CanHide) {
  const QString media = QStringLiteral("media");
  const QString stats = QStringLiteral("stats");
  EXPECT_TRUE(PanelParts::canHide(QStringLiteral("cover"), media, L_({"cover", "player"})));
  EXPECT_FALSE(PanelParts::canHide(QStringLiteral("player"), media, L_({"cover", "player"})));
  EXPECT_FALSE(PanelParts::canHide(QStringLiteral("cpu"), stats, L_({"cpu"})));
  EXPECT_FALSE(PanelParts::canHide(QStringLiteral("gpu"), stats, L_({"cpu", "memory"})));
  EXPECT_TRUE(PanelParts::canHide(QStringLiteral("memory"), stats, L_({"cpu", "memory"})));
  // Clipboard has no catalogue, so its ids are unknown even though two are listed as shown.
  EXPECT_FALSE(PanelParts::canHide(QStringLiteral("a"), QStringLiteral("clipboard"), L_({"a", "b"})));
  EXPECT_FALSE(PanelParts::canHide(QStringLiteral("bogus"), stats, L_({"bogus", "cpu"})));
}

TEST(PanelPartsTest, QmlFormsTakeNullForNone) {
  EXPECT_EQ(PanelPartsObject::restore(QVariant(), QStringLiteral("media")), L_({"cover", "player"}));
  // A variant holding an empty list counts as a stored choice, unlike the invalid variant above,
  // so only the required part remains.
  EXPECT_EQ(PanelPartsObject::restore(QVariant(QStringList()), QStringLiteral("media")), L_({"player"}));
  EXPECT_EQ(PanelPartsObject::placing(QStringLiteral("cover"), QVariant(), L_({"player"})), L_({"player", "cover"}));
  // Zero is a real position and must not be taken for none: cover goes to the front here but to
  // the end in the call above.
  EXPECT_EQ(PanelPartsObject::placing(QStringLiteral("cover"), QVariant(0), L_({"player"})), L_({"cover", "player"}));
  const QVariantList cat = PanelPartsObject::catalogue(QStringLiteral("media"));
  ASSERT_EQ(cat.size(), 2);
  EXPECT_EQ(cat[1].toMap().value("required").toBool(), true);
  EXPECT_EQ(cat[0].toMap().value("title").toString(), QStringLiteral("Cover"));
}

// Merging works per key: b is replaced by its new rectangle, not united with the old one, and a
// stays because the second map does not mention it.
TEST(LayoutFrameKeyTest, LaterValueWins) {
  LayoutFrameKey::Value v = LayoutFrameKey::defaultValue();
  LayoutFrameKey::reduce(v, {{"a", QRectF(0, 0, 1, 1)}, {"b", QRectF(0, 0, 2, 2)}});
  LayoutFrameKey::reduce(v, {{"b", QRectF(5, 5, 3, 3)}});
  EXPECT_EQ(v.value("a"), QRectF(0, 0, 1, 1));
  EXPECT_EQ(v.value("b"), QRectF(5, 5, 3, 3));
}

// A board declaring the "layout" space, holding a part-built page.
constexpr const char* kBoard = R"(
import QtQuick
import Pebra.Notch.Blocks
Item {
    id: board
    width: 400; height: 300
    property bool editing: false
    LayoutMeasure.spaceName: LayoutMeasure.space
    Item {
        objectName: "host"
        x: 20; y: 10; width: 300; height: 200
        LayoutMeasure.editing: board.editing
        Item {
            objectName: "page"
            x: 5; y: 6; width: 200; height: 100
            Item { objectName: "cover"; x: 1; y: 2; width: 50; height: 40; LayoutMeasure.part: "cover"
                   property bool seen: LayoutMeasure.editing }
            Item { objectName: "All"; x: 60; y: 2; width: 30; height: 40; LayoutMeasure.part: "All" }
        }
    }
    Item { objectName: "outline"; x: 3; y: 4; width: 10; height: 10; LayoutMeasure.key: "notch" }
}
)";

TEST(LayoutMeasureTest, PartsReportTheirFramesOnlyWhileEditing) {
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(kBoard, QUrl(QStringLiteral("qrc:/test/Board.qml")));
  // create() hands ownership to the caller. The board is declared after the engine and so is
  // destroyed before it.
  std::unique_ptr<QObject> board(component.create());
  ASSERT_TRUE(board) << component.errorString().toStdString();
  LayoutMeasure* space = LayoutMeasure::of(board.get());
  ASSERT_TRUE(space);
  // Frames arrive some time after a change, so this polls until the keys match exactly. They come
  // sorted with capitals first, which puts partAll ahead of partcover. A part's key is "part" plus
  // its id, while an item with an explicit key uses it as it stands.
  const auto reports = [&](const QStringList& keys) {
    return QTest::qWaitFor([&] { return space->frames().keys() == keys; }, test::kPatienceMs);
  };

  // Not editing: only the directly measured outline reports.
  EXPECT_TRUE(reports({"notch"})) << space->frames().keys().join(", ").toStdString();
  EXPECT_EQ(space->frames().value("notch"), QRectF(3, 4, 10, 10));
  QObject* cover = board->findChild<QObject*>("cover");
  EXPECT_FALSE(cover->property("seen").toBool());

  board->setProperty("editing", true);
  EXPECT_TRUE(reports({"notch", "partAll", "partcover"})) << space->frames().keys().join(", ").toStdString();
  // Only the host sets the editing flag, yet cover reads it as true two levels down, so the value
  // is inherited from ancestors.
  EXPECT_TRUE(cover->property("seen").toBool());
  // The offsets of host, page and cover add up to 26 across and 18 down; the size is unchanged.
  EXPECT_EQ(space->frames().value("partcover"), QRectF(20 + 5 + 1, 10 + 6 + 2, 50, 40));

  // Moving an ancestor re-reports in the space's coordinates.
  QSignalSpy spy(space, &LayoutMeasure::framesChanged);
  // Cover's own x stays 1, so the new position of 66 can only come from following its ancestors.
  board->findChild<QObject*>("page")->setProperty("x", 45);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return space->frames().value("partcover") == QRectF(20 + 45 + 1, 10 + 6 + 2, 50, 40); }, test::kPatienceMs))
      << space->frames().value("partcover").x();
  // A lower bound, because the number of signals sent for one move is not fixed by this test.
  EXPECT_GE(spy.count(), 1);
  EXPECT_EQ(space->framesMap().value("partAll").toRectF(), QRectF(20 + 45 + 60, 18, 30, 40));

  // Leaving the editor withdraws the parts.
  board->setProperty("editing", false);
  EXPECT_TRUE(reports({"notch"})) << space->frames().keys().join(", ").toStdString();

  // A part that goes away withdraws its frame.
  board->setProperty("editing", true);
  EXPECT_TRUE(reports({"notch", "partAll", "partcover"})) << space->frames().keys().join(", ").toStdString();
  // Deletes the item directly while editing is still on, so the frame has to vanish because of the
  // destruction and not because of the flag.
  delete board->findChild<QObject*>("All");
  EXPECT_TRUE(reports({"notch", "partcover"})) << space->frames().keys().join(", ").toStdString();
}

}  // namespace
}  // namespace pebra
