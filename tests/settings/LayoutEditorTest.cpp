/*
 * Checks the drag-and-drop logic of LayoutEditor without a window: the tests supply the frames
 * that a real miniature would measure, and plain points in place of the pointer. A drag consists
 * of setItem or drag, optionally setPoint, then end; the editor works out the target from the
 * frames, and end writes the outcome to AppSettings, where most expectations read it. Frames stay
 * as they were given until setFrames is called again, so layOut has to follow a change of the
 * strips whenever later points depend on button positions. Page rules come from SettingsNav, which
 * decides whether widgets or the parts of a panel can be moved.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/UserDefaults.h"
#include "settings/AppSettings.h"
#include "settings/LayoutEditor.h"
#include "settings/SettingsNav.h"

namespace pebra {
namespace {

using Zone = LayoutEditor::Zone;
using Target = LayoutEditor::Target;
using HW = HomeWidget;

// Gives a button an id chosen by the test, so that expectations can name it. NotchButton::make,
// used for palette buttons below, gives each button an id of its own.
NotchButton button(const char* id, const char* symbol, const NotchAction& action) {
  return {QString::fromLatin1(id), QString::fromLatin1(symbol), action};
}
NotchAction page(const char* id) { return NotchAction::openView(QString::fromLatin1(id)); }
NotchAction plain(NotchAction::Kind kind) { return NotchAction::make(kind); }

// Compares strips by identity and order alone; symbols and actions are left out.
QStringList ids(const NotchStrip& strip) {
  QStringList out;
  for (const NotchButton& b : strip) out << b.id;
  return out;
}

// An editor over settings of its own, with a miniature whose frames the test
// lays out by hand: two rows of slots 100 × 50, a header zone of buttons
// 20 wide, a right column of buttons 20 high, a bottom bar of buttons 40 wide.
class LayoutEditorTest : public ::testing::Test {
 protected:
  // The order of these members matters: each is built from those above it and destroyed before
  // them.
  QTemporaryDir dir;
  UserDefaults store{dir.path() + "/defaults.json"};
  AppSettings settings{store};
  SettingsNav nav;
  LayoutEditor editor{settings, nav};

  void SetUp() override {
    // The language goes into the standard store, not the test's own: static helpers such as
    // bottomLabel are given no store to read from.
    UserDefaults::standard().setValue("pebra.lang", "en");
    settings.setHomeRows(2);
    // Twelve slots for three rows of four. With two rows shown, slots 8 to 11 keep their widgets
    // but are hidden, and slot 7 is the one empty slot. Several cases below rely on this.
    settings.setHomeWidgets({HW::events, HW::media, HW::pomodoro, HW::tasks, HW::launcher, HW::toggles, HW::day,
                             HW::none, HW::clipboard, HW::weather, HW::sound, HW::lunar});
    settings.setHeaderButtons({button("H0", "pin", plain(NotchAction::Kind::togglePin)),
                               button("H1", "gearshape", plain(NotchAction::Kind::openSettings))});
    settings.setRightButtons({button("R0", "music.note", page("media")), button("R1", "timer", page("pomodoro")),
                              button("R2", "house", page("home"))});
    settings.setBottomButtons({button("B0", "checklist", page("tasks")), button("B1", "note.text", page("notes"))});
    layOut();
  }

  // Frames of everything shown now.
  void layOut() {
    // The keys are the contract with the editor: "notch", "slot" with an index, the zone names,
    // "button" with an id and, in the part tests, "part" with an id.
    LayoutEditor::Frames f;
    f.insert("notch", QRectF(0, 0, 644, 300));
    // Only slots of shown rows are measured. Slot 5 is column 1 of row 1, so it starts at (130,
    // 100) and its centre is (180, 125), as slotCentre gives.
    for (int i = 0; i < editor.rows() * 4; ++i) f.insert(QString("slot%1").arg(i), QRectF(20 + (i % 4) * 110, 40 + (i / 4) * 60, 100, 50));
    f.insert("header", QRectF(400, 10, 100, 20));
    f.insert("right", QRectF(600, 40, 20, 100));
    f.insert("bottom", QRectF(200, 250, 200, 30));
    auto strip = [&](const NotchStrip& s, auto rect) {
      for (int i = 0; i < s.size(); ++i) f.insert("button" + s.at(i).id, rect(i));
    };
    strip(settings.headerButtons(), [](int i) { return QRectF(410 + i * 25, 10, 20, 20); });
    strip(settings.rightButtons(), [](int i) { return QRectF(600, 45 + i * 25, 20, 20); });
    strip(settings.bottomButtons(), [](int i) { return QRectF(210 + i * 45, 250, 40, 30); });
    editor.setFrames(f);
  }

  // No setPoint comes in between, so end has to find the target from the point it is given.
  void dragTo(const LayoutEditor::Item& item, QPointF at) {
    editor.setItem(item);
    editor.end(at);
  }
  static QPointF slotCentre(int i) { return {70.0 + (i % 4) * 110, 65.0 + (i / 4) * 60}; }
};

TEST_F(LayoutEditorTest, WidgetDrops) {
  const QPointF outside(700, 400);
  struct Case {
    const char* name;
    HW kind;
    // No value means the widget comes from the palette.
    std::optional<int> from;
    std::optional<int> to;  // slot centre, or outside
    QList<HW> board;
  };
  const QList<HW> start = settings.homeWidgets();
  // The starting board with a few slots replaced, so a case lists only what changes.
  auto with = [&](std::initializer_list<std::pair<int, HW>> changes) {
    QList<HW> out = start;
    for (auto [i, k] : changes) out[i] = k;
    return out;
  };
  // A kind that already has a slot is moved, not doubled, even if that slot is hidden: weather
  // sits in slot 9, so dropping it from the palette on slot 1 sends media to slot 9. Notes has no
  // slot yet and simply fills slot 7.
  const Case cases[] = {
      {"own slot", HW::pomodoro, 2, 2, start},
      {"slot 2 to 5 swaps", HW::pomodoro, 2, 5, with({{2, HW::toggles}, {5, HW::pomodoro}})},
      {"palette kind from a hidden slot swaps", HW::weather, {}, 1, with({{1, HW::weather}, {9, HW::media}})},
      {"palette kind onto the empty slot", HW::notes, {}, 7, with({{7, HW::notes}})},
      {"palette outside: nothing", HW::notes, {}, {}, start},
      {"slot outside: emptied", HW::media, 1, {}, with({{1, HW::none}})},
  };
  for (const Case& c : cases) {
    // Each case starts from the same board, as the one before may have changed it.
    settings.setHomeWidgets(start);
    dragTo(LayoutEditor::WidgetItem{c.kind, c.from}, c.to ? slotCentre(*c.to) : outside);
    EXPECT_EQ(settings.homeWidgets(), c.board) << c.name;
    EXPECT_FALSE(editor.item()) << c.name;
  }
  // Slot frames are not enlarged: a point just beside slot 0 is no target.
  editor.setItem(LayoutEditor::WidgetItem{HW::notes, {}});
  // Slot 0 spans x from 20 to 120 and the right edge no longer belongs to it: 120 misses, 119.5
  // hits.
  editor.setPoint({120, 65});
  EXPECT_FALSE(editor.target());
  editor.setPoint({119.5, 65});
  // A slot target carries header as its zone; the index is what tells slots apart.
  EXPECT_EQ(editor.target(), (Target{Target::Kind::slot, Zone::header, 0}));
  // A slot of a hidden row is never a target, though measured.
  settings.setHomeRows(1);
  editor.setPoint(slotCentre(5));
  EXPECT_FALSE(editor.target());
}

TEST_F(LayoutEditorTest, ClicksAndSelection) {
  // With slot 3 selected the palette widget goes there; the selection clears.
  editor.slotClicked(3);
  EXPECT_EQ(editor.selected(), 3);
  editor.tapped(HW::notes);
  EXPECT_EQ(settings.homeWidgets().at(3), HW::notes);
  EXPECT_FALSE(editor.selected());
  // Without a selection: the first empty shown slot.
  editor.tapped(HW::water);
  EXPECT_EQ(settings.homeWidgets().at(7), HW::water);
  // No empty shown slot: nothing (slot 8 is empty but hidden).
  QList<HW> full = settings.homeWidgets();
  full[8] = HW::none;
  settings.setHomeWidgets(full);
  editor.tapped(HW::colors);
  EXPECT_EQ(settings.homeWidgets(), full);
  // A slot click toggles; an empty slot can be selected.
  editor.slotClicked(8);
  EXPECT_EQ(editor.selected(), 8);
  editor.slotClicked(8);
  EXPECT_FALSE(editor.selected());

  // Cleared by a row change, a page change and the end of any drag.
  auto cleared = [&](const char* name, auto change) {
    // A click toggles, so this selects slot 1 only if the previous change really cleared the
    // selection.
    editor.slotClicked(1);
    change();
    EXPECT_FALSE(editor.selected()) << name;
  };
  cleared("rows", [&] { settings.setHomeRows(3); });
  cleared("page", [&] { nav.setPanel("media"); });
  nav.setPanel("home");
  // The point is outside the notch and the widget comes from the palette, so the board stays as it
  // is; the selection is cleared all the same.
  cleared("drag end", [&] { dragTo(LayoutEditor::WidgetItem{HW::notes, {}}, {900, 900}); });

  // Context menu: Remove empties a filled slot.
  editor.removeWidget(0);
  EXPECT_EQ(settings.homeWidgets().at(0), HW::none);
}

TEST_F(LayoutEditorTest, FullZonesChangeNothing) {
  // Fill each zone to its maximum, then bring one more from the bottom bar.
  NotchStrip header, right, bottom;
  // Six, five and nine buttons fill the header, right and bottom zones. None has the action of
  // extra, so dropping extra cannot turn into a replacement.
  for (int i = 0; i < 6; ++i) header << button(qPrintable(QString("h%1").arg(i)), "link", NotchAction::openURL(QString("u%1").arg(i)));
  for (int i = 0; i < 5; ++i) right << button(qPrintable(QString("r%1").arg(i)), "app", NotchAction::launchApp(QString("a%1").arg(i)));
  for (int i = 0; i < 9; ++i) bottom << button(qPrintable(QString("b%1").arg(i)), "app", NotchAction::launchApp(QString("b%1").arg(i)));
  const NotchButton extra = button("X", "timer", page("pomodoro"));
  struct Case {
    const char* name;
    Zone zone;
    QPointF at;
  };
  const Case cases[] = {{"seventh header", Zone::header, {450, 20}},
                        {"sixth right", Zone::right, {610, 90}},
                        {"tenth bottom", Zone::bottom, {300, 265}}};
  for (const Case& c : cases) {
    settings.setHeaderButtons(c.zone == Zone::header ? header : NotchStrip{});
    settings.setRightButtons(c.zone == Zone::right ? right : NotchStrip{extra});
    settings.setBottomButtons(c.zone == Zone::bottom ? bottom : NotchStrip{});
    if (c.zone == Zone::right) settings.setHeaderButtons({extra});
    // The extra button comes from the right strip, or from the header when the right strip is the
    // full one.
    const Zone from = c.zone == Zone::right ? Zone::header : Zone::right;
    // Each case has other strips, so their buttons must be measured again before a point is
    // judged.
    layOut();
    const NotchStrip before = editor.buttons(c.zone), beforeFrom = editor.buttons(from);
    editor.setItem(LayoutEditor::ButtonItem{extra, from});
    editor.setPoint(c.at);
    // A full zone still counts as the one under the pointer, so it can be named, but it offers no
    // insertion line.
    EXPECT_EQ(editor.overZone(), c.zone) << c.name;
    EXPECT_EQ(editor.fullZone(), c.zone) << c.name;
    EXPECT_EQ(editor.fullZoneName(), LayoutEditor::zoneName(c.zone)) << c.name;
    EXPECT_FALSE(editor.insertion(c.zone)) << c.name;
    // A drop on a full zone is not a drop outside the zones, which would remove the button from
    // the strip it came from.
    editor.end(c.at);
    EXPECT_EQ(editor.buttons(c.zone), before) << c.name;
    EXPECT_EQ(editor.buttons(from), beforeFrom) << c.name << ": the button stays";

    // A button of the full zone itself may be reordered.
    const NotchButton own = before.first();
    // Reordering adds nothing, so the limit does not apply. In the header, 450 lies past the
    // middles of the first two buttons, 420 and 445; that is index 2, which becomes 1 once the
    // button itself is taken out.
    editor.setItem(LayoutEditor::ButtonItem{own, c.zone});
    editor.setPoint(c.at);
    EXPECT_FALSE(editor.fullZone()) << c.name;
    editor.end(c.at);
    EXPECT_EQ(editor.buttons(c.zone).size(), before.size()) << c.name;
    EXPECT_NE(ids(editor.buttons(c.zone)).indexOf(own.id), 0) << c.name << ": moved";
  }
}

TEST_F(LayoutEditorTest, ButtonDropsAndTheirWrites) {
  // Writes in the order the settings see them.
  QStringList writes;
  QObject::connect(&settings, &AppSettings::headerButtonsChanged, [&] { writes << "header"; });
  QObject::connect(&settings, &AppSettings::rightButtonsChanged, [&] { writes << "right"; });
  QObject::connect(&settings, &AppSettings::bottomButtonsChanged, [&] { writes << "bottom"; });

  // Right to header, between H0 and H1: the right strip is written first.
  const NotchButton media = settings.rightButtons().first();
  // 430 lies between the middles of H0 and H1, 420 and 445, so the button lands between them.
  dragTo(LayoutEditor::ButtonItem{media, Zone::right}, {430, 20});
  // The source strip is written before the target. Between the two signals the button stands in
  // neither strip, instead of in both.
  EXPECT_EQ(writes, (QStringList{"right", "header"}));
  EXPECT_EQ(ids(settings.headerButtons()), (QStringList{"H0", "R0", "H1"}));
  EXPECT_EQ(ids(settings.rightButtons()), (QStringList{"R1", "R2"}));

  // A palette button whose action stands in the target zone replaces it; the
  // same action may stand in another zone.
  layOut();
  writes.clear();
  const NotchButton tasks = NotchButton::make("checklist", page("tasks"));
  // B0 holds the same action and gives way. The point is past the middles of both buttons, so the
  // new one goes to the end, after B1. A palette button has no source strip, hence the single
  // write.
  dragTo(LayoutEditor::ButtonItem{tasks, {}}, {300, 265});
  EXPECT_EQ(writes, QStringList{"bottom"});
  EXPECT_EQ(ids(settings.bottomButtons()), (QStringList{"B1", tasks.id}));
  layOut();
  const NotchButton tasks2 = NotchButton::make("checklist", page("tasks"));
  dragTo(LayoutEditor::ButtonItem{tasks2, {}}, {610, 130});
  EXPECT_EQ(ids(settings.rightButtons()), (QStringList{"R1", "R2", tasks2.id}));
  EXPECT_NE(tasks.id, tasks2.id);

  // Zone margins: 14 pt to the sides, 12 above and below. Beyond them a zone
  // button is removed, a palette button changes nothing.
  layOut();
  struct Edge {
    QPointF at;
    std::optional<Zone> zone;
  };
  // The header spans 400 to 500 across and 10 to 30 down. Enlarged, it starts at x = 386 and y =
  // -2, so 386.5 and -1.5 hit while 385.5 and -2.5 miss. Likewise the right zone ends at 620 + 14
  // = 634 and the bottom zone at 280 + 12 = 292.
  const Edge edges[] = {{{386.5, 20}, Zone::header}, {{385.5, 20}, {}},   {{450, -1.5}, Zone::header},
                        {{450, -2.5}, {}},           {{633.5, 90}, Zone::right}, {{634.5, 90}, {}},
                        {{300, 291.5}, Zone::bottom}, {{300, 292.5}, {}}};
  for (const Edge& e : edges) {
    editor.setItem(LayoutEditor::ButtonItem{tasks, Zone::bottom});
    editor.setPoint(e.at);
    EXPECT_EQ(editor.overZone(), e.zone) << e.at.x() << "," << e.at.y();
  }
  editor.setItem({});
  EXPECT_FALSE(editor.overZone()) << "only while a button is dragged";
  // The point below lies inside the header, so it is the kind of item that rules the zone out:
  // widgets never go into a strip.
  editor.setItem(LayoutEditor::WidgetItem{HW::notes, {}});
  editor.setPoint({450, 20});
  EXPECT_FALSE(editor.overZone());

  writes.clear();
  const NotchStrip header = settings.headerButtons();
  // x = 385 is one point beyond the header's margin. From the palette that means no write at all,
  // while the same point removes the zone's own button below.
  dragTo(LayoutEditor::ButtonItem{NotchButton::make("house", page("home")), {}}, {385, 20});
  EXPECT_TRUE(writes.isEmpty());
  // Index 1 is R0, which moved here from the right strip at the start of the test.
  dragTo(LayoutEditor::ButtonItem{header.at(1), Zone::header}, {385, 20});
  EXPECT_EQ(ids(settings.headerButtons()), (QStringList{"H0", "H1"}));

  // Context menu Remove, by identity.
  editor.removeButton("header", "H1");
  EXPECT_EQ(ids(settings.headerButtons()), QStringList{"H0"});
  // An unknown zone name is ignored; H0 is not searched for in the other strips.
  editor.removeButton("nowhere", "H0");
  EXPECT_EQ(ids(settings.headerButtons()), QStringList{"H0"});
}

TEST_F(LayoutEditorTest, InsertionIndexAndLine) {
  const NotchButton fresh = NotchButton::make("house", page("home"));
  struct Case {
    const char* name;
    QPointF at;
    Zone zone;
    int index;
    // Distance from the start of the zone to the leading edge of the button that would come next,
    // or to the trailing edge of the last one, divided by 0.7. Between H0 and H1 that is (435 -
    // 400) / 0.7 = 50; at the end of the right column it is (115 - 40) / 0.7.
    double line;
  };
  // Header buttons at 410 and 435 (20 wide), the zone from 400: edges over 0.7.
  const Case cases[] = {
      {"header front", {405, 20}, Zone::header, 0, 10 / 0.7},
      {"header between", {425, 20}, Zone::header, 1, 35 / 0.7},
      {"header end", {490, 20}, Zone::header, 2, 55 / 0.7},
      {"right: by y", {610, 60}, Zone::right, 1, 30 / 0.7},
      {"right end", {610, 140}, Zone::right, 3, 75 / 0.7},
      {"bottom middle", {255, 265}, Zone::bottom, 1, 55 / 0.7},
  };
  for (const Case& c : cases) {
    editor.setItem(LayoutEditor::ButtonItem{fresh, {}});
    editor.setPoint(c.at);
    EXPECT_EQ(editor.target(), (Target{Target::Kind::zone, c.zone, c.index})) << c.name;
    ASSERT_TRUE(editor.insertion(c.zone)) << c.name;
    EXPECT_NEAR(*editor.insertion(c.zone), c.line, 1e-9) << c.name;
    // One line at most is on show, in the zone under the pointer, and lines must agree with
    // insertion about which zone that is.
    for (Zone other : LayoutEditor::kZones) {
      if (other == c.zone) continue;
      EXPECT_FALSE(editor.insertion(other)) << c.name;
    }
    EXPECT_EQ(editor.lines().keys(), QStringList{LayoutEditor::zoneName(c.zone)}) << c.name;
  }

  // The dragged button counts where it stands; the placing rule corrects.
  const NotchButton h0 = settings.headerButtons().first();
  // The point is past both buttons, which gives index 2. Taking H0 out moves that to 1, so H0 ends
  // up behind H1.
  dragTo(LayoutEditor::ButtonItem{h0, Zone::header}, {490, 20});
  EXPECT_EQ(ids(settings.headerButtons()), (QStringList{"H1", "H0"}));

  // Unmeasured buttons count for nothing; without any, the middle (or the
  // top of the column).
  LayoutEditor::Frames f = editor.frames();
  // keys returns a list of its own, so entries can be removed from f inside the loop.
  for (const QString& k : f.keys())
    if (k.startsWith("button")) f.remove(k);
  editor.setFrames(f);
  editor.setItem(LayoutEditor::ButtonItem{fresh, {}});
  editor.setPoint({490, 20});
  EXPECT_EQ(editor.target(), (Target{Target::Kind::zone, Zone::header, 0}));
  // The header is 100 wide, so its middle is 50. The index is 0 although the point is near the
  // right end, because there is no measured button to count.
  EXPECT_NEAR(*editor.insertion(Zone::header), 50 / 0.7, 1e-9);
  editor.setPoint({610, 130});
  EXPECT_EQ(*editor.insertion(Zone::right), 0);
  // An unmeasured zone is never a target.
  f.remove("bottom");
  editor.setFrames(f);
  editor.setPoint({300, 265});
  EXPECT_FALSE(editor.target());
}

TEST_F(LayoutEditorTest, PartRules) {
  nav.setPanel("screentime");
  LayoutEditor::Frames f = editor.frames();
  f.insert("parttoday", QRectF(20, 40, 100, 150));
  f.insert("partcategories", QRectF(140, 40, 100, 150));
  f.insert("partapps", QRectF(260, 40, 100, 150));
  editor.setFrames(f);
  // Looks the part up in the panel's own list, hidden ones included, since a part can be dragged
  // in from the palette as well. An unknown id gives a default item.
  const auto part = [](const char* id) {
    for (const PanelPart& p : PanelParts::parts("screentime"))
      if (p.id == id) return LayoutEditor::PartItem{p};
    return LayoutEditor::PartItem{};
  };
  // The apps part ends at x = 360, so 362 still hits it within the margin, while 400 is past it
  // but inside the notch and therefore on the page itself. The last point is outside the notch.
  const QPointF onToday(70, 100), onApps(362, 100) /* within the 5 pt margin */, onPage(400, 100), off(700, 400);
  struct Case {
    const char* name;
    QStringList stored;
    const char* part;
    QPointF at;
    QStringList after;
  };
  const QStringList all{"today", "categories", "apps"};
  // The outcome depends on whether the part is shown and where it lands. Two shown parts trade
  // places and the one between them does not shift; a hidden part goes in before the part it is
  // dropped on. The last shown part cannot be dragged off, so these drops never empty a page.
  const Case cases[] = {
      {"shown onto shown swaps", all, "apps", onToday, {"apps", "categories", "today"}},
      {"shown onto the page stays", all, "apps", onPage, all},
      {"shown off the page hides", all, "categories", off, {"today", "apps"}},
      {"last shown stays", {"today"}, "today", off, {"today"}},
      {"hidden onto shown inserts", {"today", "apps"}, "categories", onApps, {"today", "categories", "apps"}},
      {"hidden onto the page appends", {"apps"}, "today", onPage, {"apps", "today"}},
      {"hidden off the page: nothing", {"apps"}, "today", off, {"apps"}},
  };
  for (const Case& c : cases) {
    settings.setPanelParts({{"screentime", c.stored}});
    dragTo(part(c.part), c.at);
    EXPECT_EQ(settings.panelParts().value("screentime"), c.after) << c.name;
  }

  // A required part never hides, by drop, click or menu.
  nav.setPanel("media");
  settings.setMediaStyle(MediaStyle::classic);
  // The player is the required part of this style, so only the cover can be hidden.
  EXPECT_EQ(editor.hideable(), QStringList{"cover"});
  editor.toggle("player");
  EXPECT_EQ(editor.order(), (QStringList{"cover", "player"}));
  editor.toggle("cover");
  EXPECT_EQ(editor.order(), QStringList{"player"});
  // A part shown again goes to the end and does not return to its old place, so the order is now
  // the reverse of the initial one.
  editor.toggle("cover");
  EXPECT_EQ(editor.order(), (QStringList{"player", "cover"}));
  editor.toggle("nonsense");
  EXPECT_EQ(editor.order(), (QStringList{"player", "cover"}));

  // Coverless styles have no movable parts.
  settings.setMediaStyle(MediaStyle::wave);
  EXPECT_TRUE(editor.movable().isEmpty());
  EXPECT_FALSE(editor.showsPartPalette());
  EXPECT_EQ(editor.help(), "Nothing to move inside this tab, its options are below. Click another tab to set it up.");
  EXPECT_FALSE(editor.carried({{"part", "cover"}}));
}

