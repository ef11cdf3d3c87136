#include <QSignalSpy>

#include "SettingsWindowSupport.h"
#include "core/LanguageWatch.h"
#include "settings/SettingsView.h"

namespace pebra {
namespace {

using test::kPatienceMs;

class SettingsWindowTest : public test::SettingsWindowFixture {};

TEST_F(SettingsWindowTest, ShowSelectsTheTabOrTheEditedPanel) {
  struct Case {
    const char* name;
    std::optional<QString> panel;
    std::optional<SettingsTab> tab;
    SettingsTab tabAfter;
    QString panelAfter;
  };
  // Each case starts from the Alerts tab editing "notes".
  const Case cases[] = {
      {"a tab alone", std::nullopt, SettingsTab::about, SettingsTab::about, "notes"},
      {"a panel page", QString("media"), std::nullopt, SettingsTab::home, "media"},
      {"a panel page wins over the tab", QString("home"), SettingsTab::about, SettingsTab::home, "home"},
      {"the snap page", QString("snap"), std::nullopt, SettingsTab::alerts, "notes"},
      {"the drop page with a tab", QString("dropActions"), SettingsTab::windows, SettingsTab::windows, "notes"},
      {"the empty id", QString(""), std::nullopt, SettingsTab::alerts, "notes"},
      {"photos without a server", QString("photos"), std::nullopt, SettingsTab::alerts, "notes"},
      {"nothing", std::nullopt, std::nullopt, SettingsTab::alerts, "notes"},
  };
  for (const Case& c : cases) {
    controller().nav().setTab(SettingsTab::alerts);
    controller().nav().setPanel("notes");
    open(c.panel, c.tab);
    EXPECT_EQ(controller().nav().tab(), c.tabAfter) << c.name;
    EXPECT_EQ(controller().nav().panel(), c.panelAfter) << c.name;
  }
  // One window for all of these calls.
  ASSERT_TRUE(controller().window());
}

TEST_F(SettingsWindowTest, WindowIsFixedTitledOnceAndAtItsLastPlace) {
  settings().setHideFromCapture(true);
  QQuickWindow* w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->size(), QSize(900, 680));
  EXPECT_EQ(w->minimumSize(), QSize(900, 680));
  EXPECT_EQ(w->maximumSize(), QSize(900, 680));
  EXPECT_EQ(w->title(), "Pebra Settings");
  EXPECT_EQ(w->flags() & Qt::WindowType_Mask, Qt::Window);
  EXPECT_FALSE(w->icon().isNull());
  EXPECT_TRUE(capture->hidden.value(w));
  settings().setHideFromCapture(false);

  // The title stays while the language changes; the sidebar follows.
  UserDefaults::standard().setValue("pebra.lang", "vi");
  ASSERT_TRUE(QTest::qWaitFor([&] { return find("tab.about") != nullptr; }, kPatienceMs));
  auto tabTitle = [&] {
    const QVariantList tabs = w->findChild<SettingsView*>()->tabs();
    return tabs.last().toMap().value("title").toString();
  };
  EXPECT_EQ(tabTitle(), "Giới thiệu");
  EXPECT_EQ(w->title(), "Pebra Settings");
  UserDefaults::standard().setValue("pebra.lang", "en");
  EXPECT_EQ(tabTitle(), "About");

  // The first window is centred on the screen; a later one comes back where
  // the last one closed.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  if (!controller().origin()) {
    EXPECT_LE((w->geometry().center() - area.center()).manhattanLength(), 2);  // rounding of odd sizes
  }
  w->setPosition(120, 90);
  closeAndSettle();
  ASSERT_TRUE(controller().origin());
  EXPECT_EQ(*controller().origin(), QPoint(120, 90));
  QQuickWindow* again = open();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->position(), QPoint(120, 90));
}

TEST_F(SettingsWindowTest, ShowingAnOpenWindowChangesNothingElse) {
  active->activeOther = 7;
  QQuickWindow* w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(controller().previous(), 7u);
  QPointer<SettingsView> view = w->findChild<SettingsView*>();
  w->setWindowState(Qt::WindowMinimized);
  active->activeOther = 9;
  EXPECT_EQ(open(QString("tasks")), w);
  EXPECT_FALSE(w->windowStates() & Qt::WindowMinimized);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(controller().previous(), 7u);  // kept from the window's creation
  EXPECT_EQ(w->findChild<SettingsView*>(), view.data());
  EXPECT_EQ(controller().nav().panel(), "tasks");
}

