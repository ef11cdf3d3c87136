// The button strips: tab labels, selection in the tab bar and the right
// strip, the looks, and the strips as QML views (offscreen) with the drop's
// flowing state and screenshots.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include "notch/NotchController.h"
#include "notch/strips/FlowingDrop.h"
#include "notch/strips/NotchButton.h"
#include "notch/strips/StripDrop.h"
#include "notch/strips/Strips.h"
#include "platform/AppLauncher.h"
#include "support/FakeLauncher.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"

using pebra::NotchAction;
using pebra::NotchButton;
using pebra::NotchStrip;
using pebra::Strips;
using pebra::test::kPatienceMs;

namespace {

NotchButton button(const QString& symbol, const NotchAction& action) { return NotchButton::make(symbol, action); }

// Gives a strip in the form QML receives it: a list of variant maps built from each button's JSON.
// load() hands this form to the scene, and the selection test uses it for the overloads that take
// a variant list. An empty strip gives an empty list.
QVariantList plain(const NotchStrip& strip) {
  QVariantList out;
  for (const NotchButton& b : strip) out << b.toJson().toVariantMap();
  return out;
}

}  // namespace

TEST(Strips, TabLabelsByAction) {
  struct Case {
    NotchAction action;
    QString label;
  };
  // Covers three ways to a label: page ids with a name of their own ("tray" is "Shelf"), other ids
  // with each word capitalised and its remaining letters lowered ("my NOTES page" becomes "My
  // Notes Page"), and fixed words for the other kinds. A launch reads "App" whatever its id, even
  // an empty one, and a default-constructed action has no label.
  const Case cases[] = {
      {NotchAction::openView("home"), "Home"},
      {NotchAction::openView("tray"), "Shelf"},
      {NotchAction::openView("stats"), "System"},
      {NotchAction::openView("screentime"), "Screen Time"},
      {NotchAction::openView("weather"), "Weather"},          // not a panel id: capitalised
      {NotchAction::openView("my NOTES page"), "My Notes Page"},
      {NotchAction::launchApp("org.example.Editor"), "App"},
      {NotchAction::launchApp(""), "App"},
      {NotchAction::openURL("https://example.com"), "Link"},
      {NotchAction::make(NotchAction::Kind::openSettings), "Settings"},
      {NotchAction::make(NotchAction::Kind::refreshNowPlaying), "Refresh"},
      {NotchAction::make(NotchAction::Kind::toggleWaveform), "Wave"},
      {NotchAction::make(NotchAction::Kind::togglePin), "Pin"},
      {NotchAction::make(NotchAction::Kind::lockKeyboard), "Lock"},
      {NotchAction(), ""},
  };
  // The keys of the action's JSON go into the failure message, since the label alone would not
  // tell which row failed.
  for (const Case& c : cases) EXPECT_EQ(Strips::tabLabel(c.action), c.label) << c.action.toJson().keys().join(",").toStdString();

  // The plain form QML hands over gives the same; junk gives nothing.
  EXPECT_EQ(Strips::tabLabel(QVariant(button("house", NotchAction::openView("home")).toJson().toVariantMap())), "Home");
  // Here the map is a bare action, with its payload under "_0", where the line above passed a
  // whole button. tabLabel() has to take both shapes.
  EXPECT_EQ(Strips::tabLabel(QVariant(QVariantMap{{"openURL", QVariantMap{{"_0", "x"}}}})), "Link");
  EXPECT_EQ(Strips::tabLabel(QVariant(QStringLiteral("junk"))), "");
}

TEST(Strips, SelectionFirstMatchInTheTabBarEveryMatchInTheStrip) {
  // Index 0 launches something whose id is "media", while 1 and 3 open the page of that name. The
  // launch comes first on purpose: a search that compared payloads alone would stop at 0.
  const NotchStrip strip = {button("music.note", NotchAction::launchApp("media")),
                            button("music.note", NotchAction::openView("media")),
                            button("house", NotchAction::openView("home")),
                            button("list.bullet", NotchAction::openView("media")),
                            button("pin", NotchAction::make(NotchAction::Kind::togglePin))};
  // Index 0 is passed over because it launches, 1 is the first button that opens the page, and the
  // duplicate at 3 is not reached.
  EXPECT_EQ(Strips::selectedIndex(strip, "media"), 1);
  EXPECT_EQ(Strips::selectedIndex(strip, "home"), 2);
  EXPECT_EQ(Strips::selectedIndex(strip, "stats"), std::nullopt);
  EXPECT_EQ(Strips::selectedIndex(NotchStrip{}, "home"), std::nullopt);
  // For the variant list the result is a plain number, with -1 for no match, where the typed
  // overload returns an empty optional.
  EXPECT_EQ(Strips::selectedIndex(plain(strip), "media"), 1);
  EXPECT_EQ(Strips::selectedIndex(plain(strip), "stats"), -1);

  QList<bool> selected;
  // opens() judges one button without regard to its neighbours, so both page buttons, 1 and 3,
  // come out selected here although the tab bar picks only 1.
  for (const QVariant& b : plain(strip)) selected << Strips::opens(b, "media");
  EXPECT_EQ(selected, (QList<bool>{false, true, false, true, false}));
  // A launch whose payload equals the page id is not a page button.
  EXPECT_FALSE(Strips::opens(NotchAction::launchApp("media"), "media"));
}

