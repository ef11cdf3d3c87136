/*
 * Drives the Layout tab's editor in a real settings window and checks its measured frames, its
 * palettes per page and the effect of mouse input. SetUp puts the stored layout into a known
 * state, gives the controller panel sources, opens the home page and waits for the slots to be
 * measured, and the tests start from there. Changes go in through settings, navigation or
 * simulated mouse events; results are read from the item tree, the editor's frames or the
 * settings. Effects that may arrive later are polled with a time limit.
 */
#include <QSignalSpy>
#include <QQuickItem>
#include <QTest>

#include "SettingsWindowSupport.h"
#include "notch/surface/NotchShapeItem.h"
#include "settings/LayoutEditor.h"
#include "settings/SettingsNav.h"

namespace pebra {
namespace {

using test::kPatienceMs;

// The Layout tab's editor as the settings window builds it.
class LayoutEditorViewTest : public test::SettingsWindowFixture {
 protected:
  void SetUp() override {
    SettingsWindowFixture::SetUp();
    // The editor shows only with the application's managers.
    before = controller().sources;
    // An engaged optional counts as having managers even though the PanelSources inside is
    // default-built. It is set before open() so that the window finds it when it builds the
    // editor.
    controller().sources = PanelSources();
    settings().setHomeRows(2);
    settings().setHomeWidgets(homeWidget::defaults());
    settings().setHeaderButtons(defaultHeader());
    settings().setRightButtons(defaultRight());
    settings().setBottomButtons(defaultBottom());
    settings().setPanelParts({});
    settings().setMediaStyle(MediaStyle::classic);
    ASSERT_TRUE(open(QStringLiteral("home"), SettingsTab::home));
    view = waitFor("layoutEditor");
    ASSERT_TRUE(view);
    editor = view->property("editor").value<LayoutEditor*>();
    ASSERT_TRUE(editor);
    // Frames exist only after layout. With two of the board's three rows displayed, slot7 is the
    // last slot, so its frame shows that both rows were measured.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->frames().contains("slot7"); }, kPatienceMs));
  }

  bool frameHeight(const char* key, double height) {
    // The tolerance absorbs rounding in the scaled doubles. A key without a frame yields a default
    // value of height 0, so the wait simply goes on.
    return QTest::qWaitFor([&] { return std::abs(editor->frames().value(key).height() - height) < 0.05; },
                           kPatienceMs);
  }
  NotchShapeItem* outline() const {
    for (QObject* o : test::objectsUnder(view))
      if (auto* s = qobject_cast<NotchShapeItem*>(o)) return s;
    return nullptr;
  }
  // False both for an item that does not exist and for a hidden one, so a test need not know which
  // way a page drops it.
  bool shown(const QString& name) const {
    QQuickItem* item = find(name);
    return item && item->isVisible();
  }
  void drag(QPointF from, QPointF to) {
    QQuickWindow* w = view->window();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    // Small steps with pauses let the drag be recognised and followed. The step at i = 12 lands
    // exactly on the target: from x = 0 to 120 the moves fall at 10, 20 and so on up to 120.
    for (int i = 1; i <= 12; ++i) {
      QTest::mouseMove(w, (from + (to - from) * i / 12.0).toPoint());
      QTest::qWait(10);
    }
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to.toPoint());
  }
  static QPointF centre(QQuickItem* item) { return item->mapToScene({item->width() / 2, item->height() / 2}); }

  void TearDown() override {
    SettingsWindowFixture::TearDown();
    // Put back once the window's own teardown is done, so that the next test finds the controller
    // as this one did.
    controller().sources = before;
  }

