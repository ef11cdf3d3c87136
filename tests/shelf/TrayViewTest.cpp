// The tray page offscreen: its measures, the toolbar as the tray changes,
// and the card's mouse handling (clicks, the drag threshold, drags out with
// a stand-in for the desktop's drop, the menu), with screenshots.
#include <gtest/gtest.h>

#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "shelf/TrayCardInteraction.h"
#include "shelf/TrayManager.h"
#include "shelf/TrayPage.h"
#include "support/FakeReveal.h"
#include "support/FakeUrlOpener.h"
#include "support/QtPrinters.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

using namespace pebra;

// Plain arithmetic called on the class, with no window or QML engine needed.
TEST(TrayPageMeasures, GridMinimumHeight) {
  struct Case {
    int count;
    qreal height;
  };
  // One row is 87 + 2 * 12 = 111 and two are 2 * 87 + 12 + 24 = 210. Three would be 309, which the
  // maximum cuts to 300. The counts sit on the row edges: 8 still fits one row and 9 starts the
  // second. An empty tray has a height of its own, 92.
  for (const Case& c : QList<Case>{{0, 92}, {1, 111}, {8, 111}, {9, 210}, {16, 210}, {17, 300}, {40, 300}})
    EXPECT_EQ(TrayPage::gridMinHeight(c.count, 8, 87, 12, 12, 300), c.height) << c.count;
  // The content height has no upper limit: three rows, two gaps and two pads give 261 + 24 + 24 =
  // 309, nine more than the frame may have.
  EXPECT_EQ(TrayPage::gridContentHeight(17, 8, 87, 12, 12), 309);
}