TEST_F(LayoutEditorTest, PartTargetsAndHandles) {
  nav.setPanel("stats");
  LayoutEditor::Frames f = editor.frames();
  // The notch starts at (10, 30) here instead of (0, 0), so handles relative to it differ from the
  // raw frames.
  f["notch"] = QRectF(10, 30, 644, 300);
  f.insert("partcpu", QRectF(40, 80, 100, 100));
  f.insert("partgpu", QRectF(150, 80, 100, 100));
  editor.setFrames(f);
  editor.setItem(LayoutEditor::PartItem{PanelParts::parts("stats").at(0)});
  struct Case {
    QPointF at;
    std::optional<Target> target;
  };
  // The cpu part starts at (40, 80) and its margins are 5 across and 3 down, so 35.5 and 77.5 hit
  // it. 34.5 misses but is inside the notch, which gives a part target without an index: the page.
  // x = 5 is left of the notch and gives no target.
  const Case cases[] = {
      {{35.5, 100}, Target{Target::Kind::part, Zone::header, 0}},
      {{90, 77.5}, Target{Target::Kind::part, Zone::header, 0}},
      {{34.5, 100}, Target{Target::Kind::part, Zone::header, std::nullopt}},
      {{200, 130}, Target{Target::Kind::part, Zone::header, 1}},
      {{5, 100}, std::nullopt},
  };
  for (const Case& c : cases) {
    editor.setPoint(c.at);
    EXPECT_EQ(editor.target(), c.target) << c.at.x() << "," << c.at.y();
  }
  // The lit handle is the target's, never the dragged part's own.
  editor.setPoint({200, 130});
  EXPECT_EQ(editor.litPart(), "gpu");
  editor.setPoint({90, 130});
  EXPECT_EQ(editor.litPart(), "");
  EXPECT_EQ(editor.dragged(), "cpu");

  // Handles: the part frames enlarged 5 and 3, in the container's own
  // coordinates; exact on the tasks page; unmeasured parts have none.
  const QVariantMap h = editor.handles();
  EXPECT_EQ(h.keys(), (QStringList{"cpu", "gpu"}));
  EXPECT_EQ(h.value("cpu").toMap().value("x").toDouble(), 25);
  EXPECT_EQ(h.value("cpu").toMap().value("y").toDouble(), 47);
  EXPECT_EQ(h.value("cpu").toMap().value("width").toDouble(), 110);
  EXPECT_EQ(h.value("cpu").toMap().value("height").toDouble(), 106);
  editor.setItem({});
  nav.setPanel("tasks");
  f.insert("partAll", QRectF(40, 80, 100, 100));
  editor.setFrames(f);
  const QVariantMap t = editor.handles().value("All").toMap();
  // 40 less the notch's 10, with no margin added on this page.
  EXPECT_EQ(t.value("x").toDouble(), 30);
  EXPECT_EQ(t.value("width").toDouble(), 100);
}