TEST(Strips, Looks) {
  // With the flag set the symbol takes 0.46 of the button's size, so 26 gives 11.96. Without it a
  // size of 20 gives 12.
  EXPECT_DOUBLE_EQ(Strips::iconSymbolSize(26, true), 26 * 0.46);
  EXPECT_DOUBLE_EQ(Strips::iconSymbolSize(20, false), 12);
  // White in both lines: once the first flag is set, the second makes no difference.
  EXPECT_EQ(Strips::iconColor(true, true), QColor(Qt::white));
  EXPECT_EQ(Strips::iconColor(true, false), QColor(Qt::white));
  // QColor keeps its channels as integers, so a fraction such as 0.78 comes back slightly rounded
  // and needs a tolerance. Full alpha comes back as exactly 1.
  EXPECT_NEAR(Strips::iconColor(false, true).redF(), 0.78, 1e-3);
  EXPECT_NEAR(Strips::iconColor(false, false).greenF(), 0.5, 1e-3);
  EXPECT_DOUBLE_EQ(Strips::iconColor(false, false).alphaF(), 1);
  EXPECT_DOUBLE_EQ(Strips::circleFillOpacity(true), 0.22);
  EXPECT_DOUBLE_EQ(Strips::circleFillOpacity(false), 0.13);

  // Tab icon: black only for a selected face without plainIcon.
  EXPECT_EQ(Strips::tabIconColor(true, false, false), QColor(Qt::black));
  // Same selected tab as above but with plainIcon, which takes it from black to the look of an
  // unselected one: 0.55 alpha, or 0.9 when the second flag is set too.
  EXPECT_NEAR(Strips::tabIconColor(true, false, true).alphaF(), 0.55, 1e-3);
  EXPECT_NEAR(Strips::tabIconColor(true, true, true).alphaF(), 0.9, 1e-3);
  EXPECT_NEAR(Strips::tabIconColor(false, true, false).alphaF(), 0.9, 1e-3);
  EXPECT_DOUBLE_EQ(Strips::tabLabelOpacity(true, false), 1);
  EXPECT_DOUBLE_EQ(Strips::tabLabelOpacity(false, true), 0.9);
  EXPECT_DOUBLE_EQ(Strips::tabLabelOpacity(false, false), 0.55);

  // Each tab is 58 wide, neighbours are 2 apart, and 20 is added once for the row. Four tabs give
  // 232 + 6 + 20 = 258.
  EXPECT_DOUBLE_EQ(Strips::rowWidth(4), 58 * 4 + 2 * 3 + 20);
  // A single tab has no gap beside it: 58 + 20.
  EXPECT_DOUBLE_EQ(Strips::rowWidth(1), 78);
}

// ---- The views -------------------------------------------------------------

class StripViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // The raw pointer is taken before the move, because the unique_ptr is null afterwards.
    // Ownership goes to install(), and launcher_ only borrows the fake to read what was launched.
    auto launcher = std::make_unique<pebra::test::FakeLauncher>();
    launcher_ = launcher.get();
    pebra::platform::Launcher::install(std::move(launcher));

    // A fatal failure in SetUp() keeps the test body from running, so no test starts without its
    // scene file.
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("Scene.qml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bottom row takes its implicit size, so its measured width and height are its own and not
    // set by the scene. Header buttons get an objectName made from their symbol, which is how
    // named() finds them, and the scene itself binds their selected state to the active page.
    f.write(R"(
import QtQuick
import Pebra.Notch.Strips
Rectangle {
    id: scene
    color: "black"
    width: 440
    height: 250
    property QtObject controller
    property var bottomStrip: []
    property var rightStrip: []
    property var headerStrip: []
    Row {
        x: 20; y: 20; spacing: 8
        Repeater {
            model: scene.headerStrip
            delegate: NotchIconButton {
                required property var modelData
                objectName: "header" + modelData.symbol
                button: modelData
                size: 26; circle: true; showTooltip: true
                selected: Strips.opens(modelData, scene.controller.activeView)
                controller: scene.controller
            }
        }
    }
    RightStrip {
        objectName: "rightStrip"
        x: 400; y: 10; width: 30; height: 160
        controller: scene.controller
        buttons: scene.rightStrip
    }
    BottomRow {
        objectName: "bottomRow"
        x: 20; y: 180
        width: implicitWidth; height: implicitHeight
        controller: scene.controller
        buttons: scene.bottomStrip
    }
}
)");
    // Closing flushes the buffered text to disk, which must happen before load() has the view read
    // the file.
    f.close();
  }

  // The installed launcher is shared by the whole process, so it is reset after each test to keep
  // the fake from reaching the next one.
  void TearDown() override { pebra::platform::Launcher::reset(); }

  // Shows the scene with the given strips and fills row, strip and drop. Set the controller's
  // active page before calling this if the drop should start at rest on it: a change made
  // afterwards counts as a movement.
  void load(const NotchStrip& bottom, const NotchStrip& right, const NotchStrip& header = {}) {
    // Initial properties have to be set before setSource(), which creates the scene; the bindings
    // then see the controller and the strips from their first evaluation.
    view.setInitialProperties({{"controller", QVariant::fromValue<QObject*>(&controller)},
                               {"bottomStrip", plain(bottom)},
                               {"rightStrip", plain(right)},
                               {"headerStrip", plain(header)}});
    view.setSource(QUrl::fromLocalFile(dir.filePath("Scene.qml")));
    ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
    view.show();
    // Rendering and mouse input need a window that is really on screen, so nothing goes on until
    // it is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kPatienceMs));
    row = view.rootObject()->findChild<QQuickItem*>("bottomRow");
    strip = view.rootObject()->findChild<QQuickItem*>("rightStrip");
    ASSERT_TRUE(row && strip);
    // The drop is a C++ type inside the bottom row, so it is picked out by a cast and not by name.
    for (QQuickItem* it : below(row)) {
      if (auto* d = qobject_cast<pebra::StripDrop*>(it)) drop = d;
    }
    ASSERT_TRUE(drop);
  }

  // Items of a QML type by its file name, in creation order.
  // Every item below `in`, by the visual tree (Repeater items have no
  // object parent).
  static QList<QQuickItem*> below(QQuickItem* in) {
    QList<QQuickItem*> out;
    // Depth first, with each item ahead of its own children.
    for (QQuickItem* c : in->childItems()) out << c << below(c);
    return out;
  }
  static QQuickItem* named(QQuickItem* in, const QString& name) {
    for (QQuickItem* it : below(in)) {
      if (it->objectName() == name) return it;
    }
    return nullptr;
  }

  // QML gives a type defined in a file a generated class name, such as BottomTab_QMLTYPE_12.
  // Matching up to "_QML" ignores the changing number and keeps out types whose names merely begin
  // the same way.
  QList<QQuickItem*> itemsOf(QQuickItem* in, const char* type) const {
    QList<QQuickItem*> out;
    for (QQuickItem* it : below(in)) {
      if (QString::fromLatin1(it->metaObject()->className()).startsWith(QLatin1String(type) + QLatin1String("_QML")))
        out << it;
    }
    // Orders by x + y of the top left corner in the scene. Tabs in a row differ only in x and
    // buttons in a column only in y, so the result runs left to right or top to bottom, and
    // indexes into it match the strip.
    std::sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) {
      return a->mapToScene(QPointF()).manhattanLength() < b->mapToScene(QPointF()).manhattanLength();
    });
    return out;
  }

  QStringList labels() const {
    QStringList out;
    for (QQuickItem* t : itemsOf(row, "BottomTab")) out << t->property("label").toString();
    return out;
  }
  QList<bool> selected(QQuickItem* in, const char* type) const {
    QList<bool> out;
    for (QQuickItem* t : itemsOf(in, type)) out << t->property("selected").toBool();
    return out;
  }

  void shoot(const QString& name) {
    // A picture taken mid-animation would differ from run to run. If something keeps moving, the
    // failure names those items and the picture is still taken.
    EXPECT_TRUE(pebra::test::waitUntilStill(view.rootObject()))
        << pebra::test::movingUnder(view.rootObject()).join(", ").toStdString();
    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(pebra::test::saveShot(shot, "strips/" + name));
  }

  QTemporaryDir dir;
  // Must stay declared before the view: members are destroyed in reverse order, so the scene bound
  // to the controller goes first.
  pebra::NotchController controller;
  QQuickView view;
  // These items belong to the view's scene and are null until load() has found them.
  QQuickItem* row = nullptr;
  QQuickItem* strip = nullptr;
  pebra::StripDrop* drop = nullptr;
  pebra::test::FakeLauncher* launcher_ = nullptr;
};

