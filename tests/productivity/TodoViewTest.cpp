// The tasks page's view over a store of its own: what the list and the
// editor show, the controls reaching the store, and screenshots of both.
#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QTest>

#include "Harness.h"
#include "core/Moments.h"
#include "core/Qml.h"
#include "core/UserDefaults.h"
#include "platform/SleepWake.h"
#include "productivity/TodoManager.h"
#include "support/QuickSettle.h"
#include "support/TestEnv.h"
#include "support/TodoFixture.h"

namespace pebra {
namespace {

using Task = TodoManager::Task;

// Comes before kMorning, which is computed from it when the globals are set up.
const QTimeZone kBerlin("Europe/Berlin");
const double kMorning = secondsSince2001(QDateTime(QDate(2026, 3, 4), QTime(9, 5), kBerlin));

class TodoViewTest : public ::testing::Test, public test::ViewHarness {
 protected:
  QTemporaryDir dir;
  platform::SleepWake sleep;
  // Time stands still here: a date set through the editor can be compared exactly with kMorning.
  double clock = kMorning;
  std::unique_ptr<TodoManager> store;

  void SetUp() override {
    // There is no timer clock and notifications are discarded, since these tests look at the page
    // and the stored tasks only.
    store = std::make_unique<TodoManager>(test::todoEnvironment(
        dir.path() + "/todos.json", [this] { return clock; }, nullptr, &sleep, [](const NotificationRequest&) {}));
  }
  // The view is inherited and would outlive the store, which is a member here, so it has to go
  // first. The language is a shared setting and would otherwise carry over into later tests;
  // TearDown runs even after a failed assertion.
  void TearDown() override {
    if (view) view->setParentItem(nullptr);
    view.reset();
    UserDefaults::standard().remove("pebra.lang");
  }
  Task put(const QString& title, std::optional<double> due = {}, bool done = false) {
    return test::putTask(*store, title, due, {}, done);
  }
  void open(const QStringList& parts = {"All", "Active", "Done", "Trash"}, const QString& start = "Active") {
    QQmlComponent component(&engine, qmlFile("productivity", "TodoView"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // All four are in place before the component completes, so the page starts with its store and
    // filter. The cast gives null if the root is not an item.
    view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{"todo", QVariant::fromValue(static_cast<QObject*>(store.get()))},
         {"parts", parts},
         {"start", start},
         {"byDue", false}})));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setParentItem(window.contentItem());
    window.setColor(Qt::black);
    window.resize(700, 250);
    view->setPosition({10, 10});
    view->setSize({680, 230});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // Looks the item up on each poll, because rows and editor parts are created some time after the
  // click that calls for them.
  bool shows(const QString& name) {
    return QTest::qWaitFor([&] { return item(name) && item(name)->isVisible(); }, test::kPatienceMs);
  }
  // Lays out what changed since the last frame, so that items are where
  // they will be drawn.
  void settle() {
    // ensurePolished() does the pending layout now instead of at the next frame. Without it a
    // click right after a change could aim at an item's old place.
    for (QObject* o : test::objectsUnder(view.get()))
      if (auto* i = qobject_cast<QQuickItem*>(o)) i->ensurePolished();
  }
  // Every row has its own "check" and "trash", so under picks the row to search. A failed ASSERT
  // leaves this helper but not the test.
  void click(const QString& name, QQuickItem* under = nullptr) {
    settle();
    QQuickItem* i = item(name, under);
    ASSERT_TRUE(i) << name.toStdString();
    // Sent to the window at the item's centre, so the click takes the normal route through the
    // scene and does not call the item directly.
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(i));
  }
  QString textOf(const QString& name, QQuickItem* under = nullptr) {
    QQuickItem* i = item(name, under);
    return i ? i->property("text").toString() : QString();
  }
};

