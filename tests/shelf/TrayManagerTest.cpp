// The tray model on real files in a temporary folder and a defaults file:
// adding, the cap, selection clicks, drags, removal, export and what is
// stored when.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/UserDefaults.h"
#include "shelf/FileWorker.h"
#include "shelf/TrayManager.h"
#include "support/FakeBell.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

using namespace pebra;
using test::kPatienceMs;

namespace {

// Gives each test its own folder, defaults file, clock and bell. A tray is built by make() or
// relaunch() only after the test has prepared the defaults, since the stored list and settings are
// read on construction.
class TrayManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    defaultsPath = dir.filePath("defaults.json");
    defaults = std::make_unique<UserDefaults>(defaultsPath);
    auto b = std::make_unique<test::FakeBell>();
    // The bell belongs to SystemBell once installed; this pointer is only for reading the beep
    // count.
    bell = b.get();
    platform::SystemBell::install(std::move(b));
  }
  void TearDown() override { platform::SystemBell::reset(); }

  // The name may hold subfolders, which are created. The file closes on return, so its content is
  // on disk when the URL is used.
  QUrl file(const QString& name, const QByteArray& content = "x") {
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return QUrl::fromLocalFile(path);
  }
  // Numbering starts at 1, so f[0] is f1.txt. A second call rewrites the same files and returns
  // equal URLs.
  QList<QUrl> files(int n) {
    QList<QUrl> out;
    for (int i = 1; i <= n; ++i) out << file(QStringLiteral("f%1.txt").arg(i));
    return out;
  }
  std::unique_ptr<TrayManager> make() { return std::make_unique<TrayManager>(*defaults, clock); }
  // A new process on what the last one stored.
  std::unique_ptr<TrayManager> relaunch() {
    // Flushed first, so that the new object reads from the file everything set so far.
    defaults->flush();
    defaults = std::make_unique<UserDefaults>(defaultsPath);
    return make();
  }
  static QList<QUrl> urls(const QList<TrayItem>& items) {
    QList<QUrl> out;
    for (const TrayItem& i : items) out << i.url;
    return out;
  }
  // Reads the current defaults object, not the file, so a save shows here without a flush. A
  // missing key gives an empty list.
  QList<QUrl> stored() const {
    QList<QUrl> out;
    for (const QVariant& v : defaults->value(TrayManager::key).toList())
      out << QUrl::fromEncoded(v.toByteArray());
    return out;
  }
  // Rows count from 0 and are not range checked.
  QStringList idsAt(const TrayManager& tray, std::initializer_list<int> rows) {
    QStringList out;
    for (int r : rows) out << tray.items()[r].id;
    return out;
  }
  // A QSet has no fixed order, so both sides of a comparison are sorted.
  static QStringList sorted(const QSet<QString>& s) {
    QStringList l(s.cbegin(), s.cend());
    l.sort();
    return l;
  }
  static QStringList sorted(QStringList l) {
    l.sort();
    return l;
  }

  QTemporaryDir dir;
  QString defaultsPath;
  std::unique_ptr<UserDefaults> defaults;
  test::FakeClock clock;
  test::FakeBell* bell = nullptr;
};

}  // namespace

TEST_F(TrayManagerTest, AddKeepsOneItemPerFileAndSavesOnlyWhenSomethingCame) {
  auto tray = make();
  QSignalSpy saves(defaults.get(), &UserDefaults::changed);
  const QList<QUrl> f = files(2);
  // The same file twice within one call counts once, and the whole call saves once.
  tray->add({f[0], f[0], f[1]});
  EXPECT_EQ(urls(tray->items()), (QList<QUrl>{f[0], f[1]}));
  EXPECT_EQ(saves.count(), 1);
  EXPECT_EQ(stored(), (QList<QUrl>{f[0], f[1]}));
  // Known files, nothing, and an address that is no local file.
  tray->add({f[1], f[0]});
  tray->add({});
  tray->add({QUrl("https://example.org/a.txt")});
  // Still the one save from the first add: none of the three calls above brought a new file.
  EXPECT_EQ(saves.count(), 1);
  EXPECT_EQ(tray->count(), 2);
  EXPECT_NE(tray->items()[0].id, tray->items()[1].id);
}