TEST_F(StripViews, LabelsSelectionAndTheDropFlowingOnlyWhileItMoves) {
  const NotchStrip bottom = {button("house", NotchAction::openView("home")),
                             button("music.note", NotchAction::openView("media")),
                             button("timer", NotchAction::openView("pomodoro")),
                             button("music.note", NotchAction::openView("media")),
                             button("app.dashed", NotchAction::launchApp("org.example.Editor")),
                             button("questionmark", NotchAction())};
  const NotchStrip right = {button("music.note", NotchAction::openView("media")),
                            button("gearshape", NotchAction::make(NotchAction::Kind::openSettings)),
                            button("list.bullet", NotchAction::openView("media")),
                            button("pin", NotchAction::make(NotchAction::Kind::togglePin))};
  controller.setActiveView("media");
  load(bottom, right);

  EXPECT_EQ(labels(), (QStringList{"Home", "Media", "Pomodoro", "Media", "App", ""}));
  EXPECT_EQ(selected(row, "BottomTab"), (QList<bool>{false, true, false, false, false, false}));
  EXPECT_EQ(selected(strip, "NotchIconButton"), (QList<bool>{true, false, true, false}));
  // Six tabs: 348 + 10 + 20 = 378.
  EXPECT_DOUBLE_EQ(row->width(), pebra::Strips::rowWidth(6));
  EXPECT_DOUBLE_EQ(row->height(), 56);

  // The first value is no change: the drop rests on tab 1.
  EXPECT_EQ(drop->selectedIndex(), 1);
  EXPECT_FALSE(drop->flowing());
  EXPECT_TRUE(drop->isVisible());
  // The middle of tab 1, counted from the first tab's left edge: one step of 58 + 2, plus half a
  // tab, 29.
  EXPECT_DOUBLE_EQ(drop->currentFrame().endX, 89);
  EXPECT_DOUBLE_EQ(drop->currentFrame().progress, 1);
  shoot("strips-rest.png");

  // A frozen clock shows a movement from tab 1 to tab 2 in flight.
  double now = 1000;
  // The clock counts in seconds and reads the local variable by reference, so assigning to it
  // moves time. It has to be replaced before that variable goes out of scope.
  drop->setClock([&now] { return now; });
  controller.setActiveView("pomodoro");
  EXPECT_TRUE(drop->flowing());
  EXPECT_EQ(selected(row, "BottomTab"), (QList<bool>{false, false, true, false, false, false}));
  EXPECT_EQ(selected(strip, "NotchIconButton"), (QList<bool>{false, false, false, false}));
  // 0.25 s into a movement of 0.6 s. Changing the variable notifies nobody, so update() asks for
  // the repaint. As time then stands still, shoot() can find the scene at rest although the drop
  // is between tabs.
  now = 1000.25;
  drop->update();
  shoot("strips-flowing.png");
  EXPECT_DOUBLE_EQ(drop->currentFrame().startX, 89);
  EXPECT_DOUBLE_EQ(drop->currentFrame().endX, 149);

  // On a real clock the movement ends by itself, by the check 0.65 s after
  // the change, and never before the movement's 0.6 s.
  drop->setClock({});
  // An empty function brings back the real clock.
  QElapsedTimer t;
  t.start();
  controller.setActiveView("home");
  EXPECT_TRUE(drop->flowing());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !drop->flowing(); }, kPatienceMs));
  // kDuration is in seconds, hence the factor: 0.6 becomes 600 ms. The timer was started before
  // the page changed, so it cannot read less than the movement really took.
  EXPECT_GE(t.elapsed(), qint64(pebra::FlowingDrop::kDuration * 1000)) << "the movement ended early";
  EXPECT_DOUBLE_EQ(drop->currentFrame().progress, 1);

  // No button opens the page: no selection, no drop, and no movement after.
  controller.setActiveView("stats");
  EXPECT_EQ(drop->selectedIndex(), -1);
  EXPECT_FALSE(drop->isVisible());
  EXPECT_FALSE(drop->flowing());
  EXPECT_EQ(selected(row, "BottomTab"), (QList<bool>(6, false)));
  controller.setActiveView("media");
  EXPECT_FALSE(drop->flowing());  // from absent: the drop appears without flowing
  EXPECT_TRUE(drop->isVisible());
}

