/*
 * Loads one QML page holding the form building blocks into a real window and checks how they
 * react. The fixture builds the page anew for each test, which then finds blocks by objectName,
 * clicks them or emits their signals, and reads their properties back. The page's own handlers
 * copy an edited or picked value into the block, so the checks cover that round trip and not just
 * the signal.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/UserDefaults.h"
#include "support/QuickSettle.h"

namespace pebra {
namespace {

// Every building block once, as a page of another folder would use it.
constexpr const char* kGallery = R"(
import QtQuick
import QtQuick.Layouts
import Pebra.Settings

FormPage {
    width: 700
    height: 600
    property var picks: []
    FormSection {
        header: "Header"
        footer: "Footer"
        FormStepper {
            objectName: "stepper"
            label: "Goal"
            value: 11
            minimum: 4
            maximum: 12
            onEdited: (v) => value = v
        }
        FormSlider {
            objectName: "slider"
            minimumLabel: "0s"
            maximumLabel: "1s"
        }
        SegmentedPicker {
            objectName: "segments"
            label: "Columns"
            options: [SettingsForm.option("One", 1), SettingsForm.option("Two", 2)]
            value: 2
            onPicked: (v) => value = v
        }
        PagePicker {
            objectName: "pages"
            label: "Open on"
            value: "notes"
        }
        PageTitleRow {
            objectName: "title"
            pageId: "snap"
        }
        TintedSwitchStyle {
            objectName: "twoLines"
            text: "Title"
            help: "Help"
        }
    }
}
)";

class FormBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the page is created, since the tests compare English texts.
    UserDefaults::standard().setValue("pebra.lang", "en");
    QQmlComponent component(&engine);
    // Compiles the text from memory; the URL names it in error messages and is the base for
    // relative paths.
    component.setData(kGallery, QUrl("qrc:/gallery.qml"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The caller owns what create() returns. A root that is not an item casts to null and stops at
    // the next check.
    page.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(page);
    window.resize(700, 600);
    // This sets only the visual parent, so the page still belongs to the unique_ptr.
    page->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // Returns the first match, hidden or not, and null when there is none.
  QQuickItem* find(const QString& name) {
    for (QObject* o : test::objectsUnder(window.contentItem()))
      if (o->objectName() == name) return qobject_cast<QQuickItem*>(o);
    return nullptr;
  }
  void click(QQuickItem* item) {
    // Clicks the item's centre without scrolling, so the item must already lie within the window.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
  }
  // Members are destroyed in reverse order, so the page goes first and the engine outlives it and
  // the window.
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> page;
};

TEST_F(FormBlocksTest, StepperStopsAtItsBounds) {
  QQuickItem* stepper = find("stepper");
  ASSERT_TRUE(stepper);
  QQuickItem* up = stepper->findChild<QQuickItem*>("stepUp");
  QQuickItem* down = stepper->findChild<QQuickItem*>("stepDown");
  ASSERT_TRUE(up && down);
  // The click point comes from the current layout, so the layout must have settled first.
  ASSERT_TRUE(test::waitUntilStill(window.contentItem()));
  // The page starts at 11 with a maximum of 12, so one step reaches the bound. The second click
  // meets a disabled button and changes nothing, while stepping down still works.
  click(up);
  EXPECT_EQ(stepper->property("value").toDouble(), 12);
  EXPECT_FALSE(up->isEnabled());
  click(up);
  EXPECT_EQ(stepper->property("value").toDouble(), 12);
  click(down);
  EXPECT_EQ(stepper->property("value").toDouble(), 11);
}

TEST_F(FormBlocksTest, PickersShowTheirSelection) {
  QQuickItem* segments = find("segments");
  ASSERT_TRUE(segments);
  // selectedIndex is a position, not a value: value 2 sits at index 1, and picking value 1 moves
  // it to 0.
  EXPECT_EQ(segments->property("selectedIndex").toInt(), 1);
  QMetaObject::invokeMethod(segments, "picked", Q_ARG(QVariant, 1));
  EXPECT_EQ(segments->property("selectedIndex").toInt(), 0);

  QQuickItem* pages = find("pages");
  ASSERT_TRUE(pages);
  const QVariantList options = pages->property("options").toList();
  const int notes = pages->property("selectedIndex").toInt();
  // Guards the lookup below against a negative index.
  ASSERT_GE(notes, 0);
  EXPECT_EQ(options[notes].toMap().value("text"), "Notes");
  EXPECT_EQ(find("title")->property("text").toString(), "Snap");

  ASSERT_TRUE(find("twoLines"));
  bool help = false;
  // The help line is recognised by its text and must be visible, not merely present.
  for (QObject* o : test::objectsUnder(find("twoLines")))
    if (o->property("text").toString() == "Help" && qobject_cast<QQuickItem*>(o)->isVisible()) help = true;
  EXPECT_TRUE(help);
}

}  // namespace
}  // namespace pebra