TEST_F(TrayManagerTest, TheCapDropsTheOldestAndTheirSelection) {
  const QList<QUrl> f = files(5);
  auto tray = make();
  tray->add({f[0], f[1], f[2]});
  tray->selectAll();
  // Set behind the tray's back, so it takes a relaunch for the cap to be read.
  defaults->setValue(TrayManager::maxKey, 3);
  tray = relaunch();
  ASSERT_EQ(tray->maxItems(), 3);
  tray->selectAll();
  const QString kept = tray->items()[2].id;
  // Three items and two new ones make five, so the cap of 3 drops f[0] and f[1]. Their ids leave
  // the selection too, f[2] stays selected and the newcomers are not.
  tray->add({f[3], f[4]});
  EXPECT_EQ(urls(tray->items()), (QList<QUrl>{f[2], f[3], f[4]}));
  EXPECT_EQ(sorted(tray->selected()), QStringList{kept});
  EXPECT_EQ(stored(), (QList<QUrl>{f[2], f[3], f[4]}));
}

TEST_F(TrayManagerTest, ZeroOrANegativeCapKeepsEverything) {
  for (int cap : {0, -4}) {
    defaults->setValue(TrayManager::maxKey, cap);
    auto tray = make();
    tray->add(files(6));
    EXPECT_EQ(tray->count(), 6) << cap;
    // Empties the stored list as well. Otherwise the second tray would load these six files and
    // reach the count without adding anything.
    tray->clear();
  }
}

// Stepping the cap up from none passes small values; only the value it
// rests on trims, a second later, and the stored list keeps the rest until
// something else saves.
TEST_F(TrayManagerTest, AChangedCapTrimsASecondAfterTheLastChangeWithoutSaving) {
  auto tray = make();
  tray->add(files(12));
  QSignalSpy bookmarks(defaults.get(), &UserDefaults::changed);
  tray->setMaxItems(5);
  EXPECT_EQ(defaults->integerValue(TrayManager::maxKey), 5);
  clock.advance(0.5);
  tray->setMaxItems(10);
  // Now 1.4 seconds after the first change but 0.9 after the second. All twelve items are still
  // there, so the second change must have put off the trim to 5.
  clock.advance(0.9);
  EXPECT_EQ(tray->count(), 12);
  // A full second after the last change: 12 - 10 = 2, so f1 and f2 go and f3 becomes the first.
  clock.advance(0.1);
  EXPECT_EQ(tray->count(), 10);
  EXPECT_EQ(urls(tray->items()).first(), QUrl::fromLocalFile(dir.filePath("f3.txt")));
  // The first argument of changed is the key. Changes of the cap's own key are expected here, a
  // save of the list is not.
  for (const QList<QVariant>& c : bookmarks) EXPECT_NE(c.first().toString(), TrayManager::key);
  EXPECT_EQ(stored().size(), 12);
  // A relaunch loads all twelve and caps them again at once.
  tray = relaunch();
  EXPECT_EQ(tray->count(), 10);
  EXPECT_EQ(stored().size(), 12);
}

TEST_F(TrayManagerTest, StoredSettingsAreReadOnceAndOddOnesLeftAlone) {
  struct Case {
    QVariant mode;
    TransferMode expected;
    QVariant storedAfter;
  };
  // An unknown word, a number and no value all give copy, and what was stored, or its absence,
  // must be the same afterwards.
  const QList<Case> cases = {{QString("move"), TransferMode::move, QString("move")},
                             {QString("copy"), TransferMode::copy, QString("copy")},
                             {QString("teleport"), TransferMode::copy, QString("teleport")},
                             {3, TransferMode::copy, 3},
                             {QVariant(), TransferMode::copy, QVariant()}};
  for (const Case& c : cases) {
    // Fresh defaults for each case, so that no mode carries over from the one before.
    defaults = std::make_unique<UserDefaults>(QString());
    // The invalid variant stands for a key that was never set.
    if (c.mode.isValid()) defaults->setValue(TrayManager::modeKey, c.mode);
    auto tray = make();
    EXPECT_EQ(tray->transferMode(), c.expected) << c.mode.toString().toStdString();
    EXPECT_EQ(defaults->value(TrayManager::modeKey), c.storedAfter) << c.mode.toString().toStdString();
    // A missing cap reads as 0, which keeps everything, and reading it must not write the key.
    EXPECT_EQ(tray->maxItems(), 0);
    EXPECT_FALSE(defaults->contains(TrayManager::maxKey));
  }
  auto tray = make();
  // Index 1 is move, and it is stored as the word, not as the index.
  tray->setTransferModeIndex(1);
  EXPECT_EQ(defaults->stringValue(TrayManager::modeKey), "move");
}