TEST_F(SettingsWindowTest, CloseTailReleasesTheContentAndBringsBackTheEarlierWindow) {
  struct Case {
    const char* name;
    std::optional<platform::WindowRef> before;  // active when the window is made
    bool oursAtClose;                           // one of our windows is active at the close
    QList<platform::WindowRef> requests;
  };
  const Case cases[] = {
      {"ours active at the close", 42, true, {42}},
      {"another window active at the close", 42, false, {}},
      {"nothing active before", std::nullopt, true, {}},
  };
  for (const Case& c : cases) {
    active->requests.clear();
    active->activeOther = c.before;
    active->oursActive = false;
    QQuickWindow* w = open();
    ASSERT_TRUE(w) << c.name;
    EXPECT_EQ(controller().previous(), c.before) << c.name;
    // Opening asks for the new window itself, once it is on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !active->requests.isEmpty(); }, kPatienceMs)) << c.name;
    EXPECT_EQ(std::vector(active->requests.begin(), active->requests.end()),
              std::vector{platform::WindowRef(w->winId())})
        << c.name;
    active->requests.clear();
    QPointer<QQuickWindow> window = w;
    QPointer<SettingsView> view = w->findChild<SettingsView*>();
    ASSERT_TRUE(view);
    active->oursActive = c.oursAtClose;
    if (!c.oursAtClose) active->activeOther = 99;
    QSignalSpy tail(&controller(), &SettingsWindowController::windowChanged);
    controller().performClose();
    // The window is gone at once; its content and the reactivation wait
    // for the tail.
    EXPECT_FALSE(controller().window()) << c.name;
    EXPECT_TRUE(active->requests.isEmpty()) << c.name;
    ASSERT_TRUE(QTest::qWaitFor([&] { return tail.count() == 1; }, kPatienceMs)) << c.name;
    EXPECT_FALSE(view) << c.name;
    EXPECT_FALSE(window) << c.name;
    // Compared as vectors: QList's == hands memcmp a null pointer when empty.
    EXPECT_EQ(std::vector(active->requests.begin(), active->requests.end()),
              std::vector(c.requests.begin(), c.requests.end()))
        << c.name;
  }
}

TEST_F(SettingsWindowTest, PolicyAtTheTailFollowsTheOpenWindows) {
  // Closing and at once reopening: at tail time a window is open again, so
  // the process stays regular.
  ASSERT_TRUE(open());
  EXPECT_TRUE(controller().wantsRegular());
  QSignalSpy changed(&controller(), &SettingsWindowController::windowChanged);
  controller().performClose();
  ASSERT_TRUE(open());
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() >= 2; }, kPatienceMs));
  EXPECT_TRUE(controller().window());
  EXPECT_TRUE(controller().wantsRegular());

  // With the onboarding window open the last close keeps the process
  // regular; without it, the process becomes an accessory again.
  bool onboarding = true;
  controller().onboardingOpen = [&] { return onboarding; };
  closeAndSettle();
  EXPECT_TRUE(controller().wantsRegular());
  onboarding = false;
  EXPECT_FALSE(controller().wantsRegular());
}

TEST_F(SettingsWindowTest, SidebarSelectsTheTabAndRebuildsTheForm) {
  QQuickWindow* w = open(std::nullopt, SettingsTab::alerts);
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kPatienceMs));
  QQuickItem* row = waitFor("tab.about");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->height(), 30);
  ASSERT_TRUE(find("sidebar"));
  EXPECT_EQ(find("sidebar")->width(), 184);
  QPointer<QQuickItem> alertsPage = waitFor("alertPower");
  ASSERT_TRUE(alertsPage);
  click(row);
  EXPECT_EQ(controller().nav().tab(), SettingsTab::about);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !alertsPage; }, kPatienceMs));
  EXPECT_TRUE(waitFor("aboutVersion"));
}

}  // namespace
}  // namespace pebra

namespace pebra {
namespace {

// The four tabs this window fills, in English and Vietnamese, for a look.
TEST_F(SettingsWindowTest, ShotsOfTheTabs) {
  settings().setMenuBarReadings({Reading::cpu, Reading::memory});
  QQuickWindow* w = open();
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kPatienceMs));
  for (const char* lang : {"en", "vi"}) {
    UserDefaults::standard().setValue("pebra.lang", QString::fromLatin1(lang));
    for (SettingsTab tab : {SettingsTab::alerts, SettingsTab::menuBar, SettingsTab::windows, SettingsTab::about}) {
      controller().nav().setTab(tab);
      ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
      QTest::qWait(50);
      const QImage shot = w->grabWindow();
      EXPECT_EQ(shot.size(), QSize(900, 680) * w->devicePixelRatio());
      EXPECT_TRUE(test::saveShot(shot, QString("settings-window/%1-%2.png").arg(lang, enumName::rawValue(tab))));
    }
  }
  UserDefaults::standard().setValue("pebra.lang", "en");
}

}  // namespace
}  // namespace pebra
