/*
 * Drives DropActionsController with made-up file names and a clock the test moves, so no file is
 * read and no real action runs. analyze() looks at the dragged files and settles which cells are
 * disabled, which formats are offered and whether zip means unzip. startProcessing() then lights a
 * cell and, after a short delay on the clock, hands the files to perform(), which calls the
 * callback for that action. What analyze() decided stays in force until reset() or the next
 * analyze(), and the chosen format outlives both where it is still offered.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "shelf/DropActionsController.h"
#include "support/FakeClock.h"

using namespace pebra;

namespace {

QList<QUrl> files(const QStringList& names) {
  QList<QUrl> out;
  for (const QString& n : names) out.append(QUrl::fromLocalFile("/data/" + n));
  return out;
}

// The controller reports disabled actions as plain integers, so the expected ones are converted
// the same way.
QSet<int> raws(std::initializer_list<DropAction> actions) {
  QSet<int> out;
  for (DropAction a : actions) out.insert(int(a));
  return out;
}

// Returns a copy of the cell as it is now, so a test has to ask again after a change. A cell that
// isn't shown gives an empty map, whose values read as false, zero or empty.
QVariantMap cellOf(const DropActionsController& c, DropAction a) {
  for (const QVariant& v : c.cells())
    if (v.toMap().value("raw").toInt() == int(a)) return v.toMap();
  return {};
}

// A controller with the six cells, whose actions are recorded.
struct Recorded {
  // Declared before the controller, which keeps its address, and therefore destroyed after it.
  test::FakeClock clock;
  DropActionsController drop{&clock, nullptr, dropAction::shownFor(true)};
  QStringList calls;
  int closes = 0;
  QList<QUrl> shelved;

  Recorded() {
    // Makes a callback that notes its name and the number of files. The callbacks capture this, so
    // a Recorded must stay where it was built.
    auto record = [this](const char* name) {
      return [this, name](const QList<QUrl>& u) { calls << QString("%1:%2").arg(name).arg(u.size()); };
    };
    drop.performers.airdrop = record("airdrop");
    drop.performers.upload = record("upload");
    drop.performers.openWith = record("openWith");
    drop.performers.zip = record("zip");
    drop.performers.unzip = record("unzip");
    // Written out separately because it also receives the format, and the test has to see which
    // one was passed.
    drop.performers.convert = [this](const QList<QUrl>& u, ConvertFormat f) {
      calls << QString("convert:%1:%2").arg(u.size()).arg(convertFormat::raw(f));
    };
    drop.onClose = [this] { ++closes; };
    drop.onShelf = [this](const QList<QUrl>& u) { shelved = u; };
    drop.signedIn = [] { return false; };
  }
};

}  // namespace

TEST(DropActionsController, AnalyzeDecidesActionsFormatsAndMode) {
  using F = ConvertFormat;
  const QSet<int> none = raws({DropAction::airdrop});  // never available here
  struct Case {
    const char* name;
    QStringList files;
    F before;
    QSet<int> disabled;
    QStringList chips;
    F after;
    bool unzip;
  };
  const Case cases[] = {
      {"three PNGs", {"a.png", "b.PNG", "c.png"}, F::png, none, {"JPG", "HEIC"}, F::jpg, false},
      {"PNG and JPEG", {"a.png", "b.jpeg"}, F::heic, none, {"PNG", "JPG", "HEIC"}, F::heic, false},
      {"JPEGs of both spellings", {"a.jpg", "b.JPEG"}, F::jpg, none, {"PNG", "HEIC"}, F::png, false},
      {"only HEIC", {"a.heic"}, F::heic, none, {"PNG", "JPG"}, F::jpg, false},
      {"GIF", {"a.gif"}, F::png, none, {"PNG", "JPG", "HEIC"}, F::png, false},
      {"PDF and a folder", {"a.pdf", "Folder"}, F::jpg,
       raws({DropAction::airdrop, DropAction::convert, DropAction::vistrel}), {"PNG", "JPG", "HEIC"}, F::jpg, false},
      {"a video, no image", {"clip.MOV"}, F::jpg, raws({DropAction::airdrop, DropAction::convert}),
       {"PNG", "JPG", "HEIC"}, F::jpg, false},
      {"ZIP and zip", {"a.ZIP", "b.zip"}, F::jpg, raws({DropAction::airdrop, DropAction::convert, DropAction::vistrel}),
       {"PNG", "JPG", "HEIC"}, F::jpg, true},
      {"zip and text", {"a.zip", "b.txt"}, F::jpg,
       raws({DropAction::airdrop, DropAction::convert, DropAction::vistrel}), {"PNG", "JPG", "HEIC"}, F::jpg, false},
      {"nothing", {}, F::jpg, raws({DropAction::airdrop, DropAction::convert, DropAction::vistrel}),
       {"PNG", "JPG", "HEIC"}, F::jpg, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorded r;
    // Opened first, so that the last check of the case proves analyze() closes it.
    r.drop.setConvertExpanded(true);
    // Before the first drag the chips are PNG, JPG and HEIC in the order of the enum, so the
    // format's number is also its chip index.
    r.drop.selectConvertChip(int(c.before));  // every format offered before the first drag
    ASSERT_EQ(r.drop.convertFormat(), c.before);
    r.drop.analyze(files(c.files));
    EXPECT_EQ(r.drop.disabled(), c.disabled);
    // A format is left out when all dragged images already have it. PNG with JPEG keeps all three,
    // since either format is still useful for the other file.
    EXPECT_EQ(r.drop.convertFormatNames(), c.chips);
    // A format that is still offered stays. Otherwise JPG is taken where it is offered, and PNG
    // where it isn't: with only HEIC files the choice becomes JPG although the PNG chip stands
    // first.
    EXPECT_EQ(r.drop.convertFormat(), c.after);
    // True only when there are files and all of them are zips; one text file among them is enough
    // to turn it off.
    EXPECT_EQ(r.drop.unzipMode(), c.unzip);
    EXPECT_FALSE(r.drop.convertExpanded());
  }
}

TEST(DropActionsController, TheFormatIsKeptAcrossDragsAndChipsOutsideAreIgnored) {
  Recorded r;
  r.drop.analyze(files({"a.gif"}));
  // A GIF leaves all three formats on offer, so index 2 is HEIC.
  r.drop.selectConvertChip(2);
  EXPECT_EQ(r.drop.convertFormat(), ConvertFormat::heic);
  // One past the last chip and one before the first: both leave the choice alone.
  for (int outside : {3, -1}) r.drop.selectConvertChip(outside);
  EXPECT_EQ(r.drop.convertFormat(), ConvertFormat::heic);
  r.drop.reset();
  EXPECT_EQ(r.drop.convertFormat(), ConvertFormat::heic);
  r.drop.analyze(files({"b.png"}));
  EXPECT_EQ(r.drop.convertFormat(), ConvertFormat::heic);  // still offered
  // Chips index the offered formats: JPG and HEIC here.
  r.drop.selectConvertChip(0);
  EXPECT_EQ(r.drop.convertFormat(), ConvertFormat::jpg);
}

TEST(DropActionsController, CellIndexMatchesTheShownCells) {
  const auto five = dropAction::shownFor(false);
  // Positions outside the width fall to the nearest end cell. The result is the action's number,
  // not its place in the row.
  EXPECT_EQ(DropActionsController::cellIndex(-50, 908, five), int(DropAction::airdrop));
  EXPECT_EQ(DropActionsController::cellIndex(5000, 908, five), int(DropAction::zip));
  // With five cells each is 181.6 wide, and 272.4 is the middle of the second.
  EXPECT_EQ(DropActionsController::cellIndex(908 * 1.5 / 5, 908, five), int(DropAction::shelf));  // second fifth
  // The same second place with six cells (227 of 908) is a different action, so the width has to
  // be divided by the cells actually shown.
  EXPECT_EQ(DropActionsController::cellIndex(908 * 1.5 / 6, 908, dropAction::shownFor(true)), int(DropAction::vistrel));
}

TEST(DropActionsController, StartProcessingRunsTheActionAfterItsAnimation) {
  Recorded r;
  const QList<QUrl> two = files({"a.png", "b.zip"});

  // No files: closes at once and runs nothing.
  r.drop.setHighlighted(3);
  r.drop.startProcessing(DropAction::zip, {});
  EXPECT_EQ(r.closes, 1);
  EXPECT_FALSE(r.drop.highlighted());
  // Longer than the delay before an action, which proves that no step was left waiting.
  r.clock.advance(1);
  EXPECT_TRUE(r.calls.isEmpty());

  // The shelf: onShelf, never onClose.
  r.drop.startProcessing(DropAction::shelf, two);
  EXPECT_EQ(r.drop.highlighted(), int(DropAction::shelf));
  EXPECT_EQ(r.drop.processing(), DropAction::shelf);
  // Just short of the delay; the next 0.02 passes the 0.6 seconds at which the step runs.
  r.clock.advance(0.59);
  EXPECT_TRUE(r.shelved.isEmpty());
  r.clock.advance(0.02);
  EXPECT_EQ(r.shelved, two);
  EXPECT_EQ(r.closes, 1);
  EXPECT_FALSE(r.drop.processing());

  // Any other action: perform, then onClose, then reset.
  r.drop.analyze(files({"x.zip"}));
  // Unzip mode comes from the analysis of x.zip, not from the files passed here, so even a list
  // with a PNG in it goes to unzip.
  r.drop.startProcessing(DropAction::zip, two);
  r.clock.advance(0.6);
  EXPECT_EQ(r.calls, QStringList{"unzip:2"});
  // One close from the empty list and one from this action; the shelf added none.
  EXPECT_EQ(r.closes, 2);
  EXPECT_FALSE(r.drop.unzipMode());
  EXPECT_FALSE(r.drop.highlighted());

  // A controller gone before its step runs nothing.
  auto gone = std::make_unique<DropActionsController>(&r.clock, nullptr, dropAction::shownFor(false));
  int goneCloses = 0;
  gone->onClose = [&] { ++goneCloses; };
  gone->startProcessing(DropAction::zip, two);
  // Destroys the controller while its step still waits in the clock, which lives on and is moved
  // past that moment next.
  gone.reset();
  r.clock.advance(1);
  EXPECT_EQ(goneCloses, 0);
}

TEST(DropActionsController, PerformHandsTheFilesToEachAction) {
  Recorded r;
  const QList<QUrl> two = files({"a.png", "b.txt"});
  r.drop.analyze(two);
  // The text file doesn't count for the formats. The PNG removes its own, so index 1 is HEIC.
  r.drop.selectConvertChip(1);  // JPG, HEIC offered
  // perform() acts at once; the delay belongs to startProcessing(), so the clock isn't moved here.
  for (DropAction a : {DropAction::airdrop, DropAction::vistrel, DropAction::openWith, DropAction::convert,
                       DropAction::zip})
    r.drop.perform(a, two);
  r.drop.perform(DropAction::shelf, two);
  // An empty list calls nothing, which is why "zip:2" stays the last entry.
  r.drop.perform(DropAction::zip, {});
  EXPECT_EQ(r.calls, (QStringList{"airdrop:2", "upload:2", "openWith:2", "convert:2:HEIC", "zip:2"}));
  EXPECT_EQ(r.shelved, two);
}

TEST(DropActionsController, CellsTellHowEachIsDrawn) {
  Recorded r;
  ASSERT_EQ(r.drop.cells().size(), 6);
  EXPECT_EQ(DropActionsController(&r.clock, nullptr, dropAction::shownFor(false)).cells().size(), 5);

  r.drop.analyze(files({"a.zip", "b.zip"}));
  // Highlighting a disabled cell is accepted by the controller; the cell's own data then says not
  // to draw it lit.
  r.drop.setHighlighted(int(DropAction::airdrop));
  QVariantMap airdrop = cellOf(r.drop, DropAction::airdrop);
  EXPECT_TRUE(airdrop["disabled"].toBool());
  EXPECT_FALSE(airdrop["lit"].toBool());  // disabled cells never light up
  EXPECT_FALSE(airdrop["filled"].toBool());
  EXPECT_DOUBLE_EQ(airdrop["opacity"].toDouble(), 0.32);
  EXPECT_EQ(airdrop["subtitle"], "Not available on this system");
  EXPECT_EQ(cellOf(r.drop, DropAction::vistrel)["subtitle"], "Sign in first");
  // The answer is asked for when the cells are built, so the subtitle changes without another
  // analyze().
  r.drop.signedIn = [] { return true; };
  EXPECT_EQ(cellOf(r.drop, DropAction::vistrel)["subtitle"], "Photos, videos");

  QVariantMap zip = cellOf(r.drop, DropAction::zip);
  EXPECT_EQ(zip["title"], "Unzip");
  EXPECT_EQ(zip["icon"], "archivebox");
  EXPECT_EQ(zip["subtitle"], "Extract");

  // Running convert: the spinner's texts on a lit background, not the chips;
  // the others dimmed (disabled ones stay at their own opacity).
  r.drop.analyze(files({"a.png"}));
  r.drop.setConvertExpanded(true);
  EXPECT_TRUE(cellOf(r.drop, DropAction::convert)["chips"].toBool());
  EXPECT_FALSE(cellOf(r.drop, DropAction::convert)["filled"].toBool());
  // The clock isn't moved after this, so the action stays in its running state for the checks
  // below.
  r.drop.startProcessing(DropAction::convert, files({"a.png"}));
  QVariantMap convert = cellOf(r.drop, DropAction::convert);
  EXPECT_TRUE(convert["running"].toBool());
  EXPECT_FALSE(convert["chips"].toBool());
  EXPECT_TRUE(convert["filled"].toBool());
  EXPECT_EQ(convert["subtitle"], "Processing");
  EXPECT_EQ(cellOf(r.drop, DropAction::zip)["title"], "Zip");
  EXPECT_DOUBLE_EQ(cellOf(r.drop, DropAction::shelf)["opacity"].toDouble(), 0.45);
  EXPECT_DOUBLE_EQ(cellOf(r.drop, DropAction::airdrop)["opacity"].toDouble(), 0.32);

  // Chips: the offered formats, the chosen one selected.
  const QVariantList chips = r.drop.chips();
  ASSERT_EQ(chips.size(), 2);
  EXPECT_EQ(chips[0].toMap()["label"], "JPG");
  EXPECT_TRUE(chips[0].toMap()["selected"].toBool());
  EXPECT_EQ(chips[1].toMap()["icon"], "livephoto");
}