TEST_F(LayoutEditorTest, ShowSwitchesPages) {
  editor.slotClicked(2);
  editor.show(page("tasks"));
  EXPECT_EQ(nav.panel(), "tasks");
  EXPECT_EQ(editor.panel(), "tasks");
  EXPECT_FALSE(editor.selected());
  // Neither call changes the page: an app launch opens no panel, and snap is turned down although
  // its action is an openView like the others.
  editor.show(NotchAction::launchApp("org.example.App"));
  editor.show(page("snap"));
  EXPECT_EQ(nav.panel(), "tasks");
  // From QML, by the action's JSON form.
  editor.show(page("notes").toJson().toVariantMap());
  EXPECT_EQ(nav.panel(), "notes");
}

TEST_F(LayoutEditorTest, SizesTextsAndPalettes) {
  struct Case {
    const char* panel;
    int rows;
    QSizeF board;
    double container;
  };
  // The container heights follow one rule, 0.7 × (board height + 32) + 22. One row gives 0.7 × 212
  // + 22 = 170.4, and a board of height 0 still leaves 0.7 × 32 + 22.
  const Case cases[] = {{"home", 1, {920, 180}, 170.4},  {"home", 2, {920, 292}, 248.8},
                        {"home", 3, {920, 405}, 327.9},  {"tasks", 2, {920, 436}, 0.7 * 468 + 22},
                        {"media", 2, {920, 292}, 248.8}, {"snap", 2, {0, 0}, 0.7 * 32 + 22}};
  for (const Case& c : cases) {
    nav.setPanel(c.panel);
    settings.setHomeRows(c.rows);
    EXPECT_EQ(editor.board(), c.board) << c.panel << c.rows;
    EXPECT_NEAR(editor.containerHeight(), c.container, 1e-9) << c.panel << c.rows;
  }
  // Sixty per button plus 18, with three buttons as the minimum: 4 gives 258 and 9 gives 558,
  // while 0 and 2 get the 198 of three.
  for (auto [n, width] : {std::pair{0, 198.0}, {2, 198.0}, {3, 198.0}, {4, 258.0}, {9, 558.0}})
    EXPECT_EQ(LayoutEditor::barWidth(n), width) << n;

  // Help line and palettes per page.
  const QString help = "Drag anything on the notch to move it, or drag it off to remove it. Click a tab to set it up.";
  const QString fixed = "Nothing to move inside this tab, its options are below. Click another tab to set it up.";
  struct Page {
    const char* panel;
    QString help;
    bool parts;
  };
  // The help line and the palette are decided separately: translate and notes have something to
  // move, yet show no part palette.
  const Page pages[] = {{"home", help, false}, {"screentime", help, true}, {"translate", help, false},
                        {"tray", fixed, false}, {"clipboard", fixed, false}, {"notes", help, false}};
  for (const Page& p : pages) {
    nav.setPanel(p.panel);
    EXPECT_EQ(editor.help(), p.help) << p.panel;
    EXPECT_EQ(editor.showsPartPalette(), p.parts) << p.panel;
  }
  nav.setPanel("translate");
  EXPECT_EQ(editor.partPalette().size(), 2) << "required parts are listed too";

  // The widget palette never offers the empty kind; used kinds are those shown.
  nav.setPanel("home");
  // With one row only the first four slots count as used; the widgets stored in the hidden rows do
  // not.
  settings.setHomeRows(1);
  QStringList kinds;
  for (const QVariant& v : editor.widgetPalette()) kinds << v.toMap().value("kind").toString();
  EXPECT_FALSE(kinds.contains("none"));
  EXPECT_EQ(kinds.first(), "events");
  EXPECT_EQ(editor.usedWidgets(), (QStringList{"events", "media", "pomodoro", "tasks"}));

  // A button chip is used while any strip holds its action, whatever its id
  // or symbol.
  const QList<NotchButton>& catalog = NotchButton::catalog();
  // usedButtons holds positions in the catalogue, so the action is looked up there first. One that
  // is missing is reported as a failure, because a plain false would let the negative checks pass
  // for the wrong reason.
  auto used = [&](const NotchAction& a) {
    for (int i = 0; i < catalog.size(); ++i)
      if (catalog.at(i).action == a) return editor.usedButtons().contains(i);
    ADD_FAILURE() << "not in the catalogue";
    return false;
  };
  EXPECT_TRUE(used(page("tasks")));
  EXPECT_TRUE(used(plain(NotchAction::Kind::togglePin)));
  EXPECT_FALSE(used(page("tray")));
  // This replaces the whole bottom strip. B0 was the only button for tasks, so that chip becomes
  // free while tray is taken, despite the new id and symbol.
  settings.setBottomButtons({button("Z", "star", page("tray"))});
  EXPECT_TRUE(used(page("tray")));
  EXPECT_FALSE(used(page("tasks")));

  // Bottom labels: page titles, else fixed English words.
  EXPECT_EQ(LayoutEditor::bottomLabel(page("tasks")), "Tasks");
  EXPECT_EQ(LayoutEditor::bottomLabel(NotchAction::launchApp("x")), "App");
  EXPECT_EQ(LayoutEditor::bottomLabel(plain(NotchAction::Kind::lockKeyboard)), "Lock");
  EXPECT_EQ(LayoutEditor::bottomLabel(plain(NotchAction::Kind::none)), "");
  // The label must stay English in another language. The standard store outlives this test, so the
  // language is set back afterwards.
  UserDefaults::standard().setValue("pebra.lang", "vi");
  EXPECT_EQ(LayoutEditor::bottomLabel(plain(NotchAction::Kind::togglePin)), "Pin");
  UserDefaults::standard().setValue("pebra.lang", "en");
}