namespace {

class TrayView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    auto u = std::make_unique<test::FakeUrlOpener>();
    opener = u.get();
    platform::Urls::install(std::move(u));
    auto r = std::make_unique<test::FakeReveal>();
    reveal = r.get();
    platform::Reveal::install(std::move(r));
    // dragRunner() gives a reference to one function shared by all cards. A copy is kept here so
    // that TearDown can undo whatever a test assigned.
    runner = TrayCardInteraction::dragRunner();
  }
  void TearDown() override {
    // The view came from a QML component and belongs to the caller; setParentItem gives it a
    // visual parent, not an owner. It has to go before the tray and engine members it uses. If
    // load() never ran, the pointer is null and delete does nothing.
    delete view;
    TrayCardInteraction::dragRunner() = runner;
    platform::Urls::reset();
    platform::Reveal::reset();
  }

  QList<QUrl> files(int n) {
    QList<QUrl> out;
    const QStringList names = {"report.pdf", "photo.jpg", "notes.txt", "archive.zip", "song.mp3",
                               "movie.mp4",  "slides.odp", "data.csv", "script.sh", "a very long file name.txt"};
    for (int i = 0; i < n; ++i) {
      // After ten files the names start over with the index appended, so the eleventh would be
      // report.pdf10 and no file is written twice.
      QFile f(dir.filePath(names[i % names.size()] + (i >= names.size() ? QString::number(i) : QString())));
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("x");
      out << QUrl::fromLocalFile(f.fileName());
    }
    return out;
  }

  void load() {
    QQmlComponent component(&engine, qmlFile("shelf", "TrayView"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // These values are in place before the creation completes, so the view's bindings never run
    // without a tray. The measures are the ones used in GridMinimumHeight.
    QObject* obj = component.createWithInitialProperties({{"tray", QVariant::fromValue(&tray)},
                                                           {"colCount", 8},
                                                           {"rowHeight", 87},
                                                           {"rowSpacing", 12},
                                                           {"gridPad", 12},
                                                           {"maxGridHeight", 300}});
    ASSERT_TRUE(obj) << component.errorString().toStdString();
    view = qobject_cast<QQuickItem*>(obj);
    window.setColor(Qt::black);
    // The window is 928 by 396, which leaves a margin of 24 at the sides and 18 above and below
    // the view placed at (24, 18).
    window.resize(880 + 48, 360 + 36);
    view->setParentItem(window.contentItem());
    view->setPosition({24, 18});
    view->setSize({880, 360});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  QQuickItem* find(const char* name) { return view->findChild<QQuickItem*>(name); }
  bool shows(const char* name) {
    auto* i = find(name);
    // isVisible() also takes the parents into account, so an item inside a hidden toolbar counts
    // as not shown. So does one that does not exist.
    return i && i->isVisible();
  }
  QList<TrayCardInteraction*> cards() {
    QList<TrayCardInteraction*> out;
    for (QObject* o : test::objectsUnder(view))
      if (auto* c = qobject_cast<TrayCardInteraction*>(o)) out << c;
    // The order of the objects under the view need not be that of the tray. After sorting,
    // cards()[i] belongs to tray.items()[i], which the tests rely on; a card whose item is gone
    // gets -1 and comes first.
    std::sort(out.begin(), out.end(), [this](auto* a, auto* b) { return indexOf(a) < indexOf(b); });
    return out;
  }
  int indexOf(TrayCardInteraction* c) const {
    for (int i = 0; i < tray.count(); ++i)
      if (tray.items()[i].id == c->itemId()) return i;
    return -1;
  }
  static QList<QUrl> urls(const TrayManager& t) {
    QList<QUrl> out;
    for (const TrayItem& i : t.items()) out << i.url;
    return out;
  }
  // In scene coordinates, halfway across but only a quarter of the way down the item.
  QPoint centreOf(QQuickItem* item) { return item->mapToScene({item->width() / 2, item->height() / 4}).toPoint(); }
  void shot(const char* name) {
    // Waits for running animations to end, since a picture taken halfway through one would differ
    // from run to run. A failure here leaves this helper, not the test that called it.
    ASSERT_TRUE(test::waitUntilStill(view)) << test::movingUnder(view).join(", ").toStdString();
    EXPECT_TRUE(test::saveShot(window.grabWindow(), QString("shelf-tray/") + name));
  }

  QTemporaryDir dir;
  UserDefaults defaults{QString()};
  // Built from `defaults`, so it must stay declared after it: members are destroyed in reverse
  // order.
  TrayManager tray{defaults};
  QQmlEngine engine;
  QQuickWindow window;
  QQuickItem* view = nullptr;
  test::FakeUrlOpener* opener = nullptr;
  test::FakeReveal* reveal = nullptr;
  std::function<Qt::DropAction(QDrag&, Qt::DropActions)> runner;
};

}  // namespace

TEST_F(TrayView, EmptyShowsTheHintInTheFrameWithoutToolbar) {
  load();
  EXPECT_FALSE(shows("selectToggle"));
  EXPECT_GE(find("gridArea")->height(), 92);
  shot("empty.png");
}

TEST_F(TrayView, TheToolbarFollowsTheSelection) {
  tray.add(files(9));
  load();
  ASSERT_TRUE(shows("selectToggle"));
  auto* toggle = find("selectToggle");
  EXPECT_EQ(toggle->property("help").toString(), "Select all");
  EXPECT_FALSE(shows("selectionCount"));
  // The cards may appear after the window does, so wait for all of them before indexing the list.
  ASSERT_TRUE(QTest::qWaitFor([&] { return cards().size() == 9; }, test::kPatienceMs));
  const QList<TrayCardInteraction*> c = cards();
  // The plain click selects card 1, Shift extends that to 1 through 3, and Control adds card 6:
  // four in all.
  QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(c[1]));
  QTest::mouseClick(&window, Qt::LeftButton, Qt::ShiftModifier, centreOf(c[3]));
  QTest::mouseClick(&window, Qt::LeftButton, Qt::ControlModifier, centreOf(c[6]));
  EXPECT_EQ(tray.selectedCount(), 4);
  EXPECT_TRUE(shows("selectionCount"));
  EXPECT_EQ(find("selectionCount")->property("text").toString(), "4");
  // Nine cards in eight columns need two rows, hence at least 210.
  EXPECT_GE(find("gridArea")->height(), 210);
  shot("nine-selected.png");
  // Done on the tray and not through the button, so the toolbar has to notice a change it did not
  // make.
  tray.selectAll();
  EXPECT_EQ(toggle->property("help").toString(), "Deselect");
  // With everything selected the same button now clears the selection.
  QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(toggle));
  EXPECT_EQ(tray.selectedCount(), 0);
  EXPECT_FALSE(shows("selectionCount"));
  QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(find("clearButton")));
  EXPECT_EQ(tray.count(), 0);
  EXPECT_FALSE(shows("selectToggle"));
}

TEST_F(TrayView, APressThatMovesFivePointsOrLessIsAClickADoubleClickOpens) {
  tray.add(files(2));
  load();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cards().size() == 2; }, test::kPatienceMs));
  int drags = 0;
  // Stands in for the real drag, which would block in a loop of its own until a drop. It counts
  // the starts and reports that nothing was dropped.
  TrayCardInteraction::dragRunner() = [&](QDrag&, Qt::DropActions) {
    ++drags;
    return Qt::IgnoreAction;
  };
  TrayCardInteraction* card = cards()[1];
  const QPoint at = centreOf(card);
  QTest::mousePress(&window, Qt::LeftButton, {}, at);
  QTest::mouseMove(&window, at + QPoint(4, 0));
  // Exactly five points from the press, as 3, 4 and 5 form a right triangle. The distance counts
  // from where the button went down, not along the way: the two moves together cover about eight
  // points.
  QTest::mouseMove(&window, at + QPoint(3, 4));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, at + QPoint(3, 4));
  EXPECT_EQ(drags, 0);
  // With no drag begun, the release counted as a plain click and selected the card.
  EXPECT_EQ(tray.selectedCount(), 1);
  EXPECT_TRUE(opener->opened.isEmpty());
  // Elsewhere, so that it is not a further click of the one before.
  QTest::mouseDClick(&window, Qt::LeftButton, {}, centreOf(cards()[0]));
  EXPECT_EQ(opener->opened, QList<QUrl>{tray.items()[0].url});
  EXPECT_EQ(tray.selectedCount(), 1);
}