TEST_F(TrayManagerTest, ARelaunchKeepsTheFilesThatStillExist) {
  const QList<QUrl> f = files(3);
  auto tray = make();
  tray->add(f);
  // Ids are not stored: the same file gets a new one after a relaunch, so an id is good only for
  // the life of one tray.
  const QString firstId = tray->items()[0].id;
  QFile::remove(f[1].toLocalFile());
  tray = relaunch();
  EXPECT_EQ(urls(tray->items()), (QList<QUrl>{f[0], f[2]}));
  EXPECT_NE(tray->items()[0].id, firstId);
  EXPECT_TRUE(tray->selected().isEmpty());
  // The gone file leaves the stored list at the next save.
  EXPECT_EQ(stored().size(), 3);
  // Row 1 is f[2] here, because f[1] was skipped on loading. The save writes the items in the
  // tray, so both leave the stored list.
  tray->remove(tray->items()[1]);
  EXPECT_EQ(stored(), (QList<QUrl>{f[0]}));
}

TEST_F(TrayManagerTest, UnreadableStoredEntriesAreSkipped) {
  const QUrl a = file("a.txt");
  const QUrl b = file("b c [1].txt");
  // Good entries stand first and last, so loading has to carry on past each bad one. The explicit
  // length 9 is needed because the bytes contain a NUL, and the name with a space and brackets
  // checks that encoding survives the round trip.
  defaults->setValue(TrayManager::key,
                     QVariantList{a.toEncoded(), QByteArray("\xff\x00garbage", 9), QByteArray("https://example.org/x"),
                                  QByteArray(), QByteArray("file:relative.txt"), b.toEncoded()});
  auto tray = make();
  EXPECT_EQ(urls(tray->items()), (QList<QUrl>{a, b}));
  // Not a list of data at all: an empty tray.
  for (const QVariant& bad : {QVariant(QString("x")), QVariant(QVariantList{a.toEncoded(), QString("b")})}) {
    defaults->setValue(TrayManager::key, bad);
    EXPECT_EQ(make()->count(), 0);
  }
}

TEST_F(TrayManagerTest, ClicksFollowTheAnchor) {
  auto tray = make();
  tray->add(files(5));
  // A copy, so the items can still be passed and compared after they have left the tray.
  const QList<TrayItem> it = tray->items();
  tray->click(it[1], false, false);
  // Shift selects from the anchor, row 1, to the clicked row 3 and leaves the anchor where it was.
  tray->click(it[3], true, false);
  EXPECT_EQ(sorted(tray->selected()), sorted(idsAt(*tray, {1, 2, 3})));
  // The range is taken afresh from the anchor, so rows 2 and 3 drop out rather than the selection
  // growing to 0 through 3.
  tray->click(it[0], true, false);
  EXPECT_EQ(sorted(tray->selected()), sorted(idsAt(*tray, {0, 1})));
  EXPECT_EQ(tray->anchorID(), it[1].id);
  // Ctrl on a selected card deselects it and makes it the anchor; shift
  // with it is ignored.
  tray->click(it[0], true, true);
  EXPECT_EQ(sorted(tray->selected()), sorted(idsAt(*tray, {1})));
  EXPECT_EQ(tray->anchorID(), it[0].id);
  // Ctrl adds row 4 without touching row 1 and makes row 4 the anchor, which the next step
  // removes.
  tray->click(it[4], false, true);
  EXPECT_EQ(sorted(tray->selected()), sorted(idsAt(*tray, {1, 4})));
  // The anchor's item gone: a shift-click is a plain click.
  tray->remove(it[4]);
  tray->click(it[2], true, false);
  EXPECT_EQ(sorted(tray->selected()), QStringList{it[2].id});
  EXPECT_EQ(tray->anchorID(), it[2].id);
  // After clear the anchor stays but finds nothing.
  tray->clear();
  tray->add({file("new.txt")});
  tray->click(tray->items()[0], true, false);
  EXPECT_EQ(tray->selectedCount(), 1);
}

TEST_F(TrayManagerTest, ShiftClickWithoutAnAnchorIsAPlainClick) {
  auto tray = make();
  tray->add(files(3));
  // A new tray has no anchor yet, so the click selects row 2 alone and sets it as the anchor for
  // later shift-clicks.
  tray->click(tray->items()[2], true, false);
  EXPECT_EQ(sorted(tray->selected()), QStringList{tray->items()[2].id});
  EXPECT_EQ(tray->anchorID(), tray->items()[2].id);
}

