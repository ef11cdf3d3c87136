/*
 * Runs the screen time page as real QML over a tracker whose data comes from a file and whose time
 * stands still. A test fills a store, the fixture encodes it to disk, builds the tracker on that
 * file and then loads the view with the tracker and the list of parts as initial properties.
 * Checks then find items by name and compare their text, colours and widths, waiting first where
 * rows or layout appear later. The last two tests call the view's static helpers directly and need
 * no window.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QTest>

#include "Harness.h"
#include "core/Qml.h"
#include "productivity/ScreenTimeManager.h"
#include "productivity/ScreenTimeView.h"

namespace pebra {
namespace {

using AppRec = ScreenTimeManager::AppRec;

class ScreenTimeViewTest : public ::testing::Test, public test::ViewHarness {
 protected:
  QTemporaryDir dir;
  QString file = dir.path() + "/screentime.json";
  QDateTime clock{QDate(2026, 3, 10), QTime(10, 0)};
  // Members of this class are destroyed before those of its bases, so without TearDown the tracker
  // would go while the inherited view still pointed at it.
  std::unique_ptr<ScreenTimeManager> st;

  void TearDown() override {  // the view goes before the tracker it shows
    if (view) view->setParentItem(nullptr);
    view.reset();
  }

  // The file must be written and closed before the tracker is built on it. An ASSERT in here
  // returns from open() alone; the calling test carries on.
  void open(const ScreenTimeManager::Store& store, const QStringList& parts) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ScreenTimeManager::encode(store));
    f.close();
    ScreenTimeManager::Environment env;
    env.file = file;
    // Reads the member at each call. Its date, 2026-03-10, must match the day keys that the tests
    // put in the store.
    env.now = [this] { return clock; };
    st = std::make_unique<ScreenTimeManager>(env);
    QQmlComponent component(&engine, qmlFile("productivity", "ScreenTimeView"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // Initial properties are set before the component completes, so bindings never run without a
    // tracker. A root that is not a QQuickItem casts to null and is caught by the next check.
    view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{"st", QVariant::fromValue(static_cast<QObject*>(st.get()))}, {"parts", parts}})));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setParentItem(window.contentItem());
    window.setColor(Qt::black);
    window.resize(880, 230);
    view->setPosition({0, 10});
    view->setSize({880, 220});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::kPatienceMs));
  }
  // A missing item gives an empty string, so a comparison with real text fails instead of
  // crashing.
  QString textOf(const QString& name, QQuickItem* under = nullptr) {
    QQuickItem* i = item(name, under);
    return i ? i->property("text").toString() : QString();
  }
  // False for a missing item as well as for a hidden one.
  bool visible(const QString& name) {
    QQuickItem* i = item(name);
    return i && i->isVisible();
  }
};

const QStringList kAll{"today", "categories", "apps"};

TEST_F(ScreenTimeViewTest, DayWithoutData) {
  open({}, kAll);
  ASSERT_TRUE(QTest::qWaitFor([&] { return item("totalText"); }, test::kPatienceMs));
  EXPECT_EQ(textOf("totalText"), "0s");
  EXPECT_EQ(textOf("sessionsText"), "0");
  EXPECT_EQ(textOf("averageText"), "0s");
  EXPECT_EQ(textOf("longestText"), "0s");
  EXPECT_TRUE(visible("categoriesEmpty"));
  EXPECT_EQ(textOf("categoriesEmpty"), "No data yet");
  EXPECT_TRUE(visible("appsEmpty"));
  EXPECT_EQ(textOf("appsEmpty"), "Keep using your computer to fill this list");
  EXPECT_FALSE(item("appRow0"));
  EXPECT_TRUE(shot("screentime-empty.png"));
}

TEST_F(ScreenTimeViewTest, EightAppsWithThePooledRow) {
  ScreenTimeManager::Store store;
  const QList<AppRec> recs = {
      {"org.gnome.Terminal", "Terminal", 5400, false},   {"firefox-esr", "Firefox ESR", 3000, false},
      {"thunderbird", "Thunderbird", 1500, false},      {"libreoffice-writer", "LibreOffice Writer", 1200, false},
      {"org.gnome.Totem", "Videos", 700, false},        {"org.gnome.Nautilus", "Files", 400, false},
      {"org.gnome.Calculator", "Calculator", 100, false}, {"org.gnome.Shell", "GNOME Shell", 900, true},
  };
  // The flag true marks the record that ends up in the pooled row; its own name, GNOME Shell, is
  // not what the row shows.
  for (const AppRec& r : recs) store.apps["2026-03-10"].insert(r.bundleID, r);
  // Three sessions of 2700 s in all: 2700 / 3 = 900 s gives the 15m average, and 1800 s gives the
  // longest, 30m.
  store.sessions["2026-03-10"] = {600, 1800, 300};
  open(store, kAll);
  ASSERT_TRUE(QTest::qWaitFor([&] { return item("appRow5"); }, test::kPatienceMs));
  EXPECT_FALSE(item("appRow6"));  // 6 rows of 8
  // 5400 + 3000 + 1500 + 1200 + 700 + 400 + 100 + 900 = 13200 s, so the two apps without a row are
  // still in the total.
  EXPECT_EQ(textOf("totalText"), "3h 40m");  // all 8 count
  EXPECT_EQ(textOf("sessionsText"), "3");
  EXPECT_EQ(textOf("averageText"), "15m");
  EXPECT_EQ(textOf("longestText"), "30m");
  // The pooled row: fifth by time, "Other", the ellipsis, the other category's colour.
  QQuickItem* pooled = item("appRow4");
  ASSERT_TRUE(pooled);
  EXPECT_EQ(textOf("appName", pooled), "Other");
  EXPECT_EQ(textOf("appTime", pooled), "15m");
  EXPECT_TRUE(item("appPlaceholder", pooled)->isVisible());
  EXPECT_EQ(item("appBar", pooled)->property("color").value<QColor>(),
            ScreenTimeManager::color(ScreenTimeManager::Cat::other));
  EXPECT_EQ(textOf("appName", item("appRow0")), "Terminal");
  EXPECT_EQ(item("appBar", item("appRow0"))->property("fraction").toDouble(), 1.0);
  // A bar is measured against the longest app, not against the day's total.
  EXPECT_DOUBLE_EQ(item("appBar", item("appRow1"))->property("fraction").toDouble(), 3000.0 / 5400.0);
  EXPECT_FALSE(visible("categoriesEmpty"));
  EXPECT_EQ(textOf("categoryLabel", item("categoryRow0")), "Development");
  EXPECT_EQ(textOf("categoryTime", item("categoryRow0")), "1h 30m");
  EXPECT_EQ(item("todayColumn")->width(), 180);
  EXPECT_EQ(item("categoriesColumn")->width(), 210);
  EXPECT_TRUE(shot("screentime-apps.png"));

  // Without "apps" the two columns lose their fixed widths.
  view->setProperty("parts", QStringList{"today", "categories"});
  // The parts change on a live view, so the column's removal and the new widths are each waited
  // for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !item("appsColumn"); }, test::kPatienceMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return item("todayColumn")->width() > 180; }, test::kPatienceMs));
  EXPECT_GT(item("categoriesColumn")->width(), 210);
  EXPECT_TRUE(shot("screentime-no-apps.png"));
}

TEST(ScreenTimePage, ColumnWidths) {
  EXPECT_EQ(ScreenTimeView::columnWidth("today", {"today", "categories", "apps"}), 180);
  EXPECT_EQ(ScreenTimeView::columnWidth("categories", {"apps", "categories"}), 210);
  // 0 stands for no fixed width: the apps column has none, and without it neither does today.
  EXPECT_EQ(ScreenTimeView::columnWidth("apps", {"today", "apps"}), 0);
  EXPECT_EQ(ScreenTimeView::columnWidth("today", {"today", "categories"}), 0);
}

TEST(ScreenTimePage, RowsOfAnUninstalledAppHaveNoIcon) {
  const QVariantList rows = ScreenTimeView::appRows(
      {QVariant::fromValue(AppRec{"org.example.Gone", "Gone", 10, false}),
       QVariant::fromValue(AppRec{ScreenTimeManager::kPooledID, "Other", 5, true})});
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].toMap().value("icon").toString(), "");
  EXPECT_EQ(rows[0].toMap().value("name").toString(), "Gone");
  EXPECT_EQ(rows[1].toMap().value("pooled").toBool(), true);
  // 5 s against the longest row's 10 s.
  EXPECT_DOUBLE_EQ(rows[1].toMap().value("fraction").toDouble(), 0.5);
}

}  // namespace
}  // namespace pebra