  std::optional<PanelSources> before;
  QQuickItem* view = nullptr;
  LayoutEditor* editor = nullptr;
};

TEST_F(LayoutEditorViewTest, MiniatureSizesAreTheDisplayedOnes) {
  // The container: 0.7 × (board + 32) + 22.
  settings().setHomeRows(1);
  // One row makes a board of 180, and 0.7 × (180 + 32) + 22 = 170.4. Three rows make 405, and 0.7
  // × (405 + 32) + 22 = 327.9.
  EXPECT_TRUE(frameHeight("notch", 170.4));
  settings().setHomeRows(3);
  EXPECT_TRUE(frameHeight("notch", 327.9));

  // Frames are measured as drawn, at 0.7.
  QQuickItem* slot0 = find("slot0");
  ASSERT_TRUE(slot0);
  EXPECT_NEAR(editor->frames().value("slot0").width(), slot0->width() * 0.7, 0.01);
  EXPECT_NEAR(editor->frames().value("slot0").height(), 94 * 0.7, 0.01);

  // The tab bar: as wide for two buttons as for three, 558 for nine.
  NotchShapeItem* shape = outline();
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->barWidth(), 558);
  settings().setBottomButtons(defaultBottom().mid(0, 2));
  // Both widths fit 60 per button plus 18: 9 × 60 + 18 = 558 and 3 × 60 + 18 = 198. Two buttons
  // are therefore given the width of three.
  EXPECT_EQ(shape->barWidth(), 198);
}

TEST_F(LayoutEditorViewTest, HelpAndPalettesPerPage) {
  const QString help = "Drag anything on the notch to move it, or drag it off to remove it. Click a tab to set it up.";
  const QString fixed = "Nothing to move inside this tab, its options are below. Click another tab to set it up.";
  struct Case {
    const char* panel;
    QString help;
    bool widgets, parts;
  };
  const Case cases[] = {{"home", help, true, false},
                        {"screentime", help, false, true},
                        {"translate", help, false, false},
                        {"tray", fixed, false, false}};
  for (const Case& c : cases) {
    controller().nav().setPanel(c.panel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("layoutHelp")->property("text").toString() == c.help; }, kPatienceMs))
        << c.panel;
    EXPECT_EQ(shown("chip.widget.weather"), c.widgets) << c.panel;
    EXPECT_EQ(shown("chip.button.0"), c.widgets) << c.panel;
    EXPECT_EQ(shown("chip.part.today"), c.parts) << c.panel;
  }

  // Widget chips dim while their kind is shown.
  controller().nav().setPanel("home");
  QQuickItem* events = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (events = find("chip.widget.events")) && events->isVisible(); }, kPatienceMs));
  // The default board holds events but not weather, which gives one dimmed chip and one at full
  // strength.
  EXPECT_DOUBLE_EQ(events->opacity(), 0.45);
  EXPECT_DOUBLE_EQ(find("chip.widget.weather")->opacity(), 1.0);
  EXPECT_FALSE(find("chip.widget.none"));
}

TEST_F(LayoutEditorViewTest, DragAChipIntoASlotAndClickATab) {
  QQuickItem* chip = find("chip.widget.weather");
  QQuickItem* slot3 = find("slot3");
  ASSERT_TRUE(chip && slot3);
  ASSERT_TRUE(test::scrollIntoView(chip));
  // centre() reads positions at the moment of the call, so scrolling has to settle before the end
  // points of the drag are computed.
  ASSERT_TRUE(test::waitUntilStill(view->window()->contentItem()));
  drag(centre(chip), centre(slot3));
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings().homeWidgets().at(3) == HomeWidget::weather; }, kPatienceMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->dragging(); }, kPatienceMs));

  // A bottom tab that opens the tasks page switches the editor there.
  QQuickItem* tab = nullptr;
  const QString tasksId = settings().bottomButtons().at(4).id;
  // The tab is recognised by the id in its button map, the same id that the stored list holds.
  for (QObject* o : test::objectsUnder(view))
    if (o->property("button").toMap().value("id") == tasksId) tab = qobject_cast<QQuickItem*>(o);
  ASSERT_TRUE(tab);
  ASSERT_TRUE(test::scrollIntoView(tab));
  click(tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return controller().nav().panel() == "tasks"; }, kPatienceMs));
}

}  // namespace
}  // namespace pebra