TEST_F(LayoutEditorTest, CarriedItemsDraggedKeysAndHover) {
  struct Case {
    const char* name;
    // The description of the dragged thing as it arrives from outside: a from of -1 means the
    // palette, and a zone goes with the id of a button in it.
    QVariantMap carried;
    QString dragged;
  };
  const Case cases[] = {
      {"slot widget", {{"widget", "media"}, {"from", 1}}, "slot1"},
      {"palette widget", {{"widget", "notes"}, {"from", -1}}, ""},
      {"zone button", {{"zone", "right"}, {"button", "R1"}}, "R1"},
      {"palette button", {{"palette", 0}}, ""},
  };
  for (const Case& c : cases) {
    editor.drag(c.carried, {1, 1});
    ASSERT_TRUE(editor.item()) << c.name;
    EXPECT_EQ(editor.dragged(), c.dragged) << c.name;
    EXPECT_EQ(editor.point(), QPointF(1, 1)) << c.name;
    // Dropped outside, the first case also empties slot 1 and the third removes R1 from the right
    // strip, so neither could be carried again later in this test.
    editor.end({900, 900});
  }
  // Nothing is carried by unknown names.
  for (const QVariantMap& bad : {QVariantMap{{"widget", "nope"}}, QVariantMap{{"zone", "left"}, {"button", "R1"}},
                                 QVariantMap{{"zone", "right"}, {"button", "H0"}}, QVariantMap{{"palette", 99}},
                                 QVariantMap{}}) {
    // Zone and button have to match: H0 exists, but in the header, so asking the right strip for
    // it carries nothing. A palette index past the end of the catalogue is refused as well.
    editor.drag(bad, {1, 1});
    EXPECT_FALSE(editor.item());
  }
  // A palette drag keeps one new identity through its changes.
  editor.drag({{"palette", 0}}, {1, 1});
  const QString id = std::get<LayoutEditor::ButtonItem>(*editor.item()).button.id;
  // The same map at another point stands for a pointer move. The button made by the first call has
  // to be kept, as making it anew would change its id in the middle of the drag.
  editor.drag({{"palette", 0}}, {2, 2});
  EXPECT_EQ(std::get<LayoutEditor::ButtonItem>(*editor.item()).button.id, id);
  EXPECT_EQ(editor.ghost().value("kind"), "tag");
  editor.end({900, 900});
  EXPECT_TRUE(editor.ghost().isEmpty());
  EXPECT_EQ(editor.point(), QPointF(900, 900)) << "kept between drags";

  // A late exit never clears a neighbour.
  editor.hover("slot1", true);
  editor.hover("slot2", true);
  // The pointer can enter slot2 before the exit from slot1 is reported. An exit therefore counts
  // only if it names the item hovered now; otherwise slot2 would lose its highlight.
  editor.hover("slot1", false);
  EXPECT_EQ(editor.hovered(), "slot2");
  editor.hover("slot2", false);
  EXPECT_EQ(editor.hovered(), "");
}

}  // namespace
}  // namespace pebra