TEST_F(TodoViewTest, ListShowsOverdueDoneAndEmptyStates) {
  open();
  ASSERT_TRUE(shows("emptyList"));
  EXPECT_EQ(item("emptyList")->property("text").toString(), "No open tasks");
  click("filterDone");
  ASSERT_TRUE(QTest::qWaitFor([&] { return item("emptyList")->property("text").toString() == "Nothing here"; },
                              test::kPatienceMs));

  // Newest first puts the flight in row 0, the invoice in row 1 and the plants in row 2.
  put("Water the plants", kMorning + 86400);
  put("Send the invoice", kMorning - 3600);
  put("Book the flight", kMorning - 7200, true);
  click("filterAll");
  ASSERT_TRUE(shows("taskRow2"));
  QQuickItem* overdue = item("taskRow1");
  EXPECT_EQ(textOf("title", overdue), "Send the invoice");
  // One hour before 09:05.
  EXPECT_EQ(textOf("due", overdue), "Due 4 Mar, 08:05");
  EXPECT_EQ(item("due", overdue)->property("color").value<QColor>(), QColor("#ff9f0a"));
  QQuickItem* done = item("taskRow0");
  EXPECT_TRUE(item("title", done)->property("font").value<QFont>().strikeOut());
  // This task was due at 07:05 and is late as well, but being done keeps it out of the overdue
  // colour.
  EXPECT_NE(item("due", done)->property("color").value<QColor>(), QColor("#ff9f0a"));
  EXPECT_EQ(textOf("count", item("filterAll")), "3");
  EXPECT_TRUE(shot("tasks-list.png"));

  // The check icon and the trash icon of a row reach the store.
  click("check", overdue);
  // The flight was done already, and checking the invoice makes two.
  ASSERT_TRUE(QTest::qWaitFor([&] { return store->list(TodoFilter::done).size() == 2; }, test::kPatienceMs));
  click("trash", item("taskRow2"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return store->list(TodoFilter::trash).size() == 1; }, test::kPatienceMs));
  EXPECT_EQ(textOf("count", item("filterTrash")), "1");
}

TEST_F(TodoViewTest, AddTypeSetADateAndView) {
  put("Done one", {}, true);
  open({"All", "Active", "Done"}, "Done");
  click("addTask");
  ASSERT_TRUE(shows("titleField"));
  QQuickItem* field = item("titleField");
  EXPECT_EQ(field->property("placeholderText").toString(), "Task title");
  // Key events go to the item with focus, so the typed text would miss the field without this.
  field->forceActiveFocus();
  for (char c : std::string(" Call Ann ")) QTest::keyClick(&window, c);
  // The spaces at both ends must reach the store untrimmed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return store->tasks().first().title == " Call Ann "; }, test::kPatienceMs));

  click("track", item("dueSwitch"));
  ASSERT_TRUE(shows("duePicker"));
  // Switching the date on fills in the present moment, which is still kMorning as the clock never
  // moves.
  EXPECT_EQ(store->tasks().first().dueDate, kMorning);
  QStringList chips;
  for (int i = 0; i < 4; ++i) chips << item("chip" + QString::number(i))->property("label").toString();
  EXPECT_EQ(chips, QStringList({"Today", "Tomorrow", "+1w", "+1mo"}));
  EXPECT_EQ(textOf("dayText"), "Wed, Mar 4, 2026");
  // Nested lookup: the box is searched for within the due picker, and the plus within that box.
  click("plus", item("hourBox", item("duePicker")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return store->tasks().first().dueDate == kMorning + 3600; }, test::kPatienceMs));
  EXPECT_TRUE(shot("editor-edit.png"));

  click("mode");
  // The mode button swaps the text field for plain text, so titleText appears only after the
  // switch.
  ASSERT_TRUE(shows("titleText"));
  EXPECT_EQ(textOf("titleText"), " Call Ann ");
  EXPECT_EQ(textOf("reminderOff"), "No reminder");
  EXPECT_EQ(textOf("created"), "Created 4 Mar, 09:05");
  EXPECT_TRUE(shot("editor-view.png"));

  click("back");
  ASSERT_TRUE(shows("taskRow0"));
  EXPECT_EQ(textOf("title", item("taskRow0")), " Call Ann ");
}

TEST_F(TodoViewTest, ChipsStayEnglishInEveryLanguage) {
  // Without a title the task opens in edit mode, where the date switch is at hand.
  put("");
  for (const char* lang : {"vi", "zh"}) {
    // Set before the view is loaded, so that the page comes up in this language.
    UserDefaults::standard().setValue("pebra.lang", QString::fromLatin1(lang));
    open({"All"}, "All");
    click("taskRow0");
    ASSERT_TRUE(shows("dueSwitch"));
    // Shows that the translation took effect; otherwise English chips would prove nothing.
    EXPECT_NE(item("back")->property("title").toString(), "Back");
    // The store lasts through both rounds, so the date set in the first is still there in the
    // second. Another click would switch it off and hide the picker.
    if (!item("duePicker")->isVisible()) click("track", item("dueSwitch"));
    ASSERT_TRUE(shows("duePicker"));
    QStringList chips;
    for (int i = 0; i < 4; ++i) chips << item("chip" + QString::number(i))->property("label").toString();
    EXPECT_EQ(chips, QStringList({"Today", "Tomorrow", "+1w", "+1mo"})) << lang;
    if (QString(lang) == "zh") EXPECT_TRUE(shot("editor-picker-zh.png"));
    // Takes the old view down before the next round loads a new one into the same window.
    view->setParentItem(nullptr);
    view.reset();
  }
}

}  // namespace
}  // namespace pebra