TEST_F(TrayManagerTest, SelectionStateAndTargets) {
  auto tray = make();
  // An empty tray does not count as all selected, although no item in it is unselected.
  EXPECT_FALSE(tray->allSelected());
  tray->add(files(4));
  // With nothing selected the targets are all items.
  EXPECT_EQ(urls(tray->targets()), urls(tray->items()));
  tray->selectAll();
  EXPECT_TRUE(tray->allSelected());
  tray->deselectAll();
  EXPECT_FALSE(tray->allSelected());
  const QList<TrayItem> it = tray->items();
  tray->click(it[3], false, false);
  tray->click(it[1], false, true);
  // Clicked as 3 then 1, but the targets come in tray order.
  EXPECT_EQ(urls(tray->targets()), (QList<QUrl>{it[1].url, it[3].url}));
}

TEST_F(TrayManagerTest, DragItemsAreTheCardAloneOrTheWholeSelection) {
  auto tray = make();
  tray->add(files(5));
  const QList<TrayItem> it = tray->items();
  tray->click(it[1], false, false);
  EXPECT_EQ(urls(tray->dragItems(it[1])), QList<QUrl>{it[1].url});
  tray->click(it[4], false, true);
  tray->click(it[2], false, true);
  // Dragging a selected card takes the whole selection, in tray order and not in the order of the
  // clicks 1, 4, 2.
  EXPECT_EQ(urls(tray->dragItems(it[4])), (QList<QUrl>{it[1].url, it[2].url, it[4].url}));
  // A card outside the selection goes alone, and the selection of three stays as it was.
  EXPECT_EQ(urls(tray->dragItems(it[0])), QList<QUrl>{it[0].url});
  EXPECT_EQ(tray->selectedCount(), 3);
}

TEST_F(TrayManagerTest, FinishMoveDropsTheMovedFilesAndTheWholeSelection) {
  auto tray = make();
  tray->add(files(4));
  const QList<TrayItem> it = tray->items();
  tray->click(it[0], false, false);
  tray->click(it[3], false, true);
  // The moved files are deliberately not the selected ones: rows 1 and 2 leave by URL, while rows
  // 0 and 3 stay in the tray but lose their selection.
  tray->finishMove({it[1].url, it[2].url});
  EXPECT_EQ(urls(tray->items()), (QList<QUrl>{it[0].url, it[3].url}));
  EXPECT_TRUE(tray->selected().isEmpty());
  EXPECT_EQ(stored(), (QList<QUrl>{it[0].url, it[3].url}));
  // finishMove only updates the list; it does not delete anything on disk.
  EXPECT_TRUE(QFileInfo::exists(it[1].url.toLocalFile()));
}

TEST_F(TrayManagerTest, RemovingTakesTheTargetsOrOneCard) {
  auto tray = make();
  tray->add(files(4));
  const QList<TrayItem> it = tray->items();
  tray->click(it[0], false, false);
  tray->click(it[2], false, true);
  // Row 3 is not selected, so the selection of rows 0 and 2 must survive its removal.
  tray->remove(it[3]);
  EXPECT_EQ(tray->count(), 3);
  EXPECT_EQ(tray->selectedCount(), 2);
  tray->removeSelected();
  EXPECT_EQ(urls(tray->items()), QList<QUrl>{it[1].url});
  EXPECT_TRUE(tray->selected().isEmpty());
  // Nothing selected: everything goes.
  tray->removeSelected();
  EXPECT_EQ(tray->count(), 0);
  EXPECT_TRUE(stored().isEmpty());
  // An id not in the tray still saves.
  QSignalSpy saves(defaults.get(), &UserDefaults::changed);
  tray->remove(it[0]);
  EXPECT_EQ(saves.count(), 1);
}

TEST_F(TrayManagerTest, ExportCopiesUnderFreeNamesAndLeavesTheTray) {
  const QUrl report = file("in/report.pdf", "new");
  const QUrl folder = file("in/Folder/inner/deep.txt", "deep");
  // Both report.pdf and report 2.pdf are taken in the target folder, so the export has to settle
  // on report 3.pdf.
  file("out/report.pdf", "one");
  file("out/report 2.pdf", "two");
  QDir().mkpath(dir.filePath("out"));
  auto tray = make();
  tray->add({report, QUrl::fromLocalFile(dir.filePath("in/Folder"))});
  QSignalSpy saves(defaults.get(), &UserDefaults::changed);
  tray->exportTargets(QUrl::fromLocalFile(dir.filePath("out")));
  // The copying is done by the shared worker, so the results may be read only once it is idle.
  ASSERT_TRUE(QTest::qWaitFor([] { return FileWorker::shared().idle(); }, kPatienceMs));
  QFile copy(dir.filePath("out/report 3.pdf"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), "new");
  QFile deep(dir.filePath("out/Folder/inner/deep.txt"));
  ASSERT_TRUE(deep.open(QIODevice::ReadOnly));
  EXPECT_EQ(deep.readAll(), "deep");
  // The mode was never set, so this is a copy: the items stay, and nothing is saved.
  EXPECT_EQ(tray->count(), 2);
  EXPECT_EQ(saves.count(), 0);
  EXPECT_EQ(bell->beeps, 0);
  // Hidden files are listed too, so a leftover with .pebra in its name would show up.
  EXPECT_TRUE(QDir(dir.filePath("out")).entryList(QDir::Hidden | QDir::Files).filter(".pebra").isEmpty());
}

