/*
 * Checks how NotchForm turns one NotchInputs snapshot into the content, size, corner radii, bar
 * and shadow of the notch. Nearly every test starts from the same closed baseline, changes a few
 * fields and compares the computed form with literal numbers, so a changed layout constant shows
 * up here as a failed number. NotchForm is called only through static functions and keeps no state
 * between calls. The later tests cover the helpers for page sizes, content measurement, bar width
 * and titles, and the choice of spring between two snapshots.
 */
#include <gtest/gtest.h>

#include "notch/NotchForm.h"

namespace pebra {
namespace {

// A Linux screen: no camera housing, the pseudo-notch 180 × 24.
constexpr qreal kW = 180;
constexpr qreal kH = 24;

// Returns a fresh value on each call, so a test can change its copy without affecting another. The
// nine buttons matter once the panel is open: they give the bar its width of 558.
NotchInputs closed() {
  NotchInputs in;
  in.closedSize = QSizeF(kW, kH);
  in.hasNotch = false;
  in.activeView = QStringLiteral("home");
  in.bottomButtonCount = 9;
  return in;
}

// One row of the closed-form table: what to change on the baseline, and the form expected from it.
struct FormCase {
  const char* name;
  // Applied to a new closed() snapshot for each row, so flags set by one row never reach the next.
  std::function<void(NotchInputs&)> set;
  NotchContent content;
  qreal width;
  qreal height;         // the whole outline
  qreal bottomRadius;
};

// Several rows set competing flags on purpose. Together they fix the order hud, alert, focusTimer,
// countdown, media, sides, bare: the first one whose flag is set wins. A new closed form needs a
// row that sets it together with its neighbours in that order.
TEST(NotchFormTest, ClosedFormsByPriorityOnLinuxScreens) {
  const std::vector<FormCase> cases = {
      {"bare", [](NotchInputs&) {}, NotchContent::bare, kW, kH, 10},
      {"alert", [](NotchInputs& in) { in.alertSet = true; }, NotchContent::alert, 340, kH, 10},
      {"reminder alert", [](NotchInputs& in) { in.alertSet = in.alertIsReminder = true; }, NotchContent::alert, 340,
       kH + 42, 22},
      {"hud", [](NotchInputs& in) { in.hudSet = true; }, NotchContent::hud, 290, 47, 24},
      {"hud over alert", [](NotchInputs& in) { in.hudSet = in.alertSet = in.isPlaying = true; }, NotchContent::hud,
       290, 47, 24},
      {"alert over playing", [](NotchInputs& in) { in.alertSet = in.isPlaying = in.pomodoroRunning = true; },
       NotchContent::alert, 340, kH, 10},
      {"focus with controls", [](NotchInputs& in) { in.pomodoroRunning = in.timerSet = in.isPlaying = true; },
       NotchContent::focusTimer, kW + 304, kH, 10},
      {"focus without controls",
       [](NotchInputs& in) {
         // A running pomodoro also has timerSet, and focusTimer must win over countdown. Without
         // the controls the form adds 144 to the closed width instead of 304, so 324 rather than
         // 484.
         in.pomodoroRunning = in.timerSet = true;
         in.showPomodoroControls = false;
       },
       NotchContent::focusTimer, kW + 144, kH, 10},
      {"countdown over playing", [](NotchInputs& in) { in.timerSet = in.isPlaying = in.hasSides = true; },
       NotchContent::countdown, kW + 148, kH, 10},
      {"media over sides", [](NotchInputs& in) { in.isPlaying = in.hasSides = true; }, NotchContent::media, kW + 100,
       kH, 10},
      {"sides", [](NotchInputs& in) { in.hasSides = true; }, NotchContent::sides, kW + 156, kH, 10},
  };
  for (const FormCase& c : cases) {
    // Names the failing row, since all rows share the same expectations below.
    SCOPED_TRACE(c.name);
    NotchInputs in = closed();
    c.set(in);
    const NotchForm f = NotchForm::compute(in);
    EXPECT_EQ(f.content, c.content);
    EXPECT_DOUBLE_EQ(f.panelWidth, c.width);
    EXPECT_DOUBLE_EQ(f.panelHeight, c.height);
    EXPECT_DOUBLE_EQ(f.height, c.height);  // no bar while closed
    // Closed forms differ in their bottom radius but share the top radius of 10.
    EXPECT_DOUBLE_EQ(f.outline.topRadius, 10);
    EXPECT_DOUBLE_EQ(f.outline.panelBottomRadius, c.bottomRadius);
    EXPECT_DOUBLE_EQ(f.outline.barHeight, 0);
    EXPECT_DOUBLE_EQ(f.shadowOpacity, 0);
    EXPECT_FALSE(f.hasBar);
  }
}

// Reuses one snapshot and only adds flags, so each step also checks priority over what was set
// before. With a 200 × 32 housing the alert is 384 × 64, where a screen without a housing gets 340
// × 24.
TEST(NotchFormTest, NotchedScreenWidensAndDeepensAroundTheHousing) {
  NotchInputs in = closed();
  in.hasNotch = true;
  in.closedSize = QSizeF(200, 32);
  in.alertSet = true;
  NotchForm f = NotchForm::compute(in);
  EXPECT_DOUBLE_EQ(f.panelWidth, 384);
  EXPECT_DOUBLE_EQ(f.panelHeight, 64);
  EXPECT_DOUBLE_EQ(f.outline.panelBottomRadius, 18);
  // alertSet is still true here. The reminder makes the form 106 high, against 24 + 42 = 66
  // without a housing.
  in.alertIsReminder = true;
  f = NotchForm::compute(in);
  EXPECT_DOUBLE_EQ(f.panelHeight, 32 + 74);
  EXPECT_DOUBLE_EQ(f.outline.panelBottomRadius, 22);
  // The alert and reminder flags stay set, so the hud has to displace them: isAlert and isAsking
  // must both be false although their inputs are true.
  in.hudSet = true;
  f = NotchForm::compute(in);
  EXPECT_EQ(f.content, NotchContent::hud);
  EXPECT_DOUBLE_EQ(f.panelWidth, 296);
  EXPECT_DOUBLE_EQ(f.panelHeight, 76);
  EXPECT_FALSE(f.isAlert);
  EXPECT_FALSE(f.isAsking);
}

TEST(NotchFormTest, SidesNeedAnItemAndNothingElse) {
  NotchInputs in = closed();
  EXPECT_FALSE(NotchForm::compute(in).isSides);  // both items none
  in.hasSides = true;
  EXPECT_TRUE(NotchForm::compute(in).isSides);
  // hasSides stays true. The flag describes the form that won, not the input, so a running
  // pomodoro turns it off.
  in.pomodoroRunning = true;
  EXPECT_FALSE(NotchForm::compute(in).isSides);
}

// With the bar, the outline height is the page plus the bar: 292 + 32 = 324. panelHeight stays at
// 292, so code that places content inside the page must not use height for it.
TEST(NotchFormTest, OpenPanelTakesThePageSizeAndTheBarTab) {
  NotchInputs in = closed();
  in.isOpen = true;
  in.hudSet = in.alertSet = in.isPlaying = true;  // closed forms do not apply while open
  NotchForm f = NotchForm::compute(in);
  EXPECT_EQ(f.content, NotchContent::openPanel);
  EXPECT_FALSE(f.isHUD);
  EXPECT_FALSE(f.isAlert);
  EXPECT_DOUBLE_EQ(f.panelWidth, 920);
  EXPECT_DOUBLE_EQ(f.panelHeight, 292);
  EXPECT_TRUE(f.hasBar);
  EXPECT_DOUBLE_EQ(f.height, 324);
  EXPECT_DOUBLE_EQ(f.outline.barWidth, 558);
  EXPECT_DOUBLE_EQ(f.outline.barHeight, 32);
  EXPECT_DOUBLE_EQ(f.outline.topRadius, 22);
  EXPECT_DOUBLE_EQ(f.outline.panelBottomRadius, 26);
  EXPECT_DOUBLE_EQ(f.outline.outer, 42);
  EXPECT_DOUBLE_EQ(f.outline.inner, 32);
  EXPECT_DOUBLE_EQ(f.shadowOpacity, 0.28);
  // The rectangle has to include the bar, because the tab is cut from its lowest 32 units. The
  // shoulder keeps its full 42, as the room beside the tab is larger: (920 − 558) / 2 − 26 − 22 −
  // 4 = 129.
  const OpenPanelShape::Metrics m = f.outline.metrics(QRectF(0, 0, f.panelWidth, f.height));
  EXPECT_TRUE(m.hasTab);
  EXPECT_DOUBLE_EQ(m.tw, 558);
  EXPECT_DOUBLE_EQ(m.sr, 42);

  in.bottomButtonCount = 0;  // an empty strip: no bar and no tab
  f = NotchForm::compute(in);
  EXPECT_FALSE(f.hasBar);
  EXPECT_DOUBLE_EQ(f.height, 292);
  EXPECT_DOUBLE_EQ(f.outline.barWidth, 20);
  EXPECT_DOUBLE_EQ(f.outline.barHeight, 0);
  EXPECT_FALSE(f.outline.metrics(QRectF(0, 0, 920, 292)).hasTab);

  in.activeView = QStringLiteral("media");
  EXPECT_TRUE(NotchForm::compute(in).isMedia);
}

// These pages have no fixed size. Their height is the measured content height, 256 standing in
// until there is one, and they get no bar even though the baseline has nine buttons.
TEST(NotchFormTest, MeasuredPagesUseTheirWidthAndContentHeightWithoutBar) {
  NotchInputs in = closed();
  in.isOpen = true;
  in.activeView = QStringLiteral("dropActions");
  NotchForm f = NotchForm::compute(in);
  EXPECT_EQ(f.content, NotchContent::dropActions);
  EXPECT_DOUBLE_EQ(f.panelWidth, 980);
  EXPECT_DOUBLE_EQ(f.height, 256);  // before any measurement
  EXPECT_FALSE(f.hasBar);
  in.activeView = QStringLiteral("snap");
  in.openContentH = 150;
  f = NotchForm::compute(in);
  EXPECT_EQ(f.content, NotchContent::snap);
  EXPECT_DOUBLE_EQ(f.panelWidth, 868);
  EXPECT_DOUBLE_EQ(f.height, 150);
}

// Only home is listed with different row counts. Ids without an entry of their own, the empty id
// included, get 920 × 292. The match is case sensitive: "notes" is 436 high, "Notes" only 292.
TEST(NotchFormTest, FixedSizeOfEveryPage) {
  struct Row {
    const char* id;
    int rows;
    // No value means that the page is sized by its measured content.
    std::optional<QSizeF> size;
  };
  const std::vector<Row> rows = {
      {"dropActions", 2, std::nullopt}, {"snap", 2, std::nullopt},
      {"home", 1, QSizeF(920, 180)},    {"home", 2, QSizeF(920, 292)},
      {"home", 3, QSizeF(920, 405)},    {"notes", 2, QSizeF(920, 436)},
      {"tasks", 2, QSizeF(920, 436)},   {"clipboard", 2, QSizeF(920, 436)},
      {"tray", 2, QSizeF(920, 436)},    {"photos", 2, QSizeF(920, 436)},
      {"media", 2, QSizeF(920, 292)},   {"pomodoro", 2, QSizeF(920, 292)},
      {"translate", 2, QSizeF(920, 292)}, {"bluetooth", 2, QSizeF(920, 292)},
      {"stats", 2, QSizeF(920, 292)},   {"screentime", 2, QSizeF(920, 292)},
      {"whatever", 2, QSizeF(920, 292)}, {"", 2, QSizeF(920, 292)},
      {"Notes", 2, QSizeF(920, 292)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.id) + " rows " + std::to_string(r.rows));
    EXPECT_EQ(NotchForm::fixedSize(QString::fromLatin1(r.id), r.rows), r.size);
  }
}

TEST(NotchFormTest, ContentMeasurement) {
  using M = NotchForm::Measured;
  // The arguments are the measured height, whether the panel is open, the page, the outline's
  // current height and the home rows. The result holds the height for the controller, then the one
  // for the outline.
  const QString drop = QStringLiteral("dropActions");
  // First measurement of 150: the controller gets at least 200, the outline 150.
  EXPECT_EQ(NotchForm::contentMeasured(150, true, drop, 256, 2), (M{200.0, 150.0}));
  // A change of 0.5 or less is ignored; the controller still hears it.
  EXPECT_EQ(NotchForm::contentMeasured(150.4, true, drop, 150, 2), (M{200.0, std::nullopt}));
  // Exactly on the limit: 150.5 and 150 are exact in binary, so the difference is exactly 0.5 and
  // must still be ignored.
  EXPECT_EQ(NotchForm::contentMeasured(150.5, true, drop, 150, 2), (M{200.0, std::nullopt}));
  EXPECT_EQ(NotchForm::contentMeasured(150.6, true, drop, 150, 2), (M{200.0, 150.6}));
  EXPECT_EQ(NotchForm::contentMeasured(310, true, QStringLiteral("snap"), 150, 2), (M{310.0, 310.0}));
  // Fixed pages write their fixed height.
  EXPECT_EQ(NotchForm::contentMeasured(120, true, QStringLiteral("notes"), 256, 2), (M{436.0, std::nullopt}));
  // The measured 120 is dropped in favour of the table, and the row count decides: three rows give
  // 405.
  EXPECT_EQ(NotchForm::contentMeasured(120, true, QStringLiteral("home"), 256, 3), (M{405.0, std::nullopt}));
  // Closed, or no height: nothing.
  EXPECT_EQ(NotchForm::contentMeasured(150, false, drop, 256, 2), M{});
  EXPECT_EQ(NotchForm::contentMeasured(0, true, drop, 256, 2), M{});
  EXPECT_EQ(NotchForm::contentMeasured(-4, true, drop, 256, 2), M{});
}

// Each button takes 60 and the strip adds 18: 1 × 60 + 18 = 78 and 9 × 60 + 18 = 558. No buttons
// give 20, not 18.
TEST(NotchFormTest, BarWidth) {
  EXPECT_DOUBLE_EQ(NotchForm::barWidth(0), 20);
  EXPECT_DOUBLE_EQ(NotchForm::barWidth(1), 78);
  EXPECT_DOUBLE_EQ(NotchForm::barWidth(9), 558);
}

// Titles are capitalised word by word with the other letters lowered, hence "Dropactions". An
// empty id counts as home, and snap has a title of its own.
TEST(NotchFormTest, TitleOfPages) {
  EXPECT_EQ(NotchForm::viewTitle(QString()), QStringLiteral("Home"));
  EXPECT_EQ(NotchForm::viewTitle(QStringLiteral("home")), QStringLiteral("Home"));
  EXPECT_EQ(NotchForm::viewTitle(QStringLiteral("snap")), QStringLiteral("Snap Window"));
  EXPECT_EQ(NotchForm::viewTitle(QStringLiteral("dropActions")), QStringLiteral("Dropactions"));
  EXPECT_EQ(NotchForm::viewTitle(QStringLiteral("my page")), QStringLiteral("My Page"));
}

// The arguments are the old and the new snapshot, in that order: swapping them turns opening into
// closing. No value means that nothing watched has changed.
TEST(NotchFormTest, SpringOfEachChange) {
  NotchInputs a = closed();
  NotchInputs b = a;
  EXPECT_EQ(NotchForm::animation(a, b), std::nullopt);

  b.isOpen = true;
  EXPECT_EQ(NotchForm::animation(a, b), NotchForm::kSizeSpring);
  EXPECT_EQ(NotchForm::animation(b, a), NotchForm::kCloseSpring);

  // Copying a back into b before each change leaves only the fields under test different.
  b = a;
  b.isPlaying = true;
  EXPECT_EQ(NotchForm::animation(a, b), NotchForm::kSizeSpring);
  b = a;
  b.hudSet = true;
  EXPECT_EQ(NotchForm::animation(a, b), NotchForm::kSizeSpring);
  b = a;
  b.alertSet = b.alertIsReminder = true;
  EXPECT_EQ(NotchForm::animation(a, b), NotchForm::kSizeSpring);

  // Page and row changes take the softer page spring.
  a.isOpen = b.isOpen = true;
  b = a;
  b.activeView = QStringLiteral("media");
  EXPECT_EQ(NotchForm::animation(a, b), NotchForm::kPageSpring);
  b = a;
  b.homeRows = 3;
  EXPECT_EQ(NotchForm::animation(a, b), NotchForm::kPageSpring);
  // Opening onto the drop-actions page is the open spring.
  b = a;
  // The page changes here as well, so this case must be decided before the general page rule.
  b.activeView = QStringLiteral("dropActions");
  EXPECT_EQ(NotchForm::animation(a, b), NotchForm::kSizeSpring);
  // Playing while open is not watched.
  b = a;
  b.isPlaying = true;
  EXPECT_EQ(NotchForm::animation(a, b), std::nullopt);
}

}  // namespace
}  // namespace pebra
