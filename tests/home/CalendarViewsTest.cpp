/*
 * Loads the calendar, day and lunar widgets from QML into one real window and checks their texts,
 * geometry and clicks. A test sets `now` first, then make() creates a widget, puts it in its slot
 * and gives its model a clock that reads `now` plus the fake queue's time. show() comes after
 * that, because grabbing the window and clicking in it need it exposed. The widgets belong to
 * `made`, while the window is just their visual parent.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "CalendarSupport.h"
#include "core/Qml.h"
#include "home/CalendarWidgetModel.h"
#include "home/DayWidgetModel.h"
#include "home/LunarWidgetModel.h"
#include "platform/AppLauncher.h"
#include "platform/FileApps.h"
#include "support/FakeClock.h"
#include "support/FakeLauncher.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

// Knows one application for one type, so a click has a single possible target and a lookup of
// another type finds nothing.
class OneCalendarApp : public platform::FileApps {
 public:
  QList<platform::FileApp> forType(const QString&) override { return {}; }
  std::optional<platform::FileApp> defaultFor(const QString& type) override {
    if (type != "text/calendar") return std::nullopt;
    return platform::FileApp{"org.example.Diary.desktop", "Diary", "diary"};
  }
  bool launch(const QString&, const QList<QUrl>&) override { return false; }
};

// The three widgets side by side in slots of 240 × 72 on black, on a clock
// standing at `now`.
struct CalendarViews : ::testing::Test {
  QQmlEngine engine;
  QQuickWindow window;
  test::FakeClock queue;
  QDateTime now;
  // Declared last, so the widgets are destroyed before the queue, the window and the engine they
  // use.
  std::vector<std::unique_ptr<QObject>> made;

  QQuickItem* make(const char* name, int slot) {
    QQmlComponent component(&engine, qmlFile("home", name));
    EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    QObject* obj = component.create();
    EXPECT_TRUE(obj) << component.errorString().toStdString();
    made.emplace_back(obj);
    auto* item = qobject_cast<QQuickItem*>(obj);
    item->setParentItem(window.contentItem());
    // A slot is 240 wide plus a gap of 24, after a margin of 16: slot 2 starts at 16 + 528 = 544.
    item->setPosition({16 + slot * 264.0, 16});
    item->setSize({240, 72});
    auto* model = qobject_cast<MinuteTimeline*>(item->property("model").value<QObject*>());
    EXPECT_TRUE(model);
    // The lambda reads `now` at each call, but the zone is taken once, here. Setting `now` to
    // another zone after make() would leave the model with the old one.
    if (model) model->setClock({[this] { return now.addMSecs(qint64(queue.now() * 1000)); }, &queue, now.timeZone()});
    return item;
  }
  void show() {
    window.setColor(Qt::black);
    window.resize(16 + 3 * 264, 104);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // The first item of that name below `in` (views made by a Repeater too).
  QQuickItem* find(QQuickItem* in, const char* name) {
    // Depth first: a child's whole subtree is searched before its next sibling, so among equal
    // names the first in tree order wins.
    for (QQuickItem* child : in->childItems()) {
      if (child->objectName() == QLatin1String(name)) return child;
      if (QQuickItem* found = find(child, name)) return found;
    }
    return nullptr;
  }
  QString text(QQuickItem* in, const char* name) {
    QQuickItem* item = find(in, name);
    // A missing item gives a text of its own, so it cannot pass for an item whose text is empty.
    return item ? item->property("text").toString() : QStringLiteral("<none>");
  }
  void TearDown() override {
    for (auto& o : made) qobject_cast<QQuickItem*>(o.get())->setParentItem(nullptr);
  }
};

TEST_F(CalendarViews, TheThreeWidgetsInEachLanguage) {
  now = QDateTime(QDate(2024, 2, 9), QTime(16, 59, 20), QTimeZone("Europe/Berlin"));
  for (const char* lang : {"en", "vi", "zh"}) {
    test::Lang l(lang);
    // The language is already set when the widgets are created. The previous pass detached its
    // widgets from the window, so clearing them here leaves nothing of the old language in the
    // shot.
    made.clear();
    QQuickItem* calendar = make("CalendarWidget", 0);
    QQuickItem* day = make("DayWidget", 1);
    QQuickItem* lunar = make("LunarWidget", 2);
    show();
    EXPECT_EQ(text(calendar, "day"), "9");
    // 9 February 2024 is the eve of the lunar new year, the 30th day of the twelfth month, so the
    // two day numbers cannot be mixed up.
    EXPECT_EQ(text(lunar, "dayNumber"), "30");
    EXPECT_FALSE(text(day, "phase").isEmpty());
    EXPECT_EQ(text(day, "endHour"), "18:00");
    EXPECT_GE(find(lunar, "lunarDay")->width(), 52);
    const QImage shot = window.grabWindow();
    EXPECT_TRUE(test::saveShot(shot, QStringLiteral("calendar-widgets-%1.png").arg(lang)));
    for (auto& o : made) qobject_cast<QQuickItem*>(o.get())->setParentItem(nullptr);
  }
}

TEST_F(CalendarViews, SixWeeksShareTheGridsHeightWithTheHeader) {
  test::Lang l("en");
  // With Sunday first, a Friday start leaves 5 blanks; 5 + 31 = 36 cells, one more than five weeks
  // hold.
  now = QDateTime(QDate(2024, 3, 10), QTime(9, 0), QTimeZone("America/New_York"));  // 31 days from a Friday
  QQuickItem* calendar = make("CalendarWidget", 0);
  show();
  QQuickItem* grid = find(calendar, "monthGrid");
  ASSERT_TRUE(grid);
  EXPECT_DOUBLE_EQ(grid->height(), 72);
  const QList<QQuickItem*> rows = grid->childItems();
  QList<QQuickItem*> shown;
  // Rows are picked by name because the grid may hold other child items; a Repeater, for one, is
  // an item itself.
  for (QQuickItem* r : rows)
    if (r->objectName() == "headers" || r->objectName() == "week") shown << r;
  ASSERT_EQ(shown.size(), 7);
  // Six weeks and the header take 72 / 7 each, about 10.29, with no spacing, so the last row ends
  // exactly at 72.
  for (QQuickItem* r : shown) EXPECT_DOUBLE_EQ(r->height(), 72.0 / 7);
  EXPECT_DOUBLE_EQ(shown.last()->y() + shown.last()->height(), 72);
  QQuickItem* today = find(calendar, "today");
  ASSERT_TRUE(today);
  EXPECT_EQ(today->childItems().at(0)->width(), 17);
}

TEST_F(CalendarViews, AClickOnABlankPartOpensTheCalendar) {
  platform::OpenWithApps::install(std::make_unique<OneCalendarApp>());
  // The plain pointer is kept for reading `launched`; install() takes the ownership, so it must
  // not be used after reset().
  auto* launcher = new test::FakeLauncher;
  platform::Launcher::install(std::unique_ptr<platform::AppLauncher>(launcher));
  now = QDateTime(QDate(2024, 9, 17), QTime(9, 0), QTimeZone("Europe/Berlin"));
  QQuickItem* calendar = make("CalendarWidget", 0);
  show();
  // Below the date column, left of the grid: nothing is drawn there.
  QTest::mouseClick(&window, Qt::LeftButton, {}, calendar->mapToScene({20, 70}).toPoint());
  EXPECT_EQ(launcher->launched, QStringList{"org.example.Diary.desktop"});
  // The second click lands further right and higher up, and must start the application just as the
  // first did.
  QTest::mouseClick(&window, Qt::LeftButton, {}, calendar->mapToScene({150, 40}).toPoint());
  EXPECT_EQ(launcher->launched.size(), 2);
  // The widget goes before the launcher and the application list it calls. TearDown() then finds
  // `made` empty.
  made.clear();
  platform::Launcher::reset();
  platform::OpenWithApps::reset();
}

}  // namespace
}  // namespace pebra
