// The Layout tab with the program's own managers, on an X server of the
// test's own with openbox: the delegate runs in a child copy of this
// program; screenshots of the tab on home and on the pages with options
// are kept.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "home/HomeWidget.h"
#include "services/AppLauncher.h"
#include "settings/AppSettings.h"
#include "settings/SettingsNav.h"
#include "settings/SettingsWindowController.h"
#include "support/PebraUnderX.h"
#include "support/QuickSettle.h"
#include "support/SceneRun.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::kPatienceMs;
using test::waitUntil;

// One binary holds both halves of this check, and PEBRA_LAYOUT_TAB_SCENE decides which half works:
// without it the outer test brings up the server and window manager and passes them to runScene,
// with it the outer test skips and the scene runs. The scene seeds the settings first, launches
// the delegate, and then drives a single settings window from home through five option pages.
// Items are looked up by object name at each step, and a screenshot follows once the scene has
// stopped moving. The media page also takes a colour through the dialog and follows it into the
// setting, the defaults and the swatch.
TEST(LayoutTabOnX, UnderOpenbox) {
  for (const char* tool : {"Xvfb", "openbox", "import"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
  if (qEnvironmentVariableIsSet("PEBRA_LAYOUT_TAB_SCENE")) GTEST_SKIP() << "the scene itself";
  const auto x = test::OwnXServer::xvfb("1512x982");
  ASSERT_TRUE(x->ok());
  test::Openbox wm(*x, false);
  ASSERT_TRUE(wm.running());
  test::runScene(*x, {{"PEBRA_LAYOUT_TAB_SCENE", "1"}}, "LayoutTabScene.Run", 1);
}

// isVisible also counts hidden ancestors, so an item on a page that is not showing is passed over
// even if it has the right name. Null means "not yet" to the callers that poll.
QQuickItem* shownItem(QQuickWindow* w, const QString& name) {
  for (QObject* o : test::objectsUnder(w->contentItem()))
    if (auto* item = qobject_cast<QQuickItem*>(o); item && o->objectName() == name && item->isVisible()) return item;
  return nullptr;
}

void shot(QQuickWindow* w, const QString& name) {
  // A failed assertion leaves only this helper; the scene records the failure and carries on with
  // its next step.
  ASSERT_TRUE(test::waitUntilStill(w->contentItem()));
  QTest::qWait(200);
  const QString path = test::shotsDir() + "/settings-layout-tab-x11/" + name + ".png";
  // import does not create folders, so the path has to exist before it runs.
  QDir().mkpath(QFileInfo(path).path());
  QProcess p;
  p.start("import", {"-window", QString::number(w->winId()), path});
  EXPECT_TRUE(p.waitForFinished(kPatienceMs) && p.exitCode() == 0) << path.toStdString();
}

TEST(LayoutTabScene, Run) {
  if (!qEnvironmentVariableIsSet("PEBRA_LAYOUT_TAB_SCENE")) GTEST_SKIP() << "run by LayoutTabOnX only";
  // Everything the tab displays is seeded before the delegate is built, so the launch starts from
  // known values.
  UserDefaults::standard().setValue("welcomeSeen", true);
  UserDefaults::standard().setValue("pebra.lang", "en");
  AppSettings& settings = AppSettings::shared();
  settings.setHomeRows(2);
  settings.setHomeWidgets(homeWidget::defaults());
  settings.setClocks({"America/New_York", "Asia/Ho_Chi_Minh"});
  settings.setWaveformColorModeRaw("custom");
  settings.setWaveformColorHex("#34C759");

  AppDelegate::Environment env;
  env.adapterProgram = QString();
  env.handleTerminateSignal = false;
  AppDelegate app(env);
  app.applicationDidFinishLaunching();

  // Two of the machine's applications in the launcher.
  settings.setLauncherApps(AppLauncher::installed().mid(0, 2));

  auto& c = SettingsWindowController::shared();
  // Nothing in this test fills sources, so the launch has to come before show().
  ASSERT_TRUE(c.sources);
  c.show(settings, QStringLiteral("home"), SettingsTab::home);
  auto* w = qobject_cast<QQuickWindow*>(c.window());
  ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w, kPatienceMs));
  ASSERT_TRUE(waitUntil([&] { return shownItem(w, "layoutEditor") && shownItem(w, "homeRows"); }, kPatienceMs));
  shot(w, "home");
  for (const char* section : {"launcherSection", "clocksSection", "weatherSection"}) {
    QQuickItem* item = shownItem(w, section);
    ASSERT_TRUE(item) << section;
    ASSERT_TRUE(test::scrollIntoView(item));
    shot(w, QString("home-") + section);
  }

  // Each page with its options, scrolled to them.
  struct Page {
    const char* id;
    const char* options;
  };
  // Each page leaves two pictures, for example tray-top.png as it opens and tray.png once shelfMax
  // is scrolled into view.
  for (const Page p : {Page{"media", "waveSection"}, Page{"pomodoro", "length.focus"},
                       Page{"translate", "translateFrom"}, Page{"clipboard", "clipKeep"}, Page{"tray", "shelfMax"}}) {
    c.nav().setPanel(p.id);
    QQuickItem* item = nullptr;
    // The lambda assigns as it polls, so item holds the found option when the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (item = shownItem(w, p.options)) != nullptr; }, kPatienceMs)) << p.id;
    shot(w, QString(p.id) + "-top");
    ASSERT_TRUE(test::scrollIntoView(item));
    shot(w, p.id);

    if (QString(p.id) == "media") {
      // The colour well opens the colour dialog; its choice is stored as hex.
      QQuickItem* swatch = shownItem(w, "colorSwatch");
      ASSERT_TRUE(swatch);
      QObject* dialog = nullptr;
      // The dialog is searched for as a plain QObject because it is still closed here and need not
      // be an item, which shownItem would require.
      for (QObject* o : test::objectsUnder(w->contentItem()))
        if (o->objectName() == "colorDialog") dialog = o;
      ASSERT_TRUE(dialog);
      QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier,
                        swatch->mapToScene(QPointF(swatch->width() / 2, swatch->height() / 2)).toPoint());
      ASSERT_TRUE(waitUntil([&] { return dialog->property("visible").toBool(); }, kPatienceMs));
      // The stored colour, within the dialog's own rounding.
      const QColor opened = dialog->property("selectedColor").value<QColor>();
      // The three channel differences are added up: 53, 198, 89 against 52, 199, 89 gives 2 and
      // passes.
      EXPECT_LE(std::abs(opened.red() - 0x34) + std::abs(opened.green() - 0xC7) + std::abs(opened.blue() - 0x59), 3)
          << opened.name().toStdString();
      shot(w, "media-color-dialog");
      // The choice has an alpha of 90, yet the stored text is expected to be #FF8000: 255, 128 and
      // 0 in hex, with no alpha.
      dialog->setProperty("selectedColor", QColor(255, 128, 0, 90));
      QMetaObject::invokeMethod(dialog, "accept");
      ASSERT_TRUE(waitUntil([&] { return settings.waveformColorHex() == "#FF8000"; }, kPatienceMs))
          << settings.waveformColorHex().toStdString();
      EXPECT_EQ(UserDefaults::standard().value("waveformColorHex").toString(), "#FF8000");
      EXPECT_EQ(swatch->property("color").value<QColor>(), QColor(255, 128, 0));
    }
  }

  c.performClose();
  EXPECT_TRUE(waitUntil([&] { return !c.window(); }, kPatienceMs));
}

}  // namespace
}  // namespace pebra