TEST_F(TrayView, DraggingCarriesTheCardOrTheSelectionWithTheModesOperation) {
  tray.add(files(5));
  load();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cards().size() == 5; }, test::kPatienceMs));
  struct Drag {
    QList<QUrl> urls;
    Qt::DropActions mask;
    bool heldOpen = false;
  };
  QList<Drag> seen;
  Qt::DropAction answer = Qt::CopyAction;
  // The hold on the panel has to be read here, while the drag is running; it is released again by
  // the time mouseRelease returns.
  TrayCardInteraction::dragRunner() = [&](QDrag& drag, Qt::DropActions mask) {
    seen.append({drag.mimeData()->urls(), mask, TrayPanelHold::shared().active()});
    // Captured by reference, so a test can change the outcome between one drag and the next.
    return answer;
  };
  auto dragFrom = [&](TrayCardInteraction* card) {
    const QPoint at = centreOf(card);
    QTest::mousePress(&window, Qt::LeftButton, {}, at);
    // Four points both ways make a distance of about 5.7, just over the limit of five, so this
    // single move starts the drag.
    QTest::mouseMove(&window, at + QPoint(4, 4));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at + QPoint(4, 4));
  };
  QList<TrayCardInteraction*> c = cards();
  // A copy, so the URLs can still be compared after a move has taken the items out of the tray.
  const QList<TrayItem> it = tray.items();
  tray.click(it[0], false, false);
  // The last argument adds to the selection, as a click with Control does; items 0, 2 and 4 end up
  // selected.
  tray.click(it[2], false, true);
  tray.click(it[4], false, true);
  // An unselected card alone; copy mode offers copying; the selection stays.
  dragFrom(c[1]);
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].urls, QList<QUrl>{it[1].url});
  EXPECT_EQ(seen[0].mask, Qt::CopyAction);
  EXPECT_TRUE(seen[0].heldOpen);
  EXPECT_FALSE(TrayPanelHold::shared().active());
  EXPECT_EQ(tray.selectedCount(), 3);
  EXPECT_EQ(tray.count(), 5);
  // One of the selected: all three; in move mode only moving, and a move
  // takes them out of the tray and empties the selection.
  tray.setTransferMode(TransferMode::move);
  answer = Qt::IgnoreAction;
  dragFrom(c[2]);
  ASSERT_EQ(seen.size(), 2);
  // The files come in the order of the tray, whichever selected card was grabbed.
  EXPECT_EQ(seen[1].urls, (QList<QUrl>{it[0].url, it[2].url, it[4].url}));
  EXPECT_EQ(seen[1].mask, Qt::MoveAction);
  EXPECT_EQ(tray.count(), 5);  // refused: everything stays
  EXPECT_EQ(tray.selectedCount(), 3);
  answer = Qt::MoveAction;
  // The card is still there because the refused drag removed nothing. After this move the cards in
  // `c` must not be used again, since three of their items are gone.
  dragFrom(c[2]);
  EXPECT_EQ(urls(tray), (QList<QUrl>{it[1].url, it[3].url}));
  EXPECT_EQ(tray.selectedCount(), 0);
}

TEST_F(TrayView, TheMenuActsOnTheClickedCardOnly) {
  tray.add(files(3));
  load();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cards().size() == 3; }, test::kPatienceMs));
  // With all three selected, a menu that acted on the selection would open, show or remove three
  // files and be noticed below.
  tray.selectAll();
  TrayCardInteraction* card = cards()[1];
  QVariantList entries;
  // The card announces its entries by a signal; the test keeps them and later calls runMenu with
  // an index instead of clicking in a menu.
  QObject::connect(card, &TrayCardInteraction::menuRequested, [&](QPointF, const QVariantList& e) { entries = e; });
  QTest::mousePress(&window, Qt::RightButton, {}, centreOf(card));
  QTest::mouseRelease(&window, Qt::RightButton, {}, centreOf(card));
  // The entries are indexed below, so stop here if there are fewer.
  ASSERT_EQ(entries.size(), 4);
  QStringList titles;
  for (const QVariant& e : entries) titles << e.toMap().value("title").toString();
  // The divider has no title and gives an empty string, yet it takes up an index. That makes
  // "Remove from shelf" number 3, not 2.
  EXPECT_EQ(titles, (QStringList{"Open", "Show in file manager", "", "Remove from shelf"}));
  EXPECT_EQ(entries[2].toMap().value("kind"), "divider");
  EXPECT_EQ(tray.selectedCount(), 3);
  // Read before the removal below, after which items()[1] is a different file.
  const QUrl url = tray.items()[1].url;
  card->runMenu(0);
  card->runMenu(1);
  EXPECT_EQ(opener->opened, QList<QUrl>{url});
  EXPECT_EQ(reveal->revealed, QList<QUrl>{url});
  card->runMenu(3);
  EXPECT_EQ(tray.count(), 2);
  // A removed item leaves the selection as well: three selected become two, and the other cards
  // stay selected.
  EXPECT_EQ(tray.selectedCount(), 2);
}