TEST_F(StripViews, PressingATabRunsItsAction) {
  const NotchStrip bottom = {button("house", NotchAction::openView("home")),
                             button("app.dashed", NotchAction::launchApp("org.example.Editor")),
                             button("cloud.sun", NotchAction::openView("weather"))};
  controller.setActiveView("home");
  load(bottom, {});
  const QList<QQuickItem*> tabs = itemsOf(row, "BottomTab");
  // Fatal, because the clicks below index into this list.
  ASSERT_EQ(tabs.size(), 3);
  auto click = [&](QQuickItem* tab) {
    // The point is in the tab's own coordinates, 29 being half its width, and is mapped to the
    // scene for the click.
    QTest::mouseClick(&view, Qt::LeftButton, {}, tab->mapToScene(QPointF(29, 21)).toPoint());
  };
  click(tabs[1]);
  // The whole list is compared, so this also proves that one click launches exactly once.
  EXPECT_EQ(launcher_->launched, QStringList{"org.example.Editor"});
  click(tabs[2]);
  EXPECT_EQ(controller.activeView(), "weather");
  EXPECT_TRUE(controller.isOpen());
  EXPECT_EQ(labels()[2], "Weather");
  EXPECT_EQ(drop->selectedIndex(), 2);
}

TEST_F(StripViews, TooltipOnlyWithShowTooltip) {
  const NotchStrip header = {button("music.note", NotchAction::openView("media")),
                             button("pin", NotchAction::make(NotchAction::Kind::togglePin))};
  const NotchStrip right = {button("gearshape", NotchAction::make(NotchAction::Kind::openSettings))};
  controller.setActiveView("media");
  // The header buttons double as the bottom row here; only the third argument matters to the
  // tooltip.
  load(header, right, header);

  QQuickItem* media = named(view.rootObject(), "headermusic.note");
  ASSERT_TRUE(media);
  EXPECT_TRUE(media->property("selected").toBool());
  QTest::mouseMove(&view, media->mapToScene(QPointF(13, 13)).toPoint());
  EXPECT_TRUE(QTest::qWaitFor([&] { return media->property("hovering").toBool(); }, kPatienceMs));
  // The tooltip is the action's label, right-aligned under the button; it
  // fades in.
  QQuickItem* tip = nullptr;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // The search covers the whole window, not just the scene's root, and runs again on every
        // poll, so it also finds a tooltip created late. The match is the text item; its parent is
        // the tooltip itself, whose opacity shows when the fade is over.
        for (QQuickItem* it : below(view.contentItem())) {
          if (it->property("text").toString() == NotchAction::openView("media").label()) tip = it->parentItem();
        }
        return tip && tip->opacity() > 0.99;
      },
      kPatienceMs));
  ASSERT_TRUE(tip);
  shoot("strips-header-tooltip.png");
  const QPointF tipTopRight = tip->mapToScene(QPointF(tip->width(), 0));
  const QPointF buttonTopRight = media->mapToScene(QPointF(26, 0));
  EXPECT_NEAR(tipTopRight.x(), buttonTopRight.x(), 0.5);
  // The tooltip's top lies 5 below the button's 26 high face. For the first header button, at 20,
  // that is 20 + 26 + 5 = 51.
  EXPECT_NEAR(tipTopRight.y(), buttonTopRight.y() + 26 + 5, 0.5);

  // The right strip's buttons never hover.
  QQuickItem* gear = itemsOf(strip, "NotchIconButton").value(0);
  ASSERT_TRUE(gear);
  QTest::mouseMove(&view, gear->mapToScene(QPointF(10, 10)).toPoint());
  // Waiting for the header button to lose its hover proves that the mouse move has arrived.
  // Without this the check on the gear could pass simply because nothing had happened yet.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !media->property("hovering").toBool(); }, kPatienceMs));
  EXPECT_FALSE(gear->property("hovering").toBool());
}