TEST_F(TrayManagerTest, MoveExportIntoItsOwnFolderRenamesAndLeavesTheTray) {
  const QUrl report = file("here/report.pdf", "r");
  const QUrl other = file("here/other.txt", "o");
  auto tray = make();
  tray->add({report, other});
  tray->setTransferMode(TransferMode::move);
  tray->click(tray->items()[0], false, false);
  tray->click(tray->items()[1], false, true);
  // The second ctrl-click takes row 1 out again, so only report.pdf is selected and exported while
  // the anchor rests on the other card.
  tray->click(tray->items()[1], false, true);
  // The file's own name counts as taken in its own folder, so the move becomes a rename to report
  // 2.pdf.
  tray->exportTargets(QUrl::fromLocalFile(dir.filePath("here")));
  // Waits for the tray rather than for the worker, because the item's removal is what the checks
  // below depend on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tray->count() == 1; }, kPatienceMs));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("here/report 2.pdf")));
  EXPECT_FALSE(QFileInfo::exists(report.toLocalFile()));
  EXPECT_EQ(urls(tray->items()), QList<QUrl>{other});
  EXPECT_TRUE(tray->selected().isEmpty());
  EXPECT_EQ(stored(), QList<QUrl>{other});
}

TEST_F(TrayManagerTest, AFailedExportBeepsPerFileAndKeepsTheItem) {
  const QList<QUrl> f = files(2);
  auto tray = make();
  tray->add(f);
  tray->setTransferMode(TransferMode::move);
  // The first file fails for want of a source, the second still exists and fails for want of a
  // target folder. Each gives its own beep.
  QFile::remove(f[0].toLocalFile());
  tray->exportTargets(QUrl::fromLocalFile(dir.filePath("missing-folder")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bell->beeps == 2; }, kPatienceMs));
  // The beeps may come before the worker is done, so the count is checked only once it is idle.
  ASSERT_TRUE(QTest::qWaitFor([] { return FileWorker::shared().idle(); }, kPatienceMs));
  // A failed item stays in the running tray even when its file no longer exists.
  EXPECT_EQ(tray->count(), 2);
}

TEST_F(TrayManagerTest, UniqueDestination) {
  file("d/report.pdf");
  file("d/notes");
  struct Case {
    QString name, expected;
  };
  // The number goes before the extension, or at the end of a name without one, and starts at 2. A
  // free name comes back unchanged.
  for (const Case& c : QList<Case>{{"report.pdf", "report 2.pdf"}, {"notes", "notes 2"}, {"free.txt", "free.txt"}})
    EXPECT_EQ(TrayManager::uniqueDestination(QUrl::fromLocalFile(dir.filePath("d/" + c.name))).fileName(), c.expected);
}

TEST_F(TrayManagerTest, TheGridModelFollowsTheTray) {
  auto tray = make();
  QAbstractListModel* model = tray->model();
  tray->add(files(3));
  ASSERT_EQ(model->rowCount(), 3);
  // The spies start after the first add, so they see only the steps below.
  QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy reset(model, &QAbstractItemModel::modelReset);
  tray->remove(tray->items()[1]);
  tray->add({file("late.txt")});
  EXPECT_EQ(removed.count(), 1);
  // One removal must arrive as one row change. A reset would make a view rebuild all its cards.
  EXPECT_EQ(reset.count(), 0);
  ASSERT_EQ(model->rowCount(), 3);
  // Roles are looked up by name, so the test does not depend on their numbers.
  const QHash<int, QByteArray> roles = model->roleNames();
  EXPECT_EQ(model->data(model->index(2), roles.key("name")).toString(), "late.txt");
  // Row 2 is late.txt: three items, less one, plus the new one at the end.
  tray->click(tray->items()[2], false, false);
  EXPECT_TRUE(model->data(model->index(2), roles.key("selected")).toBool());
  EXPECT_FALSE(model->data(model->index(0), roles.key("selected")).toBool());
}
